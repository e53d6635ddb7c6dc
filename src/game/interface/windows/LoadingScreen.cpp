/*
 * Keeps the launch cover alive in three steps: a first-frame callback starts the endless spinner,
 * the game-ready call waits out the rest of the minimum time, and a tween then moves the cover
 * down and switches its object off.
 */
#include "game/interface/windows/LoadingScreen.hpp"

#include <algorithm>

#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/TweenManager.hpp"

namespace pv {

void LoadingScreen::Awake() {
    // The spinner's turn is started when the level's references are in place (the first frame).
    Engine::Current().GetScheduler().After(
        0.0,
        [this] {
            GameObject* spinner = loader.Get();
            if (spinner == nullptr) return;
            Sequence& spin = Engine::Current().Tweens().CreateSequence(Life());
            spin.Append(RotateBy(*spinner, -360.0f, 1.0f, Space::Local).SetEase(Ease::Linear))
                .SetLoops(-1, LoopType::Incremental)
                .SetUpdate(TimeKind::Real);
        },
        TimeKind::Real, {}, Life());
}

void LoadingScreen::OnGameReady() {
    const double sinceStart = Engine::Current().GetTime().RealTime();
    // Ready at 1.4 s leaves 0.6 s to wait; ready at 3 s gives -1, which becomes 0, so the slide is
    // scheduled without further delay.
    const double wait = std::max(MinimumSeconds - sinceStart, 0.0);
    Engine::Current().GetScheduler().After(
        wait, [this] { SlideAway(); }, TimeKind::Real, "loading_screen", Life());
}

// IsDestroyed comes first so that the object is not asked for after destruction.
bool LoadingScreen::IsShowing() const { return !IsDestroyed() && GetGameObject().ActiveInHierarchy(); }

void LoadingScreen::SlideAway() {
    Sequence& slide = Engine::Current().Tweens().CreateSequence(Life());
    slide.Append(MoveYTo(GetGameObject(), SlideToY, SlideSeconds, Space::Local)).OnComplete([this] {
        GetGameObject().SetActive(false);
    });
}

}  // namespace pv
