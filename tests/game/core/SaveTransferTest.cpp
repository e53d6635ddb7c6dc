/*
 * Runs save export and import against an in-memory file system. The fixture writes a valid save to
 * /data/plumvane, and the tests then check both the message and the files. A refused or failed
 * import must leave that save as it was, while an accepted one moves it to plumvane.bak and takes
 * its place.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/MemoryFileSystem.hpp"
#include "game/core/SaveTransfer.hpp"

namespace pv {
namespace {

// The session entry matters: a file with version and values but no session is refused as not being
// a save.
const std::string kSave =
    "{\"version\":1,\"values\":{\n"
    "\"current_coins\":{\"type\":\"double\",\"value\":12.5},\n"
    "\"session\":{\"type\":\"int64\",\"value\":4}\n"
    "}}\n";

struct Refused {
    const char* name;
    std::string text;
    const char* says;
};

class SaveTransferTest : public ::testing::Test {
protected:
    void SetUp() override {
        files.CreateDirectories("/data");
        files.Put("/data/plumvane", kSave);
    }
    MemoryFileSystem files;
};

TEST_F(SaveTransferTest, RefusesWhatIsNotASaveOfThisVersionAndKeepsTheCurrentOne) {
    // The cut at 40 characters falls right after "current_coins": on the second line, so the text
    // starts like a save but does not parse.
    const Refused cases[] = {
        {"not JSON", "my shopping list", "not JSON text"},
        {"cut short", kSave.substr(0, 40), "not JSON text"},
        {"another JSON", "{\"name\":\"a level\"}", "no version and values"},
        {"the preferences",
         "{\"version\":1,\"values\":{\"sdk_consent_state\":{\"type\":\"string\",\"value\":\"NE\"}}}",
         "no session count"},
        {"a newer version", "{\"version\":2,\"values\":{\"session\":{\"type\":\"int64\",\"value\":4}}}",
         "newer version of Plumvane (save format 2; this version reads format 1)"},
        {"a wrong type", "{\"version\":1,\"values\":{\"session\":{\"type\":\"int64\",\"value\":\"four\"}}}",
         "is damaged"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        const SaveTransfer::Result r = SaveTransfer::Import(files, "/data", c.text, "the file x.json");
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.message.find(c.says), std::string::npos) << r.message;
        EXPECT_NE(r.message.find("the current save is kept"), std::string::npos) << r.message;
        EXPECT_EQ(files.ReadFile("/data/plumvane"), kSave);
        // A refusal must come before the backup step. The cases share one file system, so a backup
        // left by one would also fail those after it.
        EXPECT_FALSE(files.Exists("/data/plumvane.bak"));
    }
}

TEST_F(SaveTransferTest, AnImportedSaveReplacesTheCurrentOneWhichBecomesTheBackup) {
    const std::string other =
        "{\"version\":1,\"values\":{\n\"session\":{\"type\":\"int64\",\"value\":9}\n}}\n";
    const SaveTransfer::Result r = SaveTransfer::Import(files, "/data", other, "the file other.json");
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_NE(r.message.find("session 9"), std::string::npos) << r.message;
    EXPECT_EQ(files.ReadFile("/data/plumvane"), other);
    EXPECT_EQ(files.ReadFile("/data/plumvane.bak"), kSave);
}

TEST_F(SaveTransferTest, ExportGivesTheSaveOnDiskAndSaysWhyWhenThereIsNone) {
    std::string why;
    EXPECT_EQ(SaveTransfer::Export(files, "/data", why), kSave);

    // Export parses what is on disk instead of handing it out unread, so a half-written save is
    // reported.
    files.Put("/data/plumvane", "{\"version\":1,\"val");
    EXPECT_FALSE(SaveTransfer::Export(files, "/data", why));
    EXPECT_NE(why.find("not JSON"), std::string::npos) << why;

    files.CreateDirectories("/fresh");
    EXPECT_FALSE(SaveTransfer::Export(files, "/fresh", why));
    // The whole text is compared: the new reason must replace the one left in why by the previous
    // call.
    EXPECT_EQ(why, "there is no save in /fresh yet");
}

TEST_F(SaveTransferTest, AFailedWriteKeepsTheCurrentSave) {
    files.SetReadOnly(true);
    // The imported text is a valid save, so the refusal can come from the write alone.
    const SaveTransfer::Result r = SaveTransfer::Import(files, "/data", kSave, "the file copy.json");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("could not be written"), std::string::npos) << r.message;
    EXPECT_EQ(files.ReadFile("/data/plumvane"), kSave);
}

}  // namespace
}  // namespace pv
