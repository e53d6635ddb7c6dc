/*
 * Clears class-wide game state, seeds an in-memory file system with the shipped data, and steps
 * the game frame by frame. The constructor prepares files, clock and modules; Boot must come
 * before Manager or Quit, which go through the pointer it sets. The file system belongs to the
 * caller, so saves can outlive one harness.
 */
#include "support/GameHarness.hpp"

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/Resources.hpp"
#include "game/boot/GameBoot.hpp"
#include "game/boot/GameComponents.hpp"
#include "game/boot/GameManager.hpp"
#include "game/boot/ServiceBindings.hpp"
#include "game/core/Game.hpp"
#include "game/core/GameCore.hpp"
#include "game/core/RemoteConfigModule.hpp"
#include "game/core/SaveModule.hpp"
#include "game/economy/ExperienceModule.hpp"
#include "game/economy/UpgradableElementMath.hpp"
#include "game/sdk/LocalSdk.hpp"
#include "game/services/SDKManager.hpp"
#include "game/world/CameraSettingsModule.hpp"
#include "game/world/LevelLoader.hpp"

namespace pv {

void ResetGameStatics() {
    GameCore::Reset();
    // The registry's modules are gone: no class-wide reference may keep pointing at them.
    GameManager::_currencyModule = nullptr;
    SDKManager::_currencyModule = nullptr;
    UpgradableElementMath::SetCoinsSource(nullptr);
    ExperienceModule::ResetForTests();
    RemoteConfigModule::ResetForTests();
    Game::ResetForTests();
    SaveModule::Reset();
    LocalSdk::ResetForTests();
    Resources::Reset();
    ResetComponentStatics();
    ResetServiceStatics();
    CameraSettingsModule::_referenceModule = nullptr;
    LevelLoader::Reset();
}

void GameHarness::SkipTutorial() {
    // The saved key is the step name plus a suffix, such as stage_purchase_is_completed.
    for (const char* step : {"stage_purchase", "core_loop", "reception_upgrade", "nest_upgrade",
                             "school_upgrade", "second_nest_purchase", "draw_new_bird",
                             "stage_manager_purchase", "first_mission", "second_stage_purchase"})
        SaveModule::SaveGlobalValue<bool>(std::string(step) + "_is_completed", true);
}

std::string GameHarness::ShippedDefaults() { return ShippedFile("rcDefault.json"); }

std::string GameHarness::ShippedFile(const std::string& name) {
    // A file that cannot be opened gives an empty string, not an error.
    std::ifstream in(std::string(PLUMVANE_SOURCE_DIR) + "/data/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

GameHarness::GameHarness(MemoryFileSystem& fs, std::optional<std::string> defaults,
                         std::optional<GameTables> tables)
    : _fs(fs) {
    ResetGameStatics();
    if (tables) GameCore::UseTables(std::move(*tables));
    _engine = std::make_unique<Engine>(7);
    _engine->Clock().Set(DateTime::FromCivil(2026, 12, 23, 10, 0, 0));
    _fs.CreateDirectories(DataFolder);
    _fs.CreateDirectories(ShippedFolder);
    // Only absent defaults fall back to the shipped text; an empty string is written as it is.
    _fs.Put(std::string(ShippedFolder) + "/rcDefault.json", defaults ? *defaults : ShippedDefaults());
    _fs.Put(std::string(ShippedFolder) + "/level.json", ShippedFile("level.json"));
    for (const char* settings :
         {"KelvaneModules/Analytics/Settings.json", "KelvaneModules/InternetChecker/Settings.json"}) {
        const std::string path = std::string(ShippedFolder) + "/" + settings;
        // Everything before the last slash is the parent folder: /shipped/KelvaneModules/Analytics
        // for the first entry.
        _fs.CreateDirectories(path.substr(0, path.find_last_of('/')));
        _fs.Put(path, ShippedFile(settings));
    }
    Resources::Configure(_fs, ShippedFolder);
    // The lambda reads the engine's clock at each call, so it follows simulated time, but it
    // captures this and needs a live engine.
    SaveModule::Configure(_fs, DataFolder, [this] { return _engine->Clock().Now(); });
}

GameHarness::~GameHarness() {
    // The boot object was built on a reference to the engine, so it goes first; the statics are
    // cleared once both are gone.
    _boot.reset();
    _engine.reset();
    ResetGameStatics();
}

GameManager& GameHarness::Boot() {
    _boot = std::make_unique<GameBoot>(*_engine);
    _manager = &_boot->Manager();
    return *_manager;
}

void GameHarness::Run(double seconds, double step) {
    // Counted in frames so a frozen time scale cannot hang a test.
    const long frames = std::lround(seconds / step);
    // Two seconds at the default step make 120 frames, as rounding absorbs any floating-point
    // error in the division.
    for (long i = 0; i < frames; ++i) _engine->Step(step);
}

void GameHarness::Quit() { _manager->OnApplicationQuit(); }

}  // namespace pv
