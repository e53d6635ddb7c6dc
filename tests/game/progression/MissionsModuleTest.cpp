#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "game/core/SaveModule.hpp"
#include "game/economy/Currency.hpp"
#include "game/economy/CurrencyModule.hpp"
#include "game/economy/ExperienceModule.hpp"
#include "game/economy/FlyingSchoolMath.hpp"
#include "game/economy/ReceptionMath.hpp"
#include "game/progression/MissionsModule.hpp"
#include "game/sdk/LocalSdk.hpp"
#include "game/world/FlyingSchool.hpp"
#include "game/world/GameScenario.hpp"
#include "game/world/Reception.hpp"
#include "game/world/Stage.hpp"

namespace pv::test {
namespace {

// The shipped game with a mission sequence of the test's own; the first two stages are open, each
// desk with its first kind.
class MissionsModuleTest : public GameScenario {
protected:
    void BootWith(const std::string& missions) {
        nlohmann::json balance = nlohmann::json::parse(GameHarness::ShippedDefaults());
        balance["missions"] = missions;
        game.reset();
        fs = MemoryFileSystem();
        game = std::make_unique<GameHarness>(fs, balance.dump());
        ASSERT_NO_FATAL_FAILURE(BootToReady());
        SkipTutorial();
        for (int s : {0, 1}) {
            BuyStage(stage(s));
            ASSERT_FALSE(DrawKind(desk(s)).empty());
        }
    }
    MissionsModule& Missions() { return *MissionsModule::Instance(); }
    void RankUpOnce() {
        ExperienceModule& ranks = Ranks();
        ranks.AddExperience(ranks.CurrentRankThreshold() - ranks.Experience());
        ASSERT_TRUE(ranks.IsWaitingForClaim());
        ranks.RankUp();
    }
    static int Reported(const std::string& event, const std::string& type) {
        int n = 0;
        for (const SdkCall& call : LocalSdk::Calls()) {
            if (call.operation != "MVXAnalytics.LogEvent") continue;
            const nlohmann::json line = nlohmann::json::parse(call.detail);
            n += line["event"] == event && line["parameters"] == nlohmann::json{{"type", type}} ? 1 : 0;
        }
        return n;
    }
};

// Each kind counts its own progress only while it runs, stops at the goal, pays once, and the claim
// moves on to the next entry.
TEST_F(MissionsModuleTest, EachKindCountsWhileItRunsAndPaysOnce) {
    const struct {
        const char* type;
        std::function<void()> act;  // one step of progress
        const char* description;
    } kinds[] = {
        {"purchase_birds",
         [this] {
             // The next kind any open desk still offers; else the first kind of a new stage.
             for (Stage* s : Stages()) {
                 Reception& d = *s->reception.Get();
                 if (s->IsUnlocked() && !d.UnlockedAllBirds() &&
                     std::isfinite(d.MathParams()->NextBirdPrice())) {
                     DrawKind(d);
                     return;
                 }
             }
             for (Stage* s : Stages())
                 if (!s->IsUnlocked()) {
                     BuyStage(*s);
                     DrawKind(*s->reception.Get());
                     return;
                 }
         },
         "Purchase 2 birds"},
        {"rank_up", [this] { RankUpOnce(); }, "Rank Up 2 times"},
        {"school_upgrades", [this] { School().MathParams()->Upgrade(1); }, "Upgrade flying school x2"},
        {"stages_unlock",
         [this] {
             for (Stage* s : Stages())
                 if (!s->IsUnlocked()) {
                     BuyStage(*s);
                     return;
                 }
         },
         "Unlock 2 stages"},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.type);
        ASSERT_NO_FATAL_FAILURE(BootWith(std::string("[{\"type\": \"") + kind.type +
                                         "\", \"value\": 2}, {\"type\": \"rank_up\", \"value\": 1}]"));
        MissionsModule& missions = Missions();
        ASSERT_TRUE(missions.HasMissions());
        EXPECT_EQ(missions.CurrentMission().Description(), kind.description);
        EXPECT_FALSE(MissionsModule::IsStarted());

        kind.act();
        EXPECT_EQ(MissionsModule::MissionProgress(), 0) << "not started: nothing counts";
        missions.StartMission();
        EXPECT_TRUE(MissionsModule::IsStarted());
        EXPECT_EQ(Reported("gameMissionStarted", kind.type), 1);
        kind.act();
        EXPECT_EQ(MissionsModule::MissionProgress(), 1);
        EXPECT_FALSE(missions.CurrentMission().IsCompleted());
        missions.ClaimReward();
        EXPECT_EQ(MissionsModule::MissionIndex(), 0) << "not completed yet: nothing to claim";
        EXPECT_TRUE(MissionsModule::IsStarted());
        kind.act();
        kind.act();
        EXPECT_EQ(MissionsModule::MissionProgress(), 2) << "capped at the goal";
        EXPECT_TRUE(missions.CurrentMission().IsCompleted());
        EXPECT_FLOAT_EQ(missions.CurrentMission().Progress(), 1);

        // The module moves on; the window pays (its own tests).
        const double coins = Coins();
        missions.ClaimReward();
        EXPECT_EQ(Reported("gameMissionCompleted", kind.type), 1);
        missions.ClaimReward();
        EXPECT_EQ(Reported("gameMissionCompleted", kind.type), 1) << "claimed once";
        EXPECT_DOUBLE_EQ(Coins(), coins) << "the module pays nothing itself";
        EXPECT_EQ(MissionsModule::MissionIndex(), 1);
        EXPECT_EQ(MissionsModule::MissionProgress(), 0);
        EXPECT_FALSE(MissionsModule::IsStarted());
        EXPECT_EQ(missions.CurrentConfig().type, "rank_up");
        kind.act();
        // The next mission (a rank-up) has not started: whatever the player does, nothing counts.
        EXPECT_EQ(MissionsModule::MissionProgress(), 0) << "claimed: no longer counting";
    }
}

// Buying five school levels at once counts five levels, but no further than the goal.
TEST_F(MissionsModuleTest, ASchoolPurchaseCountsItsLevelsUpToTheGoal) {
    ASSERT_NO_FATAL_FAILURE(BootWith("[{\"type\": \"school_upgrades\", \"value\": 3}]"));
    Missions().StartMission();
    School().MathParams()->Upgrade(5);
    EXPECT_EQ(MissionsModule::MissionProgress(), 3);
}

// Missions that can no longer be reached are passed over, the sequence starts again after its last
// entry, and a running mission keeps counting after a restart.
TEST_F(MissionsModuleTest, SkipsTheUnreachableRepeatsAndSurvivesARestart) {
    ASSERT_NO_FATAL_FAILURE(
        BootWith("[{\"type\": \"stages_unlock\", \"value\": 1}, {\"type\": \"rank_up\", \"value\": 1000}, "
                 "{\"type\": \"purchase_birds\", \"value\": 1}]"));
    MissionsModule& missions = Missions();
    missions.StartMission();
    BuyStage(stage(2));
    ASSERT_TRUE(missions.CurrentMission().IsCompleted());
    missions.ClaimReward();
    EXPECT_EQ(MissionsModule::MissionIndex(), 2) << "a thousand rank-ups cannot be had: skipped";
    EXPECT_EQ(missions.CurrentConfig().type, "purchase_birds");

    missions.StartMission();
    game->Quit();
    // The same sequence comes back with the restart's balance text.
    nlohmann::json balance = nlohmann::json::parse(GameHarness::ShippedDefaults());
    balance["missions"] =
        "[{\"type\": \"stages_unlock\", \"value\": 1}, {\"type\": \"rank_up\", \"value\": 1000}, "
        "{\"type\": \"purchase_birds\", \"value\": 1}]";
    game.reset();
    game = std::make_unique<GameHarness>(fs, balance.dump());
    ASSERT_NO_FATAL_FAILURE(BootToReady());
    ASSERT_TRUE(MissionsModule::IsStarted());
    ASSERT_FALSE(DrawKind(desk(0)).empty());
    EXPECT_EQ(MissionsModule::MissionProgress(), 1) << "the started mission counts on after the restart";
    ASSERT_TRUE(Missions().CurrentMission().IsCompleted());
    Missions().ClaimReward();
    EXPECT_EQ(MissionsModule::MissionIndex(), 3);
    EXPECT_EQ(Missions().CurrentConfig().type, "stages_unlock") << "after the last entry, the first again";
    EXPECT_EQ(Missions().CurrentMission().ValueToComplete(), 1);
}

// A sequence with bad entries keeps the good ones and says which were left out; an empty one offers
// nothing and breaks nothing.
TEST_F(MissionsModuleTest, BadEntriesAreLeftOutWithOneLineEach) {
    ASSERT_NO_FATAL_FAILURE(BootWith(
        "[{\"type\": \"fly_south\", \"value\": 2}, {\"type\": \"rank_up\", \"value\": 0}, {\"value\": 3}, "
        "{\"type\": \"stages_unlock\", \"value\": 1}]"));
    EXPECT_TRUE(game->Logs().Contains("Unexpected mission type: fly_south"));
    EXPECT_TRUE(game->Logs().Contains("Unexpected mission type: "));
    EXPECT_TRUE(game->Logs().Contains("(rank_up) has the goal 0; it is left out"));
    ASSERT_EQ(Missions().Configs().size(), 1u);
    EXPECT_EQ(Missions().CurrentConfig().type, "stages_unlock");

    ASSERT_NO_FATAL_FAILURE(BootWith("[]"));
    EXPECT_TRUE(game->Logs().Contains("[Missions] The mission sequence is empty"));
    EXPECT_TRUE(Missions().CompletedAllMissions());
    Missions().StartMission();
    EXPECT_FALSE(MissionsModule::IsStarted());
    Missions().ClaimReward();
    EXPECT_EQ(MissionsModule::MissionIndex(), 0);
}

}  // namespace
}  // namespace pv::test
