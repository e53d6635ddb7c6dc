#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/MemoryFileSystem.hpp"
#include "game/bot/Bot.hpp"
#include "game/economy/BoosterModule.hpp"
#include "game/sdk/LocalAdverts.hpp"
#include "support/GameHarness.hpp"

namespace pv {
namespace {

struct Played {
    BotStats stats;
    int claims = 0;         // claims the game reported
    int interstitials = 0;  // the reward's interstitial, asked for only by the missions window's chest
    int boosts = 0;         // booster portions the game added
    int boosterClicks = 0;  // taps on the booster window's advert button
};

// A fresh install played by the bot for `seconds` with adverts in `mode`.
Played Play(double seconds, AdvertMode mode) {
    MemoryFileSystem fs;
    GameHarness game(fs);
    game.GetEngine().GetRandom().Seed(11);
    game.Boot();
    // The missions wait behind the first-time tutorial's steps: this player has it behind them.
    GameHarness::SkipTutorial();
    LocalAdverts::SetMode(mode);
    Bot bot(game.GetEngine());
    const double step = 0.1;
    for (long i = 0; i < std::lround(seconds / step); ++i) {
        bot.BeforeFrame();
        game.GetEngine().Step(step);
    }
    // A claim near the end finishes its chest and the next start before the count (at most 20 s).
    const auto settled = [&] {
        const int claims = game.Logs().Count("GameMissionCompleted -> ");
        return game.Logs().Count("ShowMissionRewardInter invoked") == claims &&
               bot.Stats().CountAll(BotActionKind::StartMission) == claims + 1;
    };
    for (long i = 0; i < std::lround(20 / step) && !settled(); ++i) {
        bot.BeforeFrame();
        game.GetEngine().Step(step);
    }
    Played run;
    run.stats = bot.Stats();
    run.claims = game.Logs().Count("GameMissionCompleted -> ");
    run.interstitials = game.Logs().Count("ShowMissionRewardInter invoked");
    run.boosts = game.Logs().Count("[EVENT]</color> GlobalBoosterActivate");
    run.boosterClicks = game.Logs().Count("ShowRewardVideo: location: globalBooster");
    return run;
}

// Missions and the booster only through their windows: every claim played the window's chest, and
// the booster was watched once and then left running.
TEST(BotRewardErrand, MissionsAndTheBoosterGoThroughTheirWindows) {
    const Played run = Play(180, AdvertMode::Instant);
    EXPECT_GE(run.stats.Count(BotActionKind::ClaimMission), 1);
    EXPECT_EQ(run.claims, run.stats.Count(BotActionKind::ClaimMission));
    EXPECT_EQ(run.interstitials, run.claims) << "each claim went through the window's chest";
    EXPECT_EQ(run.stats.CountAll(BotActionKind::StartMission), run.claims + 1)
        << "the next one started at once";
    EXPECT_EQ(run.stats.Count(BotActionKind::GlobalBooster), 1);
    EXPECT_EQ(run.boosts, 1) << "one portion lasts the whole run";
    EXPECT_EQ(run.stats.failed, 0);
}

// Adverts that never pay or are never ready: no time is added, and the bot does not keep coming
// back to the booster window; missions go on.
TEST(BotRewardErrand, AnAdvertThatPaysNothingIsNotAskedForAgainAndAgain) {
    for (AdvertMode mode : {AdvertMode::Failing, AdvertMode::Unavailable}) {
        SCOPED_TRACE(LocalAdverts::ModeName(mode));
        const Played run = Play(300, mode);
        EXPECT_EQ(run.boosts, 0);
        EXPECT_EQ(run.stats.Count(BotActionKind::GlobalBooster), 0);
        EXPECT_LE(run.boosterClicks, 3) << "a visit at most every two minutes after one that paid nothing";
        if (mode == AdvertMode::Unavailable) {
            EXPECT_EQ(run.boosterClicks, 0) << "a grey button is not tapped";
        }
        EXPECT_GE(run.claims, 1) << "the shop goes on without the booster";
        LocalAdverts::SetMode(AdvertMode::Instant);
    }
}

}  // namespace
}  // namespace pv
