#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/SpriteRenderer.hpp"
#include "engine/TextRenderer.hpp"
#include "engine/Transform.hpp"
#include "game/economy/BoosterModule.hpp"
#include "game/economy/Currency.hpp"
#include "game/economy/CurrencyModule.hpp"
#include "game/economy/DoubleExtensions.hpp"
#include "game/economy/ExperienceModule.hpp"
#include "game/economy/FlyingSchoolMath.hpp"
#include "game/interface/buttons/ActionButton.hpp"
#include "game/interface/buttons/RewardedButton.hpp"
#include "game/interface/hud/HorizontalProgressBar.hpp"
#include "game/interface/windows/Backdrop.hpp"
#include "game/interface/windows/BoosterWindow.hpp"
#include "game/interface/windows/InterfaceModule.hpp"
#include "game/interface/windows/MissionsWindow.hpp"
#include "game/progression/MissionsModule.hpp"
#include "game/sdk/LocalAdverts.hpp"
#include "game/world/FlyingSchool.hpp"
#include "game/world/GameScenario.hpp"
#include "game/world/LevelLoader.hpp"
#include "game/world/Stage.hpp"

namespace pv::test {
namespace {

std::string TextOf(const Handle<TextRenderer>& text) { return text ? text->Text() : std::string("<none>"); }
bool Shown(const GameObject* object) { return object != nullptr && object->ActiveInHierarchy(); }
bool Shown(ActionButton* button) { return button != nullptr && Shown(&button->GetGameObject()); }

// The whole game, the two windows reached only by finger taps at the screen points of their buttons.
class MissionsWindowTest : public GameScenario {
protected:
    // A fresh save; `missions` replaces the shipped sequence when given.
    void Start(const std::string& missions = "") {
        if (!missions.empty()) {
            nlohmann::json balance = nlohmann::json::parse(GameHarness::ShippedDefaults());
            balance["missions"] = missions;
            game.reset();
            fs = MemoryFileSystem();
            game = std::make_unique<GameHarness>(fs, balance.dump());
        }
        ASSERT_NO_FATAL_FAILURE(BootToReady());
        // Past the loading screen.
        Run(2.0);
    }
    MissionsWindow& Missions() { return *Windows().Get<MissionsWindow>(); }
    BoosterWindow& Booster() { return *Windows().Get<BoosterWindow>(); }
    BoosterModule& BoosterState() { return *BoosterWindow::_boosterModule; }
    void TapPart(GameObject& part) {
        ASSERT_TRUE(Reaches(part)) << part.Name();
        Tap(part);
    }
    void TapPart(ActionButton* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_NO_FATAL_FAILURE(TapPart(button->GetGameObject()));
    }
    // A tap on the window's button on the HUD, then its open animation.
    void OpenBy(ActionButton* button, InterfaceWindow& window) {
        ASSERT_NO_FATAL_FAILURE(TapPart(button));
        ASSERT_TRUE(window.IsVisible());
        Run(InterfaceWindow::AnimTime + 0.05);
        ASSERT_FALSE(window.IsAnimating());
    }
    void WaitClosed(InterfaceWindow& window) {
        ASSERT_GE(RunUntil([&] { return !window.IsOpen() && !Windows().backdrop->IsActive(); }, 2), 0);
    }
    // The first stage bought with a tap on its price and its first bird drawn by taps.
    void BuyTheFirstBird() {
        GameObject* buy = stage(0).GetGameObject().FindChild("Locked/Coins Button");
        ASSERT_NE(buy, nullptr);
        Afford(stage(0).BalanceParams().coinsPrice);
        ASSERT_NO_FATAL_FAILURE(TapPart(*buy));
        ASSERT_TRUE(stage(0).IsUnlocked());
        ASSERT_FALSE(DrawKind(desk(0)).empty());
        ASSERT_GE(RunUntil([&] { return !Windows().backdrop->IsActive(); }, 2), 0);
    }
    double Reward() { return Ranks().CurrentRankThreshold() * MissionsWindow::_missionsRewardPercentage; }
    int Logged(const char* line) { return game->Logs().Count(line); }
};

// Open, start, play, see the badge, claim: the coins arrive with the tap, the chest plays to its
// times, and the window stays with the next mission on offer.
TEST_F(MissionsWindowTest, AMissionIsStartedPlayedAndClaimedByTaps) {
    ASSERT_NO_FATAL_FAILURE(Start());
    MissionsWindow& window = Missions();
    ASSERT_NO_FATAL_FAILURE(OpenBy(window.openButton.Get(), window));
    EXPECT_EQ(TextOf(window.description), "Purchase 1 birds");
    EXPECT_EQ(TextOf(window.progress), "0/1");
    EXPECT_TRUE(Shown(window.startButton.Get()));
    EXPECT_FALSE(Shown(window.claimButton.Get()));
    EXPECT_FALSE(Shown(window.closeButton.Get())) << "not started: only the start (or the backdrop) leaves";
    EXPECT_EQ(window.backgroundRenderer->Sprite(), window.backgroundSprites.at(false));

    ASSERT_NO_FATAL_FAILURE(TapPart(window.startButton.Get()));
    EXPECT_TRUE(MissionsModule::IsStarted());
    ASSERT_NO_FATAL_FAILURE(WaitClosed(window));
    EXPECT_FALSE(Shown(window.reminderIcon.Get()));

    ASSERT_NO_FATAL_FAILURE(BuyTheFirstBird());
    Run(1.05);
    EXPECT_TRUE(Shown(window.reminderIcon.Get())) << "the badge says a reward waits";

    ASSERT_NO_FATAL_FAILURE(OpenBy(window.openButton.Get(), window));
    EXPECT_EQ(TextOf(window.progress), "1/1");
    EXPECT_TRUE(Shown(window.claimButton.Get()));
    EXPECT_TRUE(Shown(window.closeButton.Get()));
    EXPECT_EQ(window.rewardBar->Sprite(), window.rewardBarSprites.at(true));

    const double reward = Reward();
    ASSERT_GT(reward, 0);
    Wallet().Coins().SetCurrent(100);
    const double tapAt = Now();
    ASSERT_NO_FATAL_FAILURE(TapPart(window.claimButton.Get()));
    EXPECT_DOUBLE_EQ(Coins(), 100 + reward) << "paid with the tap, before the chest";
    EXPECT_EQ(TextOf(window.prizeAmount), ToCurrencyFormat(reward));
    EXPECT_EQ(MissionsModule::MissionIndex(), 1);
    EXPECT_TRUE(window.IsClaiming());
    EXPECT_TRUE(window.IsOpen()) << "the window stays for the chest";

    GameObject& chest = *window.treasureChest.Get();
    GameObject& tile = *window.prizeTile.Get();
    auto at = [&](double t) { Run(tapAt + t - Now()); };
    at(0.45);
    EXPECT_FLOAT_EQ(window.GetTransform().LocalScale().x, 0.0f) << "the window has shrunk away";
    EXPECT_TRUE(Shown(&chest));
    at(1.55);
    EXPECT_FLOAT_EQ(chest.GetTransform().LocalScale().x, 1.0f);
    at(2.95);
    EXPECT_FLOAT_EQ(tile.GetTransform().LocalScale().x, 1.0f) << "the prize tile is up";
    EXPECT_FLOAT_EQ(chest.GetTransform().LocalScale().x, 0.0f);
    at(4.35);
    EXPECT_EQ(Logged("ShowMissionRewardInter invoked"), 0) << "not before the chest is done";
    at(4.5);
    EXPECT_EQ(Logged("ShowMissionRewardInter invoked"), 1);
    EXPECT_FALSE(window.IsClaiming());
    EXPECT_FLOAT_EQ(window.GetTransform().LocalScale().x, 1.0f);
    EXPECT_FALSE(Shown(&chest));
    EXPECT_FALSE(Shown(&tile));

    // The next mission, not yet started.
    EXPECT_TRUE(window.IsVisible());
    EXPECT_EQ(TextOf(window.description), "Upgrade flying school x5");
    EXPECT_EQ(TextOf(window.progress), "0/5");
    EXPECT_TRUE(Shown(window.startButton.Get()));
    EXPECT_FALSE(Shown(window.claimButton.Get()));
    Run(1.05);
    EXPECT_FALSE(Shown(window.reminderIcon.Get()));
}

// A mission that moves on while the window is in front shows its claim within a second.
TEST_F(MissionsWindowTest, TheOpenWindowFollowsProgressMadeMeanwhile) {
    ASSERT_NO_FATAL_FAILURE(Start("[{\"type\": \"rank_up\", \"value\": 1}]"));
    MissionsWindow& window = Missions();
    ASSERT_NO_FATAL_FAILURE(OpenBy(window.openButton.Get(), window));
    ASSERT_NO_FATAL_FAILURE(TapPart(window.startButton.Get()));
    ASSERT_NO_FATAL_FAILURE(WaitClosed(window));
    ASSERT_NO_FATAL_FAILURE(OpenBy(window.openButton.Get(), window));
    EXPECT_EQ(TextOf(window.progress), "0/1");
    EXPECT_EQ(window.backgroundRenderer->Sprite(), window.backgroundSprites.at(true)) << "running";
    const int rank = Ranks().Rank();
    // The rank-up window waits behind this one, so the rank is raised here as its claim would.
    Ranks().AddExperience(Ranks().CurrentRankThreshold() - Ranks().Experience());
    Ranks().RankUp();
    ASSERT_GT(Ranks().Rank(), rank);
    Run(1.05);
    EXPECT_EQ(TextOf(window.progress), "1/1");
    EXPECT_TRUE(Shown(window.claimButton.Get()));
    EXPECT_EQ(window.backgroundRenderer->Sprite(), window.backgroundSprites.at(false));
}

// Taps that must not pay twice: two fingers on the claim in one frame, taps where the claim was
// while the chest plays, and the back key meanwhile (the window closes once the chest is done).
TEST_F(MissionsWindowTest, AClaimPaysOnceWhateverIsTappedMeanwhile) {
    ASSERT_NO_FATAL_FAILURE(Start());
    MissionsWindow& window = Missions();
    ASSERT_NO_FATAL_FAILURE(OpenBy(window.openButton.Get(), window));
    ASSERT_NO_FATAL_FAILURE(TapPart(window.startButton.Get()));
    ASSERT_NO_FATAL_FAILURE(WaitClosed(window));
    ASSERT_NO_FATAL_FAILURE(BuyTheFirstBird());
    ASSERT_NO_FATAL_FAILURE(OpenBy(window.openButton.Get(), window));

    Wallet().Coins().SetCurrent(0);
    const double reward = Reward();
    const Vector2 claim = ScreenPointOf(window.claimButton->GetGameObject());
    Input& input = game->GetEngine().GetInput();
    input.QueueFingerDown(1, claim);
    input.QueueFingerDown(2, claim);
    Step(0.05);
    input.QueueFingerUp(1, claim);
    input.QueueFingerUp(2, claim);
    Step(0.05);
    EXPECT_DOUBLE_EQ(Coins(), reward);
    EXPECT_EQ(MissionsModule::MissionIndex(), 1) << "one mission moved on";

    Run(0.5);
    TapAt(claim);  // the window is away: this lands on the backdrop
    window.ClaimReward();
    EXPECT_DOUBLE_EQ(Coins(), reward);
    PressBack();
    EXPECT_TRUE(window.IsOpen()) << "the chest plays to its end";
    ASSERT_GE(RunUntil([&] { return !window.IsClaiming(); }, 5), 0);
    ASSERT_NO_FATAL_FAILURE(WaitClosed(window));
    EXPECT_DOUBLE_EQ(Coins(), reward);
    EXPECT_EQ(MissionsModule::MissionIndex(), 1);
    EXPECT_EQ(Logged("ShowMissionRewardInter invoked"), 1);
}

// When nothing in the sequence can be reached any more, the window shows only that.
TEST_F(MissionsWindowTest, AfterTheLastMissionOnlyTheAllDoneInfoAndTheCloseButtonShow) {
    // The whole school in one mission: once bought, it can never be had again.
    ASSERT_NO_FATAL_FAILURE(Start());
    const int levels = School().MathParams()->MaxLevel() - School().MathParams()->Level();
    ASSERT_NO_FATAL_FAILURE(
        Start("[{\"type\": \"school_upgrades\", \"value\": " + std::to_string(levels) + "}]"));
    MissionsWindow& window = Missions();
    ASSERT_NO_FATAL_FAILURE(OpenBy(window.openButton.Get(), window));
    ASSERT_NO_FATAL_FAILURE(TapPart(window.startButton.Get()));
    ASSERT_NO_FATAL_FAILURE(WaitClosed(window));
    School().MathParams()->Upgrade(levels);
    ASSERT_NO_FATAL_FAILURE(OpenBy(window.openButton.Get(), window));
    ASSERT_NO_FATAL_FAILURE(TapPart(window.claimButton.Get()));
    ASSERT_GE(RunUntil([&] { return !window.IsClaiming(); }, 5), 0);

    EXPECT_TRUE(window.IsVisible());
    EXPECT_TRUE(Shown(window.allCompletedInfo.Get()));
    EXPECT_FALSE(Shown(&window.rewardBar->GetGameObject()));
    EXPECT_FALSE(Shown(window.startButton.Get()));
    EXPECT_FALSE(Shown(window.claimButton.Get()));
    EXPECT_TRUE(Shown(window.closeButton.Get()));
    ASSERT_NO_FATAL_FAILURE(TapPart(window.closeButton.Get()));
    ASSERT_NO_FATAL_FAILURE(WaitClosed(window));
    // Opened again later, it still says so.
    ASSERT_NO_FATAL_FAILURE(OpenBy(window.openButton.Get(), window));
    EXPECT_TRUE(Shown(window.allCompletedInfo.Get()));
    EXPECT_FALSE(Shown(window.startButton.Get()));
}

// No time: "Boost now!" and no " additional"; one advert watched: the time and " additional", the
// bar at one portion of five and the lighter bar at two.
TEST_F(MissionsWindowTest, TheBoosterWindowAddsAPortionForAWatchedAdvert) {
    ASSERT_NO_FATAL_FAILURE(Start());
    BoosterWindow& window = Booster();
    const float minutes = BoosterModule::minutesToAdd;
    ASSERT_GT(minutes, 0);
    ASSERT_NO_FATAL_FAILURE(OpenBy(window.openButton.Get(), window));
    const std::string portion = DoubleExtensions::FormatDecimal(minutes, 2);
    EXPECT_EQ(TextOf(window.boostDuration), "Boost now!");
    EXPECT_EQ(TextOf(window.description), "Increase your earnings x3 for <color=yellow>" + portion + "min");
    EXPECT_EQ(TextOf(window.buttonCaption), "add " + portion + "min");

    ASSERT_NO_FATAL_FAILURE(TapPart(window.enableButton->GetGameObject()));
    EXPECT_NEAR(BoosterState().TimeLeft().TotalMinutes(), minutes, 0.05);
    EXPECT_TRUE(window.IsVisible()) << "the window stays, showing the new time";
    EXPECT_EQ(TextOf(window.description),
              "Increase your earnings x3 for additional <color=yellow>" + portion + "min");
    EXPECT_NE(TextOf(window.boostDuration), "Boost now!");
    EXPECT_NE(TextOf(window.boostDuration).find('m'), std::string::npos);
    EXPECT_NEAR(BoosterState().Progress(), 0.2f, 0.01f);
    EXPECT_NEAR(BoosterState().PossibleProgress(), 0.4f, 0.01f);
    // The time counts down on screen once a second.
    const std::string before = TextOf(window.boostDuration);
    Run(2.0);
    EXPECT_NE(TextOf(window.boostDuration), before);

    ASSERT_NO_FATAL_FAILURE(TapPart(window.closeButton.Get()));
    ASSERT_NO_FATAL_FAILURE(WaitClosed(window));
}

// An advert that ends without its reward, or none ready: no time, and the window goes on working.
TEST_F(MissionsWindowTest, TheBoosterWindowAddsNothingWithoutAWatchedAdvert) {
    for (AdvertMode mode : {AdvertMode::Failing, AdvertMode::Unavailable}) {
        SCOPED_TRACE(LocalAdverts::ModeName(mode));
        game.reset();
        fs = MemoryFileSystem();
        game = std::make_unique<GameHarness>(fs);
        ASSERT_NO_FATAL_FAILURE(Start());
        LocalAdverts::SetMode(mode);
        BoosterWindow& window = Booster();
        ASSERT_NO_FATAL_FAILURE(OpenBy(window.openButton.Get(), window));
        EXPECT_EQ(window.enableButton->CanTap(), mode == AdvertMode::Failing);
        ASSERT_NO_FATAL_FAILURE(TapPart(window.enableButton->GetGameObject()));
        Run(1.0);
        EXPECT_FALSE(BoosterState().IsActive());
        EXPECT_EQ(TextOf(window.boostDuration), "Boost now!");
        EXPECT_TRUE(window.IsVisible());
        ASSERT_NO_FATAL_FAILURE(TapPart(window.closeButton.Get()));
        ASSERT_NO_FATAL_FAILURE(WaitClosed(window));
        // Opened again: still usable, and the other window opens too.
        ASSERT_NO_FATAL_FAILURE(OpenBy(window.openButton.Get(), window));
        ASSERT_NO_FATAL_FAILURE(TapPart(window.closeButton.Get()));
        ASSERT_NO_FATAL_FAILURE(WaitClosed(window));
        LocalAdverts::SetMode(AdvertMode::Instant);
    }
}

// A window asked to open while another is still animating: the stack keeps exactly the open ones.
TEST_F(MissionsWindowTest, OpeningWhileAnotherAnimatesKeepsTheStackRight) {
    ASSERT_NO_FATAL_FAILURE(Start());
    BoosterWindow& booster = Booster();
    MissionsWindow& missions = Missions();
    booster.Open();
    Step(0.1);
    ASSERT_TRUE(booster.IsAnimating());
    missions.Open();  // as a game event would, while the booster still grows
    Run(0.5);
    EXPECT_TRUE(missions.IsVisible());
    EXPECT_TRUE(booster.IsOpen());
    EXPECT_FALSE(booster.IsVisible()) << "sent behind";
    PressBack();
    Run(0.5);
    EXPECT_FALSE(missions.IsOpen());
    EXPECT_TRUE(booster.IsVisible()) << "back in front";
    booster.Close();
    Step(0.1);
    missions.Open();  // while the booster shrinks away
    Run(0.5);
    EXPECT_FALSE(booster.IsOpen());
    EXPECT_TRUE(missions.IsVisible());
    ASSERT_EQ(Windows().ActiveWindows().size(), 1u);
}

// The share from the balance: a wrong one pays nothing rather than taking coins or paying "nan".
TEST_F(MissionsWindowTest, ABadRewardShareFromTheBalancePaysNothing) {
    ASSERT_NO_FATAL_FAILURE(Start());
    const double threshold = Ranks().CurrentRankThreshold();
    const struct {
        float share;
        double paid;
    } cases[] = {
        {0.2f, threshold * static_cast<double>(0.2f)}, {0.0f, 0.0}, {-0.5f, 0.0}, {std::nanf(""), 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.share);
        MissionsWindow::_missionsRewardPercentage = c.share;
        EXPECT_DOUBLE_EQ(MissionsWindow::RewardAmount(), c.paid);
    }
}

}  // namespace
}  // namespace pv::test
