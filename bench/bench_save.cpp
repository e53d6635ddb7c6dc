// One sync of a full save (2,000 keys of mixed types) on the real disk, and its text alone.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "backends/posix/PosixFileSystem.hpp"
#include "engine/KeyValueFile.hpp"
#include "game/core/Save.hpp"
#include "game/core/SaveModule.hpp"

namespace {

using namespace pv;

// A floor, not an exact count: Fill checks the size only before a location or a stage, and a stage
// adds seven keys, so the last one can pass the mark by up to six.
constexpr size_t kKeys = 2000;

// Keys and values shaped like a save where every location has been played through.
void Fill(Save& save) {
    const DateTime when = DateTime::FromCivil(2026, 12, 23, 10, 5, 0);
    save.SaveValue<int64_t>("session", 412);
    save.SaveValue<int>("time_elapsed", 86'400);
    save.SaveValue<double>("current_coins", 1.234567890123e21);
    save.SaveValue<double>("current_diamonds", 75);
    save.SaveValue<UpgradeMethod>("nests_upgrade_method", UpgradeMethod::Max);
    save.SaveValue<DateTime>("global_booster_date", when);
    save.SaveValue<std::vector<std::string>>("unlocked_birds_list",
                                             {"Sparrow", "Robin", "Finch", "Owl", "Heron"});
    // Relies on LocationKey giving each location keys of its own: if they repeated, Size would
    // stop growing and the loop would never end. A full location adds 144 keys, 4 for itself and 7
    // for each of its 20 stages.
    for (int location = 0; save.MemoryFile().Size() < kKeys; ++location) {
        auto key = [&](const std::string& k) { return SaveModule::LocationKey(location, k); };
        save.SaveValue<int>(key("current_rank"), 17);
        save.SaveValue<double>(key("current_experience"), 98'765.4321);
        // Each location's last visit is an hour earlier than the previous one's: location 3 gets
        // 07:05 on the same day.
        save.SaveValue<DateTime>(key("location_last_visited"), when.AddSeconds(-location * 3600.0));
        save.SaveValue<std::vector<std::string>>(key("birds_queue"), {"Sparrow", "Robin", "Robin", "Finch"});
        for (int stage = 0; stage < 20 && save.MemoryFile().Size() < kKeys; ++stage) {
            const std::string s = std::to_string(stage);
            save.SaveValue<bool>(key("stage_" + s + "_is_unlocked"), true);
            save.SaveValue<int>(key("stage_" + s + "_nests"), 6);
            save.SaveValue<int>(key("nests_" + s + "_level"), 120 + stage);
            save.SaveValue<int>(key("reception_" + s + "_level"), 80 + stage);
            save.SaveValue<std::vector<std::string>>(key("reception_$" + s + "_birds"), {"Sparrow", "Finch"});
            save.SaveValue<bool>(key("stage_" + s + "_manager_is_unlocked"), stage % 2 == 0);
            save.SaveValue<DateTime>(key("stage_" + s + "_booster_time"), when);
        }
    }
}

// Only makes up a path and creates nothing; the random number keeps separate runs from sharing a
// folder.
std::filesystem::path TempFolder() {
    std::random_device random;
    return std::filesystem::temp_directory_path() / ("plumvane-bench-" + std::to_string(random()));
}

void BM_SyncMemoryFile(benchmark::State& state) {
    const std::filesystem::path folder = TempFolder();
    {
        // The inner braces destroy the save and its file system before the folder is deleted
        // below.
        PosixFileSystem files;
        Save save("plumvane", files, folder.string());
        Fill(save);
        double coins = 0;
        for (auto _ : state) {
            save.SaveValue<double>("current_coins", coins += 1);  // what play changes between syncs
            if (!save.SyncMemoryFile()) state.SkipWithError("sync failed");
        }
        state.counters["keys"] = static_cast<double>(save.MemoryFile().Size());
        // Serialised once more after the timed loop, so the counter adds nothing to the measured
        // time.
        state.counters["bytes"] = static_cast<double>(save.MemoryFile().Serialize().size());
    }
    // With an error code remove_all reports failure instead of throwing, so a leftover folder does
    // not end the run.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_SyncMemoryFile)->Unit(benchmark::kMicrosecond);

void BM_Serialize(benchmark::State& state) {
    // Given no file system or folder, so the loop below times building the text alone.
    Save save("plumvane");
    Fill(save);
    for (auto _ : state) benchmark::DoNotOptimize(save.MemoryFile().Serialize());
}
BENCHMARK(BM_Serialize)->Unit(benchmark::kMicrosecond);

void BM_Parse(benchmark::State& state) {
    Save save("plumvane");
    Fill(save);
    const std::string text = save.MemoryFile().Serialize();
    for (auto _ : state) {
        // Made anew on each pass so that parsing starts from an empty file; building and freeing
        // both objects is part of the measured time.
        KeyValueFile file;
        std::string error;
        benchmark::DoNotOptimize(KeyValueFile::Parse(text, file, error));
    }
}
BENCHMARK(BM_Parse)->Unit(benchmark::kMicrosecond);

}  // namespace
