/*
 * Restarts and animates a rising amount label. Play(double) writes the text and hands over to
 * Play(), which resets the label, then queues growth with the rise, the fades and the hiding: 1.1
 * + 0.5 = 1.6 seconds in all.
 */
#include "game/interface/hud/CurrencyParticle.hpp"

#include <vector>

#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/Renderer.hpp"
#include "engine/Sequence.hpp"
#include "engine/TextRenderer.hpp"
#include "engine/TweenManager.hpp"
#include "game/economy/DoubleExtensions.hpp"

namespace pv {

std::string CurrencyParticle::Text(double amount) { return "<sprite=0>" + ToCurrencyFormat(amount); }

void CurrencyParticle::Play(double amount) {
    if (TextRenderer* text = value.Get()) text->SetText(Text(amount));
    Play();
}

Sequence* CurrencyParticle::Play() {
    TextRenderer* text = value.Get();
    if (text == nullptr) {
        Log::Warning("[CurrencyParticle] " + GetGameObject().Name() + " has no value text to play");
        return nullptr;
    }
    // Stopped before the reset, or the old run would go on changing the values set below.
    _sequence.Kill();
    GameObject& label = text->GetGameObject();
    label.GetTransform().SetLocalScale(Vector2(0, 0));
    label.GetTransform().SetLocalPosition(Vector3());
    std::vector<Renderer*> renderers;
    label.GetComponentsInChildren(renderers);
    for (Renderer* r : renderers) r->SetAlpha(1.0f);
    GetGameObject().SetActive(true);
    label.SetActive(true);

    Sequence& run = Engine::Current().Tweens().CreateSequence(Life());
    run.Append(ScaleTo(label, 1.0f, kGrowSeconds))
        .Join(MoveYTo(label, kRiseHeight, kRiseSeconds, Space::Local));
    for (size_t i = 0; i < renderers.size(); ++i) {
        Tween fade = FadeTo(*renderers[i], 0.0f, kFadeSeconds);
        // The first fade waits for the rise to end; the others join it, so all pieces fade
        // together.
        if (i == 0)
            run.Append(std::move(fade));
        else
            run.Join(std::move(fade));
    }
    // The label may be gone before the run ends, so the callback looks it up through a handle.
    Handle<GameObject> shown(label);
    run.AppendCallback([shown] {
        if (GameObject* l = shown.Get()) l->SetActive(false);
    });
    _sequence = SequenceHandle(run);
    return &run;
}

}  // namespace pv
