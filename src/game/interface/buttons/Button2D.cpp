/*
 * Recognises a tap from a press and its release and plays the feedback for it. OnPointerDown
 * stores where and when the press began; OnPointerUp measures against that and calls the virtual
 * OnTap, where derived buttons step in. The bounce relies on the scale recorded in Awake, so an
 * override of Awake has to call this one.
 */
#include "game/interface/buttons/Button2D.hpp"

#include <cmath>

#include "engine/Engine.hpp"
#include "engine/Transform.hpp"
#include "engine/Tween.hpp"
#include "engine/TweenManager.hpp"
#include "game/world/WorldFeedback.hpp"

namespace pv {

void Button2D::Awake() { RecordOriginalTransform(); }

void Button2D::RecordOriginalTransform() {
    originalScale = GetTransform().LocalScale();
    originalLocalPos = GetTransform().LocalPosition();
}

// Both limits are inclusive: a move of 36 by 48 pixels is exactly 60 long and passes, while a hold
// of 0.36 seconds fails however still the finger was.
bool Button2D::IsTap(Vector2 from, Vector2 to, double seconds) {
    const double dx = static_cast<double>(to.x) - static_cast<double>(from.x);
    const double dy = static_cast<double>(to.y) - static_cast<double>(from.y);
    if (std::sqrt(dx * dx + dy * dy) > static_cast<double>(TapMaxDistance)) return false;
    return seconds <= TapMaxDuration;
}

void Button2D::OnPointerDown(const Finger& finger) {
    _tapPosition = finger.screenPosition;
    _tapTime = Engine::Current().GetTime().GameTime();
    _pressed = true;
}

void Button2D::OnPointerUp(const Finger& finger) {
    // A release with no press stored here has no start to measure from.
    if (!_pressed) return;
    _pressed = false;
    const double held = Engine::Current().GetTime().GameTime() - _tapTime;
    if (IsTap(_tapPosition, finger.screenPosition, held)) OnTap();
}

void Button2D::OnTap() {
    if (!disableSound) WorldFeedback::PlaySfx(Sound());
    if (!disableTapAnimation) {
        // A new tap restarts the bounce from the rest scale rather than stacking on a running one.
        _bounce.Kill();
        GetTransform().SetLocalScale(originalScale);
        // A rest scale of 2 grows to 2.2 in 0.1 seconds and returns in another 0.1.
        const Vector2 big{originalScale.x * BounceScale, originalScale.y * BounceScale};
        Sequence& bounce = Engine::Current().Tweens().CreateSequence(Life());
        bounce.Append(ScaleTo(GetGameObject(), big, BounceStepSeconds))
            .Append(ScaleTo(GetGameObject(), originalScale, BounceStepSeconds));
        _bounce = bounce;
    }
    if (!disableVibration) WorldFeedback::Vibrate();
}

}  // namespace pv
