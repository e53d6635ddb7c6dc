/*
 * Plays whole game runs against an in-memory disk and checks start order, location changes,
 * pausing, timers, the session count, the banner and inactivity reports. A test builds a
 * GameHarness, boots it, lets time pass with Run, then reads the results from the hook recorder,
 * the captured log, the SDK call list or the files. The file system belongs to the fixture and
 * outlives the harness, so a second harness in the same test acts as the next launch on the same
 * device. The recorder's list is static and shared, which is why SetUp empties it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/Game.hpp"
#include "game/core/GameCore.hpp"
#include "game/boot/GameManager.hpp"
#include "game/core/RemoteConfigModule.hpp"
#include "game/core/SaveModule.hpp"
#include "game/sdk/LocalSdk.hpp"
#include "support/GameHarness.hpp"

namespace pv::test {
namespace {

std::vector<std::string>& Hooks() {
    static std::vector<std::string> hooks;
    return hooks;
}

// The game's tables plus a recorder on every hook, after the game's own listeners.
GameTables RecordingTables() {
    GameTables t = GameTables::Default();
    for (HookKind hook : {HookKind::OnRemoteVariablesInitialized, HookKind::OnLocationDestroy, HookKind::OnLocationLoad,
                          HookKind::OnLocationReady, HookKind::OnGameReady}) {
        t.hookListeners.push_back(StaticListener(hook, "Recorder", "Record", [hook] {
            std::string entry = HookKindName(hook);
            // The id is read while the hook runs, so the entry shows which location was already
            // current when the load was announced.
            if (hook == HookKind::OnLocationLoad) entry += " " + std::to_string(SaveModule::CurrentLocationId());
            // The suffix would break the exact list comparison in the start test, so a plain
            // OnGameReady there proves the flag was still false during this hook.
            if (hook == HookKind::OnGameReady && RemoteConfigModule::IsInitialized()) entry += " (already initialised!)";
            Hooks().push_back(entry);
        }));
    }
    return t;
}

class GameStartupTest : public ::testing::Test {
protected:
    void SetUp() override { Hooks().clear(); }
    int Count(const std::string& operation) {
        int n = 0;
        for (const auto& call : LocalSdk::Calls()) n += call.operation == operation;
        return n;
    }
    MemoryFileSystem fs;
};

TEST_F(GameStartupTest, StartsInTheFixedOrderAndIsInitialisedOnlyAfterGameReady) {
    GameHarness game(fs, std::nullopt, RecordingTables());
    game.Boot();
    EXPECT_EQ(Game::Session(), 1);
    EXPECT_TRUE(MVXCore::IsSetUp());
    game.Run(1.1);
    EXPECT_EQ(Hooks(), (std::vector<std::string>{"OnRemoteVariablesInitialized", "OnLocationLoad 0", "OnLocationReady",
                                                 "OnGameReady"}));
    EXPECT_TRUE(RemoteConfigModule::IsInitialized());

    const auto& logs = game.Logs();
    int modules = logs.IndexOf("[Game Core] Modules loaded in");
    int defaults = logs.IndexOf("[Remote Config] Loaded default values");
    int injected = logs.IndexOf("[Remote Config] Values injected in");
    int ready = logs.IndexOf("[Game] GameManager ready");
    // With the first index at 0 or more and the next ones strictly larger, a negative index for
    // any of the four lines fails at least one of these checks.
    EXPECT_GE(defaults, 0);
    EXPECT_LT(defaults, modules) << "the defaults are read inside the Initialize pass";
    EXPECT_LT(modules, injected);
    EXPECT_LT(injected, ready);
}

TEST_F(GameStartupTest, LocationLoadsSendDestroyOnlyAfterTheFirst) {
    GameHarness game(fs, std::nullopt, RecordingTables());
    game.Boot();
    game.Run(1.1);
    Hooks().clear();
    Game::LoadLocation(0);
    EXPECT_EQ(Hooks(), (std::vector<std::string>{"OnLocationDestroy", "OnLocationLoad 0", "OnLocationReady"}));

    // Location 3 is the wrap-round case: the switch loads 0 instead of 4, and the second switch
    // then moves from 0 to 1.
    SaveModule::SetCurrentLocation(3);
    Hooks().clear();
    game.Manager().SwitchLocation();
    EXPECT_EQ(Hooks(), (std::vector<std::string>{"OnLocationDestroy", "OnLocationLoad 0", "OnLocationReady"}));
    game.Manager().SwitchLocation();
    EXPECT_EQ(SaveModule::CurrentLocationId(), 1);
}

TEST_F(GameStartupTest, PauseAndResumeSyncAndRecordTheExitOnlyOnceReady) {
    GameHarness game(fs, std::nullopt, RecordingTables());
    game.Boot();
    // Half a second is short of the one-second wait before values are injected, so the game is
    // running but not ready.
    game.Run(0.5);
    const int writes = fs.DurableWrites();
    game.Manager().OnApplicationPause(true);
    EXPECT_GT(fs.DurableWrites(), writes);
    EXPECT_FALSE(game.Logs().Contains("Exit date: "));
    const int afterPause = fs.DurableWrites();
    game.Manager().OnApplicationPause(false);
    EXPECT_GT(fs.DurableWrites(), afterPause) << "a resume before the game is ready writes the save again";

    // Brings the run to 1.5 seconds. The assert stops the test if the game is still not ready, as
    // the checks below would then mean nothing.
    game.Run(1.0);
    ASSERT_TRUE(RemoteConfigModule::IsInitialized());
    game.GetEngine().Clock().Set(DateTime::FromCivil(2026, 12, 23, 11, 30, 5));
    game.Manager().OnApplicationPause(true);
    EXPECT_TRUE(game.Logs().Contains("Exit date: 12/23/2026 11:30:05"));
    const int ready = fs.DurableWrites();
    game.Manager().OnApplicationPause(false);
    EXPECT_EQ(fs.DurableWrites(), ready) << "a resume once ready only runs the offline check";
}

TEST_F(GameStartupTest, ClocksIntervalAdvertAndAutosave) {
    GameHarness game(fs);
    game.Boot();
    std::vector<int> elapsed;
    auto token = Game::OnTimeElapsed().Subscribe([&](int v) { elapsed.push_back(v); });

    game.Run(3.0);
    EXPECT_EQ(elapsed, (std::vector<int>{1, 2, 3}));

    // The clock counts real seconds: a frozen game still counts, the interval advert waits.
    game.GetEngine().GetTime().SetTimeScale(0.0f);
    game.Run(50.0);
    EXPECT_EQ(Game::TimeElapsed(), 53);
    EXPECT_EQ(Count("MVXInterstitials.Show"), 0);
    game.GetEngine().GetTime().SetTimeScale(1.0f);
    game.Run(42.0);
    // Scaled time is now 3 + 42 = 45 seconds and real time 95. No advert had come at 53 real
    // seconds, so it follows scaled time.
    EXPECT_EQ(Count("MVXInterstitials.Show"), 1);
    EXPECT_TRUE(game.Logs().Contains("#### SDKManager:: ShowIntervalInter: location: interval"));
    EXPECT_TRUE(game.Logs().Contains("<color=green>[EVENT]</color> ShowIntervalInter invoked"));

    // Autosave every 30 real seconds: a killed process loses at most that much.
    fs.Remove("/save/plumvane");
    // The file was removed just above, so one found after these 30 seconds must come from a new
    // write.
    game.Run(30.0);
    auto text = fs.Contents("/save/plumvane");
    ASSERT_TRUE(text.has_value()) << "the autosave wrote the file";
    EXPECT_NE(text->find("time_elapsed"), std::string::npos);
}

TEST_F(GameStartupTest, SessionCountsRunsThatReachedTheDisk) {
    {
        GameHarness game(fs);
        game.Boot();
        game.Run(2.0);
        game.Quit();
    }
    {
        GameHarness game(fs);
        game.Boot();
        EXPECT_EQ(Game::Session(), 2);
        // Killed before any sync: no trace.
    }
    {
        GameHarness game(fs);
        game.Boot();
        // The second run's count stayed in memory, so this run starts from the stored 1 again and
        // also arrives at 2.
        EXPECT_EQ(Game::Session(), 2);
    }
}

TEST_F(GameStartupTest, BannerOnlyOnTallScreens) {
    struct Case {
        int width, height;
        bool banner;
    };
    // 1920/1080 is about 1.78 and gets no banner, 2340/1080 is about 2.17 and does, so the limit
    // lies between them.
    for (const Case& c : {Case{1080, 1920, false}, Case{1080, 2340, true}}) {
        GameHarness game(fs);
        // The screen must be set before Boot, because the banner is checked straight after it with
        // no Run between.
        game.GetEngine().GetScreen() = Screen{c.width, c.height, 440.0f};
        game.Boot();
        EXPECT_EQ(MVXBanners::IsShown(), c.banner) << c.width << "x" << c.height;
    }
}

class InactivityTest : public GameStartupTest {
protected:
    // The search text stops before the number, so a report for an unexpected threshold would also
    // turn up and fail the comparison.
    std::vector<std::string> Reports(const LogCapture& logs) { return logs.Matching("No player activity for "); }
};

TEST_F(InactivityTest, ReportsEachThresholdOncePerStretch) {
    GameHarness game(fs);
    game.Boot();
    game.Run(1800.0, 0.1);
    EXPECT_EQ(Reports(game.Logs()),
              (std::vector<std::string>{"No player activity for 60 seconds", "No player activity for 300 seconds",
                                        "No player activity for 600 seconds", "No player activity for 1800 seconds"}));
    EXPECT_EQ(game.Logs().Matching("PlayerInactive"),
              (std::vector<std::string>{"<color=green>[EVENT]</color> PlayerInactive -> 60",
                                        "<color=green>[EVENT]</color> PlayerInactive -> 300",
                                        "<color=green>[EVENT]</color> PlayerInactive -> 600",
                                        "<color=green>[EVENT]</color> PlayerInactive -> 1800"}));
}

TEST_F(InactivityTest, ATouchStartsANewStretch) {
    GameHarness game(fs);
    game.Boot();
    game.Run(400.0, 0.1);
    game.Logs().Clear();
    game.GetEngine().GetInput().QueueFingerDown(0, {100, 100});
    game.GetEngine().GetInput().QueueFingerUp(0, {100, 100});
    // 500 seconds after the touch reach 60 and 300 again but not 600. Without a new stretch the
    // count would run from 400 to 900 and report 600 instead.
    game.Run(500.0, 0.1);
    EXPECT_EQ(Reports(game.Logs()),
              (std::vector<std::string>{"No player activity for 60 seconds", "No player activity for 300 seconds"}));
}

}  // namespace
}  // namespace pv::test
