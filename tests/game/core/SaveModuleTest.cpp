/*
 * Pins down how saved values move between the cache, the store and the file on disk. Loads and
 * saves work in memory, and the save file changes on a sync; a key is either global or carries the
 * prefix of a location, such as L_0. SaveModule keeps its state statically, so each test
 * configures it in SetUp and resets it in TearDown. Restart stands for a killed process and a new
 * launch: the memory is dropped while the fixture's file system stays. Several tests compare exact
 * JSON text, so a change of format shows up here.
 */
#include <gtest/gtest.h>

#include "engine/Log.hpp"
#include "engine/MemoryFileSystem.hpp"
#include "game/core/SaveModule.hpp"
#include "game/core/SaveSlot.hpp"

namespace pv {
namespace {

using Strings = std::vector<std::string>;

class SaveModuleTest : public ::testing::Test {
protected:
    const std::string folder = "/home/player/.local/share/plumvane";
    const std::string path = folder + "/plumvane";

    void SetUp() override { Restart(); }
    // The module holds a clock that captures this fixture, so it must be reset before the fixture
    // is destroyed.
    void TearDown() override { SaveModule::Reset(); }

    // A new run: whatever was not synced is gone.
    void Restart() {
        SaveModule::Reset();
        // The clock reads now at the time of the call, so a test moves time by changing the field,
        // without configuring again.
        SaveModule::Configure(fs, folder, [this] { return now; });
    }

    std::string FileText() const { return fs.Contents(path).value_or("<no file>"); }

    MemoryFileSystem fs;
    // Restart does not clear the log, so counts cover all runs of a test unless it calls Clear
    // itself.
    LogCapture log;
    DateTime now = DateTime::FromCivil(2026, 12, 23, 10, 0, 0);
};

TEST_F(SaveModuleTest, FreshInstallDefaultsAreRememberedForTheRunButNeverWritten) {
    EXPECT_EQ(SaveModule::LoadGlobalValue<double>("current_coins", 10), 10);
    EXPECT_EQ(SaveModule::LoadValue<int>("current_rank", 1, false), 1);
    EXPECT_TRUE(SaveModule::LoadNLocationValue<bool>(0, "location_is_unlocked", true));
    EXPECT_TRUE(SaveModule::LoadValue<bool>("stage_0_revealed", true, false));

    const DateTime tenOClock = now;
    EXPECT_EQ(SaveModule::LoadGlobalValue<DateTime>("global_booster_date", now), tenOClock);
    now = now.AddSeconds(5 * 60);
    // The default offered now is 10:05, but the first one, 10:00, was remembered and wins. The
    // coins below work the same way: 99 is offered and 10 comes back.
    EXPECT_EQ(SaveModule::LoadGlobalValue<DateTime>("global_booster_date", now), tenOClock);
    EXPECT_EQ(SaveModule::LoadGlobalValue<double>("current_coins", 99), 10);

    // A remembered default does not count as an existing key, and for the same reason the file
    // below has no values.
    EXPECT_FALSE(SaveModule::GlobalKeyExists("global_booster_date"));
    ASSERT_TRUE(SaveModule::SyncMemoryFile());
    EXPECT_EQ(FileText(), "{\"version\":1,\"values\":{}}\n");

    Restart();
    now = now.AddSeconds(60);
    // The restart dropped the remembered 10:00, so the new default of 10:06 is taken.
    EXPECT_EQ(SaveModule::LoadGlobalValue<DateTime>("global_booster_date", now), now);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SaveModuleTest, ListIsTheCachedObjectSoChangesInPlaceReachOnlyTheCacheUntilSaved) {
    // Lists come back by reference, and changing one in place is allowed. The final false makes
    // the key per-location, stored as L_0birds_queue while location 0 is current.
    Strings& queue = SaveModule::LoadValue<Strings>("birds_queue", {}, false);
    queue.push_back("Sparrow");
    Strings& again = SaveModule::LoadValue<Strings>("birds_queue", {"ignored"}, false);
    EXPECT_EQ(&again, &queue);
    EXPECT_EQ(again, Strings{"Sparrow"});
    EXPECT_FALSE(SaveModule::LocalKeyExists("birds_queue"));
    SaveModule::SyncMemoryFile();
    EXPECT_EQ(FileText().find("birds_queue"), std::string::npos);

    // Saving takes a snapshot for the store. Robin, added to the cached list afterwards, is
    // therefore not in the file and is gone after the restart.
    SaveModule::SaveValue("birds_queue", queue, false);
    EXPECT_TRUE(SaveModule::KeyExists("L_0birds_queue"));
    // Saving keeps the handed-out list as the cached one.
    EXPECT_EQ(&SaveModule::LoadValue<Strings>("birds_queue", {}, false), &queue);
    queue.push_back("Robin");
    SaveModule::SyncMemoryFile();
    EXPECT_NE(FileText().find(R"("L_0birds_queue":{"type":"strings","value":["Sparrow"]})"),
              std::string::npos);

    Restart();
    EXPECT_EQ(SaveModule::LoadValue<Strings>("birds_queue", {}, false), Strings{"Sparrow"});
}

TEST_F(SaveModuleTest, PerLocationKeysCarryTheCurrentLocationAtTheMomentOfTheCall) {
    SaveModule::SetCurrentLocation(2);
    EXPECT_EQ(SaveModule::CurrentLocationId(), 2);
    SaveModule::SaveValue<int>("current_rank", 4, false);
    EXPECT_TRUE(SaveModule::KeyExists("L_2current_rank"));
    // A local lookup adds the current location's prefix and a global one uses the bare key, so the
    // same name exists for one and not for the other.
    EXPECT_TRUE(SaveModule::LocalKeyExists("current_rank"));
    EXPECT_FALSE(SaveModule::GlobalKeyExists("current_rank"));
    EXPECT_EQ(SaveModule::LoadNLocationValue<int>(2, "current_rank", 1), 4);
    EXPECT_EQ(SaveModule::LoadNLocationValue<int>(0, "current_rank", 1), 1);
    // Here the location is given and not taken from the current one. The $1 is an ordinary part of
    // the key and is stored as it stands.
    SaveModule::SaveNLocationValue<Strings>(2, "reception_$1_birds", {"Owl"});
    EXPECT_TRUE(SaveModule::KeyExists("L_2reception_$1_birds"));
    EXPECT_FALSE(SaveModule::IsFirstLocationAndPrestige());

    SaveModule::SetCurrentLocation(0);
    EXPECT_EQ(SaveModule::LoadValue<int>("current_rank", 1, false), 1);
    // True needs both location 0 and prestige 0: it was false at location 2 above, and it is false
    // again below once the file gives location 0 a prestige of 1.
    EXPECT_TRUE(SaveModule::IsFirstLocationAndPrestige());
    SaveModule::SyncMemoryFile();
    EXPECT_NE(FileText().find(R"("current_location":{"type":"int32","value":0})"), std::string::npos);

    // Prestige is only read; a file from elsewhere may carry it.
    fs.Put(path, R"({"version":1,"values":{"L_0prestige":{"type":"int32","value":1}}})");
    Restart();
    EXPECT_EQ(SaveModule::GetLocationPrestige(0), 1);
    EXPECT_EQ(SaveModule::CurrentLocationPrestige(), 1);
    EXPECT_FALSE(SaveModule::IsFirstLocationAndPrestige());
}

// A kept entry must never hand back what the ordinary read would not.
TEST_F(SaveModuleTest, AKeptSlotReadsWhatTheStoreHoldsAfterWritesMovesAndANewStore) {
    // The flag true marks a global key and false a per-location one. Both slots are used before
    // any value exists, so they must later pick up a real write in place of the default.
    const SaveSlot<int> rank("current_rank", false);
    const SaveSlot<double> coins("current_coins", true);
    EXPECT_EQ(rank.Load(1), 1);
    EXPECT_EQ(coins.Load(10), 10);
    SaveModule::SaveValue<int>("current_rank", 4, false);
    SaveModule::SaveGlobalValue<double>("current_coins", 25.5);
    EXPECT_EQ(rank.Load(1), 4) << "a write lands in the kept entry";
    EXPECT_EQ(coins.Load(10), 25.5);

    SaveModule::SetCurrentLocation(1);
    EXPECT_EQ(rank.Load(1), 1) << "another location, another key";
    SaveModule::SaveValue<int>("current_rank", 7, false);
    EXPECT_EQ(rank.Load(1), 7);
    SaveModule::SetCurrentLocation(0);
    // Rank was saved as 4 for location 0 and 7 for location 1, so a slot that held on to its last
    // entry would wrongly give 7 here.
    EXPECT_EQ(rank.Load(1), 4);
    EXPECT_EQ(coins.Load(10), 25.5) << "a global key ignores the location";

    // The write replaces the double with an int32. The slot must then give the default 10, neither
    // the 3 it cannot read as a double nor the earlier 25.5.
    SaveModule::SaveGlobalValue<int>("current_coins", 3);
    EXPECT_EQ(coins.Load(10), 10) << "another type: the ordinary read's default";
    EXPECT_EQ(log.Count("Key \"current_coins\" holds int32 but was read as double; using the default"), 1);

    SaveModule::SyncMemoryFile();
    fs.Put(path, R"({"version":1,"values":{"L_0current_rank":{"type":"int32","value":9}}})");
    Restart();
    // The slots were made before the restart and outlive the old store, so they must notice the
    // change and not use an entry that belonged to it.
    EXPECT_EQ(rank.Load(1), 9) << "a new store is read afresh";
    EXPECT_EQ(coins.Load(10), 10);
}

TEST_F(SaveModuleTest, OnlyWhatASyncWroteSurvivesAKill) {
    SaveModule::SaveGlobalValue<double>("current_coins", 250);
    // One synced value carries all pending ones with it: the 250 saved before reaches the disk,
    // while the 400 saved after is lost in the kill.
    SaveModule::SaveValueAndSync<int>("current_rank", 2, false);  // a rank-up syncs everything
    SaveModule::SaveGlobalValue<double>("current_coins", 400);
    Restart();  // killed: no pause, no quit
    EXPECT_EQ(SaveModule::LoadGlobalValue<double>("current_coins", 10), 250);
    EXPECT_EQ(SaveModule::LoadValue<int>("current_rank", 1, false), 2);
}

TEST_F(SaveModuleTest, DeleteSaveFileKeepsMemorySoTheNextSyncWritesItBack) {
    SaveModule::SaveGlobalValue<int64_t>("session", 3);
    SaveModule::SyncMemoryFile();
    // The second sync turns the first file into the .bak copy, so the deletion below has two files
    // to remove.
    SaveModule::SyncMemoryFile();
    ASSERT_TRUE(SaveModule::SaveFileExists());
    SaveModule::DeleteSaveFile();
    EXPECT_FALSE(SaveModule::SaveFileExists());
    EXPECT_FALSE(fs.Contents(path + ".bak"));
    EXPECT_EQ(SaveModule::LoadGlobalValue<int64_t>("session", 0), 3);
    EXPECT_TRUE(SaveModule::GlobalKeyExists("session"));

    // Nothing was saved since the deletion, yet the sync must still write the file from what is in
    // memory.
    ASSERT_TRUE(SaveModule::SyncMemoryFile());
    Restart();
    EXPECT_EQ(SaveModule::LoadGlobalValue<int64_t>("session", 0), 3);
}

TEST_F(SaveModuleTest, EveryValueTypeRoundTripsThroughTheFile) {
    // The last number is microseconds, and all six digits have to survive in the file's text.
    const DateTime when = DateTime::FromCivil({2026, 12, 23, 10, 5, 0, 123456});
    SaveModule::SaveGlobalValue<bool>("audio_enabled", false);
    SaveModule::SaveGlobalValue<int>("test_int", -7);
    // 2 to the power 40 does not fit in 32 bits, so it would be damaged if the value passed
    // through an int.
    SaveModule::SaveGlobalValue<int64_t>("session", int64_t{1} << 40);
    // This is the largest finite double; losing digits when writing could change it or push it to
    // infinity.
    SaveModule::SaveGlobalValue<double>("current_coins", 1.7976931348623157e308);
    SaveModule::SaveGlobalValue<DateTime>("global_booster_date", when);
    SaveModule::SaveGlobalValue<UpgradeMethod>("nests_upgrade_method", UpgradeMethod::Max);
    SaveModule::SaveGlobalValue<Strings>("unlocked_birds_list", {"Sparrow", "Robin"});
    SaveModule::SaveGlobalValue<std::string>("nickname", "Pip");
    ASSERT_TRUE(SaveModule::SyncMemoryFile());
    const std::string text = FileText();
    EXPECT_NE(text.find(R"("nests_upgrade_method":{"type":"int32","value":1})"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("global_booster_date":{"type":"datetime","value":"2026-12-23T10:05:00.123456"})"),
              std::string::npos)
        << text;

    Restart();
    EXPECT_EQ(SaveModule::LoadGlobalValue<bool>("audio_enabled", true), false);
    EXPECT_EQ(SaveModule::LoadGlobalValue<int>("test_int", 1), -7);
    EXPECT_EQ(SaveModule::LoadGlobalValue<int64_t>("session", 0), int64_t{1} << 40);
    EXPECT_EQ(SaveModule::LoadGlobalValue<double>("current_coins", 10), 1.7976931348623157e308);
    EXPECT_EQ(SaveModule::LoadGlobalValue<DateTime>("global_booster_date", now), when);
    EXPECT_EQ(SaveModule::LoadGlobalValue<UpgradeMethod>("nests_upgrade_method", UpgradeMethod::One),
              UpgradeMethod::Max);
    EXPECT_EQ(SaveModule::LoadGlobalValue<Strings>("unlocked_birds_list", {}), (Strings{"Sparrow", "Robin"}));
    EXPECT_EQ(SaveModule::LoadGlobalStringValue("nickname", ""), "Pip");
    EXPECT_TRUE(log.Lines().empty());
}

// The mode is written as its number; the name form of older saves still reads, and a value that is
// neither gives one line and One.
TEST_F(SaveModuleTest, UpgradeMethodReadsItsNumberAndItsOldName) {
    fs.Put(path, R"({"version":1,"values":{
        "a":{"type":"int32","value":0},
        "b":{"type":"int32","value":1},
        "c":{"type":"enum","enum":"UpgradeMethod","value":"Max"},
        "d":{"type":"enum","enum":"UpgradeMethod","value":"One"},
        "e":{"type":"int32","value":7}}})");
    Restart();
    const struct {
        const char* key;
        UpgradeMethod expected;
    } cases[] = {{"a", UpgradeMethod::One},
                 {"b", UpgradeMethod::Max},
                 {"c", UpgradeMethod::Max},
                 {"d", UpgradeMethod::One},
                 {"e", UpgradeMethod::One}};
    for (const auto& c : cases)
        EXPECT_EQ(SaveModule::LoadGlobalValue(c.key, UpgradeMethod::One), c.expected) << c.key;
    EXPECT_EQ(log.Count("Key \"e\" holds UpgradeMethod 7, which is neither One (0) nor Max (1)"), 1);
    // A total of one line shows that the two old name forms, like the two valid numbers, are read
    // without a message.
    EXPECT_EQ(log.Lines().size(), 1u);

    // A mode read in the old form is written back as its number.
    SaveModule::SaveGlobalValue("c", SaveModule::LoadGlobalValue("c", UpgradeMethod::One));
    ASSERT_TRUE(SaveModule::SyncMemoryFile());
    EXPECT_NE(FileText().find(R"("c":{"type":"int32","value":1})"), std::string::npos) << FileText();
}

TEST_F(SaveModuleTest, ReadingAnotherTypeLogsOnceAndGivesTheDefault) {
    fs.Put(path, R"({"version":1,"values":{
        "L_0current_rank":{"type":"int32","value":3},
        "nests_upgrade_method":{"type":"enum","enum":"UpgradeMethod","value":"Medium"},
        "reception_upgrade_method":{"type":"enum","enum":"Other","value":"Max"}}})");
    Restart();
    // The file holds int32 3, and it is not converted to 3.0. The default 1.5 is remembered, which
    // is why the next read gives 1.5 although it offers 2.5, and why the mismatch is logged once.
    EXPECT_EQ(SaveModule::LoadValue<double>("current_rank", 1.5, false), 1.5);
    EXPECT_EQ(SaveModule::LoadValue<double>("current_rank", 2.5, false), 1.5);
    EXPECT_EQ(log.Count("Key \"L_0current_rank\" holds int32 but was read as double; using the default"), 1);

    // An upgrade method that is not one is mended to One when the file opens, and written back.
    EXPECT_EQ(SaveModule::LoadGlobalValue("nests_upgrade_method", UpgradeMethod::Max), UpgradeMethod::One);
    EXPECT_EQ(log.Count("\"nests_upgrade_method\" is UpgradeMethod \"Medium\", not UpgradeMethod One or Max; "
                        "using \"One\""),
              1);
    // The value name Max is valid, but it belongs to an enum called Other, so it is mended to One
    // as well. Max is offered as the default in both reads, which shows that One comes from the
    // mending and not from the default.
    EXPECT_EQ(SaveModule::LoadGlobalValue("reception_upgrade_method", UpgradeMethod::Max),
              UpgradeMethod::One);
    EXPECT_EQ(log.Count("\"reception_upgrade_method\" is Other \"Max\", not UpgradeMethod One or Max"), 1);

    // Against the cache: a list read of an integer key still hands out a list to change in place.
    SaveModule::SaveGlobalValue<int>("mission_index", 5);
    // The list handed out is separate from the stored integer. Changing it must leave
    // mission_index at 5, as the last check confirms.
    Strings& scratch = SaveModule::LoadGlobalValue<Strings>("mission_index", {"d"});
    EXPECT_EQ(scratch, Strings{"d"});
    scratch.push_back("e");
    EXPECT_EQ(log.Count("Key \"mission_index\" holds int32 but was read as strings"), 1);
    EXPECT_EQ(SaveModule::LoadGlobalValue<int>("mission_index", 0), 5);
}

TEST_F(SaveModuleTest, DamagedSaveFileFallsBackToThePreviousCopy) {
    SaveModule::SaveGlobalValue<double>("current_coins", 100);
    SaveModule::SyncMemoryFile();
    SaveModule::SaveGlobalValue<double>("current_coins", 200);
    // This second sync keeps the file with 100 as the .bak copy and writes 200 to the main one.
    SaveModule::SyncMemoryFile();
    std::string text = FileText();
    // Cutting the last five characters leaves the JSON unclosed, so the whole file is refused and
    // the load goes back to 100, neither 200 nor the default 10.
    fs.Put(path, text.substr(0, text.size() - 5));
    log.Clear();
    Restart();
    EXPECT_EQ(SaveModule::LoadGlobalValue<double>("current_coins", 10), 100);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains(path + " could not be read (not valid JSON"));
    // The damaged file is set aside under a name stamped by the test clock, 2026-12-23 10:00:00,
    // so its contents are not lost.
    EXPECT_TRUE(log.Contains("moved it to " + path + ".damaged-20261223-100000; loaded the previous copy " +
                             path + ".bak"));
}

TEST_F(SaveModuleTest, UnconfiguredStoresLiveInMemoryWithOneWarningEach) {
    // Undoes the Configure of SetUp, so save and preferences have no folder. Values still work in
    // memory, a sync returns false, and repeated calls give one warning per store.
    SaveModule::Reset();
    SaveModule::SaveGlobalValue<int>("mission_id", 4);
    EXPECT_EQ(SaveModule::LoadGlobalValue<int>("mission_id", 1), 4);
    EXPECT_FALSE(SaveModule::SyncMemoryFile());
    EXPECT_FALSE(SaveModule::SaveFileExists());
    SaveModule::Preferences().SetInt("user_consent", 1);
    EXPECT_EQ(SaveModule::Preferences().GetInt("user_consent"), 1);
    EXPECT_EQ(log.Count("[Save] No data folder configured"), 1);
    EXPECT_EQ(log.Count("[Preferences] No data folder configured"), 1);
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(fs.Files().empty());
}

TEST_F(SaveModuleTest, PreferencesLiveBesideTheSaveFile) {
    SaveModule::Preferences().SetInt("user_consent", 1);
    // Preferences are written at once, with no sync, and into their own file, so the save file
    // does not appear.
    EXPECT_TRUE(fs.Contents(folder + "/preferences.json"));
    EXPECT_FALSE(fs.Contents(path));
    Restart();
    EXPECT_EQ(SaveModule::Preferences().GetInt("user_consent"), 1);
}

}  // namespace
}  // namespace pv
