/*
 * Counts taps on the egg and turns the last one into the opening animation. OnTap swaps the shell
 * picture and bounces the egg until the pictures run out, then hides the shell, shows the cracked
 * container and triggers the animator. The animator's two events, bound in Setup, are passed on as
 * OnCrack and OnCrackFinish after OnCrackStart. ResetCrack puts everything back for another round.
 */
#include "game/interface/windows/Egg.hpp"

#include "engine/Animator.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Sequence.hpp"
#include "engine/TweenManager.hpp"
#include "game/interface/buttons/ActionButton.hpp"
#include "game/world/WorldFeedback.hpp"

namespace pv {

void Egg::Setup() {
    // Both Start and ResetCrack come here, in either order, so the flag keeps the handlers from
    // being bound twice.
    if (_setUp) return;
    _setUp = true;
    if (Animator* animator = GetGameObject().GetComponent<Animator>()) {
        _animator = Handle<Animator>(*animator);
        animator->AddEventHandler(MainPartFinishedEvent, Life(), [this] { OnMainPartFinished(); });
        animator->AddEventHandler(AnimationFinishedEvent, Life(), [this] { OnAnimationFinished(); });
    } else {
        Log::Error("[Bird Draw] The egg " + GetGameObject().Name() + " has no animator; it cannot open");
    }
    if (ActionButton* tap = button.Get()) {
        // The egg makes its own sounds and its own bounce.
        tap->disableSound = true;
        tap->disableTapAnimation = true;
        _tap = tap->OnTapAction.Subscribe([this] { OnTap(); });
    }
}

bool Egg::IsCracked() const {
    const GameObject* cracked = crackedContainer.Get();
    return cracked != nullptr && cracked->ActiveSelf();
}

void Egg::Play(const char* cue) { WorldFeedback::PlaySfx(cue); }

void Egg::OnTap() {
    const int stages = static_cast<int>(crackSprites.size());
    // With three sprites, taps one and two show sprites 1 and 2 and the third opens the egg. An
    // empty list makes this true from the start, so the egg stays shut.
    if (_crackIndex >= stages) return;  // already open: later taps do nothing
    ++_crackIndex;
    SpriteRenderer* shell = crackProgressRenderer.Get();
    if (_crackIndex < stages) {
        if (shell != nullptr) shell->SetSprite(crackSprites[static_cast<size_t>(_crackIndex)]);
        _sequence.Kill();
        GameObject& self = GetGameObject();
        Sequence& bounce = Engine::Current().Tweens().CreateSequence(Life());
        bounce.Append(ScaleTo(self, 1.05f, 0.1f)).Append(ScaleTo(self, 1.0f, 0.1f));
        _sequence = SequenceHandle(bounce);
        Play(TapCue);
        return;
    }
    _sequence.Kill();
    // A bounce killed midway leaves the scale somewhere between 1 and 1.05.
    GetTransform().SetLocalScale(Vector2(1.0f, 1.0f));
    if (shell != nullptr) shell->GetGameObject().SetActive(false);
    if (GameObject* cracked = crackedContainer.Get()) cracked->SetActive(true);
    if (Animator* animator = _animator.Get()) animator->SetTrigger(EggCrack);
    Play(CrackCue);
    OnCrackStart.Invoke();
}

void Egg::ResetCrack() {
    // A reset may come before Start, and the trigger below needs the animator handle that Setup
    // stores.
    Setup();
    _crackIndex = 0;
    _sequence.Kill();
    GetTransform().SetLocalScale(Vector2(1.0f, 1.0f));
    if (SpriteRenderer* shell = crackProgressRenderer.Get()) {
        if (!crackSprites.empty()) shell->SetSprite(crackSprites.front());
        shell->GetGameObject().SetActive(true);
    }
    if (GameObject* cracked = crackedContainer.Get()) cracked->SetActive(false);
    if (Animator* animator = _animator.Get()) animator->SetTrigger(ResetAnim);
}

}  // namespace pv
