/*
 * Writes a label's text and runs its pop-up as one tween sequence, kept in a handle so that a
 * replay can stop the run before it.
 */
#include "game/interface/hud/TextParticle.hpp"

#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/TextRenderer.hpp"
#include "engine/TweenManager.hpp"

namespace pv {

Sequence* TextParticle::Play(const std::string& text) {
    if (TextRenderer* label = value.Get()) label->SetText(text);
    return Play();
}

Sequence* TextParticle::Play() {
    TextRenderer* label = value.Get();
    if (label == nullptr) {
        Log::Error("[Interface] A text particle has no label to play");
        return nullptr;
    }
    // Without this the earlier run would go on moving the same label, and its closing callback
    // could hide it midway through the new one.
    _sequence.Kill();
    GameObject& view = label->GetGameObject();
    view.GetTransform().SetLocalScale(Vector2(0.0f, 0.0f));
    view.GetTransform().SetLocalPosition(Vector3());
    view.SetActive(true);
    Sequence& play = Engine::Current().Tweens().CreateSequence(Life());
    // Growth and rise start together; the hiding callback waits for the longer, 1.0 s against 0.3
    // s.
    play.Append(ScaleTo(view, 1.0f, GrowSeconds))
        .Join(MoveYTo(view, RiseHeight, RiseSeconds, Space::Local))
        .AppendCallback([this] {
            if (TextRenderer* shown = value.Get()) shown->GetGameObject().SetActive(false);
        });
    _sequence = play;
    return &play;
}

}  // namespace pv
