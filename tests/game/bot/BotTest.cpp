#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/MemoryFileSystem.hpp"
#include "game/bot/Bot.hpp"
#include "game/core/RemoteConfigModule.hpp"
#include "game/economy/Currency.hpp"
#include "game/economy/ExperienceModule.hpp"
#include "game/economy/NestsMath.hpp"
#include "game/economy/ReceptionMath.hpp"
#include "game/world/FlyingSchool.hpp"
#include "game/world/Reception.hpp"
#include "game/world/Stage.hpp"
#include "game/world/TutorialProgress.hpp"
#include "support/GameHarness.hpp"

namespace pv {
namespace {

// Coarse frames keep a few minutes of play quick; the bot's taps and purchases do not depend on them.
constexpr double kStep = 0.1;

struct BotRun {
    BotSummary summary;
    BotStats stats;
    double lowestCoins = 0;
    int rankAtStart = 0;
    // The graduates on the frame the desk's tutorial step was first seen done; -1 if it never was.
    int graduatesAtDeskStep = -1;
    std::string firstError;
};

// A fresh install played by the bot for `seconds` of game time.
BotRun Play(double seconds, uint64_t seed = 7) {
    MemoryFileSystem fs;
    GameHarness game(fs);
    game.GetEngine().GetRandom().Seed(seed);
    game.Boot();
    Bot bot(game.GetEngine());
    BotRun run;
    game.Run(1.1, kStep);
    run.rankAtStart = bot.World().Ranks()->Rank();
    run.lowestCoins = bot.World().Coins()->Current();
    const long frames = std::lround(seconds / kStep);
    for (long i = 0; i < frames; ++i) {
        bot.BeforeFrame();
        game.GetEngine().Step(kStep);
        run.lowestCoins = std::min(run.lowestCoins, bot.World().Coins()->Current());
        if (run.graduatesAtDeskStep < 0 && TutorialProgress::IsCompleted(TutorialProgress::ReceptionUpgrade))
            run.graduatesAtDeskStep = bot.World().School()->GraduatesCounter();
    }
    run.summary = bot.Summary();
    run.stats = bot.Stats();
    for (const LogLine& line : game.Logs().Lines())
        if (line.level == LogLevel::Error && run.firstError.empty()) run.firstError = line.text;
    return run;
}

TEST(Bot, AFreshSchoolGrowsUnderItsHands) {
    const BotRun run = Play(240);
    EXPECT_EQ(run.firstError, "");
    // Bought on its own or where the first-time tutorial's hand led it.
    EXPECT_GE(run.stats.CountAll(BotActionKind::UnlockStage), 1);
    EXPECT_GE(run.stats.CountAll(BotActionKind::DrawKind), 1);
    EXPECT_GE(run.stats.CountAll(BotActionKind::BuyNest), 1);
    EXPECT_GE(run.stats.CountAll(BotActionKind::UpgradeDesk) +
                  run.stats.CountAll(BotActionKind::UpgradeNests) +
                  run.stats.CountAll(BotActionKind::UpgradeSchool),
              1);
    // Each rank-up was claimed with a tap in its window.
    EXPECT_GE(run.stats.Count(BotActionKind::ClaimRank), run.summary.rank - run.rankAtStart);
    // Upgrades, bird kinds and the managers have windows: each was bought (or a manager's booster
    // started) with a tap on a window's button.
    EXPECT_GE(run.stats.CountAll(BotActionKind::HireManager), 1);
    EXPECT_EQ(run.stats.windowPurchases,
              run.stats.Count(BotActionKind::UpgradeDesk) + run.stats.Count(BotActionKind::UpgradeNests) +
                  run.stats.Count(BotActionKind::UpgradeSchool) + run.stats.Count(BotActionKind::DrawKind) +
                  run.stats.Count(BotActionKind::HireManager) +
                  run.stats.Count(BotActionKind::UpgradeManager) +
                  run.stats.Count(BotActionKind::ActivateBooster));
    EXPECT_GE(run.stats.windowVisits + run.stats.led.size(), 1u);
    EXPECT_LE(run.stats.windowVisits, run.stats.windowPurchases);
    EXPECT_GT(run.stats.taps, 100) << "the desk, the nests and the trainees wait for a finger";
    EXPECT_LT(run.stats.taps, 240 * 4) << "no more than a person's few taps a second";
    EXPECT_EQ(run.stats.failed, 0) << "the policy offers only what the game sells";
    EXPECT_GE(run.lowestCoins, 0);
    EXPECT_GT(run.summary.rank, run.rankAtStart);
    EXPECT_GE(run.summary.stages, 1);
    EXPECT_GT(run.summary.served, 10);
    EXPECT_GT(run.summary.graduates, 0);
    EXPECT_GT(run.summary.onRoad, 0);
    EXPECT_LE(run.summary.graduates + run.summary.onRoad, run.summary.served);
    EXPECT_EQ(run.summary.seconds, 241) << "game time since boot, the ready second included";
    // The tutorial leads to the desk's upgrade only once the first bird has graduated.
    EXPECT_GE(run.graduatesAtDeskStep, 1);
}

TEST(Bot, TheSameSeedPlaysTheSameGame) {
    const BotRun first = Play(90, 11), second = Play(90, 11);
    EXPECT_EQ(first.summary.Line(), second.summary.Line());
    EXPECT_EQ(first.stats.taps, second.stats.taps);
    EXPECT_EQ(first.stats.purchases, second.stats.purchases);
}

}  // namespace
}  // namespace pv
