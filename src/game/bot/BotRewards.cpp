/*
 * Picks the next object to tap for the airship and for the two reward windows, and leaves the
 * tapping to the caller. Each candidate passes through Reachable, so a non-null answer can be
 * tapped at that moment. The window choice keeps no progress of its own: it reads the step from
 * the window's state on each call.
 */
#include "game/bot/BotRewards.hpp"

#include "engine/GameObject.hpp"
#include "game/bot/BotWorld.hpp"
#include "game/interface/buttons/ActionButton.hpp"
#include "game/interface/buttons/RewardedButton.hpp"
#include "game/interface/windows/AirshipWindow.hpp"
#include "game/interface/windows/Egg.hpp"
#include "game/interface/windows/InterfaceModule.hpp"
#include "game/interface/windows/OfflineBonusWindow.hpp"
#include "game/world/Airship.hpp"

namespace pv {

// Turns both a null object and one out of a finger's reach into null, so callers can return the
// result directly.
GameObject* BotRewards::Reachable(GameObject* object) const {
    return object != nullptr && _world.Reaches(*object) ? object : nullptr;
}

GameObject* BotRewards::FindAirshipTap() {
    if (!_lookedForAirship) {
        // Looked up once: the airship lives for the whole run.
        const std::vector<Airship*> found = _world.FindAll<Airship>();
        if (!found.empty()) _airship = Handle<Airship>(found.front());
        _lookedForAirship = true;
    }
    Airship* airship = _airship.Get();
    // An open window covers the flying airship's button, so the catch waits until all are gone.
    if (airship == nullptr || !airship->IsFlying() || _world.AnyWindowOpen()) return nullptr;
    return Reachable(airship->openWindowButton.Object());
}

bool BotRewards::WindowInFront() const {
    const InterfaceModule* windows = _world.Windows();
    // A null top makes both casts below null, so the answer is false.
    const InterfaceWindow* top = windows != nullptr ? windows->TopWindow() : nullptr;
    return dynamic_cast<const AirshipWindow*>(top) != nullptr ||
           dynamic_cast<const OfflineBonusWindow*>(top) != nullptr;
}

GameObject* BotRewards::FindWindowTap() const {
    const InterfaceModule* windows = _world.Windows();
    if (windows == nullptr) return nullptr;
    if (const AirshipWindow* prize = windows->Get<AirshipWindow>();
        prize != nullptr && prize->IsVisible() && !prize->IsAnimating()) {
        const GameObject* claimStep = prize->claimContainer.Get();
        // Until the claim step is switched on, the egg is the only thing to tap.
        if (claimStep == nullptr || !claimStep->ActiveSelf()) {
            const Egg* egg = prize->egg.Get();
            // Once the shell gives way the claim step follows by itself.
            return egg != nullptr && !egg->IsCracked() ? Reachable(&egg->GetGameObject()) : nullptr;
        }
        // The exit is tried only when the video cannot be tapped; a claim that can be tapped but
        // is out of reach gives null, not the exit.
        const RewardedButton* claim = prize->claimButton.Get();
        if (claim != nullptr && claim->CanTap()) return Reachable(&claim->GetGameObject());
        const ActionButton* exit = prize->exitButton.Get();
        return exit != nullptr ? Reachable(&exit->GetGameObject()) : nullptr;
    }
    if (const OfflineBonusWindow* offline = windows->Get<OfflineBonusWindow>();
        offline != nullptr && offline->IsVisible() && !offline->IsAnimating()) {
        // The same preference as for the airship: the video first, else the close button.
        const RewardedButton* claim = offline->claimButton.Get();
        if (claim != nullptr && claim->CanTap()) return Reachable(&claim->GetGameObject());
        const ActionButton* close = offline->closeButton.Get();
        return close != nullptr ? Reachable(&close->GetGameObject()) : nullptr;
    }
    return nullptr;
}

}  // namespace pv
