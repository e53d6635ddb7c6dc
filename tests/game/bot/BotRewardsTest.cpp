/*
 * Runs the whole game headlessly with the bot tapping, and checks the advert rewards it collects:
 * the airship prize and the offline bonus. The fixture edits the shipped balance, boots the game
 * and then alternates one bot turn with one engine step. Results are read from the game's log
 * lines and from the state of its windows. The advert mode is shared static state, so it is put
 * back after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/Engine.hpp"
#include "engine/MemoryFileSystem.hpp"
#include "game/boot/GameManager.hpp"
#include "game/bot/Bot.hpp"
#include "game/core/SaveModule.hpp"
#include "game/economy/Currency.hpp"
#include "game/interface/windows/AirshipWindow.hpp"
#include "game/interface/windows/InterfaceModule.hpp"
#include "game/interface/windows/OfflineBonusWindow.hpp"
#include "game/sdk/LocalAdverts.hpp"
#include "support/GameHarness.hpp"

namespace pv {
namespace {

// The bot on a fresh install with the airship every 30 s of play, in coarse frames.
class BotRewardsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string defaults = GameHarness::ShippedDefaults();
        const std::string interval = "\"airship_spawn_interval\": 240";
        // The search text must match the shipped balance exactly: if it is not found, find returns
        // npos and replace throws std::out_of_range.
        defaults.replace(defaults.find(interval), interval.size(), "\"airship_spawn_interval\": 30");
        game = std::make_unique<GameHarness>(fs, defaults);
        SaveModule::SaveGlobalValue<bool>("reception_upgrade_is_completed", true);
        game->Boot();
        bot = std::make_unique<Bot>(game->GetEngine());
        game->Run(1.1, 0.1);
    }
    void TearDown() override { LocalAdverts::SetMode(AdvertMode::Instant); }

    void Play(double seconds) {
        // Rounded, because 0.1 has no exact binary form and truncating could lose a frame; 5
        // seconds give 50 frames.
        for (long i = 0, frames = std::lround(seconds / 0.1); i < frames; ++i) {
            bot->BeforeFrame();
            game->GetEngine().Step(0.1);
        }
    }
    int Paid(const char* placement) {
        return game->Logs().Count(std::string("location: ") + placement + " success: True");
    }
    InterfaceModule& Windows() { return *InterfaceWindow::_interfaceModule; }

    // Declared in order of dependence: members are destroyed in reverse, so the bot goes before
    // the game it plays, and the game before its files.
    MemoryFileSystem fs;
    std::unique_ptr<GameHarness> game;
    std::unique_ptr<Bot> bot;
};

TEST_F(BotRewardsTest, TheBotCatchesTheAirshipAndClaimsItsPrizeByTaps) {
    Play(100);
    EXPECT_GE(game->Logs().Count("[EVENT]</color> AirshipCaught"), 2);
    EXPECT_EQ(Paid("airship"), game->Logs().Count("[EVENT]</color> AirshipCaught")) << "every catch claimed";
}

// Back from two hours away: a video ready, the bot claims the offer; none ready, it closes the window.
TEST_F(BotRewardsTest, TheBotClaimsTheOfflineBonusWhenAVideoIsReadyAndClosesItWhenNot) {
    Play(20);
    for (AdvertMode mode : {AdvertMode::Instant, AdvertMode::Unavailable}) {
        SCOPED_TRACE(LocalAdverts::ModeName(mode));
        LocalAdverts::SetMode(mode);
        // The log keeps the lines of the earlier pass, so each pass compares against its own
        // starting count.
        const int before = Paid("offlineBonus");
        game->Manager().OnApplicationPause(true);
        // The clock moves between pause and resume, so the game sees 7200 seconds pass while it
        // was away.
        game->GetEngine().Clock().Advance(2 * 3600);
        game->Manager().OnApplicationPause(false);
        ASSERT_TRUE(Windows().Get<OfflineBonusWindow>()->IsOpen());
        Play(5);
        EXPECT_FALSE(Windows().Get<OfflineBonusWindow>()->IsOpen());
        EXPECT_EQ(Paid("offlineBonus") - before, mode == AdvertMode::Instant ? 1 : 0);
    }
}

}  // namespace
}  // namespace pv
