#pragma once

#include <memory>
#include <string>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/MemoryFileSystem.hpp"
#include "game/boot/GameBoot.hpp"
#include "game/core/GameTables.hpp"

namespace pv {

class GameManager;
class GameBoot;

// Forgets every class-wide piece of game state, as a new process would.
void ResetGameStatics();

// Boots the game headless on an in-memory data folder: a fixed seed, a simulated device clock and the
// shipped defaults (or a defaults text of the test's own).
class GameHarness {
public:
    static constexpr const char* DataFolder = "/save";
    static constexpr const char* ShippedFolder = "/shipped";

    // `fs` holds the save between runs of one test; `defaults` replaces the shipped rcDefault.json.
    explicit GameHarness(MemoryFileSystem& fs, std::optional<std::string> defaults = std::nullopt,
                         std::optional<GameTables> tables = std::nullopt);
    ~GameHarness();

    // Creates the root object with the game manager: start-up steps 1 to 7 run.
    GameManager& Boot();
    // Frames of `step` game seconds until `seconds` more have passed.
    void Run(double seconds, double step = 1.0 / 60.0);
    void Quit();
    // A returning player: every first-time tutorial step is behind them (call after Boot).
    static void SkipTutorial();

    Engine& GetEngine() { return *_engine; }
    GameManager& Manager() { return *_manager; }
    LogCapture& Logs() { return _logs; }

    static std::string ShippedDefaults();
    static std::string ShippedFile(const std::string& name);
    GameBoot& Booted() { return *_boot; }

private:
    LogCapture _logs;
    MemoryFileSystem& _fs;
    std::unique_ptr<Engine> _engine;
    std::unique_ptr<GameBoot> _boot;
    GameManager* _manager = nullptr;
};

}  // namespace pv
