/*
 * Drives one stage's front desk in simulated time and checks how birds arrive, queue up, get
 * served and pay. A kind unlocked on the desk starts the spawner, the spawner fills four queue
 * places, and a tap or a hired manager turns the front bird into a service that needs a free nest.
 * Taps go through the input layer and take frames of their own, which is why several expected
 * times carry an extra 0.05 s. Stage, spawner, manager and fakes come from the shared fixture, so
 * the order inside a test matters: unlock first, let the bird walk to the front, then act.
 */
#include <gtest/gtest.h>

#include "WorldFixture.hpp"
#include "engine/SpriteRenderer.hpp"
#include "engine/TextRenderer.hpp"
#include "game/core/SaveModule.hpp"
#include "game/economy/DoubleExtensions.hpp"
#include "game/economy/ReceptionMath.hpp"
#include "game/world/BirdsSpawner.hpp"
#include "game/world/Nest.hpp"
#include "game/world/QueuePosition.hpp"
#include "game/world/Reception.hpp"
#include "game/world/Stage.hpp"
#include "game/world/StageManager.hpp"

namespace pv::test {
namespace {

class ReceptionTest : public WorldFixture {
protected:
    // The stage has to exist before the game starts. It is left locked and without kinds, so a
    // test that needs arrivals calls Open itself.
    void SetUp() override {
        BuildStage(0);
        StartGame();
    }
    // The stage bought and its first kind drawn, as the first purchase does.
    void Open(const char* kind = "robin") {
        stage().Unlock();
        reception().UnlockBird(kind);
    }
    // Counts places that have a bird assigned, including birds still walking: it gives 1 right
    // after a kind is unlocked, seconds before that bird arrives. Use queue(i).Arrived() to ask
    // whether a bird stands there.
    int Queued() {
        int n = 0;
        for (int i = 0; i < 4; ++i) n += queue(i).IsEmpty() ? 0 : 1;
        return n;
    }
    // The path is dereferenced without a check, so it must name an existing child of the desk.
    GameObject& Part(const char* path) { return *reception().GetGameObject().FindChild(path); }
    bool BubbleShown() { return spawner().IsBubbleShown(); }
    // Read afresh on each call, so it follows upgrades. The global booster is not part of it.
    double Profit() { return reception().MathParams()->ServiceProfit(); }
};

TEST_F(ReceptionTest, NoKindNoArrivalsAndTheFirstKindStartsThemAtOnce) {
    Reception* askedFor = nullptr;
    // Subscribed before Unlock because the request is raised inside that call. The event is shared
    // by all desks, hence the check on which one asked.
    Reception::OnBirdSelectionRequested().Subscribe(reception().Life(), [&](Reception& r) { askedFor = &r; });
    stage().Unlock();
    EXPECT_EQ(askedFor, &reception());  // the bird draw opens for this desk
    Run(10);
    EXPECT_TRUE(LiveBirds().size() == 1u);  // the nurse
    EXPECT_EQ(Queued(), 0);

    reception().UnlockBird("robin");
    EXPECT_EQ(Queued(), 1);  // one at once, then one per arrival time
    // Reports number locations and stages from 1, while the fixture's indexes start at 0.
    EXPECT_EQ(Reported("birdPurchase", {{"location", 1}, {"stage", 1}, {"bird", 1}}), 1);
    EXPECT_TRUE(BubbleShown());
    EXPECT_EQ(spawner().NextKind(), "robin");
    EXPECT_FLOAT_EQ(spawner().Duration(), kArrivalTime);

    reception().UnlockBird("wren");
    EXPECT_EQ(reception().UnlockedBirds(), (std::vector<std::string>{"robin", "wren"}));
    // Two kinds are unlocked by now, yet one BirdPurchase line is expected in total. The second
    // kind joins the draw without bringing an extra bird.
    EXPECT_EQ(log.Count("BirdPurchase -> "), 1);
    EXPECT_EQ(Queued(), 1);
}

TEST_F(ReceptionTest, TheSecondBirdWaitsForTheReceptionTutorial) {
    // Set before Open, so the spawner already finds the tutorial unfinished when the first bird
    // comes.
    SetTutorialDone("reception_upgrade", false);
    Open();
    EXPECT_EQ(Queued(), 1);
    Run(10);
    EXPECT_EQ(Queued(), 1);
    SetTutorialDone("reception_upgrade");
    // One frame is enough: the held bird does not wait another arrival time once the tutorial is
    // done.
    Step();
    EXPECT_EQ(Queued(), 2);  // the second comes at once
}

TEST_F(ReceptionTest, AFullQueueStopsTheBubbleAndTheNextWaitStartsWhenAPlaceFrees) {
    Open();
    // The first bird comes at 0 and the others after 1, 2 and 3 arrival times, so the fourth place
    // fills at 3 times kArrivalTime. The 0.1 s absorbs frame rounding.
    Run(kArrivalTime * 3 + 0.1);
    EXPECT_EQ(Queued(), 4);
    EXPECT_FALSE(BubbleShown());
    Run(kArrivalTime * 2);
    EXPECT_EQ(Queued(), 4);

    Tap(reception().GetGameObject());  // the front bird is served and the queue moves up
    Run(kServiceTime);
    EXPECT_EQ(Queued(), 3);
    EXPECT_TRUE(BubbleShown());
    // The wait starts from the moment a place frees. At 0.2 s short of a full arrival time the
    // queue still has 3 birds, and 0.3 s later it has 4. Had the timer run on while the queue was
    // full, the bird would have come at once.
    Run(kArrivalTime - 0.2);
    EXPECT_EQ(Queued(), 3);
    Run(0.3);
    EXPECT_EQ(Queued(), 4);
}

TEST_F(ReceptionTest, WithEveryNestBusyTheFrontBirdWaitsAndTapsOnlyBoost) {
    // The stage owns a single nest at the start, so one foreign bird in it blocks the desk.
    nest(0).Assign(birds->Instantiate("wren", nullptr));
    Open();
    Run(6);
    ASSERT_TRUE(queue(0).Arrived());
    EXPECT_FALSE(reception().CanStart());
    // The front bird has arrived, but the reminder stays hidden while a tap could not start a
    // service.
    EXPECT_FALSE(Part("Reminder").ActiveSelf());
    Tap(reception().GetGameObject());
    EXPECT_FALSE(reception().IsServing());
    EXPECT_GT(reception().BoostTimeLeft(), 0.9f);
    EXPECT_TRUE(feedback.sounds.empty());  // a boost of nothing makes no sound
    EXPECT_EQ(feedback.vibrations, 0);

    nest(0).Assign(nullptr);
    Step();
    EXPECT_TRUE(reception().CanStart());
    // The reminder appears about a second after the service becomes possible, not in the same
    // frame.
    Run(1.05);
    EXPECT_TRUE(Part("Reminder").ActiveSelf());
    const Vector3 over = queue(0).GetTransform().Position() + Vector3(0.1f, 1.5f, 0);
    EXPECT_NEAR(Part("Reminder").GetTransform().Position().x, over.x, 1e-4);
    Tap(reception().GetGameObject());
    EXPECT_TRUE(reception().IsServing());
    EXPECT_FALSE(Part("Reminder").ActiveSelf());
    // The tap that started the service accounts for the one vibration; the earlier boost tap added
    // none.
    EXPECT_EQ(feedback.vibrations, 1);
}

TEST_F(ReceptionTest, ATapDuringServiceBoostsItWithSoundAndTheServiceIgnoresTheManager) {
    StageManager::_maxWorkSpeed = 1;
    manager().SetLevel(10);  // twice the speed: arrivals come twice as often, the service keeps its time
    Open();
    EXPECT_FLOAT_EQ(spawner().Duration(), kArrivalTime / 2);
    // RoadTest has the same walk take about 5 s. At this manager level the bird must be at the
    // front within 3 s, or the tap would start nothing.
    Run(3);
    Tap(reception().GetGameObject());
    ASSERT_TRUE(reception().IsServing());
    EXPECT_NEAR(reception().TimeLeft(), kServiceTime - 0.05f, 1e-4);
    Run(0.5);
    Tap(reception().GetGameObject());
    EXPECT_EQ(feedback.sounds, std::vector<std::string>{"speedUp"});
    EXPECT_EQ(Bar(Part("Bar")).pulses, 1);
    // 0.6 s plain (up to the second tap's release), then one 0.05 s frame at twice the speed.
    EXPECT_NEAR(reception().TimeLeft(), kServiceTime - 0.6f - 0.1f, 1e-3);
    // The bar shows the work done, not the time passed: 0.65 s went by, but the boosted frame
    // counts double, giving 0.7 s of progress.
    EXPECT_NEAR(Bar(Part("Bar")).progress, (0.6f + 0.1f) / kServiceTime, 1e-3);
}

TEST_F(ReceptionTest, AHiredManagerServesWithoutATapAndHiringOneStartsAWaitingService) {
    Open();
    Run(6);
    ASSERT_TRUE(reception().CanStart());
    EXPECT_FALSE(reception().IsServing());
    // No frame runs between this call and the check, so hiring itself must start the waiting
    // service.
    manager().Unlock();
    EXPECT_TRUE(reception().IsServing());
    Run(kServiceTime + 0.1);
    EXPECT_EQ(reception().HandledBirdsCounter(), 1);
    // The next one is served as soon as it reaches the front and a nest is free.
    stage().PurchaseNest();
    Run(1.2);
    EXPECT_TRUE(reception().IsServing());
    Run(kServiceTime);
    EXPECT_EQ(reception().HandledBirdsCounter(), 2);
    EXPECT_EQ(feedback.vibrations, 0);
}

TEST_F(ReceptionTest, CoinsCarryTheGlobalBoosterAndExperienceDoesNot) {
    Open();
    Run(6);
    // Raised before the tap, so the booster is in force when the service pays out.
    booster.multiplier = 3;
    const double coins = Coins();
    const double exp = experience->Experience();
    // Taken before the service, because afterwards the bird has left for its nest and place 0 may
    // hold another one.
    const float frontY = queue(0).AssignedBird()->GetTransform().Position().y;
    Tap(reception().GetGameObject());
    Run(kServiceTime);
    ASSERT_EQ(reception().HandledBirdsCounter(), 1);
    EXPECT_DOUBLE_EQ(Coins() - coins, 3 * Profit());
    EXPECT_DOUBLE_EQ(experience->Experience() - exp, Profit());
    auto& burst = *Part("Coins").GetComponent<FakeCoinBurst>();
    EXPECT_EQ(burst.plays, std::vector<double>{3 * Profit()});
    EXPECT_NEAR(Part("Coins").GetTransform().Position().y, frontY + 2.2f, 1e-4);
    EXPECT_TRUE(stage().Nurse()->neutralFace->ActiveSelf());
}

TEST_F(ReceptionTest, ALevelChangeRefreshesTheProfitTextAndTheDeskAndIsReported) {
    auto& profit = *Part("Profit").GetComponent<TextRenderer>();
    EXPECT_EQ(profit.Text(), ToCurrencyFormat(Profit()));
    int changes = 0;
    reception().OnLevelChange.Subscribe(reception().Life(), [&] { ++changes; });
    const double before = Profit();
    // Two levels in one call take the desk from level 1 to 3 and raise the change event once, not
    // once per level.
    reception().MathParams()->Upgrade(2);
    EXPECT_EQ(changes, 1);
    EXPECT_GT(Profit(), before);
    EXPECT_EQ(profit.Text(), ToCurrencyFormat(Profit()));
    EXPECT_EQ(reception().GetGameObject().GetComponent<SpriteRenderer>()->Sprite(), "desk_3.svg");
    EXPECT_TRUE(
        log.Contains("<color=green>[EVENT]</color> ReceptionUpgrade -> Location1 -> Stage1 -> Level3"));

    booster.multiplier = 3;  // the text shows the plain profit, refreshed when booster time is added
    booster.added.Invoke();
    EXPECT_EQ(profit.Text(), ToCurrencyFormat(Profit()));
}

TEST_F(ReceptionTest, ATapOnAnIdleDeskSetsTheBoostSilently) {
    Tap(reception().GetGameObject());
    // The tap's last frame has already used 0.05 s of a boost lasting one second.
    EXPECT_NEAR(reception().BoostTimeLeft(), 0.95f, 1e-4);
    EXPECT_TRUE(feedback.sounds.empty());
    EXPECT_EQ(feedback.vibrations, 0);
    Run(1);
    EXPECT_FALSE(reception().IsBoostActive());
}

TEST_F(ReceptionTest, ASpawnerTapBoostsItsTimer) {
    Open();
    Run(1);
    Tap(spawner().GetGameObject());
    EXPECT_EQ(feedback.sounds, std::vector<std::string>{"speedUp"});
    EXPECT_EQ(feedback.vibrations, 1);
    EXPECT_EQ(Bar(*spawner().GetGameObject().FindChild("Bar")).pulses, 1);
    // 1.05 s plain and 0.05 s at twice the speed.
    EXPECT_NEAR(spawner().TimeLeft(), kArrivalTime - 1.15f, 1e-3);
}

TEST_F(ReceptionTest, AnUnknownKindInTheSaveIsReportedOnceAndSkipped) {
    stage().Unlock();
    // Written straight to the save, past UnlockBird, and read back when the location is loaded
    // again below.
    SaveModule::SaveValue<std::vector<std::string>>("reception_$0_birds", {"dodo", "robin"}, false);
    SwitchLocation(0);
    Run(kArrivalTime * 3);
    for (Bird* b : Birds(BirdPlace::Queued)) EXPECT_EQ(b->Identifier, "robin");
    // The unknown kind must not use up arrivals: three arrival times still have to bring at least
    // three robins.
    EXPECT_GE(Queued(), 3);
    EXPECT_EQ(log.Count("[Spawner] Stage 1 lists the unknown bird kind \"dodo\"; it does not arrive"), 1);
}

TEST_F(ReceptionTest, GameReadyGivesAnUnlockedStageWithoutKindsOneTheDrawsLack) {
    birds->AddUnlockedBird("robin");
    birds->AddUnlockedBird("wren");
    birds->AddUnlockedBird("sparrow");
    // Sets the state without a bird having been chosen, which leaves the desk unlocked but with no
    // kind. RegisterListeners then has to supply one, and finch is the one expected because the
    // other three are already unlocked.
    stage().SetIsUnlocked(true);
    reception().RegisterListeners();
    EXPECT_EQ(reception().UnlockedBirds(), std::vector<std::string>{"finch"});
    // The location was ready before the kind came: its birds come at once, not a load later.
    EXPECT_EQ(Queued(), 1);
    SwitchLocation(0);
    EXPECT_EQ(Queued(), 1);
}

TEST_F(ReceptionTest, LeavingTheLocationStopsEveryLoopAndTheNextOneStartsClean) {
    Open();
    Run(5);
    Tap(reception().GetGameObject());
    // Leaves in the middle of a service, so that the service, the arrivals and the walks are all
    // under way when the location goes.
    Run(0.5);
    ASSERT_TRUE(reception().IsServing());
    ASSERT_GE(LiveBirds().size(), 3u);

    SwitchLocation(1);  // nothing is unlocked there
    EXPECT_FALSE(reception().IsServing());
    EXPECT_EQ(Queued(), 0);
    EXPECT_FALSE(BubbleShown());
    EXPECT_FLOAT_EQ(Bar(Part("Bar")).progress, 0);
    Run(kArrivalTime * 3);
    EXPECT_EQ(LiveBirds().size(), 1u);  // only the new nurse
    EXPECT_EQ(Queued(), 0);
    // The interrupted service must not finish later and be counted in the new location.
    EXPECT_EQ(reception().HandledBirdsCounter(), 0);

    SwitchLocation(0);  // its kinds are saved: arrivals start again
    EXPECT_EQ(Queued(), 1);
    EXPECT_EQ(reception().UnlockedBirds(), std::vector<std::string>{"robin"});
}

}  // namespace
}  // namespace pv::test
