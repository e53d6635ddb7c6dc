#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/TextRenderer.hpp"
#include "engine/TweenManager.hpp"
#include "game/core/SaveModule.hpp"
#include "game/economy/Currency.hpp"
#include "game/economy/CurrencyModule.hpp"
#include "game/economy/DoubleExtensions.hpp"
#include "game/economy/ExperienceModule.hpp"
#include "game/interface/buttons/ActionButton.hpp"
#include "game/interface/buttons/CurrencyButton.hpp"
#include "game/interface/buttons/DiamondsButton.hpp"
#include "game/interface/buttons/RewardedButton.hpp"
#include "game/interface/windows/FlyingSchoolUpgradeWindow.hpp"
#include "game/interface/windows/ITutorialPanel.hpp"
#include "game/interface/windows/InterfaceModule.hpp"
#include "game/interface/windows/PrizeTileFlourish.hpp"
#include "game/interface/windows/RankUpWindow.hpp"
#include "game/interface/windows/RatingCard.hpp"
#include "game/sdk/LocalAdverts.hpp"
#include "game/sdk/LocalSdk.hpp"
#include "game/sdk/MVXRateUs.hpp"
#include "game/world/FlyingSchool.hpp"
#include "game/world/GameScenario.hpp"
#include "game/world/LevelLoader.hpp"

namespace pv {
namespace {

std::string TextOf(const Handle<TextRenderer>& text) { return text ? text->Text() : std::string("<none>"); }

// The whole game from a fresh save; the rank fills as if earned, and everything after that is done
// by finger taps at the screen points of the level's buttons (and the back key).
class RankUpWindowTest : public test::GameScenario {
protected:
    RankUpWindow& Window() {
        RankUpWindow* window = Windows().Get<RankUpWindow>();
        if (window == nullptr) throw std::runtime_error("the level has no rank-up window");
        return *window;
    }
    RatingCard& Card() {
        std::vector<RatingCard*> cards = game->GetEngine().GetWorld().FindAllObjectsOfType<RatingCard>();
        if (cards.empty()) throw std::runtime_error("the level has no rating card");
        return *cards.front();
    }
    // The experience the rank still needs, as if earned.
    void FillRank() {
        Ranks().AddExperience(Ranks().CurrentRankThreshold() - Ranks().Experience());
        ASSERT_TRUE(Ranks().IsWaitingForClaim());
    }
    // Until the window has slid in and its buttons listen.
    void AwaitWindow() {
        ASSERT_GE(RunUntil([&] { return Window().IsVisible() && Window().ButtonsEnabled(); }, 2), 0)
            << "the rank-up window did not open";
    }
    void TapPart(GameObject& part) {
        ASSERT_TRUE(Reaches(part));
        Tap(part);
    }
    // A tap on one of the claims, and the window's leaving played out.
    void ClaimWith(GameObject& button) {
        ASSERT_NO_FATAL_FAILURE(TapPart(button));
        ASSERT_GE(RunUntil([&] { return !Window().IsOpen(); }, PrizeTileFlourish::HideSeconds(true) + 0.2), 0)
            << "the window did not leave";
    }
    GameObject& Plain() { return Window().claimBaseButton->GetGameObject(); }
    GameObject& Diamonds() { return Window().diamondButton->GetGameObject(); }
    GameObject& Video() { return Window().rewardedButton->GetGameObject(); }
    double DiamondsHeld() { return Wallet().Diamonds().Current(); }
    int CallsOf(const std::string& operation, const std::string& detail = {}) {
        int n = 0;
        for (const SdkCall& call : LocalSdk::Calls())
            if (call.operation == operation &&
                (detail.empty() || call.detail.find(detail) != std::string::npos))
                ++n;
        return n;
    }
    void Restart() {
        game->Quit();
        game.reset();
        game = std::make_unique<GameHarness>(fs);
        BootToReady();
    }
};

// A rank reached while the school's upgrade window is open: the rank-up waits for it to close, then
// the interstitial is asked for, then the window shows the coming rank and the first fixed reward.
TEST_F(RankUpWindowTest, WaitsForTheOpenWindowThenTheInterstitialThenOpens) {
    ASSERT_NO_FATAL_FAILURE(BootToReady());
    FlyingSchoolUpgradeWindow& upgrades = *Windows().Get<FlyingSchoolUpgradeWindow>();
    GameObject& open = *School().GetGameObject().FindChild("Upgrade Button");
    ASSERT_NO_FATAL_FAILURE(TapPart(open));
    Run(InterfaceWindow::AnimTime + 0.05);
    ASSERT_TRUE(upgrades.IsVisible());

    ASSERT_NO_FATAL_FAILURE(FillRank());
    Run(2);
    EXPECT_TRUE(Window().IsWaiting());
    EXPECT_FALSE(Window().IsOpen());
    EXPECT_EQ(CallsOf("MVXInterstitials.Show", "rankUp"), 0);

    ASSERT_NO_FATAL_FAILURE(TapPart(upgrades.ExitButton()->GetGameObject()));
    bool askedFirst = false;
    ASSERT_GE(RunUntil(
                  [&] {
                      if (!Window().IsOpen()) return false;
                      askedFirst = CallsOf("MVXInterstitials.Show", "rankUp") == 1;
                      return true;
                  },
                  2),
              0);
    EXPECT_TRUE(askedFirst) << "the interstitial is asked for before the window opens";
    EXPECT_FALSE(upgrades.IsOpen());
    ASSERT_NO_FATAL_FAILURE(AwaitWindow());
    EXPECT_EQ(TextOf(Window().rankNumber), "2");
    EXPECT_EQ(TextOf(Window().baseReward), "+20") << "rank 1 of the first location: its fixed reward";
}

// The tutorial's description text holds the window back like an open window does, once the tutorial
// answers the window's question.
TEST_F(RankUpWindowTest, ADescriptionOfTheTutorialOnScreenHoldsTheWindowBack) {
    struct Panel : ITutorialPanel {
        bool shown = true;
        bool IsDescriptionShown() const override { return shown; }
    } panel;
    ASSERT_NO_FATAL_FAILURE(BootToReady());
    RankUpWindow::_tutorialModule = &panel;
    ASSERT_NO_FATAL_FAILURE(FillRank());
    Run(2);
    EXPECT_FALSE(Window().IsOpen());
    panel.shown = false;
    ASSERT_NO_FATAL_FAILURE(AwaitWindow());
    RankUpWindow::_tutorialModule = nullptr;
}

// Each claim pays its share at the rank it is taken (the first location's fixed rewards 20, 60, 150),
// raises the rank and shows the amount paid on the prize tile.
TEST_F(RankUpWindowTest, EachClaimPaysWhatItSays) {
    ASSERT_NO_FATAL_FAILURE(BootToReady());
    struct Case {
        const char* name;
        std::function<GameObject&()> button;
        double reward, multiplier, diamondsSpent;
    };
    const std::vector<Case> cases = {
        {"plain", [&]() -> GameObject& { return Plain(); }, 20, 1, 0},
        {"diamonds", [&]() -> GameObject& { return Diamonds(); }, 60, 3, 5},
        {"video", [&]() -> GameObject& { return Video(); }, 150, 3, 0},
    };
    Wallet().Diamonds().SetCurrent(12);
    int rank = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(FillRank());
        ASSERT_NO_FATAL_FAILURE(AwaitWindow());
        const double coins = Coins(), diamonds = DiamondsHeld();
        ASSERT_NO_FATAL_FAILURE(ClaimWith(c.button()));
        EXPECT_DOUBLE_EQ(Coins() - coins, c.reward * c.multiplier);
        EXPECT_DOUBLE_EQ(diamonds - DiamondsHeld(), c.diamondsSpent);
        EXPECT_EQ(TextOf(Window().prizeAmount), ToCurrencyFormat(c.reward * c.multiplier));
        EXPECT_EQ(Ranks().Rank(), ++rank);
        EXPECT_FALSE(Ranks().IsWaitingForClaim());
        EXPECT_DOUBLE_EQ(Experience(), 0);
        // The rating card after rank 3 is set aside.
        if (Card().IsShowing()) {
            ASSERT_NO_FATAL_FAILURE(TapPart(Card().dismissButton->GetGameObject()));
        }
    }
    EXPECT_EQ(CallsOf("MVXAnalytics.LogEvent", "\"rvWatched\""), 1);
}

// In another location the reward is a share of the rank's threshold, not the fixed list.
TEST_F(RankUpWindowTest, AwayFromTheFirstLocationTheRewardIsAShareOfTheThreshold) {
    ASSERT_NO_FATAL_FAILURE(BootToReady());
    SaveModule::SetCurrentLocation(1);
    EXPECT_DOUBLE_EQ(
        Window().CoinsReward(),
        Ranks().CurrentRankThreshold() * static_cast<double>(RankUpWindow::_rewardParams.rewardsPercentage));
    SaveModule::SetCurrentLocation(0);
    EXPECT_DOUBLE_EQ(Window().CoinsReward(), 20);
}

// Short of diamonds the tap is refused with the shake and a line; the window stays and still pays
// its plain claim. A failing video pays nothing and leaves the window usable too.
TEST_F(RankUpWindowTest, ARefusedOrFailedClaimPaysNothingAndTheWindowStays) {
    ASSERT_NO_FATAL_FAILURE(BootToReady());
    Wallet().Diamonds().SetCurrent(4);
    ASSERT_NO_FATAL_FAILURE(FillRank());
    ASSERT_NO_FATAL_FAILURE(AwaitWindow());
    const double coins = Coins();

    ASSERT_NO_FATAL_FAILURE(TapPart(Diamonds()));
    EXPECT_TRUE(game->GetEngine().Tweens().IsTweening(CurrencyButton::ShakeId));
    EXPECT_TRUE(game->Logs().Contains("Redirect to shop"));
    LocalAdverts::SetMode(AdvertMode::Failing);
    ASSERT_NO_FATAL_FAILURE(TapPart(Video()));
    Run(1);
    EXPECT_DOUBLE_EQ(DiamondsHeld(), 4);
    EXPECT_DOUBLE_EQ(Coins(), coins);
    EXPECT_EQ(Ranks().Rank(), 1);
    EXPECT_TRUE(Window().IsVisible());

    ASSERT_NO_FATAL_FAILURE(ClaimWith(Plain()));
    EXPECT_DOUBLE_EQ(Coins() - coins, 20);
    EXPECT_EQ(Ranks().Rank(), 2);
}

// The buttons are deaf while the window slides in (0.55 s): a claim tapped then pays nothing, diamonds
// included; once they wake, two claims tapped in one frame pay once.
TEST_F(RankUpWindowTest, EarlyTapsAndADoubleTapPayOnce) {
    ASSERT_NO_FATAL_FAILURE(BootToReady());
    Wallet().Diamonds().SetCurrent(10);
    ASSERT_NO_FATAL_FAILURE(FillRank());
    ASSERT_GE(RunUntil([&] { return Window().IsVisible(); }, 1), 0);
    const double opened = Now(), coins = Coins();
    Run(0.2);
    ASSERT_NO_FATAL_FAILURE(TapPart(Plain()));
    ASSERT_NO_FATAL_FAILURE(TapPart(Diamonds()));
    EXPECT_LT(Now() - opened, 0.55);
    EXPECT_DOUBLE_EQ(Coins(), coins);
    EXPECT_DOUBLE_EQ(DiamondsHeld(), 10);
    EXPECT_EQ(Ranks().Rank(), 1);

    ASSERT_NO_FATAL_FAILURE(AwaitWindow());
    EXPECT_LE(Now() - opened, 0.6);
    Input& input = game->GetEngine().GetInput();
    const Vector2 plain = ScreenPointOf(Plain()), diamonds = ScreenPointOf(Diamonds());
    input.QueueFingerDown(0, plain);
    input.QueueFingerDown(1, diamonds);
    Step(0.05);
    input.QueueFingerUp(0, plain);
    input.QueueFingerUp(1, diamonds);
    Step(0.05);
    Run(PrizeTileFlourish::HideSeconds(true) + 0.1);
    EXPECT_DOUBLE_EQ(Coins() - coins, 20) << "the plain claim, taken first";
    EXPECT_DOUBLE_EQ(DiamondsHeld(), 10) << "the second claim spent nothing";
    EXPECT_EQ(Ranks().Rank(), 2);
    EXPECT_FALSE(Window().IsOpen());
}

// The rating prompt comes after the claim that reaches rank 3, once the window has gone, and a star
// answers it; reaching rank 4 asks nothing.
TEST_F(RankUpWindowTest, TheRatingPromptFollowsRankThreeAndNotRankFour) {
    ASSERT_NO_FATAL_FAILURE(BootToReady());
    for (int target = 2; target <= 4; ++target) {
        SCOPED_TRACE("to rank " + std::to_string(target));
        ASSERT_NO_FATAL_FAILURE(FillRank());
        ASSERT_NO_FATAL_FAILURE(AwaitWindow());
        ASSERT_NO_FATAL_FAILURE(TapPart(Plain()));
        Run(PrizeTileFlourish::HideSeconds(true) - 0.2);
        EXPECT_FALSE(Card().IsShowing()) << "not before the window has gone";
        Run(0.4);
        ASSERT_EQ(Ranks().Rank(), target);
        const bool asked = target == 3;
        EXPECT_EQ(Card().IsShowing(), asked);
        EXPECT_EQ(MVXRateUs::Shown(), 1 - (target < 3 ? 1 : 0));
        EXPECT_EQ(game->Logs().Contains("MVXRateUs.Popup"), target >= 3);
        if (asked) {
            ASSERT_NO_FATAL_FAILURE(TapPart(Card().stars.at(4)->GetGameObject()));
        }
    }
    EXPECT_FALSE(Card().IsShowing());
    EXPECT_EQ(CallsOf("MVXRateUs.Popup"), 1);
    EXPECT_EQ(CallsOf("MVXRateUs.Answer", "\"stars\":5"), 1);
}

// The back key answers "Not now" to the rating prompt, which sits over everything, before it reaches
// any window beneath.
TEST_F(RankUpWindowTest, TheBackKeyDismissesTheRatingPromptFirst) {
    ASSERT_NO_FATAL_FAILURE(BootToReady());
    for (int target = 2; target <= 3; ++target) {
        ASSERT_NO_FATAL_FAILURE(FillRank());
        ASSERT_NO_FATAL_FAILURE(AwaitWindow());
        ASSERT_NO_FATAL_FAILURE(TapPart(Plain()));
        Run(PrizeTileFlourish::HideSeconds(true) + 0.2);
    }
    ASSERT_TRUE(Card().IsShowing());
    PressBack();
    Run(0.1);
    EXPECT_FALSE(Card().IsShowing());
    EXPECT_EQ(CallsOf("MVXRateUs.Dismiss"), 1);
}

// The back key closes the window without paying or raising the rank; the rank badge offers it again,
// and so does the next start. A claim pays once across restarts.
TEST_F(RankUpWindowTest, ClosedUnclaimedItComesBackFromTheBadgeAndAfterARestart) {
    ASSERT_NO_FATAL_FAILURE(BootToReady());
    ASSERT_NO_FATAL_FAILURE(FillRank());
    ASSERT_NO_FATAL_FAILURE(AwaitWindow());
    const double coins = Coins();
    PressBack();
    ASSERT_GE(RunUntil([&] { return !Window().IsOpen(); }, 1), 0);
    EXPECT_DOUBLE_EQ(Coins(), coins);
    EXPECT_EQ(Ranks().Rank(), 1);
    EXPECT_TRUE(Ranks().IsWaitingForClaim());
    EXPECT_TRUE(Window().claimReminder->ActiveSelf()) << "the badge shows that a rank-up waits";
    Run(3);
    EXPECT_FALSE(Window().IsOpen()) << "it does not force itself back";

    ASSERT_GE(
        RunUntil(
            [&] { return !Windows().IsAnyScreenOpened() && Reaches(Window().reopenButton->GetGameObject()); },
            1),
        0);
    ASSERT_NO_FATAL_FAILURE(TapPart(Window().reopenButton->GetGameObject()));
    ASSERT_NO_FATAL_FAILURE(AwaitWindow());
    PressBack();
    ASSERT_GE(RunUntil([&] { return !Window().IsOpen(); }, 1), 0);

    // The game closes with the rank-up waiting: the next start offers it, and it pays once.
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NO_FATAL_FAILURE(AwaitWindow());
    EXPECT_EQ(TextOf(Window().rankNumber), "2");
    const double before = Coins();
    ASSERT_NO_FATAL_FAILURE(ClaimWith(Plain()));
    EXPECT_DOUBLE_EQ(Coins() - before, 20);
    EXPECT_EQ(Ranks().Rank(), 2);

    ASSERT_NO_FATAL_FAILURE(Restart());
    Run(2);
    EXPECT_FALSE(Window().IsOpen()) << "a claimed rank-up is not offered again";
    EXPECT_FALSE(Window().claimReminder->ActiveSelf());
    EXPECT_DOUBLE_EQ(Coins(), before + 20);
    EXPECT_EQ(Ranks().Rank(), 2);
}

// A window asked to open while another is still closing waits for it; and a rank raised behind the
// window's back (here by a direct claim) is not paid again.
TEST_F(RankUpWindowTest, ItWaitsForAClosingWindowAndRefusesARankAlreadyRaised) {
    ASSERT_NO_FATAL_FAILURE(BootToReady());
    FlyingSchoolUpgradeWindow& upgrades = *Windows().Get<FlyingSchoolUpgradeWindow>();
    ASSERT_NO_FATAL_FAILURE(TapPart(*School().GetGameObject().FindChild("Upgrade Button")));
    Run(InterfaceWindow::AnimTime + 0.05);
    ASSERT_NO_FATAL_FAILURE(TapPart(upgrades.ExitButton()->GetGameObject()));
    ASSERT_TRUE(upgrades.IsClosing());
    ASSERT_NO_FATAL_FAILURE(FillRank());
    Step();
    EXPECT_FALSE(Window().IsOpen()) << "not while the other window animates";
    ASSERT_NO_FATAL_FAILURE(AwaitWindow());
    EXPECT_FALSE(upgrades.IsOpen());
    EXPECT_EQ(Windows().ActiveWindows().size(), 1u);

    const double coins = Coins();
    Ranks().RankUp();
    ASSERT_NO_FATAL_FAILURE(ClaimWith(Plain()));
    EXPECT_DOUBLE_EQ(Coins(), coins);
    EXPECT_EQ(Ranks().Rank(), 2);
    EXPECT_TRUE(game->Logs().Contains("claimed already"));
}

}  // namespace
}  // namespace pv
