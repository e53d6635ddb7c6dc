/*
 * Runs the game on the desktop, in a window or headless with pictures drawn in memory. The window,
 * sound and browser opener are set up first, then AppHost builds the game, then one of two loops
 * drives AppHost::Frame until the time is up, a quit signal arrives or the window closes. The
 * window loop follows the real clock and draws each frame; the headless loop takes fixed steps
 * without waiting and draws only for a due screenshot. Both loops lead to the same ending, where
 * the game quits before its sound and browser are taken away.
 */
#include "app/DesktopRun.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "app/App.hpp"
#include "app/ScreenshotSchedule.hpp"
#include "backends/posix/LocalClock.hpp"
#include "backends/posix/DesktopBrowserOpener.hpp"
#include "backends/posix/QuitSignals.hpp"
#include "backends/sdl/SdlAudioOutput.hpp"
#include "backends/sdl/SdlCanvas.hpp"
#include "backends/sdl/SdlRenderer.hpp"
#include "backends/sdl/SdlScreenshot.hpp"
#include "backends/sdl/SdlWindow.hpp"
#include "engine/AudioOutput.hpp"
#include "engine/BrowserOpener.hpp"
#include "engine/DrawList.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "game/boot/GameManager.hpp"

namespace pv {
namespace {

using Clock = std::chrono::steady_clock;

// A frame longer than this (a stall, a debugger) counts as this long, so timers do not lurch.
constexpr double kMaxFrameSeconds = 0.25;
// The pace of a window that has no vsync to wait for.
constexpr double kFrameCap = 1.0 / 60.0;

std::string Milliseconds(Clock::duration d) {
    return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
}

// `gameTime` is the time of the frame in the picture, which can be a little past the time asked
// for. A failed write is logged and the run goes on.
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

// `platform` is a copy, as a window fills in its own screen and clock before Start reads them.
// `host` is declared first and so destroyed last, after the renderer, sound and window.
int RunDesktop(const Options& options, AppHost::Platform platform, std::optional<InputScript> script) {
    AppHost host(options);
    const auto started = host.StartedAt();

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
        // The sink that prints the log is added in host.Start, so this message goes to stderr. No
        // game has been built yet, so there is nothing to quit.
        if (!window) {
            std::cerr << "plumvane: " << error << "\n";
            return 1;
        }
        // Must come before Start, which hands the size to the engine before it builds the game.
        platform.screen = window->ScreenSize();
        // A window lives in real time: minutes spent minimised are minutes away.
        platform.realClock = [] { return LocalNow(); };
    }
    const auto windowOpen = Clock::now();

    const std::string assets = FindAssets(options.shippedData);
    std::unique_ptr<SdlAudioOutput> audio;
    if (window) {
        audio = std::make_unique<SdlAudioOutput>(assets);
        // Installed before Start builds the game, though the device itself is opened only after
        // the first frame. The object stays owned here.
        AudioOutput::Install(audio.get());
    }
    // Addresses open in the desktop's browser only when there is a desktop to show them.
    std::unique_ptr<DesktopBrowserOpener> browser;
    if (window) {
        browser = std::make_unique<DesktopBrowserOpener>();
        BrowserOpener::Install(browser.get());
    }
    host.Start(platform, std::move(script));
    InstallQuitSignals();
    // The engine exists only once Start has run.
    Engine& engine = host.GetEngine();

    // Headless runs draw only for their screenshots, into a picture in memory.
    ScreenshotSchedule shots(options.screenshots);
    std::unique_ptr<SdlCanvas> canvas;
    if (!window && !shots.Empty()) {
        std::string error;
        // The picture takes the engine's screen size, which is settled by now. If it cannot be
        // made, the run still plays to its end, without drawing.
        canvas = SdlCanvas::Create(engine.GetScreen().width, engine.GetScreen().height, error);
        if (!canvas) Log::Error("[Screenshot] No screenshots in this run: " + error);
    }
    // Null for a headless run with no picture to draw into. `draw` and `takeShot` use the renderer
    // and target unchecked, so the headless loop tests `renderer` first; a window always has both.
    SDL_Renderer* target = window ? &window->Renderer() : canvas ? &canvas->Renderer() : nullptr;
    std::unique_ptr<SdlRenderer> renderer;
    if (target != nullptr) renderer = std::make_unique<SdlRenderer>(*target, assets);

    DrawList drawList;
    auto draw = [&] {
        BuildDrawList(engine.GetWorld(), engine.GetScreen(), drawList);
        renderer->Draw(drawList, engine.GetScreen());
    };
    auto takeShot = [&](const ScreenshotRequest& shot) {
        WriteScreenshot(*target, shot, engine.GetTime().GameTime());
    };
    // Asked before each frame, so a signal lets the frame in progress finish and then leads to the
    // normal quit path.
    auto running = [&] { return !QuitSignalReceived() && host.Running(); };

    if (window) {
        GameManager& manager = host.Manager();
        bool closed = false;
        SdlWindow::Hooks hooks;
        hooks.pause = [&manager](bool paused) { manager.OnApplicationPause(paused); };
        // Only sets a flag: the loop leaves after Poll, and the quit path runs below rather than
        // in the middle of event handling.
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
                // Otherwise the first frame back would count the time away as play, up to
                // kMaxFrameSeconds.
                last = Clock::now();
                continue;
            }
            const auto now = Clock::now();
            // A frame after 16 ms steps 0.016 s; one after a stall of 3 s steps 0.25 s, and the
            // game lets the rest go.
            double delta = std::min(kMaxFrameSeconds, std::chrono::duration<double>(now - last).count());
            last = now;
            // Off screen there is no display to keep pace with: step like a headless run.
            if (window->Offscreen()) delta = options.step;
            host.Frame(delta);
            draw();
            // The shot is read back between drawing and Present, since SDL does not keep the drawn
            // picture once it has been presented.
            shots.TakeDue(engine.GetTime().GameTime(), takeShot);
            window->Present();
            if (firstFrame) {
                firstFrame = false;
                // The window, world and first-frame figures follow one another from `started`.
                // "World" also holds the setting up of sound and browser, which lies between
                // `windowOpen` and the finished game.
                Log::Info("[Render] First frame after " + Milliseconds(Clock::now() - started) + " ms (" +
                          window->RendererName() + ", " + std::to_string(engine.GetScreen().width) + "x" +
                          std::to_string(engine.GetScreen().height) + "; window " +
                          Milliseconds(windowOpen - started) + " ms, world " +
                          Milliseconds(host.GameBuiltAt() - windowOpen) + " ms, first step and draw " +
                          Milliseconds(Clock::now() - host.GameBuiltAt()) + " ms)");
                audio->Open();  // after the picture: a sound device can take a while to answer
            }
            if (!window->Vsync() && !window->Offscreen()) {
                // The deadline moves on from the last deadline, not from now, so a sleep that ends
                // late does not slow the pace for good. After a frame of 40 ms the deadline, some
                // 17 ms on, has already passed; it becomes the present moment and the sleep ends
                // at once.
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
            // The step is the same however long the frame took to compute, so the machine's speed
            // does not change the course of game time.
            host.Frame(options.step);
            // Drawing is skipped unless a shot is due. With --step 1, a shot asked for at 2.5 s
            // shows the game at 3 s.
            if (renderer && shots.Due(engine.GetTime().GameTime())) {
                draw();
                shots.TakeDue(engine.GetTime().GameTime(), takeShot);
            }
        }
    }

    if (QuitSignalReceived()) Log::Info("[Game] Quit requested by signal");
    // With --seconds 3 and --at 5, the warning says the shot at 5.00 s was not taken and the run
    // ended at 3.00 s.
    for (const ScreenshotRequest& missed : shots.Missed()) {
        char when[64];
        std::snprintf(when, sizeof when, " at %.2f s was not taken: the run ended at %.2f s", missed.at,
                      engine.GetTime().GameTime());
        Log::Warning("[Screenshot] " + missed.file + when);
    }
    // Quit still runs game code, so sound and browser stay installed until it returns. Both are
    // then uninstalled before their owners here free them on return.
    const int code = host.Quit();
    AudioOutput::Install(nullptr);
    BrowserOpener::Install(nullptr);
    return code;
}

}  // namespace pv
