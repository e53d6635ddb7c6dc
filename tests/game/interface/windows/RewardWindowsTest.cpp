#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/TextRenderer.hpp"
#include "engine/Transform.hpp"
#include "game/boot/GameManager.hpp"
#include "game/economy/DoubleExtensions.hpp"
#include "game/economy/ExperienceModule.hpp"
#include "game/interface/buttons/RewardedButton.hpp"
#include "game/interface/windows/AirshipWindow.hpp"
#include "game/interface/windows/InfoWindow.hpp"
#include "game/interface/windows/InterfaceModule.hpp"
#include "game/interface/windows/OfflineBonusWindow.hpp"
#include "game/interface/windows/PrizeTileFlourish.hpp"
#include "game/sdk/LocalAdverts.hpp"
#include "game/world/Airship.hpp"
#include "game/world/GameScenario.hpp"

namespace pv::test {
namespace {

constexpr const char* kAirshipWindow = "World/Interface/Windows/Airship Window";
constexpr const char* kOfflineWindow = "World/Interface/Windows/Offline Bonus Window";

// The shipped game with the airship every 20 s of play, played by taps at screen points only.
class RewardWindowsTest : public GameScenario {
protected:
    void SetUp() override { Restart(); }
    void TearDown() override { LocalAdverts::SetMode(AdvertMode::Instant); }

    // A new process on the same save, its device clock `away` seconds after the last one's.
    void Restart(double away = 0) {
        DateTime clock = game->GetEngine().Clock().Now();
        if (_booted) game->Quit();
        _booted = true;
        game.reset();
        std::string defaults = GameHarness::ShippedDefaults();
        const std::string interval = "\"airship_spawn_interval\": 240";
        defaults.replace(defaults.find(interval), interval.size(), "\"airship_spawn_interval\": 20");
        game = std::make_unique<GameHarness>(fs, defaults);
        game->GetEngine().Clock().Set(clock.AddSeconds(away));
        ASSERT_NO_FATAL_FAILURE(BootToReady());
    }

    GameObject& Find(const std::string& path) {
        GameObject* object = game->GetEngine().GetWorld().FindObject(path);
        if (object == nullptr) throw std::runtime_error("no " + path);
        return *object;
    }
    GameObject& AirshipPart(const std::string& part) {
        return Find(std::string(kAirshipWindow) + "/" + part);
    }
    GameObject& OfflinePart(const std::string& part) {
        return Find(std::string(kOfflineWindow) + "/" + part);
    }
    InterfaceModule& Windows() { return *InterfaceWindow::_interfaceModule; }
    AirshipWindow& Prize() { return *Windows().Get<AirshipWindow>(); }
    OfflineBonusWindow& Offline() { return *Windows().Get<OfflineBonusWindow>(); }
    Airship& TheAirship() { return *Find("World/Sky/Airship").GetComponent<Airship>(); }
    static float Scale(GameObject& o) { return o.GetTransform().LocalScale().x; }
    static std::string Text(GameObject& o) { return o.GetComponent<TextRenderer>()->Text(); }

    // Waits for the next crossing and taps the airship once it is well on screen.
    void CatchTheAirship() {
        ASSERT_GE(RunUntil([&] { return TheAirship().IsFlying(); }, 25, 0.05), 0);
        Run(3);
        Tap(Find("World/Sky/Airship/Button"));
        ASSERT_TRUE(Prize().IsOpen());
        Run(0.4);
    }
    // Taps the egg until it gives way and the claim step is on screen.
    void CrackTheEgg() {
        GameObject& claim = AirshipPart("Claim Step");
        for (int taps = 0; taps < 8 && !claim.ActiveSelf(); ++taps) {
            Tap(AirshipPart("Egg Step/Egg"));
            Run(0.3);
        }
        ASSERT_GE(RunUntil([&] { return claim.ActiveSelf(); }, 2), 0);
        Run(0.3);
    }
    // Two taps on the same point within one frame: two fingers, each down and up.
    void DoubleTapAt(Vector2 at) {
        Input& input = game->GetEngine().GetInput();
        for (int finger : {0, 1}) {
            input.QueueFingerDown(finger, at);
            input.QueueFingerUp(finger, at);
        }
        Step(0.05);
    }

    bool _booted = false;
};

// The whole catch by taps: the egg opens to the prize card, the video pays the prize once and at
// once, and the window leaves only after the tile has shown it.
TEST_F(RewardWindowsTest, CatchingTheAirshipCrackingTheEggAndWatchingTheVideoPaysThePrizeOnce) {
    ASSERT_NO_FATAL_FAILURE(CatchTheAirship());
    EXPECT_FALSE(TheAirship().IsFlying()) << "caught: back at its rest";
    const double prize =
        Ranks().CurrentRankThreshold() * static_cast<double>(0.1f);  // no fixed prizes in the shipped balance
    ASSERT_GT(prize, 0);
    EXPECT_DOUBLE_EQ(Prize().CoinsReward(), prize);
    EXPECT_EQ(Text(AirshipPart("Reward Card/Coins Amount")), "<sprite=0>" + ToCurrencyFormat(prize));
    EXPECT_FLOAT_EQ(Scale(AirshipPart("Reward Card")), 0.0f);
    EXPECT_TRUE(AirshipPart("Mystery Bar").ActiveSelf());
    EXPECT_FALSE(AirshipPart("Claim Step").ActiveSelf());

    ASSERT_NO_FATAL_FAILURE(CrackTheEgg());
    EXPECT_FALSE(AirshipPart("Egg Step").ActiveSelf());
    EXPECT_FALSE(AirshipPart("Mystery Bar").ActiveSelf());
    EXPECT_FLOAT_EQ(Scale(AirshipPart("Reward Card")), 1.0f);

    const double before = Coins();
    Tap(AirshipPart("Claim Step/Claim Button"));
    EXPECT_DOUBLE_EQ(Coins(), before + prize) << "paid the moment the video ends";
    EXPECT_EQ(Text(AirshipPart("Prize Tile/Prize Amount")), ToCurrencyFormat(prize));
    Run(0.4);
    EXPECT_FLOAT_EQ(Scale(AirshipPart("Prize Tile")), 1.0f);
    Run(1.2);
    EXPECT_TRUE(Prize().IsOpen()) << "still on the stack while the tile shows";
    EXPECT_TRUE(Windows().IsAnyScreenOpened());
    Run(0.4);
    EXPECT_FALSE(Prize().IsOpen());
    EXPECT_FALSE(Windows().IsAnyScreenOpened());
    EXPECT_DOUBLE_EQ(Coins(), before + prize);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// The prize at rank 3: the third fixed prize where the list reaches that far, else the share of the
// rank's threshold.
TEST_F(RewardWindowsTest, ThePrizeIsTheRanksFixedPrizeWhereThereIsOneElseAShareOfItsThreshold) {
    Ranks().SetRank(3);
    const double share = Ranks().CurrentRankThreshold() * static_cast<double>(0.25f);
    const struct {
        std::vector<double> fixed;
        double prize;
    } cases[] = {{{}, share}, {{10, 20}, share}, {{10, 20, 30}, 30}, {{10, 20, 30, 40}, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixed.size());
        AirshipWindow::_rewardParams = RewardParameters{c.fixed, 0.25f};
        EXPECT_DOUBLE_EQ(Prize().CoinsReward(), c.prize);
    }
}

TEST_F(RewardWindowsTest, TheClaimTappedTwiceInOneFramePaysOnce) {
    ASSERT_NO_FATAL_FAILURE(CatchTheAirship());
    ASSERT_NO_FATAL_FAILURE(CrackTheEgg());
    const double before = Coins();
    game->Logs().Clear();
    DoubleTapAt(ScreenPointOf(AirshipPart("Claim Step/Claim Button")));
    EXPECT_EQ(game->Logs().Count("ShowRewardVideo:  location: airship success: True"), 2)
        << "both fingers tapped";
    Run(2.5);
    EXPECT_DOUBLE_EQ(Coins(), before + Prize().CoinsReward());
    EXPECT_FALSE(Prize().IsOpen());
}

// A video that fails, or none ready: nothing is paid, the window stays and its exit still works.
TEST_F(RewardWindowsTest, WithoutAWatchedVideoNothingIsPaidAndTheExitStillCloses) {
    for (AdvertMode mode : {AdvertMode::Failing, AdvertMode::Unavailable}) {
        SCOPED_TRACE(LocalAdverts::ModeName(mode));
        ASSERT_NO_FATAL_FAILURE(CatchTheAirship());
        ASSERT_NO_FATAL_FAILURE(CrackTheEgg());
        LocalAdverts::SetMode(mode);
        const double before = Coins();
        Tap(AirshipPart("Claim Step/Claim Button"));
        Run(2);
        EXPECT_DOUBLE_EQ(Coins(), before);
        EXPECT_TRUE(Prize().IsVisible());
        EXPECT_TRUE(AirshipPart("Claim Step").ActiveSelf());

        Tap(AirshipPart("Claim Step/Exit Button"));
        Run(0.4);
        EXPECT_FALSE(Prize().IsOpen()) << "without a claim the exit is the slide alone";
        EXPECT_FLOAT_EQ(Scale(AirshipPart("Prize Tile")), 0.0f);
        EXPECT_DOUBLE_EQ(Coins(), before);
        LocalAdverts::SetMode(AdvertMode::Instant);
    }
}

// Another window over the sky: the airship cannot be caught through it and flies on.
TEST_F(RewardWindowsTest, TheAirshipTappedWhileAWindowIsOpenIsNotCaught) {
    ASSERT_GE(RunUntil([&] { return TheAirship().IsFlying(); }, 25, 0.05), 0);
    Run(3);
    Windows().Get<InfoWindow>()->Open("Hello", "A plain card");
    Run(0.4);
    Tap(Find("World/Sky/Airship/Button"));
    EXPECT_FALSE(Prize().IsOpen());
    EXPECT_TRUE(TheAirship().IsFlying());
    TheAirship().Catch();  // even reached some other way
    EXPECT_FALSE(Prize().IsOpen());
    EXPECT_TRUE(TheAirship().IsFlying());
}

// Quit, come back two hours later: the window offers a quarter of the rank threshold (the whole of it
// after eight hours) and pays it once; a second offer while it shows opens nothing more.
TEST_F(RewardWindowsTest, TwoHoursAwayTheOfflineWindowOffersTheEarningsAndPaysThemOnce) {
    SkipTutorial();
    Run(5);
    ASSERT_NO_FATAL_FAILURE(Restart(2 * 3600));
    ASSERT_TRUE(Offline().IsOpen());
    const double expected = Ranks().CurrentRankThreshold() * 1.0 * 2.0 / 8.0;
    EXPECT_NEAR(Offline().RewardToClaim(), expected, expected * 1e-3);
    EXPECT_EQ(Text(OfflinePart("Earnings/Amount")), ToCurrencyFormat(Offline().RewardToClaim()));

    // The pause check offers it again while it is on screen: one window, the same amount.
    game->Manager().OnApplicationPause(true);
    game->Manager().OnApplicationPause(false);
    EXPECT_EQ(Windows().ActiveWindows().size(), 1u);
    Run(0.4);

    const double before = Coins();
    const double reward = Offline().RewardToClaim();
    DoubleTapAt(ScreenPointOf(OfflinePart("Claim Button")));
    EXPECT_DOUBLE_EQ(Coins(), before + reward);
    EXPECT_EQ(Text(OfflinePart("Prize Tile/Prize Amount")), ToCurrencyFormat(reward));
    Run(PrizeTileFlourish::HideSeconds(true) + 0.1);
    EXPECT_FALSE(Offline().IsOpen());
    EXPECT_DOUBLE_EQ(Coins(), before + reward);
}

// Closed without a video, or with one that fails or is not ready: nothing is paid and the close
// button still works.
TEST_F(RewardWindowsTest, TheOfflineWindowPaysNothingWithoutAWatchedVideoAndStillCloses) {
    SkipTutorial();
    for (AdvertMode mode : {AdvertMode::Instant, AdvertMode::Failing, AdvertMode::Unavailable}) {
        SCOPED_TRACE(LocalAdverts::ModeName(mode));
        LocalAdverts::SetMode(AdvertMode::Instant);
        ASSERT_NO_FATAL_FAILURE(Restart(3 * 3600));
        ASSERT_TRUE(Offline().IsOpen());
        Run(0.4);
        LocalAdverts::SetMode(mode);
        const double before = Coins();
        if (mode != AdvertMode::Instant) {
            Tap(OfflinePart("Claim Button"));
            Run(1);
            EXPECT_TRUE(Offline().IsVisible());
        }
        Tap(OfflinePart("Close Button"));
        Run(0.4);
        EXPECT_FALSE(Offline().IsOpen());
        EXPECT_DOUBLE_EQ(Coins(), before);
    }
}

// Nothing earned (the clock set back, or no time away): no window at all.
TEST_F(RewardWindowsTest, NoEarningsOpenNoWindow) {
    SkipTutorial();
    for (double away : {-3600.0, 0.0}) {
        SCOPED_TRACE(away);
        ASSERT_NO_FATAL_FAILURE(Restart(away));
        Run(1);
        EXPECT_FALSE(Offline().IsOpen());
        EXPECT_FALSE(Windows().IsAnyScreenOpened());
    }
}

// The offer comes while the airship's window plays its closing show: it opens in front at once and
// the airship's window leaves the stack when its own show ends.
TEST_F(RewardWindowsTest, AnOfferDuringTheAirshipWindowsClosingShowOpensInFront) {
    SkipTutorial();
    ASSERT_NO_FATAL_FAILURE(CatchTheAirship());
    ASSERT_NO_FATAL_FAILURE(CrackTheEgg());
    Tap(AirshipPart("Claim Step/Claim Button"));
    Run(0.5);
    ASSERT_TRUE(Prize().IsOpen());
    game->Manager().OnApplicationPause(true);
    game->GetEngine().Clock().Advance(3600);
    game->Manager().OnApplicationPause(false);
    EXPECT_TRUE(Offline().IsVisible());
    Run(PrizeTileFlourish::HideSeconds(true));
    EXPECT_FALSE(Prize().IsOpen());
    ASSERT_EQ(Windows().ActiveWindows().size(), 1u);
    EXPECT_EQ(Windows().TopWindow(), &Offline());
    EXPECT_TRUE(Offline().IsVisible());
}

}  // namespace
}  // namespace pv::test
