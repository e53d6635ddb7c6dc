#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/Engine.hpp"
#include "game/boot/GameManager.hpp"
#include "game/core/Game.hpp"
#include "game/core/OfflineBonus.hpp"
#include "game/core/SaveModule.hpp"
#include "game/economy/Currency.hpp"
#include "game/economy/CurrencyModule.hpp"
#include "game/economy/ExperienceModule.hpp"
#include "support/GameHarness.hpp"

namespace pv {
namespace {

// The shipped game, paused and resumed around jumps of the device clock, as a player who leaves the
// app and comes back. The shipped balance: the whole rank threshold after 8 hours, offered after 180 s.
class OfflineBonusTest : public ::testing::Test {
protected:
    void Boot() {
        game = std::make_unique<GameHarness>(fs, defaults);
        // A returning player: the step that unlocks the offer is behind them.
        SaveModule::SaveGlobalValue<bool>("reception_upgrade_is_completed", true);
        game->Boot();
        game->Run(1.1, 0.05);
        offered = 0;
        offers = Game::OfflineBonus().OnRewardAvailable.Subscribe([this] { ++offered; });
    }
    // Pause, move the device clock, resume: the offline check runs on the way back.
    void AwayFor(double seconds) {
        game->Manager().OnApplicationPause(true);
        Engine& engine = game->GetEngine();
        engine.Clock().Set(engine.Clock().Now().AddSeconds(seconds));
        game->Logs().Clear();
        game->Manager().OnApplicationPause(false);
    }
    double Threshold() const { return Stage0Ranks()->GetNLocationRankThreshold(0); }
    static ExperienceModule* Stage0Ranks() {
        return dynamic_cast<ExperienceModule*>(OfflineBonus::_experienceModule);
    }
    double Coins() const {
        return dynamic_cast<CurrencyModule*>(GameManager::_currencyModule)->Coins().Current();
    }

    MemoryFileSystem fs;
    std::optional<std::string> defaults;
    std::unique_ptr<GameHarness> game;
    Subscription offers;
    int offered = 0;
};

// The reward grows with the hours away up to the cap, a clock set back gives nothing, and nothing is
// paid until a window offers it: the reward waits and the next leaving is measured afresh.
TEST_F(OfflineBonusTest, TheRewardFollowsTheHoursAwayUpToTheCap) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_NE(Stage0Ranks(), nullptr);
    const double max = Threshold() * 1.0;
    ASSERT_GT(max, 1);
    const struct {
        const char* what;
        double seconds;
        double reward;
        bool canClaim;
    } cases[] = {
        {"ten minutes", 600, max * (10.0 / 60) / 8, true},
        {"two hours", 7200, max * 2 / 8, true},
        {"exactly the minimum", 180, max * (180.0 / 3600) / 8, false},
        {"past the cap", 30 * 3600, max, true},
        {"the clock set back", -3600, 0, false},
        {"just past the minimum after the clock came back", 181, max * (181.0 / 3600) / 8, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const double coins = Coins();
        const int before = offered;
        AwayFor(c.seconds);
        const double reward = Game::OfflineBonus().CalculateReward();
        EXPECT_NEAR(reward, c.reward, std::max(1e-6, c.reward * 1e-6));
        EXPECT_LE(reward, max);
        EXPECT_EQ(Game::OfflineBonus().CanClaim(), c.canClaim);
        // Offered when it can be claimed and is worth a coin at least.
        EXPECT_EQ(offered - before, c.canClaim && c.reward >= 1 ? 1 : 0);
        EXPECT_TRUE(game->Logs().Contains(std::string("[Offline Bonus] Can claim: ") +
                                          (c.canClaim ? "True" : "False")));
        EXPECT_TRUE(game->Logs().Contains("[Offline Bonus] Hours since last sessions: "));
        EXPECT_EQ(Coins(), coins) << "nothing is paid before the window offers it";
    }
}

TEST_F(OfflineBonusTest, NothingIsOfferedOnAFirstStartOrBeforeTheTutorialStep) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    EXPECT_FALSE(Game::OfflineBonus().CanClaim()) << "a location never left";
    EXPECT_EQ(offered, 0);
    EXPECT_TRUE(game->Logs().Contains("[Offline Bonus] Last visited: 12/31/9999 23:59:59"));
    // Hours of play later, still nothing: the run's own time does not count as time away.
    game->Run(120, 0.5);
    EXPECT_EQ(Game::OfflineBonus().CalculateReward(), 0);

    SaveModule::SaveGlobalValue<bool>("reception_upgrade_is_completed", false);
    AwayFor(5 * 3600);
    EXPECT_FALSE(Game::OfflineBonus().CanClaim());
    EXPECT_EQ(offered, 0);
    EXPECT_GT(Game::OfflineBonus().CalculateReward(), 1) << "the reward waits for the step";
}

// Balance values that cannot be: one line each, and never more than the rules allow.
TEST_F(OfflineBonusTest, BadBalanceValuesPayNothingExtra) {
    const struct {
        const char* what;
        std::string key, value;
        double share;  // of the full reward after 2 of 8 hours
        const char* line;
    } cases[] = {
        {"negative hours", "offline_bonus_max_hours", "-8", 0,
         "[Remote Config] Refused key offline_bonus_max_hours"},
        {"negative share", "offline_bonus_max_reward_percentage", "-1", 0,
         "[Remote Config] Refused key offline_bonus_max_reward_percentage"},
        {"negative minimum", "offline_bonus_min_seconds", "-5", 0.25,
         "[Remote Config] Refused key offline_bonus_min_seconds"},
        {"hours missing", "offline_bonus_max_hours", "", 0,
         "Missing remote variable key - offline_bonus_max_hours"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json balance = nlohmann::json::parse(GameHarness::ShippedDefaults());
        if (c.value.empty())
            balance.erase(c.key);
        else
            balance[c.key] = c.value;
        defaults = balance.dump();
        game.reset();
        fs = MemoryFileSystem();
        ASSERT_NO_FATAL_FAILURE(Boot());
        EXPECT_TRUE(game->Logs().Contains(c.line)) << c.line;
        AwayFor(2 * 3600);
        const double reward = Game::OfflineBonus().CalculateReward();
        EXPECT_NEAR(reward, c.share * Threshold(), 1e-6);
        EXPECT_EQ(offered, c.share > 0 ? 1 : 0) << "offered only what the rules give";
        EXPECT_LE(game->Logs().Count("[Offline Bonus] offline_bonus"), 1);
    }
}

}  // namespace
}  // namespace pv
