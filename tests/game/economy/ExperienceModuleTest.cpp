/*
 * Exercises rank progress: experience fills a rank, a claim moves to the next one, and that step
 * sends analytics events and reaches the disk. The fixture puts a wallet and a small rank table
 * for two locations into static members, so most tests run the module without booting the game;
 * the last one boots it twice on one file system. Results are read from getters, recorded listener
 * events, captured log lines and the save file. Because much of the state is static or in the
 * global save, it is reset between tests.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/KeyValueFile.hpp"
#include "engine/Log.hpp"
#include "engine/MemoryFileSystem.hpp"
#include "engine/Subscription.hpp"
#include "game/boot/GameManager.hpp"
#include "game/core/GameCore.hpp"
#include "game/core/RemoteConfigModule.hpp"
#include "game/core/SaveModule.hpp"
#include "game/economy/CurrencyModule.hpp"
#include "game/economy/ExperienceModule.hpp"
#include "game/economy/UpgradableElementMath.hpp"
#include "game/sdk/LocalSdk.hpp"
#include "game/services/SDKManager.hpp"
#include "support/GameHarness.hpp"

namespace pv {
namespace {

using Strings = std::vector<std::string>;

// The value under `key` in the save file as it stands on disk, if the file and the key exist.
std::optional<KeyValueFile::Value> OnDisk(const MemoryFileSystem& fs, const std::string& path,
                                          const std::string& key) {
    auto text = fs.Contents(path);
    if (!text) return std::nullopt;
    KeyValueFile file;
    std::string error;
    // Text that does not parse gives the same empty result as a missing file, so a comparison with
    // an expected value fails in both cases.
    if (!KeyValueFile::Parse(*text, file, error)) return std::nullopt;
    // The value is copied out because the parsed file that owns it ends with this function.
    if (const auto* value = file.Find(key)) return *value;
    return std::nullopt;
}

// The rank events the game sends, in order: console lines of the facade and calls to the SDK.
Strings Transcript(const LogCapture& log) {
    const std::string header = std::string(SDKManager::LogHeader) + " ";
    const std::string sdk = "[Local SDK] ";
    Strings out;
    for (const auto& line : log.Lines()) {
        // rfind with position 0 matches only at the start of the line, so a line that merely
        // mentions the header further on is not picked up.
        if (line.text.rfind(header, 0) == 0) {
            out.push_back(line.text.substr(header.size()));
        } else if (line.text.rfind(sdk + "MVXGameProgression", 0) == 0 ||
                   line.text.rfind(sdk + "MVXAnalytics", 0) == 0) {
            // The JSON starts at the first brace of the line. A progression LevelUp with level 5
            // and no parameters becomes "LevelUp 5 {}". Parsing and dumping again writes the keys
            // in sorted order, so the expected strings do not depend on the order in which they
            // were logged.
            const auto json = nlohmann::json::parse(line.text.substr(line.text.find('{')));
            std::string entry = json.contains("progression") ? json["progression"].get<std::string>()
                                                             : json["event"].get<std::string>();
            if (json.contains("level")) entry += " " + json["level"].dump();
            if (json.contains("mission")) entry += " " + json["mission"].dump();
            out.push_back(entry + " " + json["parameters"].dump());
        }
    }
    return out;
}

class ExperienceTest : public ::testing::Test {
protected:
    void SetUp() override {
        SaveModule::Reset();
        SaveModule::Configure(files, "/data");
        LocalSdk::ResetForTests();
        wallet.Initialize();
        // This static pointer refers to a fixture member, so TearDown has to clear it before the
        // wallet is destroyed.
        SDKManager::_currencyModule = &wallet;
        UseRanks({{100, 300, 700}, {50, 150}});
    }
    void TearDown() override {
        SDKManager::_currencyModule = nullptr;
        ExperienceModule::ResetForTests();
        LocalSdk::ResetForTests();
        SaveModule::Reset();
    }

    static void UseRanks(std::vector<std::vector<double>> ranks) {
        // The values are running totals per location. SetRankThresholds derives the steps from
        // them, so it must follow the assignment; otherwise the thresholds still describe the
        // previous table.
        ExperienceModule::_ranksExperience = std::move(ranks);
        ExperienceModule::SetRankThresholds();
    }

    // Records the module's events from now on, with what a listener reads at that moment.
    void Watch(ExperienceModule& module) {
        // The callbacks hold the module by reference, so it must live as long as the tokens do.
        tokens.push_back(module.OnRankChange.Subscribe(
            [&] { events.push_back("rank " + std::to_string(module.Rank())); }));
        tokens.push_back(module.OnRankWaitingForClaim.Subscribe([&] { events.push_back("waiting"); }));
        tokens.push_back(module.OnExperienceChange.Subscribe([&] {
            char text[32];
            std::snprintf(text, sizeof text, "experience %g", module.Experience());
            events.push_back(text);
        }));
    }

    std::optional<KeyValueFile::Value> Stored(const std::string& key) const {
        return OnDisk(files, "/data/plumvane", key);
    }

    MemoryFileSystem files;
    LogCapture log;
    CurrencyModule wallet;
    ExperienceModule experience;
    Strings events;
    // Declared last so that the tokens are destroyed first, before the events list and the module
    // that their callbacks use.
    std::vector<Subscription> tokens;
};

TEST_F(ExperienceTest, ThresholdsAreTheStepsBetweenCumulativeValues) {
    // {100, 300, 700} becomes 100, 300 - 100 = 200 and 700 - 300 = 400; the second location starts
    // again from zero with 50 and 150 - 50 = 100.
    EXPECT_EQ(ExperienceModule::RanksThresholds(),
              (std::vector<std::vector<double>>{{100, 200, 400}, {50, 100}}));
    EXPECT_EQ(experience.Rank(), 1);
    EXPECT_EQ(experience.Experience(), 0);
    EXPECT_EQ(experience.Progress(), 0);
    EXPECT_EQ(experience.MaxRank(), 3);
    EXPECT_EQ(experience.CurrentRankThreshold(), 100);
    EXPECT_EQ(ExperienceModule::MissionID(), 1);

    // The same module object must now answer for location 1, so it may not keep the location it
    // was first asked about.
    SaveModule::SetCurrentLocation(1);
    EXPECT_EQ(experience.MaxRank(), 2);
    EXPECT_EQ(experience.CurrentRankThreshold(), 50);

    // A second notification rebuilds rather than appends.
    ExperienceModule::SetRankThresholds();
    EXPECT_EQ(ExperienceModule::RanksThresholds().size(), 2u);
    EXPECT_TRUE(log.Matching("[Experience]").empty());
}

TEST_F(ExperienceTest, ExperienceFillsEachRankUntilItsClaimAndStopsAtTheTop) {
    // Set before Watch, so this change is not among the recorded events.
    experience.SetExperience(90);
    Watch(experience);

    // 90 + 25 = 115 passes the threshold of 100. The surplus stays visible, and the rank does not
    // move until RankUp is called.
    experience.AddExperience(25);
    EXPECT_EQ(events, (Strings{"experience 115", "waiting"}));
    EXPECT_TRUE(experience.IsWaitingForClaim());
    EXPECT_FLOAT_EQ(experience.Progress(), 1.15f) << "not clamped while the claim waits";

    events.clear();
    experience.AddExperience(50);
    EXPECT_TRUE(events.empty()) << "experience while a rank-up waits is lost, and asks nothing again";
    EXPECT_EQ(experience.Experience(), 115);

    experience.RankUp();
    EXPECT_EQ(events, (Strings{"rank 2", "experience 0"}));
    EXPECT_FALSE(experience.IsWaitingForClaim());
    EXPECT_EQ(experience.Rank(), 2);
    EXPECT_EQ(experience.CurrentRankThreshold(), 200) << "the surplus is not carried into the next rank";
    EXPECT_EQ(ExperienceModule::MissionID(), 2);

    // Exactly the threshold of rank 2 is enough to claim rank 3, the last in this location's list.
    // From there progress reads 1 although experience is back at 0.
    experience.AddExperience(200);
    experience.RankUp();
    ASSERT_EQ(experience.Rank(), 3);
    EXPECT_TRUE(experience.IsMaxRank());
    EXPECT_EQ(experience.Progress(), 1);

    events.clear();
    experience.AddExperience(1000);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(experience.Experience(), 0);

    // A stray claim at the top does not push the rank past the balance.
    experience.RankUp();
    EXPECT_EQ(experience.Rank(), 3);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(log.Count("RankUp refused: location 0 is already at its highest rank 3"), 1);
}

TEST_F(ExperienceTest, OnlyAPositiveAmountCountsAndReachingTheThresholdIsEnough) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double amount;
        bool waiting;
        double after;
        int errors;
    };
    // From 90, adding 10 reaches exactly 100 and waits, while 9.5 stops at 99.5 and does not. NaN
    // is ignored as quietly as zero or a negative amount; infinity is refused with one error line.
    const Case cases[] = {
        {25, true, 115, 0}, {10, true, 100, 0},  {9.5, false, 99.5, 0}, {0, false, 90, 0},
        {-5, false, 90, 0}, {nan, false, 90, 0}, {inf, false, 90, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        log.Clear();
        // A new module carries no waiting claim from the previous case, and setting 90 overwrites
        // the experience that case left in the shared save.
        ExperienceModule module;
        module.SetExperience(90);
        int waits = 0;
        auto token = module.OnRankWaitingForClaim.Subscribe([&] { ++waits; });
        module.AddExperience(c.amount);
        EXPECT_EQ(waits, c.waiting ? 1 : 0);
        EXPECT_EQ(module.IsWaitingForClaim(), c.waiting);
        EXPECT_EQ(module.Experience(), c.after);
        EXPECT_EQ(static_cast<int>(log.Matching("[Experience]").size()), c.errors);
    }
}

TEST_F(ExperienceTest, TheWaitingClaimIsNotSavedSoTheNextRunAsksAgain) {
    experience.AddExperience(150);
    ASSERT_TRUE(experience.IsWaitingForClaim());

    // A second module on the same save stands in for a restart. It finds the stored 150 but not
    // the waiting claim, which lives in the object alone.
    ExperienceModule nextRun;
    EXPECT_FALSE(nextRun.IsWaitingForClaim());
    EXPECT_EQ(nextRun.Experience(), 150);
    int waits = 0;
    auto token = nextRun.OnRankWaitingForClaim.Subscribe([&] { ++waits; });
    // 150 is already past the threshold of 100, so even the smallest gain brings the claim back.
    // Without this the rank-up would be lost after a restart.
    nextRun.AddExperience(1);
    EXPECT_EQ(waits, 1);
}

TEST_F(ExperienceTest, RankFollowsTheLocationWhileTheMissionNumberIsShared) {
    experience.AddExperience(100);
    experience.RankUp();

    SaveModule::SetCurrentLocation(1);
    EXPECT_EQ(experience.Rank(), 1);
    EXPECT_EQ(experience.Experience(), 0);
    experience.AddExperience(60);
    experience.RankUp();
    EXPECT_EQ(experience.Rank(), 2);
    // Two rank-ups in two locations bring the mission number from 1 to 3, while the rank in each
    // location is only 2.
    EXPECT_EQ(ExperienceModule::MissionID(), 3);
    EXPECT_EQ(SaveModule::LoadNLocationValue<int>(1, "current_rank", 0), 2);

    // Each location's threshold comes from its own rank and its own list.
    EXPECT_EQ(experience.GetNLocationRankThreshold(0), 200);
    EXPECT_EQ(experience.GetNLocationRankThreshold(1), 100);
    SaveModule::SetCurrentLocation(0);
    EXPECT_EQ(experience.Rank(), 2);
}

TEST_F(ExperienceTest, ARankUpReachesTheDiskAtOnceExperienceAloneDoesNot) {
    experience.AddExperience(40);
    // Experience alone must cause no durable write, so gaining it stays cheap; the rank-up below
    // is what forces one.
    EXPECT_EQ(files.DurableWrites(), 0);
    EXPECT_FALSE(Stored("L_0current_experience"));

    experience.AddExperience(60);
    experience.RankUp();
    EXPECT_EQ(Stored("L_0current_rank"), KeyValueFile::Value(int32_t{2}));
}

TEST_F(ExperienceTest, RankUpFromRankFourReportsMissionFiveInOrder) {
    UseRanks({{10, 20, 30, 40, 50, 60}});
    // RankUp does not ask for a waiting claim: three calls without any experience lead from rank 1
    // to rank 4.
    for (int i = 0; i < 3; ++i) experience.RankUp();
    ASSERT_EQ(experience.Rank(), 4);
    ASSERT_EQ(ExperienceModule::MissionID(), 4);
    wallet.Coins().SetCurrent(12.34);
    log.Clear();

    experience.RankUp();
    // The completion events come before those that start the next mission, and "RankUpComplete"
    // still names the old rank 4 while the others carry 5. Locations are counted from 1 in these
    // events, so location 0 appears as Location1.
    EXPECT_EQ(Transcript(log), (Strings{
                                   "LocRankUp -> Location1 -> 5",
                                   "MissionComplete {\"CoinBalance\":12.3}",
                                   "RankUpComplete -> 4",
                                   "LevelUp 5 {}",
                                   "RankUp -> 5",
                                   "MissionStarted 5 {\"CoinBalance\":12.3}",
                                   "RankUpStarted -> 5",
                                   "locRankUp {\"location\":1,\"rank\":5}",
                               }));
}

TEST_F(ExperienceTest, TheFirstRankIsReportedOncePerLocationWithoutACompletion) {
    // Nothing was finished yet, so no completion event may appear, and the mission number stays at
    // 1.
    ExperienceModule::OnGameReady();
    EXPECT_EQ(Transcript(log), (Strings{
                                   "LocRankUp -> Location1 -> 1",
                                   "LevelUp 1 {}",
                                   "RankUp -> 1",
                                   "MissionStarted 1 {\"CoinBalance\":10.0}",
                                   "RankUpStarted -> 1",
                               }));
    EXPECT_TRUE(ExperienceModule::HasSentInitialEvent());
    EXPECT_EQ(Stored("L_0has_sent_initial_event"), KeyValueFile::Value(true)) << "the flag is synced at once";
    EXPECT_EQ(ExperienceModule::MissionID(), 1);

    log.Clear();
    ExperienceModule::OnGameReady();
    EXPECT_TRUE(Transcript(log).empty());

    // The sent flag is kept per location, so location 1 reports its own first rank, and two calls
    // still yield a single report. The log was cleared above, so the counts cover this location
    // alone.
    SaveModule::SetCurrentLocation(1);
    ExperienceModule::OnGameReady();
    ExperienceModule::OnGameReady();
    EXPECT_EQ(log.Count("LocRankUp -> Location2 -> 1"), 1);
    EXPECT_EQ(log.Count("MVXGameProgression.FirebaseEvents.LevelUp"), 1);
}

TEST_F(ExperienceTest, CoinBalanceIsSentToOneDecimalWithTiesToEven) {
    const struct {
        double coins;
        double sent;
    } cases[] = {
        {12.34, 12.3}, {0.25, 0.2}, {0.75, 0.8}, {7, 7}, {0, 0}, {123456.78, 123456.8}, {1e300, 1e300},
    };
    // 0.25 is 2.5 tenths and goes to the even 2, giving 0.2; 0.75 is 7.5 tenths and goes to 8,
    // giving 0.8. Both are exact in binary, so they are true ties. 1e300 has to come back
    // unchanged, which rounding by way of an integer type could not do.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coins);
        wallet.Coins().SetCurrent(c.coins);
        EXPECT_EQ(SDKManager::CoinBalance(), c.sent);
    }

    SDKManager::_currencyModule = nullptr;
    EXPECT_EQ(SDKManager::CoinBalance(), 0);
    EXPECT_EQ(log.Count("No currency module"), 1);
}

TEST_F(ExperienceTest, ALocationWithoutRanksIsMaxedAndReportedOnce) {
    // The table lists only locations 0 and 1. Several reads and three gains follow, yet the gap
    // may be logged just once.
    SaveModule::SetCurrentLocation(5);
    Watch(experience);
    for (int i = 0; i < 3; ++i) experience.AddExperience(50);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(experience.MaxRank(), 0);
    EXPECT_TRUE(experience.IsMaxRank());
    EXPECT_EQ(experience.Progress(), 1);
    EXPECT_EQ(experience.CurrentRankThreshold(), 0) << "a reward sized from it pays nothing";
    EXPECT_EQ(log.Count("ranks_experience has no ranks for location 5"), 1);

    EXPECT_EQ(experience.GetNLocationRankThreshold(7), 0);
    // A negative location must be caught before it is used as an index, and it gets its own
    // report.
    EXPECT_EQ(experience.GetNLocationRankThreshold(-1), 0);
    EXPECT_EQ(log.Count("ranks_experience has no ranks for location 7"), 1);
    EXPECT_EQ(log.Count("ranks_experience has no ranks for location -1"), 1);
}

TEST_F(ExperienceTest, ADamagedRankReadsAsTheNearestRankTheBalanceHas) {
    // Above the list: maxed, and rewards use the last threshold.
    SaveModule::SaveNLocationValue<int>(0, "current_rank", 9);
    Watch(experience);
    experience.AddExperience(50);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(experience.IsMaxRank());
    EXPECT_EQ(experience.GetNLocationRankThreshold(0), 400);
    EXPECT_EQ(experience.CurrentRankThreshold(), 400);
    EXPECT_EQ(log.Count("ranks_experience of location 0 has no rank 9 (it lists 3)"), 1);
    experience.RankUp();
    // The stored 9 is left as it is; only the values derived from it fall back to the last rank.
    EXPECT_EQ(experience.Rank(), 9);

    // Below 1: reads as rank 1.
    SaveModule::SaveNLocationValue<int>(0, "current_rank", 0);
    // Both this read and the threshold read below meet the bad 0, but they share one log line.
    EXPECT_EQ(experience.Rank(), 1);
    EXPECT_EQ(experience.CurrentRankThreshold(), 100);
    EXPECT_EQ(log.Count("current_rank of location 0 is 0; it reads as 1"), 1);
    // Location 0 is still current here, so this checks that a lookup by location applies the lower
    // limit as well: rank -3 uses the first threshold, 50.
    SaveModule::SaveNLocationValue<int>(1, "current_rank", -3);
    EXPECT_EQ(experience.GetNLocationRankThreshold(1), 50);
    EXPECT_EQ(log.Count("ranks_experience of location 1 has no rank -3"), 1);
}

TEST_F(ExperienceTest, ABalanceThatDoesNotRiseIsReportedAndStaysSafe) {
    log.Clear();
    // The steps come out as 100, 0 and -50, so ranks 2 and 3 are both reported, and the empty
    // second list is reported at once rather than on first use.
    UseRanks({{100, 100, 50}, {}});
    EXPECT_EQ(log.Count("rank 2 needs no experience"), 1);
    EXPECT_EQ(log.Count("rank 3 needs no experience"), 1);
    EXPECT_EQ(log.Count("ranks_experience has no ranks for location 1"), 1);

    // Rank 2 has a step of 0, and 0 / 0 would give NaN as progress.
    experience.SetRank(2);
    EXPECT_EQ(experience.Progress(), 1) << "no division by a zero threshold";

    SaveModule::SetCurrentLocation(1);
    // A location with an empty list counts as maxed, so the gain is dropped.
    experience.AddExperience(10);
    EXPECT_EQ(experience.Experience(), 0);
    EXPECT_EQ(experience.Progress(), 1);

    log.Clear();
    UseRanks({});
    EXPECT_EQ(log.Count("ranks_experience lists no location"), 1);
}

// The shipped game: the wallet and the rank keeper are modules, wired in and fed by the balance.
TEST(RankScenario, ShippedGameStartsWithTenCoinsAndARankUpSurvivesAKilledApp) {
    // Declared outside the block so that the files outlive the first game and the second one
    // starts from them.
    MemoryFileSystem fs;
    const std::string saveFile = std::string(GameHarness::DataFolder) + "/plumvane";
    {
        GameHarness game(fs);
        game.Boot();
        game.Run(1.1);
        // The checks below depend on the run having carried the boot this far, so the test stops
        // here if it has not.
        ASSERT_TRUE(RemoteConfigModule::IsInitialized());
        EXPECT_FALSE(game.Logs().Contains("Missing remote variable key - ranks_experience"));

        CurrencyModule* wallet = GameManager::_currencyModule;
        ASSERT_NE(wallet, nullptr);
        EXPECT_EQ(SDKManager::_currencyModule, wallet);
        EXPECT_EQ(wallet->Coins().Current(), 10);
        EXPECT_EQ(UpgradableElementMath::CoinsSource(), &wallet->Coins());

        auto* experience = dynamic_cast<ExperienceModule*>(GameCore::FindModule("ExperienceModule"));
        ASSERT_NE(experience, nullptr);
        EXPECT_GT(experience->MaxRank(), 1);
        EXPECT_EQ(experience->Rank(), 1);
        // The arrow straight after "RankUp" keeps the RankUpStarted and LocRankUp lines out of
        // this count.
        EXPECT_EQ(game.Logs().Count("RankUp -> 1"), 1) << "the first rank is reported when the game is ready";

        experience->RankUp();
        // Read while the first game is still alive, so a save made during its destruction cannot
        // be what put the rank on disk.
        EXPECT_EQ(OnDisk(fs, saveFile, "L_0current_rank"), KeyValueFile::Value(int32_t{2}));
    }  // gone without a pause or quit, as if killed

    // A second harness on the same file system plays the restart. It must find rank 2 and also the
    // flag that the first rank was already reported.
    GameHarness again(fs);
    again.Boot();
    again.Run(1.1);
    auto* experience = dynamic_cast<ExperienceModule*>(GameCore::FindModule("ExperienceModule"));
    ASSERT_NE(experience, nullptr);
    EXPECT_EQ(experience->Rank(), 2);
    EXPECT_FALSE(again.Logs().Contains("RankUp -> 1")) << "the first rank is reported once per location";
}

}  // namespace
}  // namespace pv
