/*
 * Takes parsed options to a running game or a finished save command, and turns each early failure
 * into a message and an exit code: 1 for a folder or save that cannot be used, 2 for a bad script
 * or a build without a window, 3 for a data folder already in use. RunApp checks the script first,
 * then prepares and locks the data folder, and only then runs a save command or fills in the
 * platform that the desktop or headless runner receives. Two separate lookups find the shipped
 * data and the assets beside it.
 */
#include "app/App.hpp"

#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>

#include "app/AppHost.hpp"
#include "app/HeadlessRun.hpp"
#include "app/InputScript.hpp"
#include "backends/posix/AppendFile.hpp"
#include "backends/posix/DataFolderLock.hpp"
#include "backends/posix/LocalClock.hpp"
#include "backends/posix/PosixFileSystem.hpp"
#include "backends/posix/PosixHttpProbe.hpp"
#include "backends/posix/QuitSignals.hpp"
#include "engine/HttpProbe.hpp"
#include "engine/Log.hpp"
#include "game/core/SaveTransfer.hpp"

namespace pv {
namespace {

// Recognises shipped data by this one file's presence; its contents are not looked at.
bool IsDataFolder(FileSystem& fs, const std::string& folder) {
    return fs.Exists(JoinPath(folder, "rcDefault.json"));
}

// The script, read and checked before anything starts: a bad one stops the run with exit code 2.
std::optional<InputScript> LoadScript(const std::string& path, int& exitCode) {
    PosixFileSystem fs;
    std::optional<std::string> text = fs.ReadFile(path);
    if (!text) {
        std::cerr << "plumvane: cannot read the script " << path << ": " << fs.LastError() << "\n";
        exitCode = 2;
        return std::nullopt;
    }
    InputScriptParseResult parsed = InputScript::Parse(*text);
    if (!parsed.Ok()) {
        for (const std::string& e : parsed.errors)
            std::cerr << "plumvane: script " << path << " " << e << "\n";
        std::cerr << "plumvane: the script format is in docs/script-format.md\n";
        exitCode = 2;
        return std::nullopt;
    }
    // The move has to be spelled out, since a member of a local object is not moved on return by
    // itself.
    return std::move(parsed.script);
}

// export-save and import-save: the player's copy of the save, with nothing else started.
int RunSaveCommand(const Options& options, PosixFileSystem& files, const std::string& dataFolder) {
    if (options.saveCommand == "export-save") {
        std::string why;
        std::optional<std::string> text = SaveTransfer::Export(files, dataFolder, why);
        if (!text) {
            std::cerr << "plumvane: nothing exported: " << why << "\n";
            return 1;
        }
        if (!files.WriteFileDurably(options.saveFile, *text)) {
            std::cerr << "plumvane: cannot write " << options.saveFile << ": " << files.LastError() << "\n";
            return 1;
        }
        std::cout << "plumvane: the save of " << dataFolder << " is exported to " << options.saveFile << "\n";
        return 0;
    }
    // Anything other than export-save ends up here and is treated as an import.
    std::optional<std::string> text = files.ReadFile(options.saveFile);
    if (!text) {
        std::cerr << "plumvane: cannot read " << options.saveFile << ": " << files.LastError()
                  << "; the current save is kept\n";
        return 1;
    }
    const SaveTransfer::Result result =
        SaveTransfer::Import(files, dataFolder, *text, "the file " + options.saveFile);
    (result.ok ? std::cout : std::cerr) << "plumvane: " << result.message << "\n";
    return result.ok ? 0 : 1;
}

}  // namespace

// An explicit folder wins over the default. The result can be empty, which RunApp must refuse
// before using it.
std::string ResolveDataFolder(const Options& options) {
    if (!options.dataDir.empty()) return options.dataDir;
    return DefaultDataFolder();
}

std::string FindShippedData(const std::string& executablePath) {
    PosixFileSystem fs;
    // Taken as given, without looking for rcDefault.json in it; a variable set to nothing counts
    // as unset.
    if (const char* env = std::getenv("PLUMVANE_DATA"); env != nullptr && env[0] != '\0') return env;
    std::string dir = executablePath;
    auto slash = dir.find_last_of('/');
    // For build/debug/plumvane this gives build/debug, whose ../../data is the source tree's
    // folder. A bare program name has no slash and falls back to the current folder.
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

std::string FindAssets(const std::string& shippedData) {
    if (const char* env = std::getenv("PLUMVANE_ASSETS"); env != nullptr && env[0] != '\0') return env;
    // Trailing slashes go first, or the cut below would remove only the slash and leave the data
    // folder as the parent: /opt/game/data/ becomes /opt/game/assets. For /data the parent comes
    // out empty and is replaced by the root.
    std::string data = shippedData;
    while (data.size() > 1 && data.back() == '/') data.pop_back();
    const auto slash = data.find_last_of('/');
    const std::string parent = slash == std::string::npos ? std::string(".") : data.substr(0, slash);
    return JoinPath(parent.empty() ? "/" : parent, "assets");
}

int RunApp(const Options& options, DesktopRunner desktop) {
    std::optional<InputScript> script;
    if (!options.script.empty()) {
        int exitCode = 0;
        script = LoadScript(options.script, exitCode);
        if (!script) return exitCode;
    }

    const std::string dataFolder = ResolveDataFolder(options);
    if (dataFolder.empty()) {
        std::cerr
            << "plumvane: cannot work out a data folder (no HOME or XDG_DATA_HOME); pass --data-dir DIR\n";
        return 1;
    }
    PosixFileSystem fileSystem;
    // Set before the first write, so it holds for a save command as well as for play.
    fileSystem.SetWaitForDisk(!options.scratchData);
    if (!fileSystem.CreateDirectories(dataFolder)) {
        std::cerr << "plumvane: cannot create the data folder " << dataFolder << ": "
                  << fileSystem.LastError() << "\n";
        return 1;
    }

    // Before any other file of the folder is read: two games on one folder would overwrite each other.
    std::string lockWhy;
    // Tells apart the two reasons for getting no lock: another game holds it, which stops the run,
    // or none could be made, which only warns.
    bool folderInUse = false;
    std::unique_ptr<DataFolderLock> folderLock = DataFolderLock::Acquire(dataFolder, lockWhy, folderInUse);
    if (folderInUse) {
        std::cerr << "plumvane: " << lockWhy
                  << "; quit that game first, or pass --data-dir with another folder\n";
        return 3;
    }
    // A folder we cannot even make a lock in (read-only) cannot be written by another game either.
    if (!folderLock) std::cerr << "plumvane: playing without the folder lock: " << lockWhy << "\n";

    // Comes after the lock, so an import cannot replace the save while a running game holds the
    // folder.
    if (!options.saveCommand.empty()) return RunSaveCommand(options, fileSystem, dataFolder);

    // The connectivity check asks only the address its setting names; none is set by default.
    PosixHttpProbe httpProbe;
    HttpProbe::Install(&httpProbe);
    // The installed pointer refers to a local object, so it must be cleared on every way out.
    // Being declared after httpProbe, this guard is destroyed first and clears the pointer while
    // the probe still exists.
    struct ProbeUninstall {
        ~ProbeUninstall() { HttpProbe::Install(nullptr); }
    } probeUninstall;

    AppHost::Platform platform;
    platform.fileSystem = &fileSystem;
    platform.dataFolder = dataFolder;
    // When only one side is given, the other keeps the default of Screen.
    if (options.screenWidth > 0 || options.screenHeight > 0) {
        platform.screen = Screen{};
        if (options.screenWidth > 0) platform.screen.width = options.screenWidth;
        if (options.screenHeight > 0) platform.screen.height = options.screenHeight;
    }
    platform.simulatedStart = LocalNow();  // headless play moves it exactly from the real local time
    const std::string eventLog = JoinPath(dataFolder, "events.jsonl");
    // Captures the path by value, so the callback does not depend on the local string.
    platform.eventLog = [eventLog](const std::string& line) { AppendLine(eventLog, line); };

    // A window, or a picture in memory for headless screenshots, needs the desktop backend.
    if (!options.headless || !options.screenshots.empty()) {
        if (desktop != nullptr) return desktop(options, platform, std::move(script));
        std::cerr << "plumvane: this build has no window and no screenshots; run it with --headless\n";
        return 2;
    }

    return RunHeadless(options, platform, std::move(script));
}

}  // namespace pv
