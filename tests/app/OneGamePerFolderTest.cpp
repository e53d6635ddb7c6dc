#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "support/GameProcess.hpp"

namespace pv {
namespace {

namespace stdfs = std::filesystem;

// Every file of the folder with its size, change time and contents: what "touching" would alter.
std::map<std::string, std::string> Snapshot(const stdfs::path& folder) {
    std::map<std::string, std::string> out;
    for (const auto& entry : stdfs::directory_iterator(folder)) {
        struct stat info {};
        ::stat(entry.path().c_str(), &info);
        std::ifstream in(entry.path(), std::ios::binary);
        out[entry.path().filename().string()] = std::to_string(info.st_ino) + ":" +
                                                std::to_string(info.st_mtim.tv_nsec) + ":" +
                                                std::string(std::istreambuf_iterator<char>(in), {});
    }
    return out;
}

int64_t SavedInt(const stdfs::path& file, const char* key) {
    std::ifstream in(file);
    nlohmann::json save = nlohmann::json::parse(in, nullptr, false);
    if (save.is_discarded() || !save["values"].contains(key)) return -1;
    return save["values"][key]["value"].get<int64_t>();
}

class ProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir =
            stdfs::temp_directory_path() / ("plumvane-proc-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        stdfs::remove_all(dir);
    }
    void TearDown() override { stdfs::remove_all(dir); }
    std::vector<std::string> Args(std::vector<std::string> extra = {}) const {
        std::vector<std::string> args{"--headless", "--seed", "5", "--data-dir", dir.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
    stdfs::path dir;
};

// The second game on a folder is refused before it reads or writes anything there; the first plays
// on and its save is whole. PLUMVANE_TWO_GAMES_PAIRS sets how many pairs (the long run uses 20).
TEST_F(ProcessTest, TwoGamesOnOneFolderTheSecondIsRefusedAndTouchesNothing) {
    const char* env = std::getenv("PLUMVANE_TWO_GAMES_PAIRS");
    const int pairs = env ? std::atoi(env) : 3;
    int refused = 0, untouched = 0, firstKept = 0;
    for (int pair = 0; pair < pairs; ++pair) {
        GameProcess first(Args({"--bot", "--seconds", "1000000"}));
        ASSERT_TRUE(first.WaitForOutput("[Game] GameManager ready", 60)) << first.Output();
        first.Signal(SIGSTOP);  // holds its writes, so any change would be the second game's
        auto before = Snapshot(dir);
        std::string output;
        int code = GameProcess::Run(Args({"--seconds", "5"}), output);
        auto after = Snapshot(dir);
        first.Signal(SIGCONT);
        if (code != 0 &&
            output.find("the data folder " + dir.string() + " is in use by another game (process " +
                        std::to_string(first.Pid()) + ")") != std::string::npos)
            ++refused;
        else
            ADD_FAILURE() << "exit " << code << ": " << output;
        if (before == after) ++untouched;
        first.Signal(SIGTERM);
        EXPECT_EQ(first.Wait(), 0) << first.Output();
        if (SavedInt(dir / "plumvane", "session") == pair + 1) ++firstKept;
    }
    std::printf(
        "two games: %d pairs, %d second games refused, %d left the folder untouched, %d first saves kept\n",
        pairs, refused, untouched, firstKept);
    EXPECT_EQ(refused, pairs);
    EXPECT_EQ(untouched, pairs);
    EXPECT_EQ(firstKept, pairs);
}

// The OS drops the lock of a killed game: the next one starts at once on the same folder.
TEST_F(ProcessTest, AKilledGameLeavesTheFolderFree) {
    GameProcess first(Args({"--seconds", "1000000"}));
    ASSERT_TRUE(first.WaitForOutput("[Game] GameManager ready", 60)) << first.Output();
    first.Signal(SIGKILL);
    EXPECT_EQ(first.Wait(), 128 + SIGKILL);
    std::string output;
    EXPECT_EQ(GameProcess::Run(Args({"--seconds", "2"}), output), 0) << output;
    EXPECT_NE(output.find("[Game] GameManager ready"), std::string::npos) << output;
}

struct SignalCase {
    int signal;
    bool early;  // sent before the game has started: it waits, blocked, for the handlers
};

// Each quit signal, early or late, ends the run through the quit path: a clear line, a synced save
// and exit status 0.
TEST_F(ProcessTest, QuitSignalsEndTheRunThroughTheQuitPath) {
    for (const SignalCase& c :
         {SignalCase{SIGHUP, false}, SignalCase{SIGTERM, false}, SignalCase{SIGINT, false},
          SignalCase{SIGTERM, true}, SignalCase{SIGHUP, true}}) {
        SCOPED_TRACE(std::string(strsignal(c.signal)) + (c.early ? " at start" : " while playing"));
        stdfs::remove_all(dir);
        GameProcess game(Args({"--seconds", "1000000"}), c.early);
        if (!c.early) {
            ASSERT_TRUE(game.WaitForOutput("[Game] GameManager ready", 60)) << game.Output();
        }
        game.Signal(c.signal);
        EXPECT_EQ(game.Wait(), 0) << game.Output();
        EXPECT_NE(game.Output().find("[Game] Quit requested by signal"), std::string::npos) << game.Output();
        EXPECT_EQ(SavedInt(dir / "plumvane", "session"), 1);
        if (!c.early) {
            EXPECT_GT(SavedInt(dir / "plumvane", "time_elapsed"), 0);
        }
    }
}

}  // namespace
}  // namespace pv
