/*
 * Checks a stage's own rules and then the cover that shows them to the player. The first group
 * works on the stage directly: which ways to unlock are open, what a purchase reports, how the
 * queue closes its gaps, and what the manager and a location change do to nests and bus stops. The
 * second group builds two stages and reads texts and active flags of their child objects after
 * each change. Balance records are static, so tests write them to suit the case at hand. Tests
 * that need the running game call StartGame themselves or through their fixture.
 */
#include <gtest/gtest.h>

#include <string>

#include "WorldFixture.hpp"
#include "engine/TextRenderer.hpp"
#include "game/core/ReferenceModule.hpp"
#include "game/core/SaveModule.hpp"
#include "game/sdk/LocalSdk.hpp"
#include "game/world/Nest.hpp"
#include "game/world/QueuePosition.hpp"
#include "game/world/Reception.hpp"
#include "game/world/Stage.hpp"
#include "game/world/StageManager.hpp"
#include "game/world/StageView.hpp"
#include "game/world/TutorialProgress.hpp"

namespace pv::test {
namespace {

class StageTest : public WorldFixture {
protected:
    // Builds the stage without starting the game, so tests of plain rules and queue moves run with
    // nothing else going on.
    void SetUp() override { BuildStage(0); }
};

TEST_F(StageTest, TheWaysToUnlockFollowRankCoinsAndTheNumberOfAdverts) {
    struct Case {
        int rank;
        double coins;
        int adsAmount;
        // forCurrencies depends on the rank alone, while forCoins also needs the money. Rank 3
        // with exactly 100 coins therefore gives true for the first and false for the second.
        bool forCurrencies, forAds, forCoins;
    };
    // Bought from rank 3 for 100 coins, or by adverts from rank 2.
    const Case cases[] = {
        {1, 500, 2, false, false, false}, {2, 500, 2, false, true, false},
        {2, 500, 0, false, false, false},  // no advert way at all
        {3, 100, 2, true, true, false},    // the coins must be more than the price
        {3, 100.5, 0, true, false, true},
    };
    for (const Case& c : cases) {
        // Replaced after the stage was built, so the expectations hold only if the stage looks its
        // record up at each question.
        Stage::_stagesParams = {{StageParameters{3, 2, c.adsAmount, 100, 0}}};
        experience->SetRank(c.rank);
        currency->Coins().SetCurrent(c.coins);
        const std::string label = "rank " + std::to_string(c.rank) + " coins " + std::to_string(c.coins);
        EXPECT_EQ(stage().CanUnlockForCurrencies(), c.forCurrencies) << label;
        EXPECT_EQ(stage().CanUnlockForAds(), c.forAds) << label;
        EXPECT_EQ(stage().CanUnlockForCoins(), c.forCoins) << label;
        // Either way is enough, and the coins do not count here: rank 3 with 100 coins can unlock
        // although it cannot pay yet.
        EXPECT_EQ(stage().CanUnlock(), c.forAds || c.forCurrencies) << label;
    }
}

TEST_F(StageTest, AStageWithoutABalanceRecordCannotBeUnlocked) {
    Stage::_stagesParams.clear();
    experience->SetRank(50);
    // Rank and coins are far beyond any price, which leaves the absent record as the sole reason
    // for the refusal.
    currency->Coins().SetCurrent(1e300);
    EXPECT_FALSE(stage().CanUnlock());
    EXPECT_FALSE(stage().CanUnlockForCoins());
    // Two questions were asked above, but the problem is logged once. The message counts stages
    // from 1 and records from 0.
    EXPECT_EQ(log.Count("[Stage] Stage 1 cannot be unlocked: stages_params[0] does not exist"), 1);
}

TEST_F(StageTest, BuyingAStageReportsItsUnlock) {
    int unlocks = 0;
    stage().OnStageUnlock.Subscribe(stage().Life(), [&] { ++unlocks; });
    stage().Unlock();
    EXPECT_TRUE(stage().IsUnlocked());
    EXPECT_EQ(unlocks, 1);
    EXPECT_TRUE(log.Contains("<color=green>[EVENT]</color> StageUnlocked -> Stage1"));
    EXPECT_EQ(Reported("stageUnlocked", {{"location", 1}, {"stage", 1}}), 1);
}

TEST_F(StageTest, ANestPurchaseNamesTheLocationTheStageAndTheNestsOwned) {
    // On location 2, the second nest bought on stage 3 is its third nest.
    SaveModule::SetCurrentLocation(1);
    // Built after the location is set, with index 2, which reports show as stage 3.
    Stage& third = BuildStage(2, 20);
    third.PurchaseNest();
    third.PurchaseNest();
    // Counts bought nests and leaves out the one a stage starts with, so 2 bought means the report
    // names nest 3.
    EXPECT_EQ(third.PurchasedNests(), 2);
    EXPECT_TRUE(log.Contains("<color=green>[EVENT]</color> NestPurchase -> Location2 -> Stage3 -> Nest3"));
    EXPECT_EQ(Reported("nestPurchase", {{"location", 2}, {"stageNumber", 3}, {"nestNumber", 3}}), 1);
}

TEST_F(StageTest, ANestsUpgradeIsReportedAndPassedOn) {
    StartGame();
    int changes = 0;
    stage().OnNestsLevelChange.Subscribe(stage().Life(), [&] { ++changes; });
    // One level up from level 1, hence Level2 in the log line below.
    stage().GetNestsMath()->Upgrade(1);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(log.Contains("<color=green>[EVENT]</color> NestUpgrade -> Location1 -> Stage1 -> Level2"));
}

// Sets up a queue from a short string, compacts it and reads it back as a string. With "A..B" from
// the start, A gives up the front, B moves from place 3 to place 0 and the result is "B...".
// Without that flag the front bird stays and just the gaps close: "A.B." becomes "AB..".
TEST_F(StageTest, QueueCompactionKeepsTheOrder) {
    struct Case {
        const char* before;
        bool fromStart;
        const char* after;
    };
    // A letter is a bird, a dot a free place; from the start the front bird is the one leaving.
    const Case cases[] = {
        {"A.B.", false, "AB.."}, {".ABC", false, "ABC."}, {"AB..", false, "AB.."},
        {"ABC.", true, "BC.."},  {"A..B", true, "B..."},  {"A...", true, "...."},
    };
    for (const Case& c : cases) {
        std::map<char, Bird*> named;
        for (int i = 0; i < 4; ++i) {
            // Places are reused from case to case, so the birds of the last one must be taken out
            // first.
            queue(i).Clear();
            const char letter = c.before[i];
            if (letter == '.') continue;
            named[letter] = birds->Instantiate("robin", stage().GetGameObject().FindChild("Birds"));
            // The bird is put on its place and marked as arrived, as if it had been waiting there.
            // After the move, a bird that changed place has to walk again.
            named[letter]->GetTransform().SetPosition(queue(i).GetTransform().Position());
            queue(i).Assign(named[letter]);
            queue(i).SetArrived(true);
        }
        stage().MoveQueue(reception().queuePositions, c.fromStart);
        std::string after;
        // Birds are matched by pointer, so a swapped order shows up in the string and not just a
        // wrong number of birds.
        for (int i = 0; i < 4; ++i) {
            char shown = '.';
            for (const auto& [letter, bird] : named)
                if (queue(i).AssignedBird() == bird) shown = letter;
            after += shown;
        }
        EXPECT_EQ(after, c.after) << c.before << (c.fromStart ? " from the start" : "");
        // Gives the moved birds time to walk up. Afterwards the occupied places must be marked as
        // arrived and the vacated ones must not.
        Run(4);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(queue(i).Arrived(), c.after[i] != '.') << c.before << " place " << i;
        // Includes the bird that left the front, which no place refers to any more. The Step after
        // the loop lets the removal take effect before the next case.
        for (const auto& [letter, bird] : named) engine->GetWorld().Destroy(bird->GetGameObject());
        Step();
    }
}

TEST_F(StageTest, AHiredManagerClearsOneFinishedNestASecond) {
    StartGame();
    stage().PurchaseNest();
    for (int i = 0; i < 2; ++i) {
        // Place the birds by hand and start the cycles directly, without a desk or a service. When
        // a cycle ends the nest holds the young bird and the parent has flown off, so this pointer
        // must not be used after the Run below.
        Bird* parent = birds->Instantiate("robin", stage().GetGameObject().FindChild("Birds"));
        nest(i).Assign(parent);
        nest(i).StartCycle();
    }
    Run(kLayingTime + kHatchingTime + kGrowingUpTime + 0.2);
    // Both nests are finished and still occupied: without a manager or a tap nobody clears them.
    ASSERT_NE(nest(0).AssignedBird(), nullptr);
    ASSERT_NE(nest(1).AssignedBird(), nullptr);
    EXPECT_TRUE(nest(0).GetGameObject().FindChild("Reminder")->ActiveSelf());

    manager().SetIsUnlocked(true);
    Run(1.0);
    // Just the number is checked, so the manager is free to take either nest first.
    const int clearedAfterOne = (nest(0).IsEmpty() ? 1 : 0) + (nest(1).IsEmpty() ? 1 : 0);
    EXPECT_EQ(clearedAfterOne, 1);
    Run(1.0);
    EXPECT_TRUE(nest(0).IsEmpty());
    EXPECT_TRUE(nest(1).IsEmpty());
    // The cleared birds must not vanish: each one takes a bus-stop place of its own.
    EXPECT_EQ(busStop(0).AssignedBird() != nullptr, true);
    EXPECT_EQ(busStop(1).AssignedBird() != nullptr, true);
}

TEST_F(StageTest, LeavingTheLocationStopsTheManagerAndClearsTheBusStop) {
    StartGame();
    manager().SetIsUnlocked(true);
    // Put at the bus stop by hand, so there is something to clear when the location goes.
    Bird& waiting = *birds->Instantiate("robin", stage().GetGameObject().FindChild("BusStop"));
    busStop(0).Assign(&waiting);
    busStop(0).SetArrived(true);
    Bird* nurse = stage().Nurse();
    ASSERT_NE(nurse, nullptr);
    EXPECT_EQ(nurse->GetGameObject().Parent()->Name(), "NurseSpot");

    // The stage must let go of its birds within this call; the checks before Step depend on that.
    // The objects themselves are gone one frame later.
    Notify(HookKind::OnLocationDestroy);
    EXPECT_TRUE(busStop(0).IsEmpty());
    EXPECT_FALSE(busStop(0).Arrived());
    EXPECT_EQ(stage().Nurse(), nullptr);
    Step();
    EXPECT_TRUE(LiveBirds().empty());
}

class StageViewTest : public WorldFixture {
protected:
    void SetUp() override {
        // The first stage needs rank 1 and 5 coins and has no advert way. The second needs rank 2
        // for either way and costs 400 coins or 2 adverts.
        Stage::_stagesParams = {{StageParameters{1, 1, 0, 5, 0}, StageParameters{2, 2, 2, 400, 0}}};
        BuildStage(0);
        BuildStage(1, 8);
        // The view finds the previous stage through these references, so they and the tutorial
        // state are in place before StartGame.
        references.stages = {Handle<Stage>(stages[0]), Handle<Stage>(stages[1])};
        StageView::_referenceModule = &references;
        SetTutorialDone("stage_manager_purchase", false);
        StartGame();
    }
    // Reads the object's own flag and ignores its parents. A child can count as shown while the
    // group around it is hidden.
    bool Shown(int s, const char* path) { return stages[s]->GetGameObject().FindChild(path)->ActiveSelf(); }
    std::string Text(int s, const char* path) {
        return stages[s]->GetGameObject().FindChild(path)->GetComponent<TextRenderer>()->Text();
    }
    // StageView keeps a plain pointer to this object, set anew in each SetUp.
    ReferenceModule references;
};

// A stage not on offer yet still wears its cover, saying what opens it, with nothing to buy on it.
TEST_F(StageViewTest, ALockedStageIsOfferedOnlyAfterThePreviousOneAndTheManagerTutorial) {
    EXPECT_TRUE(Shown(0, "Locked"));
    EXPECT_FALSE(Shown(0, "Unlocked"));
    EXPECT_TRUE(Shown(0, "Locked/Buy"));
    EXPECT_FALSE(Shown(0, "Locked/Waiting"));
    // Runs twice, for two different obstacles, because the cover must look the same for both.
    // SCOPED_TRACE tells which run failed.
    auto notOnOffer = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_TRUE(Shown(1, "Locked"));
        EXPECT_FALSE(Shown(1, "Unlocked"));
        EXPECT_EQ(Text(1, "Locked/Label"), "Stage 2: Unlock on Rank 2");
        EXPECT_TRUE(Shown(1, "Locked/Waiting"));
        EXPECT_EQ(Text(1, "Locked/Waiting"), "Opens after stage 1, for <sprite=0>400");
        for (const char* way : {"Locked/RankInfo", "Locked/ForAds", "Locked/ForCoins", "Locked/Buy"})
            EXPECT_FALSE(Shown(1, way)) << way;
    };
    notOnOffer("stage 1 locked");

    stages[0]->Unlock();
    EXPECT_FALSE(Shown(0, "Locked"));
    EXPECT_TRUE(Shown(0, "Unlocked"));
    EXPECT_EQ(Text(0, "Unlocked/Label"), "1. Stage:");
    notOnOffer("the manager tutorial not done");

    SetTutorialDone("stage_manager_purchase");
    // The flag is changed first and the event raised after it, so a listener that refreshes reads
    // the new state.
    TutorialProgress::OnStepCompleted().Invoke();
    EXPECT_TRUE(Shown(1, "Locked"));
    EXPECT_FALSE(Shown(1, "Locked/Waiting"));
    EXPECT_EQ(Text(1, "Locked/Label"), "Stage 2: Unlock on Rank 2");
    EXPECT_TRUE(Shown(1, "Locked/RankInfo"));
    EXPECT_FALSE(Shown(1, "Locked/ForAds"));
    EXPECT_FALSE(Shown(1, "Locked/ForCoins"));
    EXPECT_FALSE(Shown(1, "Locked/Buy")) << "no coin button while the rank is short";
}

TEST_F(StageViewTest, TheRankOpensTheAdvertAndCoinWays) {
    stages[0]->Unlock();
    SetTutorialDone("stage_manager_purchase");
    experience->SetRank(2);
    EXPECT_EQ(Text(1, "Locked/Label"), "Stage 2:");
    EXPECT_FALSE(Shown(1, "Locked/RankInfo"));
    // Both ways are open at rank 2, and the cover offers one of them.
    EXPECT_FALSE(Shown(1, "Locked/ForAds"));  // coins win when both are open
    EXPECT_TRUE(Shown(1, "Locked/ForCoins"));
    EXPECT_TRUE(Shown(1, "Locked/Buy"));
    // True although its parent ForAds is hidden: the flag says that this stage has an advert way
    // at all.
    EXPECT_TRUE(Shown(1, "Locked/ForAds/Watch"));
    // The button makes room where an advert way exists: x is 4.65 here and 2.85 on the first
    // stage, which has none.
    EXPECT_FLOAT_EQ(stages[1]->GetGameObject().FindChild("Locked/Buy")->GetTransform().LocalPosition().x,
                    4.65f);
    EXPECT_EQ(Text(1, "Locked/ForAds/Early"), "at <color=green>rank2</color>!");
    EXPECT_DOUBLE_EQ(
        stages[1]->GetGameObject().FindChild("Locked/Buy")->GetComponent<FakePurchaseButton>()->price, 400);
    // Stage 1 has no advert way.
    EXPECT_FALSE(Shown(0, "Locked/ForAds/Watch"));
    EXPECT_FLOAT_EQ(stages[0]->GetGameObject().FindChild("Locked/Buy")->GetTransform().LocalPosition().x,
                    2.85f);
}

// The success callback is called directly, while the first stage is still locked and the rank is
// short. The count alone decides: 1/2 leaves the stage locked and 2/2 opens it.
TEST_F(StageViewTest, EnoughWatchedAdvertsUnlockTheStageWithoutAPurchaseReport) {
    auto& watch =
        *stages[1]->GetGameObject().FindChild("Locked/ForAds/Watch")->GetComponent<FakeRewardedButton>();
    EXPECT_EQ(watch.placement, "stageCounter");
    EXPECT_EQ(Text(1, "Locked/ForAds/Counter"), "0/2");
    watch.onSuccess();
    EXPECT_EQ(Text(1, "Locked/ForAds/Counter"), "1/2");
    EXPECT_FALSE(stages[1]->IsUnlocked());
    watch.onSuccess();
    EXPECT_EQ(Text(1, "Locked/ForAds/Counter"), "2/2");
    EXPECT_TRUE(stages[1]->IsUnlocked());
    // Adverts open the stage without the StageUnlocked line that a coin purchase writes, as the
    // next test shows.
    EXPECT_FALSE(log.Contains("StageUnlocked"));
}

TEST_F(StageViewTest, TheCoinButtonsPurchaseUnlocksTheStage) {
    // Raises the fake button's purchase event without touching the coins: paying is the button's
    // part, and the view just unlocks the stage.
    stages[0]
        ->GetGameObject()
        .FindChild("Locked/Buy")
        ->GetComponent<FakePurchaseButton>()
        ->purchased.Invoke();
    EXPECT_TRUE(stages[0]->IsUnlocked());
    EXPECT_TRUE(log.Contains("StageUnlocked -> Stage1"));
}

}  // namespace
}  // namespace pv::test
