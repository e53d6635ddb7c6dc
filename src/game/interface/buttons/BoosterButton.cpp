/*
 * Keeps the booster's button current by reading the module anew at each refresh, with no copy of
 * the time left held here. A game-time timer and the module's add event both lead to RefreshState.
 */
#include "game/interface/buttons/BoosterButton.hpp"

#include "engine/Engine.hpp"
#include "engine/Scheduler.hpp"
#include "game/economy/BoosterModule.hpp"
#include "game/economy/TimeSpanExtensions.hpp"
#include "game/interface/hud/HorizontalProgressBar.hpp"
#include "game/world/ViewHelpers.hpp"

namespace pv {

void BoosterButton::OnGameReady() {
    // With no module yet the flag stays unset, so a later call can still bind; once bound, a
    // repeated call starts no second timer.
    if (_bound || _boosterModule == nullptr) return;
    _bound = true;
    Engine::Current().GetScheduler().Every(
        1.0, [this] { RefreshState(); }, TimeKind::Game, {}, Life());
    _boosterModule->OnTimeAdd.Subscribe(Life(), [this] { RefreshState(); });
    RefreshState();
}

void BoosterButton::RefreshState() {
    if (_boosterModule == nullptr) return;
    const TimeSpan left = _boosterModule->TimeLeft();
    view::Write(duration, ToGameFormat(left, true));
    if (HorizontalProgressBar* bar = progressBar.Get()) bar->Set(_boosterModule->Progress());
    // At exactly zero seconds left the rays hide and the hint shows.
    const bool running = left.TotalSeconds() > 0;
    view::Show(ray, running);
    view::Show(boostParticle, running);
    view::Show(boostInfo, !running);
}

}  // namespace pv
