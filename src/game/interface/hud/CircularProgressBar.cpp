/*
 * Draws progress as the alpha cut-off of a mask and plays a short pulse on request. The handle to
 * the running pulse lets the next one stop it first, so two pulses do not scale the object at
 * once.
 */
#include "game/interface/hud/CircularProgressBar.hpp"

#include "engine/Engine.hpp"
#include "engine/Sequence.hpp"
#include "engine/SpriteMask.hpp"
#include "engine/SpriteRenderer.hpp"
#include "engine/TweenManager.hpp"

namespace pv {

void CircularProgressBar::SetValue(float progress) {
    // At progress 0.25 the cut-off is 0.75; at 1 it is 0.
    if (SpriteMask* mask = circle.Get()) mask->SetAlphaCutoff(1.0f - progress);
}

void CircularProgressBar::Pulse() {
    _sequence.Kill();
    ShowBackground(boostBackground);
    Sequence& pulse = Engine::Current().Tweens().CreateSequence(Life());
    pulse.Append(ScaleTo(GetGameObject(), kPulsePeakScale, kPulseStepSeconds))
        .Append(ScaleTo(GetGameObject(), kPulseRestScale, kPulseStepSeconds))
        .AppendCallback([this] { ShowBackground(regularBackground); });
    _sequence = SequenceHandle(pulse);
}

void CircularProgressBar::ShowBackground(const std::string& sprite) {
    // An empty name would draw a plain rectangle: keep the picture there is.
    if (sprite.empty()) return;
    if (SpriteRenderer* renderer = circleRenderer.Get()) renderer->SetSprite(sprite);
}

}  // namespace pv
