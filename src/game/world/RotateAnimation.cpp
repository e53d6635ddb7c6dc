/*
 * Turns a speed into a looping local rotation that starts with the component and is tied to its
 * lifetime.
 */
#include "game/world/RotateAnimation.hpp"

#include <cmath>
#include <string>

#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/Tween.hpp"

namespace pv {

// Speed 2 gives 1.5 seconds per turn and speed -1 gives -3. Zero and non-finite speeds give 0,
// which Start treats as unable to turn, so no division by zero occurs.
float RotateAnimation::TurnTime() const {
    if (!std::isfinite(rotationSpeed) || rotationSpeed == 0.0f) return 0.0f;
    return BaseTurnTime / rotationSpeed;
}

void RotateAnimation::Start() {
    const float turnTime = TurnTime();
    if (turnTime == 0.0f) {
        Log::Warning("[RotateAnimation] " + GetGameObject().Name() + ": rotation speed " +
                     std::to_string(rotationSpeed) + " cannot turn; it stands still");
        return;
    }
    // A negative speed turns the other way at the same pace.
    const float degrees = turnTime > 0 ? 360.0f : -360.0f;
    Sequence& spin = Engine::Current().Tweens().CreateSequence(Life());
    spin.Append(RotateBy(GetGameObject(), degrees, std::fabs(turnTime), Space::Local).SetEase(Ease::Linear))
        .SetLoops(-1, LoopType::Restart);
    _spin = spin;
}

}  // namespace pv
