/*
 * Keeps the play counters as global save values and moves the game between locations by sending
 * hooks through GameCore. LoadLocation stores the index, lets the listeners load and get ready,
 * and only then has the offline bonus check its reward. OnExit has that same lazily built bonus
 * object save its date.
 */
#include "game/core/Game.hpp"

#include <memory>
#include <string>

#include "engine/Log.hpp"
#include "game/core/GameCore.hpp"
#include "game/core/OfflineBonus.hpp"
#include "game/core/SaveModule.hpp"

namespace pv {
namespace {

Event<int>& TimeElapsedEvent() {
    static Event<int> event;
    return event;
}

std::unique_ptr<pv::OfflineBonus>& OfflineBonusInstance() {
    static std::unique_ptr<pv::OfflineBonus> instance;
    return instance;
}

}  // namespace

int64_t Game::Session() { return SaveModule::LoadGlobalValue<int64_t>("session", 0); }
void Game::SetSession(int64_t value) { SaveModule::SaveGlobalValue<int64_t>("session", value); }

int Game::TimeElapsed() { return SaveModule::LoadGlobalValue<int>("time_elapsed", 0); }
// Saves before invoking, so handlers run once the new value is stored; setting an unchanged value
// still fires the event.
void Game::SetTimeElapsed(int value) {
    SaveModule::SaveGlobalValue<int>("time_elapsed", value);
    TimeElapsedEvent().Invoke(value);
}

Event<int>& Game::OnTimeElapsed() { return TimeElapsedEvent(); }

pv::OfflineBonus& Game::OfflineBonus() {
    auto& instance = OfflineBonusInstance();
    if (!instance) instance = std::make_unique<pv::OfflineBonus>();
    return *instance;
}

void Game::LoadLocation(int index) {
    // With 3 locations, 0 to 2 pass while -1 and 3 become 0.
    if (_locationCount > 0 && (index < 0 || index >= _locationCount)) {
        Log::Error("[Game] Location " + std::to_string(index) + " does not exist (the level has " +
                   std::to_string(_locationCount) + "); location 0 is loaded instead");
        index = 0;
    }
    // The first load has no old location to destroy. Later ones send the destroy hook before the
    // saved index changes.
    if (_loadedInitialLocation)
        GameCore::NotifyListeners(HookKind::OnLocationDestroy);
    else
        _loadedInitialLocation = true;
    SaveModule::SetCurrentLocation(index);
    GameCore::NotifyListeners(HookKind::OnLocationLoad);
    GameCore::NotifyListeners(HookKind::OnLocationReady);
    OnLoad();
}

void Game::OnLoad() { OfflineBonus().CheckReward(); }

void Game::OnExit() {
    OfflineBonus().SaveLocationDate();
    Log::Info("Exit date: " + OfflineBonus().LastVisited().ToInvariantGeneral());
}

// The event's subscribers and the saved counters survive this.
void Game::ResetForTests() {
    _loadedInitialLocation = false;
    _locationCount = 0;
    OfflineBonusInstance().reset();
}

}  // namespace pv
