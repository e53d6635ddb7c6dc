#include "app/App.hpp"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

#include "app/InputScript.hpp"
#include "app/ScreenshotSchedule.hpp"
#include "app/ScriptPlayer.hpp"
#include "backends/posix/AppendFile.hpp"
#include "backends/posix/DataFolderLock.hpp"
#include "backends/posix/DesktopBrowserOpener.hpp"
#include "backends/posix/PosixHttpProbe.hpp"
#include "backends/posix/LocalClock.hpp"
#include "backends/posix/PosixFileSystem.hpp"
#include "backends/posix/QuitSignals.hpp"
#include "backends/sdl/SdlAudioOutput.hpp"
#include "backends/sdl/SdlCanvas.hpp"
#include "backends/sdl/SdlRenderer.hpp"
#include "backends/sdl/SdlScreenshot.hpp"
#include "backends/sdl/SdlWindow.hpp"
#include "engine/AudioOutput.hpp"
#include "engine/BrowserOpener.hpp"
#include "engine/HttpProbe.hpp"
#include "engine/DrawList.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "game/boot/GameBoot.hpp"
#include "game/boot/GameManager.hpp"
#include "game/bot/Bot.hpp"
#include "game/core/Game.hpp"
#include "game/core/GameCore.hpp"
#include "game/core/RemoteConfigModule.hpp"
#include "game/core/SaveModule.hpp"
#include "game/sdk/LocalSdk.hpp"

namespace pv {
namespace {

using Clock = std::chrono::steady_clock;

bool IsDataFolder(FileSystem& fs, const std::string& folder) {
    return fs.Exists(JoinPath(folder, "rcDefault.json"));
}

// A frame longer than this (a stall, a debugger) counts as this long, so timers do not lurch.
constexpr double kMaxFrameSeconds = 0.25;
constexpr double kFrameCap = 1.0 / 60.0;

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
    return std::move(parsed.script);
}

std::string Milliseconds(Clock::duration d) {
    return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
}

void WriteScreenshot(SDL_Renderer& renderer, const ScreenshotRequest& shot, double gameTime) {
    std::string error;
    char when[32];
    std::snprintf(when, sizeof when, "%.2f", gameTime);
    if (SdlScreenshot::SavePng(renderer, shot.file, error))
        Log::Info("[Screenshot] " + shot.file + " at " + when + " s");
    else
        Log::Error("[Screenshot] " + shot.file + " could not be written: " + error);
}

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

std::string FindAssets(const std::string& shippedData) {
    if (const char* env = std::getenv("PLUMVANE_ASSETS"); env != nullptr && env[0] != '\0') return env;
    std::string data = shippedData;
    while (data.size() > 1 && data.back() == '/') data.pop_back();
    const auto slash = data.find_last_of('/');
    const std::string parent = slash == std::string::npos ? std::string(".") : data.substr(0, slash);
    return JoinPath(parent.empty() ? "/" : parent, "assets");
}

int RunApp(const Options& options) {
    const auto started = Clock::now();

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
    if (!fileSystem.CreateDirectories(dataFolder)) {
        std::cerr << "plumvane: cannot create the data folder " << dataFolder << ": "
                  << fileSystem.LastError() << "\n";
        return 1;
    }
    // Before any other file of the folder is read: two games on one folder would overwrite each other.
    std::string lockWhy;
    bool folderInUse = false;
    std::unique_ptr<DataFolderLock> folderLock = DataFolderLock::Acquire(dataFolder, lockWhy, folderInUse);
    if (folderInUse) {
        std::cerr << "plumvane: " << lockWhy
                  << "; quit that game first, or pass --data-dir with another folder\n";
        return 3;
    }
    // A folder we cannot even make a lock in (read-only) cannot be written by another game either.
    if (!folderLock) std::cerr << "plumvane: playing without the folder lock: " << lockWhy << "\n";
    const std::string assets = FindAssets(options.shippedData);

    std::unique_ptr<SdlWindow> window;
    if (!options.headless) {
        // With no display there is no speaker worth opening either.
        // (An audio driver asked for by name, such as SDL's disk writer, is still used.)
        if (const char* video = std::getenv("SDL_VIDEODRIVER");
            video != nullptr && (std::string(video) == "offscreen" || std::string(video) == "dummy") &&
            std::getenv("SDL_AUDIODRIVER") == nullptr)
            SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        std::string error;
        SdlWindow::Settings settings;
        settings.width = options.screenWidth;
        settings.height = options.screenHeight;
        window = SdlWindow::Open(settings, error);
        if (!window) {
            std::cerr << "plumvane: " << error << "\n";
            return 1;
        }
    }
    const auto windowOpen = Clock::now();

    // One stream keeps the lines in order; the texts are the game's own and are printed as they are.
    int sink = Log::AddSink([](const LogLine& line) { std::fprintf(stdout, "%s\n", line.text.c_str()); });

    uint64_t seed = options.seed ? *options.seed : static_cast<uint64_t>(started.time_since_epoch().count());
    Engine engine(seed);
    if (window) {
        engine.GetScreen() = window->ScreenSize();
        // A window lives in real time: minutes spent minimised are minutes away.
        engine.Clock().SetSource([] { return LocalNow(); });
    } else {
        if (options.screenWidth > 0) engine.GetScreen().width = options.screenWidth;
        if (options.screenHeight > 0) engine.GetScreen().height = options.screenHeight;
        engine.Clock().Set(LocalNow());  // simulated from the real local time: headless play moves it exactly
    }

    // Headless runs draw only for their screenshots, into a picture in memory.
    ScreenshotSchedule shots(options.screenshots);
    std::unique_ptr<SdlCanvas> canvas;
    if (!window && !shots.Empty()) {
        std::string error;
        canvas = SdlCanvas::Create(engine.GetScreen().width, engine.GetScreen().height, error);
        if (!canvas) Log::Error("[Screenshot] No screenshots in this run: " + error);
    }
    SDL_Renderer* target = window ? &window->Renderer() : canvas ? &canvas->Renderer() : nullptr;
    std::unique_ptr<SdlRenderer> renderer;
    if (target != nullptr) renderer = std::make_unique<SdlRenderer>(*target, assets);
    std::unique_ptr<SdlAudioOutput> audio;
    if (window) {
        audio = std::make_unique<SdlAudioOutput>(assets);
        AudioOutput::Install(audio.get());
    }
    // Addresses open in the desktop's browser only when there is a desktop to show them.
    std::unique_ptr<DesktopBrowserOpener> browser;
    if (window) {
        browser = std::make_unique<DesktopBrowserOpener>();
        BrowserOpener::Install(browser.get());
    }
    PosixHttpProbe httpProbe;
    HttpProbe::Install(&httpProbe);

    Resources::Configure(fileSystem, options.shippedData);
    SaveModule::Configure(fileSystem, dataFolder, [&engine] { return engine.Clock().Now(); });
    const std::string eventLog = JoinPath(dataFolder, "events.jsonl");
    LocalSdk::SetEventLogWriter([eventLog](const std::string& line) { AppendLine(eventLog, line); });

    GameBoot game(engine);
    GameManager& manager = game.Manager();
    const auto gameBuilt = Clock::now();

    std::optional<ScriptPlayer> player;
    if (script)
        player.emplace(std::move(*script), [&manager](bool paused) { manager.OnApplicationPause(paused); });

    std::unique_ptr<Bot> bot;
    if (options.bot) bot = std::make_unique<Bot>(engine);

    DrawList drawList;
    auto draw = [&] {
        BuildDrawList(engine.GetWorld(), engine.GetScreen(), drawList);
        renderer->Draw(drawList, engine.GetScreen());
    };
    auto takeShot = [&](const ScreenshotRequest& shot) {
        WriteScreenshot(*target, shot, engine.GetTime().GameTime());
    };

    const double limit = options.seconds ? *options.seconds : -1.0;
    auto running = [&] {
        return !QuitSignalReceived() && (limit < 0 || engine.GetTime().GameTime() + 1e-9 < limit);
    };

    if (window) {
        bool closed = false;
        SdlWindow::Hooks hooks;
        hooks.pause = [&manager](bool paused) { manager.OnApplicationPause(paused); };
        hooks.quit = [&closed] { closed = true; };
        hooks.resized = [&] { engine.GetScreen() = window->ScreenSize(); };
        bool firstFrame = true;
        auto last = Clock::now();
        auto nextFrame = last;
        while (running()) {
            window->Poll(engine.GetInput(), hooks);
            if (closed) break;
            if (window->Hidden()) {
                // A phone stops the game while it is away; so does a minimised window.
                window->WaitForEvent(100);
                last = Clock::now();
                continue;
            }
            const auto now = Clock::now();
            double delta = std::min(kMaxFrameSeconds, std::chrono::duration<double>(now - last).count());
            last = now;
            // Off screen there is no display to keep pace with: step like a headless run.
            if (window->Offscreen()) delta = options.step;
            if (player) player->BeforeFrame(engine);
            if (bot) bot->BeforeFrame();
            engine.Step(delta);
            draw();
            shots.TakeDue(engine.GetTime().GameTime(), takeShot);
            window->Present();
            if (firstFrame) {
                firstFrame = false;
                Log::Info("[Render] First frame after " + Milliseconds(Clock::now() - started) + " ms (" +
                          window->RendererName() + ", " + std::to_string(engine.GetScreen().width) + "x" +
                          std::to_string(engine.GetScreen().height) + "; window " +
                          Milliseconds(windowOpen - started) + " ms, world " +
                          Milliseconds(gameBuilt - windowOpen) + " ms, first step and draw " +
                          Milliseconds(Clock::now() - gameBuilt) + " ms)");
                audio->Open();  // after the picture: a sound device can take a while to answer
            }
            if (!window->Vsync() && !window->Offscreen()) {
                nextFrame +=
                    std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameCap));
                const auto after = Clock::now();
                if (nextFrame < after) nextFrame = after;  // behind: do not race to catch up
                std::this_thread::sleep_until(nextFrame);
            }
        }
        if (closed) Log::Info("[Game] Window closed");
    } else {
        while (running()) {
            if (player) player->BeforeFrame(engine);
            if (bot) bot->BeforeFrame();
            engine.Step(options.step);
            if (renderer && shots.Due(engine.GetTime().GameTime())) {
                draw();
                shots.TakeDue(engine.GetTime().GameTime(), takeShot);
            }
        }
    }

    if (QuitSignalReceived()) Log::Info("[Game] Quit requested by signal");
    manager.OnApplicationQuit();
    if (bot) std::fprintf(stdout, "%s\n", bot->Summary().Line().c_str());
    for (const ScreenshotRequest& missed : shots.Missed()) {
        char when[64];
        std::snprintf(when, sizeof when, " at %.2f s was not taken: the run ended at %.2f s", missed.at,
                      engine.GetTime().GameTime());
        Log::Warning("[Screenshot] " + missed.file + when);
    }

    const double wall = std::chrono::duration<double>(Clock::now() - started).count();
    std::fprintf(stdout, "run: session=%lld game_seconds=%.1f frames=%lld wall_seconds=%.3f\n",
                 static_cast<long long>(Game::Session()), engine.GetTime().GameTime(),
                 static_cast<long long>(engine.GetTime().FrameCount()), wall);
    AudioOutput::Install(nullptr);
    BrowserOpener::Install(nullptr);
    HttpProbe::Install(nullptr);
    Log::RemoveSink(sink);
    LocalSdk::SetEventLogWriter({});
    return 0;
}

}  // namespace pv
