#include "app/App.hpp"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>

#include "backends/posix/AppendFile.hpp"
#include "backends/posix/LocalClock.hpp"
#include "backends/posix/PosixFileSystem.hpp"
#include "backends/posix/QuitSignals.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "game/core/Game.hpp"
#include "game/core/GameCore.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/RemoteConfigModule.hpp"
#include "game/core/SaveModule.hpp"
#include "game/sdk/LocalSdk.hpp"

namespace pv {
namespace {

bool IsDataFolder(FileSystem& fs, const std::string& folder) { return fs.Exists(JoinPath(folder, "rcDefault.json")); }

}  // namespace

std::string ResolveDataFolder(const Options& options) {
    if (!options.dataDir.empty()) return options.dataDir;
    return DefaultDataFolder();
}

std::string FindShippedData(const std::string& executablePath) {
    PosixFileSystem fs;
    if (const char* env = std::getenv("PLUMVANE_DATA"); env != nullptr && env[0] != '\0') return env;
    std::string dir = executablePath;
    auto slash = dir.find_last_of('/');
    dir = slash == std::string::npos ? std::string(".") : dir.substr(0, slash);
    // Installed beside the binary, or the source tree above a build folder (build/<preset>/plumvane).
    for (const std::string& candidate : {dir + "/data", dir + "/../data", dir + "/../../data"})
        if (IsDataFolder(fs, candidate)) return candidate;
#ifdef PLUMVANE_SOURCE_DIR
    return std::string(PLUMVANE_SOURCE_DIR) + "/data";
#else
    return dir + "/data";
#endif
}

int RunApp(const Options& options) {
    if (!options.headless) {
        std::cerr << "plumvane: this build has no window yet; run it with --headless "
                     "(for example: plumvane --headless --seconds 60)\n";
        return 1;
    }

    const std::string dataFolder = ResolveDataFolder(options);
    if (dataFolder.empty()) {
        std::cerr << "plumvane: cannot work out a data folder (no HOME or XDG_DATA_HOME); pass --data-dir DIR\n";
        return 1;
    }
    PosixFileSystem fileSystem;
    if (!fileSystem.CreateDirectories(dataFolder)) {
        std::cerr << "plumvane: cannot create the data folder " << dataFolder << ": " << fileSystem.LastError()
                  << "\n";
        return 1;
    }

    // One stream keeps the lines in order; the texts are the game's own and are printed as they are.
    int sink = Log::AddSink([](const LogLine& line) { std::fprintf(stdout, "%s\n", line.text.c_str()); });
    const auto started = std::chrono::steady_clock::now();

    uint64_t seed = options.seed ? *options.seed
                                 : static_cast<uint64_t>(started.time_since_epoch().count());
    Engine engine(seed);
    engine.Clock().Set(LocalNow());  // simulated from the real local time: headless play moves it exactly
    InstallQuitSignals();

    Resources::Configure(fileSystem, options.shippedData);
    SaveModule::Configure(fileSystem, dataFolder, [&engine] { return engine.Clock().Now(); });
    const std::string eventLog = JoinPath(dataFolder, "events.jsonl");
    LocalSdk::SetEventLogWriter([eventLog](const std::string& line) { AppendLine(eventLog, line); });

    GameObject& root = engine.GetWorld().CreateObject("GameManager");
    GameManager& manager = root.AddComponent<GameManager>();

    const double limit = options.seconds ? *options.seconds : -1.0;
    while (!QuitSignalReceived() && (limit < 0 || engine.GetTime().GameTime() + 1e-9 < limit))
        engine.Step(options.step);

    if (QuitSignalReceived()) Log::Info("[Game] Quit requested by signal");
    manager.OnApplicationQuit();

    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::fprintf(stdout, "run: session=%lld game_seconds=%.1f frames=%lld wall_seconds=%.3f\n",
                 static_cast<long long>(Game::Session()), engine.GetTime().GameTime(),
                 static_cast<long long>(engine.GetTime().FrameCount()), wall);
    Log::RemoveSink(sink);
    LocalSdk::SetEventLogWriter({});
    return 0;
}

}  // namespace pv
