/*
 * Runs DurableDocument against an in-memory file system and checks which copy of the data survives
 * a crash during a write, a damaged file or backup, a folder that refuses changes, or a file
 * system that is already gone. The tests put files in place, write or load through a document,
 * then compare file contents and log lines. A test with several cases replaces the shared file
 * system and clears the shared log between them, so nothing leaks from one case to the next. Names
 * of damaged copies are predictable because the fixture hands its documents a fixed clock.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/DurableDocument.hpp"
#include "engine/KeyValueFile.hpp"
#include "engine/Log.hpp"
#include "engine/MemoryFileSystem.hpp"

namespace pv {
namespace {

using CrashPoint = MemoryFileSystem::CrashPoint;
using Source = DurableDocument::Source;

class DurableDocumentTest : public ::testing::Test {
protected:
    const std::string folder = "/data/plumvane";
    const std::string path = "/data/plumvane/plumvane";
    const std::string backup = "/data/plumvane/plumvane.bak";
    // The suffix comes from the clock in Document(): hour 10, minute 5 and second 9 become 100509,
    // each padded to two digits. Change both together.
    const std::string damaged = "/data/plumvane/plumvane.damaged-20261223-100509";

    // Uses the real serializer, so expected file contents can be compared as whole texts and
    // Open() can parse them again.
    static std::string Text(double coins) {
        KeyValueFile file;
        file.Set("coins", coins);
        return file.Serialize();
    }

    // Each call gives a new object on the same file system, which acts like a new run: only what
    // reached the files carries over.
    DurableDocument Document() {
        return DurableDocument(&fs, folder, "plumvane", "[Save]",
                               [] { return DateTime::FromCivil(2026, 12, 23, 10, 5, 9); });
    }

    struct Opened {
        Source source;
        double coins;  // -1 when nothing was read
    };
    // What a new run reads.
    Opened Open() {
        DurableDocument document = Document();
        KeyValueFile file;
        // Load picks the file, the backup or a fresh start by whether this callback accepts the
        // text. The parsed values arrive in file through the capture.
        Source source = document.Load(
            [&](std::string_view text, std::string& why) { return KeyValueFile::Parse(text, file, why); });
        const KeyValueFile::Value* coins = file.Find("coins");
        return {source, coins ? std::get<double>(*coins) : -1.0};
    }

    MemoryFileSystem fs;
    LogCapture log;
};

TEST_F(DurableDocumentTest, WriteCreatesTheFolderReplacesTheFileAndKeepsThePreviousOne) {
    DurableDocument document = Document();
    ASSERT_TRUE(document.Write(Text(1)));
    EXPECT_EQ(fs.Contents(path), Text(1));
    EXPECT_FALSE(fs.Contents(backup));
    // The backup stays one write behind: after writing 1 and then 2, the file holds 2 and the
    // backup 1. The first write had nothing to back up.
    ASSERT_TRUE(document.Write(Text(2)));
    EXPECT_EQ(fs.Contents(path), Text(2));
    EXPECT_EQ(fs.Contents(backup), Text(1));
    EXPECT_FALSE(fs.Contents(path + ".tmp"));
    EXPECT_EQ(Open().coins, 2);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DurableDocumentTest, CrashMidWriteLeavesTheLastGoodFileReadable) {
    struct Case {
        CrashPoint point;
        Source source;
        bool warned;
    };
    // A write fills a temporary file, moves the current file to the backup, then moves the new one
    // into place. A crash after the first step leaves 2 in the file; a crash after the second
    // leaves no file and 2 in the backup. Both runs read 2, and 3 is lost.
    for (const Case& c : {Case{CrashPoint::AfterTempWritten, Source::File, false},
                          Case{CrashPoint::AfterBackupMoved, Source::Backup, true}}) {
        fs = MemoryFileSystem();
        DurableDocument document = Document();
        // Two writes put different values in the file and the backup, so reading 1 later would
        // reveal that a copy one step too old was used.
        ASSERT_TRUE(document.Write(Text(1)));
        ASSERT_TRUE(document.Write(Text(2)));
        fs.CrashNextWrite(c.point);
        log.Clear();
        EXPECT_FALSE(document.Write(Text(3)));
        EXPECT_EQ(log.Count("Could not write " + path), 1);

        log.Clear();
        Opened opened = Open();
        EXPECT_EQ(opened.source, c.source);
        EXPECT_EQ(opened.coins, 2);
        ASSERT_EQ(log.Lines().size(), c.warned ? 1u : 0u);
        if (c.warned) {
            EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
            EXPECT_TRUE(log.Contains(path + " is missing; loaded the previous copy " + backup));
        }
    }
}

TEST_F(DurableDocumentTest, DamagedFileIsMovedAsideUntouchedAndTheBackupLoaded) {
    const std::string good = Text(7);
    struct Case {
        const char* name;
        std::string text;
        bool unopenable;
    };
    // The garbage text passes its length because a plain C string would end at the first zero byte
    // and give an empty text. The last case holds valid text, so only the failed opening can make
    // it count as damaged.
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() / 2), false},
        {"garbage", std::string("\0\0\xff\xfe binary", 12), false},
        {"wrong type", R"({"version":1,"values":{"coins":{"type":"double","value":"lots"}}})", false},
        {"unopenable", good, true},
    };
    for (const Case& c : cases) {
        fs = MemoryFileSystem();
        fs.Put(path, c.text);
        fs.SetUnreadable(path, c.unopenable);
        fs.Put(backup, Text(1));
        log.Clear();

        Opened opened = Open();
        EXPECT_EQ(opened.source, Source::Backup) << c.name;
        EXPECT_EQ(opened.coins, 1) << c.name;
        EXPECT_EQ(fs.Contents(damaged), c.text) << c.name;
        EXPECT_FALSE(fs.Contents(path)) << c.name;
        ASSERT_EQ(log.Lines().size(), 1u) << c.name;
        const LogLine& line = log.Lines()[0];
        EXPECT_EQ(line.level, LogLevel::Error) << c.name;
        EXPECT_NE(line.text.find(path + " could not be read ("), std::string::npos) << line.text;
        EXPECT_NE(line.text.find("moved it to " + damaged), std::string::npos) << line.text;
        EXPECT_NE(line.text.find("loaded the previous copy " + backup), std::string::npos) << line.text;

        // The next write goes beside the damaged copy, never over it, and keeps the good backup.
        ASSERT_TRUE(Document().Write(Text(5))) << c.name;
        EXPECT_EQ(fs.Contents(path), Text(5)) << c.name;
        // Loading moved the damaged file away, so this write finds no current file to turn into a
        // backup, and the older good copy stays.
        EXPECT_EQ(fs.Contents(backup), Text(1)) << c.name;
        EXPECT_EQ(fs.Contents(damaged), c.text) << c.name;
    }
}

TEST_F(DurableDocumentTest, WithoutAReadableBackupItStartsFreshAndKeepsEveryDamagedCopy) {
    fs.Put(path, "{broken");
    log.Clear();
    EXPECT_EQ(Open().source, Source::Fresh);
    EXPECT_EQ(log.Count(path + " could not be read"), 1);
    EXPECT_TRUE(log.Contains("moved it to " + damaged + "; no previous copy, starting fresh"));

    fs = MemoryFileSystem();
    fs.Put(path, "{broken");
    fs.Put(backup, "also broken");
    log.Clear();
    EXPECT_EQ(Open().source, Source::Fresh);
    // Both failures are told in a single line, which names where each damaged copy went.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("the previous copy " + backup + " could not be read either"));
    EXPECT_TRUE(log.Contains("was moved to " + backup + ".damaged-20261223-100509; starting fresh"));
    EXPECT_EQ(fs.Contents(damaged), "{broken");
    EXPECT_EQ(fs.Contents(backup + ".damaged-20261223-100509"), "also broken");

    // A damaged backup with the file missing is set aside too.
    fs = MemoryFileSystem();
    fs.Put(backup, "also broken");
    log.Clear();
    EXPECT_EQ(Open().source, Source::Fresh);
    EXPECT_EQ(log.Count(path + " is missing; the previous copy " + backup + " could not be read either"), 1);
    EXPECT_EQ(fs.Contents(backup + ".damaged-20261223-100509"), "also broken");
}

TEST_F(DurableDocumentTest, DamagedNamesNeverReplaceAnEarlierDamagedCopy) {
    // With the plain name and -2 already taken, the next damaged file must land on -3.
    fs.Put(damaged, "first");
    fs.Put(damaged + "-2", "second");
    fs.Put(path, "third");
    Open();
    EXPECT_EQ(fs.Contents(damaged), "first");
    EXPECT_EQ(fs.Contents(damaged + "-2"), "second");
    EXPECT_EQ(fs.Contents(damaged + "-3"), "third");

    // Without a clock the name carries no time.
    fs.Put(path, "fourth");
    DurableDocument noClock(&fs, folder, "plumvane", "[Save]");
    // This callback refuses every text, so the file counts as damaged whatever it holds.
    noClock.Load([](std::string_view, std::string&) { return false; });
    EXPECT_EQ(fs.Contents(path + ".damaged"), "fourth");
}

TEST_F(DurableDocumentTest, DamagedFileThatCannotBeMovedIsNeverWrittenOverOrDeleted) {
    fs.Put(path, "{broken");
    fs.Put(backup, Text(1));
    fs.SetReadOnly(true);
    // Kept in a variable instead of calling Open(), because the ban on writing is remembered by
    // this object and is tested on it below.
    DurableDocument document = Document();
    KeyValueFile file;
    EXPECT_EQ(document.Load([&](std::string_view text, std::string& why) {
        return KeyValueFile::Parse(text, file, why);
    }),
              Source::Backup);
    EXPECT_EQ(log.Count("could not move it aside"), 1);
    EXPECT_TRUE(log.Contains("nothing will be written to " + folder + " this run"));

    // The folder accepts changes again, yet the same document still refuses to write or delete,
    // since the damaged text remains at its path.
    fs.SetReadOnly(false);
    EXPECT_FALSE(document.Write(Text(2)));
    EXPECT_FALSE(document.Write(Text(3)));
    EXPECT_FALSE(document.Delete());
    EXPECT_EQ(fs.Contents(path), "{broken");
    EXPECT_EQ(fs.Contents(backup), Text(1));
    // Two refused writes share one log line, so repeated saving doesn't flood the log.
    EXPECT_EQ(log.Count("Not writing " + path), 1);
}

TEST_F(DurableDocumentTest, OutlivingItsFileSystemFallsBackToMemory) {
    auto owned = std::make_unique<MemoryFileSystem>();
    DurableDocument document(owned.get(), folder, "plumvane", "[Save]");
    ASSERT_TRUE(document.Write(Text(1)));
    // The document was given a plain pointer and must notice that its target is gone. Later calls
    // then return false, and the loss is logged once for both.
    owned.reset();
    EXPECT_FALSE(document.Write(Text(2)));
    EXPECT_FALSE(document.Exists());
    EXPECT_EQ(log.Count("is gone; keeping everything in memory"), 1);
}

}  // namespace
}  // namespace pv
