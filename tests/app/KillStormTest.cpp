/*
 * Kills the game at random moments and checks that its save survives. Each round starts a bot game
 * on the shared folder, kills it, reads the save with ReadDisk, then restarts the game for a short
 * run that must load exactly that save. The state after this run is the baseline for the next
 * round, so progress builds up in one folder through the whole storm. The outcomes are counted,
 * printed and checked at the end.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/GameProcess.hpp"

namespace pv {
namespace {

namespace stdfs = std::filesystem;

// An unset or empty variable gives the fallback; atoi turns text without a leading number into 0.
int EnvInt(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' ? std::atoi(value) : fallback;
}

// A folder without a save leaves readable false and both numbers at 0, which the first round can
// compare against.
struct DiskSave {
    bool readable = false;
    bool fromBackup = false;
    int64_t session = 0;
    int64_t timeElapsed = 0;
};

// What the next start will load: the file, or its backup when a kill fell between the two renames.
DiskSave ReadDisk(const stdfs::path& dir) {
    DiskSave out;
    stdfs::path file = dir / "plumvane";
    if (!stdfs::exists(file)) {
        file = dir / "plumvane.bak";
        // Set even when the backup is missing too, so the caller counts it only after seeing that
        // one of the files exists.
        out.fromBackup = true;
    }
    std::ifstream in(file);
    if (!in) return out;
    // The false turns parse exceptions off: a torn file comes back as discarded and is reported as
    // unreadable instead of ending the test.
    nlohmann::json save = nlohmann::json::parse(in, nullptr, false);
    if (save.is_discarded() || !save.contains("values")) return out;
    out.readable = true;
    const auto& values = save["values"];
    if (values.contains("session")) out.session = values["session"]["value"].get<int64_t>();
    if (values.contains("time_elapsed")) out.timeElapsed = values["time_elapsed"]["value"].get<int64_t>();
    return out;
}

// Kills a bot game with SIGKILL at a random moment, again and again; after each kill a restart must
// find a readable save holding at least what the last sync wrote, and nothing may ever go backwards.
// PLUMVANE_KILL_STORM_KILLS (default 12) and PLUMVANE_KILL_STORM_MAX_MS (default 800; the long run uses
// 3000) size it; docs/reliability.md has the command of the long run.
TEST(KillStormTest, EveryRestartFindsAGoodSaveNoOlderThanTheLastSync) {
    const int kills = EnvInt("PLUMVANE_KILL_STORM_KILLS", 12);
    const int maxMs = EnvInt("PLUMVANE_KILL_STORM_MAX_MS", 800);
    const stdfs::path dir = stdfs::temp_directory_path() / ("plumvane-storm-" + std::to_string(::getpid()));
    stdfs::remove_all(dir);
    std::mt19937 random(static_cast<unsigned>(EnvInt("PLUMVANE_KILL_STORM_SEED", 16)));
    // The distribution needs a lower bound no higher than the upper one, so a configured maximum
    // of 20 still gives 50 to 50.
    std::uniform_int_distribution<int> delay(50, std::max(50, maxMs));
    const std::vector<std::string> folder{"--data-dir", dir.string()};

    int goodRestarts = 0, unreadable = 0, regressions = 0, fromBackup = 0, damaged = 0;
    DiskSave last;
    for (int kill = 0; kill < kills; ++kill) {
        std::vector<std::string> args{"--headless", "--bot", "--seed", std::to_string(kill), "--seconds",
                                      "1000000"};
        args.insert(args.end(), folder.begin(), folder.end());
        {
            // Wait returns once the killed game is gone, so nothing writes to the folder while
            // ReadDisk looks at it.
            GameProcess game(args);
            std::this_thread::sleep_for(std::chrono::milliseconds(delay(random)));
            game.Signal(SIGKILL);
            game.Wait();
        }
        const DiskSave disk = ReadDisk(dir);
        // A kill before the first save leaves neither file, which is no failure: disk.session is 0
        // and the restart must report session=1.
        if (stdfs::exists(dir / "plumvane") || stdfs::exists(dir / "plumvane.bak")) {
            if (!disk.readable) ++unreadable;
            if (disk.fromBackup) ++fromBackup;
        }
        // last is the state after the previous round's restart. The killed game may have moved it
        // on or left it equal, but a lower value means lost progress.
        if (disk.session < last.session || disk.timeElapsed < last.timeElapsed) ++regressions;

        std::vector<std::string> restart{"--headless", "--seconds", "1.5"};
        restart.insert(restart.end(), folder.begin(), folder.end());
        std::string output;
        const int code = GameProcess::Run(restart, output);
        // The trailing blank ends the number: with disk.session 0 the search is for session=1 and
        // a blank, which session=12 doesn't match.
        const bool loadedIt = output.find("session=" + std::to_string(disk.session + 1) + " ") != std::string::npos;
        if (code == 0 && loadedIt && output.find("could not be read") == std::string::npos)
            ++goodRestarts;
        else
            ADD_FAILURE() << "restart after kill " << kill << " (disk session " << disk.session << "): exit " << code
                          << "\n"
                          << output;
        last = ReadDisk(dir);
        // The restart adds exactly one session: a save left at 4 by the kill must read 5 now.
        if (last.session != disk.session + 1) ++regressions;
    }
    // A damaged copy shows that some start found a save it couldn't use, even if that start then
    // went on.
    for (const auto& entry : stdfs::directory_iterator(dir))
        if (entry.path().filename().string().find(".damaged") != std::string::npos) ++damaged;
    std::printf(
        "kill storm: %d kills, %d good restarts, %d unreadable saves, %d progress regressions, %d restarts "
        "from the backup, %d damaged copies\n",
        kills, goodRestarts, unreadable, regressions, fromBackup, damaged);
    EXPECT_EQ(goodRestarts, kills);
    EXPECT_EQ(unreadable, 0);
    EXPECT_EQ(regressions, 0);
    EXPECT_EQ(damaged, 0);
    stdfs::remove_all(dir);
}

}  // namespace
}  // namespace pv
