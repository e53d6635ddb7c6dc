/*
 * Runs the unlock celebration in steps: the background dims behind a closed pack, a tap bursts the
 * pack, and the reveal holds for a while before everything fades out. Two flags gate the input:
 * _lockTap holds the pack until the fade-in ends and again after a tap, and _canSkip is set while
 * the reveal plays. The fade-in, burst and reveal sequences carry AnimationId, so a new showing or
 * a skip can stop them by that id.
 */
#include "game/interface/windows/UnlockStageWindow.hpp"

#include "engine/Animator.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Sequence.hpp"
#include "engine/Transform.hpp"
#include "engine/TweenManager.hpp"
#include "game/interface/buttons/ActionButton.hpp"
#include "game/world/LevelLoader.hpp"
#include "game/world/Location.hpp"
#include "game/world/ViewHelpers.hpp"

namespace pv {
namespace {

// Adds a background fade after the steps so far or, with join, alongside the last one. Without a
// background an appended fade becomes a pause of the same length, so the later steps keep their
// timing; a joined one adds nothing, as the step beside it already fills the time.
void FadeBackground(Sequence& sequence, const Handle<SpriteRenderer>& background, float alpha, bool join) {
    if (SpriteRenderer* renderer = background.Get()) {
        Tween fade = FadeTo(*renderer, alpha, UnlockStageWindow::FadeSeconds);
        if (join)
            sequence.Join(std::move(fade));
        else
            sequence.Append(std::move(fade));
    } else if (!join) {
        sequence.AppendInterval(UnlockStageWindow::FadeSeconds);
    }
}

}  // namespace

void UnlockStageWindow::Awake() {
    GetGameObject().SetActive(false);
    _subscriptions.push_back(
        Location::OnUnlocked().Subscribe([this](Location& location) { ShowLocation(location.index); }));
}

Animator* UnlockStageWindow::PackAnimator() const {
    ActionButton* pack = vegetableToUnlock.Get();
    return pack != nullptr ? pack->GetGameObject().GetComponent<Animator>() : nullptr;
}

void UnlockStageWindow::ShowLocation(int index) {
    // The school's own name from the level, else its number as the map shows it.
    const std::vector<LevelLocation>& locations = LevelLoader::Locations();
    // An index outside the list and an empty name both fall back to the number: index 2 then reads
    // "School 3".
    const bool named = index >= 0 && static_cast<std::size_t>(index) < locations.size() &&
                       !locations[static_cast<std::size_t>(index)].name.empty();
    view::Write(vegetableName, named ? locations[static_cast<std::size_t>(index)].name
                                     : "School " + std::to_string(index + 1));
    // With no icon for the index, the picture set before stays.
    if (SpriteRenderer* icon = vegetableIcon.Get();
        icon != nullptr && index >= 0 && static_cast<std::size_t>(index) < locationIcons.size())
        icon->SetSprite(locationIcons[static_cast<std::size_t>(index)]);
    StartVegetableUnlock();
}

void UnlockStageWindow::StartVegetableUnlock() {
    // Done once, since the pack can be shown many times and a second subscription would run each
    // handler twice per tap.
    if (!_wired) {
        _wired = true;
        // The level's references are in place by the first showing.
        if (ActionButton* pack = vegetableToUnlock.Get())
            _subscriptions.push_back(pack->OnTapAction.Subscribe([this] { OnPackTap(); }));
        if (ActionButton* skip = skipHandler.Get())
            _subscriptions.push_back(skip->OnTapAction.Subscribe([this] { SkipAnimation(); }));
    }
    TweenManager& tweens = Engine::Current().Tweens();
    // A showing still running gives way to the new one.
    tweens.KillById(AnimationId);
    // Set back by hand, because a showing that was just killed may not have reached the callbacks
    // that change these flags.
    _canSkip = false;
    _lockTap = true;
    GetGameObject().SetActive(true);
    view::Show(vegetableUnlocked, false);
    if (ActionButton* pack = vegetableToUnlock.Get()) {
        // ShowUnlock switches the pack off, so a repeated showing has to bring it back.
        pack->GetGameObject().SetActive(true);
        if (Animator* animator = PackAnimator()) animator->SetTrigger(RestTrigger);
    }
    if (SpriteRenderer* renderer = background.Get()) renderer->SetAlpha(0.0f);
    Sequence& fade = tweens.CreateSequence(Life());
    FadeBackground(fade, background, DimAlpha, false);
    fade.AppendCallback([this] { _lockTap = false; }).SetId(AnimationId);
}

void UnlockStageWindow::OnPackTap() {
    if (_lockTap) return;
    // Locked again at once, so a second tap during the burst cannot queue a second reveal.
    _lockTap = true;
    if (Animator* animator = PackAnimator()) animator->SetTrigger(BoomTrigger);
    Sequence& burst = Engine::Current().Tweens().CreateSequence(Life());
    burst.AppendInterval(BurstSeconds).AppendCallback([this] { ShowUnlock(); }).SetId(AnimationId);
}

void UnlockStageWindow::ShowUnlock() {
    _canSkip = true;
    GetGameObject().SetActive(true);
    if (ActionButton* pack = vegetableToUnlock.Get()) pack->GetGameObject().SetActive(false);
    GameObject* unlocked = vegetableUnlocked.Get();
    // A skip shrinks this object to zero, so its scale is restored before every reveal.
    if (unlocked != nullptr) unlocked->GetTransform().SetLocalScale(Vector2(1.0f, 1.0f));
    Sequence& show = Engine::Current().Tweens().CreateSequence(Life());
    show.AppendCallback([this] { view::Show(vegetableUnlocked, true); });
    FadeBackground(show, background, DimAlpha, false);
    // The 0.5 s fade and the 3.2 s hold put this callback at 3.7 s; the closing fade ends the
    // whole reveal at 4.2 s.
    show.AppendInterval(HoldSeconds).AppendCallback([this] {
        view::Show(vegetableUnlocked, false);
        OnAnimationFinish.Invoke();
    });
    FadeBackground(show, background, 0.0f, false);
    show.AppendCallback([this] {
        GetGameObject().SetActive(false);
        _canSkip = false;
    });
    show.SetId(AnimationId);
}

void UnlockStageWindow::SkipAnimation() {
    if (!_canSkip) return;
    _canSkip = false;
    TweenManager& tweens = Engine::Current().Tweens();
    tweens.KillById(AnimationId);
    view::Show(vegetableUnlocked, true);
    Sequence& skip = tweens.CreateSequence(Life());
    if (GameObject* unlocked = vegetableUnlocked.Get())
        skip.Append(ScaleTo(*unlocked, 0.0f, FadeSeconds));
    else
        skip.AppendInterval(FadeSeconds);
    // Joined, so the shrinking and the fade share the same half second.
    FadeBackground(skip, background, 0.0f, true);
    skip.AppendCallback([this] {
        view::Show(vegetableUnlocked, false);
        GetGameObject().SetActive(false);
    });
}

}  // namespace pv
