/*
 * Tries the POSIX file system on a real temporary folder, first by itself and then underneath the
 * save module. Each test works in its own randomly named folder, which is removed afterwards.
 * Files are also read back with a plain stream, so those checks do not depend on the class under
 * test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "backends/posix/PosixFileSystem.hpp"
#include "engine/Log.hpp"
#include "game/core/SaveModule.hpp"

namespace pv {
namespace {

namespace stdfs = std::filesystem;

class PosixFileSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        root = stdfs::temp_directory_path() /
               ("plumvane-test-" + std::to_string(random()) + std::to_string(random()));
        stdfs::create_directories(root);
    }
    // The save module may have been configured with this fixture's file system, so it is reset
    // before that member dies. The error_code form of remove_all reports a failed clean-up without
    // throwing.
    void TearDown() override {
        SaveModule::Reset();
        std::error_code ignored;
        stdfs::remove_all(root, ignored);
    }

    static std::string Slurp(const stdfs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    stdfs::path root;
    PosixFileSystem fs;
};

TEST_F(PosixFileSystemTest, DurableWriteReplacesTheFileKeepsTheBackupAndLeavesNoTemp) {
    const std::string folder = (root / "a" / "b").string();
    ASSERT_TRUE(fs.CreateDirectories(folder)) << fs.LastError();
    // Creating a folder that already exists must succeed too.
    ASSERT_TRUE(fs.CreateDirectories(folder)) << fs.LastError();
    const std::string file = folder + "/plumvane";
    ASSERT_TRUE(fs.WriteFileDurably(file, "one", file + ".bak")) << fs.LastError();
    // The first write had no earlier file to keep, so there is no backup yet.
    EXPECT_FALSE(fs.Exists(file + ".bak"));
    // The length is given because the text holds a zero byte: 3 + 1 + 5 = 9. Without it the string
    // would end after "two".
    ASSERT_TRUE(fs.WriteFileDurably(file, std::string("two\0bytes", 9), file + ".bak")) << fs.LastError();
    EXPECT_EQ(fs.ReadFile(file), std::string("two\0bytes", 9));
    EXPECT_EQ(Slurp(file + ".bak"), "one");
    for (const auto& entry : stdfs::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(PosixFileSystemTest, FailuresReportTheReasonAndLeaveNothingBehind) {
    const std::string missing = (root / "nope").string();
    EXPECT_FALSE(fs.ReadFile(missing));
    EXPECT_NE(fs.LastError().find(missing), std::string::npos);
    // Removing what is not there counts as success, while renaming it fails.
    EXPECT_TRUE(fs.Remove(missing));
    EXPECT_FALSE(fs.Rename(missing, missing + "2"));

    // The parent folder is missing, so the write already fails at its temporary file, and the
    // message names that one.
    EXPECT_FALSE(fs.WriteFileDurably(missing + "/file", "x"));
    EXPECT_NE(fs.LastError().find("cannot create " + missing + "/file.tmp"), std::string::npos)
        << fs.LastError();

    std::ofstream(root / "plain") << "x";
    EXPECT_FALSE(fs.CreateDirectories((root / "plain").string()));
    EXPECT_FALSE(fs.CreateDirectories((root / "plain" / "below").string()));
}

TEST_F(PosixFileSystemTest, SaveSurvivesARestartAndRecoversFromDamageOnRealDisk) {
    const std::string folder = (root / "data" / "plumvane").string();
    const std::string file = folder + "/plumvane";
    // Plays a restart: what is in memory is dropped and the module is set up again on the same
    // folder. The fixed clock makes the damaged file's new name predictable.
    auto start = [&] {
        SaveModule::Reset();
        SaveModule::Configure(fs, folder, [] { return DateTime::FromCivil(2026, 12, 23, 10, 0, 0); });
    };
    start();
    SaveModule::SaveGlobalValue<int64_t>("session", 1);
    ASSERT_TRUE(SaveModule::SyncMemoryFile());
    SaveModule::SaveGlobalValue<int64_t>("session", 2);
    ASSERT_TRUE(SaveModule::SyncMemoryFile());
    start();
    EXPECT_EQ(SaveModule::LoadGlobalValue<int64_t>("session", 0), 2);

    const std::string good = Slurp(file);
    // Cuts the main file to its first 20 bytes; the backup still holds the sync before, with
    // session 1.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << good.substr(0, 20);
    LogCapture log;
    start();
    EXPECT_EQ(SaveModule::LoadGlobalValue<int64_t>("session", 0), 1);
    EXPECT_EQ(log.Lines().size(), 1u);
    // The damaged bytes are set aside under the clock's time, 2026-12-23 10:00:00, and nothing
    // stays under the normal name.
    EXPECT_EQ(Slurp(file + ".damaged-20261223-100000"), good.substr(0, 20));
    EXPECT_FALSE(stdfs::exists(file));
}

}  // namespace
}  // namespace pv
