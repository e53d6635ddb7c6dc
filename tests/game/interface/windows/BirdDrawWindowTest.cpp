#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/core/SaveModule.hpp"
#include "game/economy/Currency.hpp"
#include "game/economy/CurrencyModule.hpp"
#include "game/economy/ReceptionMath.hpp"
#include "game/interface/buttons/ActionButton.hpp"
#include "game/interface/buttons/DiamondsButton.hpp"
#include "game/interface/windows/BirdCardDisplay.hpp"
#include "game/interface/windows/BirdDrawWindow.hpp"
#include "game/interface/windows/Egg.hpp"
#include "game/services/ISoundEffects.hpp"
#include "game/world/BirdsModule.hpp"
#include "game/world/GameScenario.hpp"
#include "game/world/QueuePosition.hpp"
#include "game/world/Reception.hpp"
#include "game/world/Stage.hpp"
#include "game/world/StageView.hpp"
#include "game/world/WorldFeedback.hpp"

namespace pv::test {
namespace {

class FakeSounds : public ISoundEffects {
public:
    void PlaySfx(std::string_view cue) override { cues.emplace_back(cue); }
    int Count(const std::string& cue) const {
        return static_cast<int>(std::count(cues.begin(), cues.end(), cue));
    }
    std::vector<std::string> cues;
};

// The draw played the way a person plays it: every step is a finger on a screen point.
class BirdDrawWindowTest : public GameScenario {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BootToReady());
        WorldFeedback::_audioModule = &sounds;
    }
    void TearDown() override { WorldFeedback::_audioModule = nullptr; }

    BirdDrawWindow& draw() { return DrawWindow(); }
    Egg& egg() { return *draw().egg.Get(); }
    bool Shown(const Handle<GameObject>& object) { return object && object->ActiveInHierarchy(); }

    // A stage bought on its coin button, by a finger.
    void BuyFirstStageByTap() {
        Afford(stage(0).BalanceParams().coinsPrice);
        GameObject* button = stage(0).View()->coinsPurchaseButton.Object();
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(Reaches(*button));
        Tap(*button);
        ASSERT_TRUE(stage(0).IsUnlocked());
    }
    // Taps the egg until it opens, then waits for the shell to finish.
    void CrackByTaps() {
        ASSERT_GE(RunUntil([&] { return draw().IsVisible() && !draw().IsAnimating(); }, 2), 0);
        for (int tap = 0; tap < 10 && !egg().IsCracked(); ++tap) {
            ASSERT_TRUE(Reaches(egg().GetGameObject()));
            Tap(egg().GetGameObject());
        }
        ASSERT_GE(RunUntil([&] { return draw().CanSelect(); }, 3), 0) << "the shell did not finish opening";
        Run(0.2);  // the deal has landed
    }
    void PickByTap(BirdCardDisplay& card) {
        GameObject& back = card.backButton->GetGameObject();
        ASSERT_TRUE(Reaches(back));
        Tap(back);
        Run(1.3);  // to the middle, turned over, the others shown, the result slid in
    }
    void TakeByTap() {
        ASSERT_TRUE(Reaches(draw().closeButton->GetGameObject()));
        Tap(draw().closeButton->GetGameObject());
        ASSERT_GE(RunUntil([&] { return !draw().IsOpen(); }, 2), 0);
    }
    std::vector<std::string> Identifiers() {
        std::vector<std::string> out;
        for (BirdCardDisplay* card : draw().ActiveCards()) out.push_back(card->Identifier);
        return out;
    }
    std::vector<std::string>& Owned() { return Catalogue().UnlockedBirds(); }

    FakeSounds sounds;
};

// A new player's first minutes, by taps alone: the stage's coin button opens the draw, the egg opens
// on its fourth tap, a card is picked and taken, and its parents come to the desk to be served.
TEST_F(BirdDrawWindowTest, AFreshSchoolGetsItsFirstParentsThroughTheDrawByTapsAlone) {
    ForgetTutorialSteps({"core_loop"});
    ASSERT_NO_FATAL_FAILURE(BuyFirstStageByTap());
    Step();
    ASSERT_TRUE(draw().IsOpen()) << "buying the stage opens the draw";
    EXPECT_EQ(draw().CurrentReception(), &desk());
    EXPECT_TRUE(Shown(draw().eggStepContainer));
    ASSERT_GE(RunUntil([&] { return !draw().IsAnimating(); }, 2), 0);

    // Three taps crack it further, each with its tap sound; the fourth opens it.
    ASSERT_EQ(egg().crackSprites.size(), 4u);
    for (int tap = 1; tap <= 3; ++tap) {
        Tap(egg().GetGameObject());
        EXPECT_EQ(egg().CrackIndex(), tap);
        EXPECT_EQ(egg().crackProgressRenderer->Sprite(), egg().crackSprites[static_cast<size_t>(tap)]);
        EXPECT_FALSE(egg().IsCracked());
    }
    EXPECT_EQ(sounds.Count("eggTap"), 3);
    EXPECT_TRUE(draw().ActiveCards().empty()) << "no card before the shell opens";
    Tap(egg().GetGameObject());
    EXPECT_TRUE(egg().IsCracked());
    EXPECT_EQ(sounds.Count("eggCrack"), 1);
    EXPECT_EQ(sounds.Count("eggTap"), 3);

    // The cards come while the shell still opens, but only its end lets a finger pick one.
    ASSERT_GE(RunUntil([&] { return draw().ActiveCards().size() == 3; }, 1), 0);
    EXPECT_FALSE(draw().CanSelect());
    const std::vector<std::string> dealt = Identifiers();
    EXPECT_EQ(std::set<std::string>(dealt.begin(), dealt.end()).size(), 3u) << "three different birds";
    Run(0.1);
    Tap(draw().ActiveCards().front()->backButton->GetGameObject());
    EXPECT_FALSE(draw().HasSelected()) << "a tap on a card before the egg has finished";
    ASSERT_GE(RunUntil([&] { return draw().CanSelect(); }, 2), 0);
    EXPECT_FALSE(Shown(draw().eggStepContainer));
    Run(0.3);

    BirdCardDisplay& chosen = *draw().ActiveCards()[1];
    const std::string kind = chosen.Identifier;
    ASSERT_NO_FATAL_FAILURE(PickByTap(chosen));
    EXPECT_TRUE(chosen.IsChosen);
    EXPECT_TRUE(chosen.IsFaceUp());
    EXPECT_EQ(chosen.cardFront->Sprite(), chosen.selectedSprite);
    for (BirdCardDisplay* card : draw().ActiveCards())
        if (card != &chosen) {
            EXPECT_TRUE(card->IsFaceUp()) << "the others show what they held";
            EXPECT_EQ(card->cardFront->Sprite(), card->otherSprite);
        }
    EXPECT_TRUE(Shown(draw().secondStepContainer));
    EXPECT_FALSE(Shown(draw().retryContainer)) << "no retry before the first bird has graduated";
    EXPECT_TRUE(desk().UnlockedBirds().empty()) << "the bird is the desk's only once the draw is closed";

    ASSERT_NO_FATAL_FAILURE(TakeByTap());
    EXPECT_EQ(desk().UnlockedBirds(), std::vector<std::string>{kind});
    EXPECT_EQ(Owned(), std::vector<std::string>{kind});
    EXPECT_EQ(sounds.Count("birdClaim"), 1);

    // Its parents come at once, and the first is served by a tap on the desk.
    ASSERT_GE(RunUntil([&] { return desk().CanStart(); }, 10), 0) << "no parent reached the desk";
    EXPECT_EQ(desk().FrontBird()->Identifier, kind);
    const double coins = Coins();
    ASSERT_TRUE(Reaches(desk().GetGameObject()));
    Tap(desk().GetGameObject());
    ASSERT_GE(RunUntil([&] { return desk().HandledBirdsCounter() == 1; }, 10), 0);
    EXPECT_GT(Coins(), coins);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// The back key and the backdrop cannot dismiss the draw before a bird is chosen: the stage would be
// left without one. Once a card is picked the back key takes it, like the button.
TEST_F(BirdDrawWindowTest, OnlyAPickLetsTheDrawClose) {
    ASSERT_NO_FATAL_FAILURE(BuyFirstStageByTap());
    ASSERT_GE(RunUntil([&] { return draw().IsVisible() && !draw().IsAnimating(); }, 2), 0);
    auto back = [&] {
        game->GetEngine().GetInput().QueueBackKeyReleased();
        Run(0.5);
    };
    back();
    EXPECT_TRUE(draw().IsOpen()) << "the egg step";
    ASSERT_NO_FATAL_FAILURE(CrackByTaps());
    back();
    EXPECT_TRUE(draw().IsOpen()) << "the pick step";
    BirdCardDisplay& chosen = *draw().ActiveCards().back();
    ASSERT_NO_FATAL_FAILURE(PickByTap(chosen));
    back();
    EXPECT_FALSE(draw().IsOpen());
    EXPECT_EQ(desk().UnlockedBirds(), std::vector<std::string>{chosen.Identifier});
}

// After the first graduate a pick may be redone for 20 diamonds, twice: the rejected card leaves
// the draw, the rest are dealt again face down, and the last one left is taken without a tap.
TEST_F(BirdDrawWindowTest, TheRetryForDiamondsTakesAwayThePickTwiceAtMost) {
    SkipTutorial();
    SaveModule::SaveGlobalValue<bool>("core_loop_is_completed", true);
    ASSERT_NO_FATAL_FAILURE(BuyFirstStageByTap());
    Wallet().Diamonds().SetCurrent(45);
    ASSERT_NO_FATAL_FAILURE(CrackByTaps());
    EXPECT_FALSE(Shown(draw().retryContainer)) << "nothing to redo before a pick";

    std::vector<std::string> rejected;
    DiamondsButton& retry = *draw().diamondsButton.Get();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("retry " + std::to_string(round + 1));
        BirdCardDisplay& pick = *draw().ActiveCards().front();
        ASSERT_NO_FATAL_FAILURE(PickByTap(pick));
        ASSERT_TRUE(Shown(draw().retryContainer));
        EXPECT_TRUE(Shown(draw().rewardedButton.Object()));
        rejected.push_back(pick.Identifier);
        const double diamonds = Wallet().Diamonds().Current();
        ASSERT_TRUE(Reaches(retry.GetGameObject()));
        Tap(retry.GetGameObject());
        Run(0.2);
        EXPECT_DOUBLE_EQ(Wallet().Diamonds().Current(), diamonds - BirdDrawWindow::RetryPrice);
        EXPECT_EQ(draw().Retries(), round + 1);
        EXPECT_EQ(draw().ActiveCards().size(), static_cast<size_t>(2 - round));
        for (BirdCardDisplay* card : draw().ActiveCards()) EXPECT_NE(card->Identifier, pick.Identifier);
    }
    // The one left is chosen on its own, and no retry is offered for it.
    Run(1.0);
    ASSERT_EQ(draw().ActiveCards().size(), 1u);
    BirdCardDisplay& last = *draw().ActiveCards().front();
    EXPECT_EQ(draw().SelectedCard(), &last);
    EXPECT_TRUE(last.IsChosen);
    EXPECT_FALSE(Shown(draw().retryContainer));
    EXPECT_TRUE(Shown(draw().secondStepContainer));
    ASSERT_NO_FATAL_FAILURE(TakeByTap());
    EXPECT_EQ(desk().UnlockedBirds(), std::vector<std::string>{last.Identifier});
    for (const std::string& kind : rejected)
        EXPECT_EQ(std::count(Owned().begin(), Owned().end(), kind), 0) << kind << " stays for later draws";
    EXPECT_DOUBLE_EQ(Wallet().Diamonds().Current(), 5);
}

// The advert redoes the pick too, once the video reports its reward.
TEST_F(BirdDrawWindowTest, AWatchedAdvertRedoesThePick) {
    SaveModule::SaveGlobalValue<bool>("core_loop_is_completed", true);
    ASSERT_NO_FATAL_FAILURE(BuyFirstStageByTap());
    ASSERT_NO_FATAL_FAILURE(CrackByTaps());
    BirdCardDisplay& pick = *draw().ActiveCards().front();
    ASSERT_NO_FATAL_FAILURE(PickByTap(pick));
    GameObject& advert = *draw().rewardedButton.Object();
    ASSERT_TRUE(Reaches(advert));
    const double diamonds = Wallet().Diamonds().Current();
    Tap(advert);
    Run(0.5);
    EXPECT_EQ(draw().Retries(), 1);
    EXPECT_EQ(draw().ActiveCards().size(), 2u);
    EXPECT_FALSE(draw().HasSelected()) << "a new pick among the two left";
    EXPECT_DOUBLE_EQ(Wallet().Diamonds().Current(), diamonds);
}

// A retry the player cannot pay for spends nothing and keeps the pick.
TEST_F(BirdDrawWindowTest, ARetryWithoutTheDiamondsKeepsThePick) {
    SaveModule::SaveGlobalValue<bool>("core_loop_is_completed", true);
    ASSERT_NO_FATAL_FAILURE(BuyFirstStageByTap());
    Wallet().Diamonds().SetCurrent(19);
    ASSERT_NO_FATAL_FAILURE(CrackByTaps());
    BirdCardDisplay& pick = *draw().ActiveCards().front();
    ASSERT_NO_FATAL_FAILURE(PickByTap(pick));
    Tap(draw().diamondsButton->GetGameObject());
    Run(0.5);
    EXPECT_DOUBLE_EQ(Wallet().Diamonds().Current(), 19);
    EXPECT_EQ(draw().SelectedCard(), &pick);
    EXPECT_EQ(draw().ActiveCards().size(), 3u);
}

// A player who has every bird still gets three different cards, and later draws come from the
// reception's purchase: the desk's next bird price, the same window.
TEST_F(BirdDrawWindowTest, WithEveryBirdOwnedTheDrawStillDealsThreeDifferentBirds) {
    for (const std::string& kind : Catalogue().Kinds()) Catalogue().AddUnlockedBird(kind);
    ASSERT_NO_FATAL_FAILURE(BuyFirstStageByTap());
    ASSERT_NO_FATAL_FAILURE(CrackByTaps());
    const std::vector<std::string> dealt = Identifiers();
    EXPECT_EQ(std::set<std::string>(dealt.begin(), dealt.end()).size(), 3u);
    ASSERT_NO_FATAL_FAILURE(PickByTap(*draw().ActiveCards().front()));
    ASSERT_NO_FATAL_FAILURE(TakeByTap());

    const double price = desk().MathParams()->NextBirdPrice();
    const std::string second = DrawKind(desk());
    EXPECT_EQ(desk().UnlockedBirds().size(), 2u);
    EXPECT_EQ(desk().UnlockedBirds().back(), second);
    EXPECT_GT(price, 1);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace pv::test
