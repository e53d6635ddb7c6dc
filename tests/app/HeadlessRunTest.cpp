/*
 * Runs the built game as a child process through the shell and judges it from outside, by its exit
 * status, its printed text and the files it leaves. The fixture gives a test its own folder,
 * cleared before and deleted after; passed as --data-dir, it lets two runs in one test share a
 * save. The cases cover a start followed by a second session, refused command lines, and a start
 * over a save cut off halfway.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace pv {
namespace {

struct RunResult {
    // Stays -1 when the pipe can't be opened, so a game that never ran is not mistaken for one
    // that ended with status 0.
    int exitCode = -1;
    std::string output;
};

RunResult RunGame(const std::string& args) {
    RunResult result;
    std::string command = std::string(PLUMVANE_BINARY) + " " + args + " 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
    // The loop above reads to the end of the output first, so the child can't block on a full pipe
    // while pclose waits for it.
    int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

class HeadlessRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("plumvane-run-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(HeadlessRunTest, StartsReadyQuitsAndContinuesTheSave) {
    RunResult first = RunGame("--headless --seconds 5 --seed 3 --data-dir " + dir.string());
    ASSERT_EQ(first.exitCode, 0) << first.output;
    size_t modules = first.output.find("[Game Core] Modules loaded in");
    size_t injected = first.output.find("[Remote Config] Values injected in");
    size_t ready = first.output.find("[Game] GameManager ready");
    ASSERT_NE(modules, std::string::npos) << first.output;
    ASSERT_NE(injected, std::string::npos) << first.output;
    ASSERT_NE(ready, std::string::npos) << first.output;
    // All three positions are in one text, so a smaller one means printed earlier: modules load,
    // then the config values are injected, then the game is ready.
    EXPECT_LT(modules, injected);
    EXPECT_LT(injected, ready);
    EXPECT_NE(first.output.find("session=1"), std::string::npos) << first.output;
    EXPECT_TRUE(std::filesystem::exists(dir / "plumvane"));

    RunResult second = RunGame("--headless --seconds 1 --data-dir " + dir.string());
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_NE(second.output.find("session=2"), std::string::npos) << second.output;
}

TEST_F(HeadlessRunTest, BadCommandLinesExplainThemselves) {
    struct Case {
        const char* args;
        const char* fragment;
    };
    for (const Case& c : {Case{"--headless --fly", "unknown option '--fly'"},
                          Case{"--headless --seconds soon", "not 'soon'"}}) {
        RunResult r = RunGame(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args;
        EXPECT_NE(r.output.find(c.fragment), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("usage: plumvane"), std::string::npos) << r.output;
    }
}

TEST_F(HeadlessRunTest, ADamagedSaveIsMovedAsideNotLost) {
    std::filesystem::create_directories(dir);
    {
        std::FILE* f = std::fopen((dir / "plumvane").c_str(), "w");
        // The text breaks off in the middle of a key, as a write cut short would leave it, so it
        // can't parse as JSON.
        std::fputs("{\"version\":1,\"values\":{\"session\":{\"type\":\"int64\",\"va", f);
        std::fclose(f);
    }
    RunResult r = RunGame("--headless --seconds 2 --data-dir " + dir.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Only the start of the name is compared, so whatever follows plumvane.damaged doesn't matter.
    bool kept = false;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        kept |= entry.path().filename().string().rfind("plumvane.damaged", 0) == 0;
    EXPECT_TRUE(kept) << r.output;
}

}  // namespace
}  // namespace pv
