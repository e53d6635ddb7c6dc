/*
 * Passes an animation event on to a bird: Setup subscribes once to the Animator on the same
 * object, and the event then calls the linked bird, or does nothing if that bird is gone.
 */
#include "game/world/AdultBirdAnimatorController.hpp"

#include "engine/Animator.hpp"
#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "game/world/Bird.hpp"

namespace pv {

void AdultBirdAnimatorController::Setup() {
    if (_setUp) return;
    // Set before the lookup, so a missing Animator is logged once.
    _setUp = true;
    Animator* animator = GetGameObject().GetComponent<Animator>();
    if (animator == nullptr) {
        Log::Error("[Bird] " + GetGameObject().Name() +
                   " has an AdultBirdAnimatorController but no Animator");
        return;
    }
    animator->AddEventHandler(MoveToBusStopEvent, Life(), [this] { MoveToBusStop(); });
}

void AdultBirdAnimatorController::MoveToBusStop() {
    if (Bird* b = bird.Get()) b->MoveToBusStop();
}

}  // namespace pv
