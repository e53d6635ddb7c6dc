#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.hpp"
#include "app/InputScript.hpp"
#include "engine/DateTime.hpp"
#include "engine/Screen.hpp"

namespace pv {

class Bot;
class Engine;
class FileSystem;
class GameBoot;
class GameManager;
class ScriptPlayer;

// The game as any frame loop runs it, in three pieces: Start builds it, Frame steps it once, Quit ends it
// through the game's quit path. The desktop window, the headless loop and a browser's animation frames
// all drive these same three, so a frame means the same thing everywhere; drawing stays with the caller.
class AppHost {
public:
    using Clock = std::chrono::steady_clock;

    struct Platform {
        FileSystem* fileSystem = nullptr;  // the save, the preferences and the shipped data
        std::string dataFolder;
        Screen screen;  // width and height 0 keep the engine's own
        // Where local dates come from: nothing steps a simulated clock from the real local time (a
        // headless run moves it exactly); a source follows it (a window or a page lives in real time).
        std::function<DateTime()> realClock;
        DateTime simulatedStart;
        // One line of the analytics log; empty: none is kept.
        std::function<void(const std::string&)> eventLog;
    };

    explicit AppHost(const Options& options);
    ~AppHost();
    AppHost(const AppHost&) = delete;
    AppHost& operator=(const AppHost&) = delete;

    void Start(const Platform& platform, std::optional<InputScript> script);
    // The script's input due now, the built-in player, then one engine step of `delta` seconds (headless,
    // with the player: several, one ending at each of its looks).
    void Frame(double delta);
    // False once the run's --seconds are played.
    bool Running() const;
    // The game's quit path (its save written), then the summary lines. Returns the exit code.
    int Quit();

    Engine& GetEngine() { return *_engine; }
    GameManager& Manager();
    // The built-in player; null unless the options ask for it.
    Bot* GetBot() { return _bot.get(); }
    bool Started() const { return _engine != nullptr; }
    Clock::time_point StartedAt() const { return _started; }
    Clock::time_point GameBuiltAt() const { return _gameBuilt; }

private:
    void BeforeStep();

    Options _options;
    Clock::time_point _started;
    Clock::time_point _gameBuilt;
    std::unique_ptr<Engine> _engine;
    std::unique_ptr<GameBoot> _game;
    std::unique_ptr<ScriptPlayer> _player;
    std::unique_ptr<Bot> _bot;
    int _sink = 0;
    bool _quit = false;
};

}  // namespace pv
