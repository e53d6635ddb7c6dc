/*
 * Checks a preference store on an in-memory file system: changes are written at once, a value read
 * as the wrong type yields the default, and a damaged file gives way to its backup. Stores opened
 * within a test share the same files, so reopening shows what was really saved.
 */
#include <gtest/gtest.h>

#include "engine/Log.hpp"
#include "engine/MemoryFileSystem.hpp"
#include "engine/PreferenceStore.hpp"

namespace pv {
namespace {

class PreferenceStoreTest : public ::testing::Test {
protected:
    const std::string folder = "/data";
    const std::string path = "/data/preferences.json";

    // The clock is fixed at 2027-01-02 03:04:05, which makes the suffix of a moved file
    // predictable: 20270102-030405.
    PreferenceStore Open() {
        return PreferenceStore(fs, folder, [] { return DateTime::FromCivil(2027, 1, 2, 3, 4, 5); });
    }

    MemoryFileSystem fs;
    LogCapture log;
};

TEST_F(PreferenceStoreTest, EveryChangeIsOnDiskAtOnce) {
    {
        PreferenceStore prefs = Open();
        EXPECT_FALSE(prefs.HasKey("user_consent"));
        EXPECT_EQ(prefs.GetInt("user_consent", 7), 7);
        EXPECT_EQ(prefs.GetString("bus_cooldown", "none"), "none");
        prefs.SetInt("user_consent", 1);
        prefs.SetString("bus_cooldown", "[3, 4.5]");
        prefs.SetString("doomed", "x");
        prefs.DeleteKey("doomed");
        // Three sets and one delete, each a write of its own.
        EXPECT_EQ(fs.DurableWrites(), 4);
        prefs.SetInt("user_consent", 1);  // unchanged: no write
        EXPECT_EQ(fs.DurableWrites(), 4);
    }
    PreferenceStore reopened = Open();
    EXPECT_EQ(reopened.GetInt("user_consent"), 1);
    EXPECT_EQ(reopened.GetString("bus_cooldown"), "[3, 4.5]");
    EXPECT_FALSE(reopened.HasKey("doomed"));
    // Covers the whole test: reading a missing key with a default is not logged either.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PreferenceStoreTest, ReadingTheOtherTypeLogsAndGivesTheDefault) {
    PreferenceStore prefs = Open();
    prefs.SetString("user_consent", "yes");
    prefs.SetInt("count", 3);
    // The default is 0, so the stored "yes" is neither converted nor returned.
    EXPECT_EQ(prefs.GetInt("user_consent", 0), 0);
    EXPECT_EQ(prefs.GetString("count", "d"), "d");
    EXPECT_EQ(log.Count("Key \"user_consent\" holds string but was read as int32"), 1);
    EXPECT_EQ(log.Count("Key \"count\" holds int32 but was read as string"), 1);
}

TEST_F(PreferenceStoreTest, DamagedFileIsMovedAsideAndThePreviousCopyUsed) {
    {
        PreferenceStore prefs = Open();
        prefs.SetInt("user_consent", 1);
        prefs.SetString("rate", "0.5");  // the consent-only file is now the backup
    }
    // Damage that the save format itself allows: a type the preference store never writes.
    const std::string damagedText = R"({"version":1,"values":{"user_consent":{"type":"bool","value":true}}})";
    // Replaces only the main file; the backup from the second write stays. The text is valid JSON,
    // so it is the "bool" type that must get it rejected.
    fs.Put(path, damagedText);
    log.Clear();
    PreferenceStore prefs = Open();
    EXPECT_EQ(prefs.GetInt("user_consent"), 1);
    // The backup predates this key, so falling back loses the latest change.
    EXPECT_FALSE(prefs.HasKey("rate"));
    // One line reports the whole recovery; the checks below look at parts of it.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("[Preferences] " + path + " could not be read"));
    EXPECT_TRUE(log.Contains("moved it to " + path + ".damaged-20270102-030405; loaded the previous copy " +
                             path + ".bak"));
    EXPECT_EQ(fs.Contents(path + ".damaged-20270102-030405"), damagedText);
}

}  // namespace
}  // namespace pv
