#include "game/interface/hud/ProgressBar.hpp"

#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Sequence.hpp"
#include "engine/TweenManager.hpp"

namespace pv {

void ProgressBar::Set(float progress) {
    if (!(progress > 0.0f)) progress = 0.0f;  // NaN too
    if (progress > 1.0f) progress = 1.0f;
    ShowView(alwaysVisible || progress != 0.0f);
    SetValue(progress);
}

Sequence& ProgressBar::SetTween(float duration) {
    _run.Kill();
    SetValue(0.0f);
    ShowView(true);
    Sequence& run = Engine::Current().Tweens().CreateSequence(Life());
    // The owner is this bar, so neither the setter nor the end runs once it is gone.
    run.Append(ValueTo(
                   0.0f, 1.0f, duration, [this](float v) { SetValue(v); }, Life())
                   .SetEase(Ease::Linear))
        .OnComplete([this] { ShowView(alwaysVisible); });
    _run = SequenceHandle(run);
    return run;
}

void ProgressBar::ShowView(bool shown) {
    GameObject& view = GetGameObject();
    if (view.ActiveSelf() != shown) view.SetActive(shown);
}

}  // namespace pv
