// plumvane export-save / import-save: the player's copy of the save on the desktop.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "support/GameProcess.hpp"

namespace pv {
namespace {

namespace fs = std::filesystem;

// A file that can't be opened reads as an empty string.
std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Run hands the same output member to each call, so a test checks one command's text before it
// runs the next.
class SaveCommands : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("plumvane-save-commands-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        // Only root is created here; the data folder is left for the game's first run to make.
        data = (root / "data").string();
    }
    void TearDown() override { fs::remove_all(root); }
    int Run(const std::vector<std::string>& args) { return GameProcess::Run(args, output); }

    fs::path root;
    std::string data;
    std::string output;
};

TEST_F(SaveCommands, AnExportedSaveImportsIntoAnotherFolderAndPlaysOn) {
    ASSERT_EQ(Run({"--headless", "--seconds", "3", "--data-dir", data}), 0) << output;
    const std::string copy = (root / "copy.json").string();
    ASSERT_EQ(Run({"export-save", copy, "--data-dir", data}), 0) << output;
    // The export must match the save file byte for byte, with nothing converted or added.
    EXPECT_EQ(Read(copy), Read(fs::path(data) / "plumvane"));

    const std::string other = (root / "other").string();
    ASSERT_EQ(Run({"import-save", copy, "--data-dir", other}), 0) << output;
    EXPECT_NE(output.find("imported"), std::string::npos) << output;
    ASSERT_EQ(Run({"--headless", "--seconds", "1", "--data-dir", other}), 0) << output;
    // The copy brings session 1 along, so this run is the second; without the import the folder
    // would start at session 1.
    EXPECT_NE(output.find("session=2"), std::string::npos) << output;
}

TEST_F(SaveCommands, ARefusedFileLeavesTheSaveAsItWasAndFails) {
    ASSERT_EQ(Run({"--headless", "--seconds", "2", "--data-dir", data}), 0) << output;
    const std::string before = Read(fs::path(data) / "plumvane");
    const fs::path bad = root / "bad.json";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // game reads it. It is well-formed JSON, so only its version gives a reason to refuse it.
    std::ofstream(bad) << "{\"version\":9,\"values\":{}}";
    EXPECT_EQ(Run({"import-save", bad.string(), "--data-dir", data}), 1);
    EXPECT_NE(output.find("newer version of Plumvane"), std::string::npos) << output;
    // A refusal has to come before the current save is replaced, so the text read before the
    // import must still be there.
    EXPECT_EQ(Read(fs::path(data) / "plumvane"), before);

    EXPECT_EQ(Run({"import-save", (root / "missing.json").string(), "--data-dir", data}), 1);
    EXPECT_NE(output.find("cannot read"), std::string::npos) << output;
    // The folder named empty is never created, so there is nothing to export, and the command
    // fails with 1 like the refused imports.
    EXPECT_EQ(Run({"export-save", (root / "x.json").string(), "--data-dir", (root / "empty").string()}), 1);
    EXPECT_NE(output.find("there is no save"), std::string::npos) << output;
}

}  // namespace
}  // namespace pv
