/*
 * Moves a window between open, in the background and closed, with a scale animation for each
 * change. Open puts the window on the module's stack; Close takes it off only when the hide
 * animation completes. Going to the background uses the same animations but leaves the stack entry
 * and the active object alone.
 */
#include "game/interface/windows/InterfaceWindow.hpp"

#include <utility>

#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/TweenManager.hpp"
#include "game/interface/windows/InterfaceModule.hpp"

namespace pv {

void InterfaceWindow::SetIsVisible(bool visible) {
    _isVisible = visible;
    OnVisibilityChange.Invoke(visible);
}

bool InterfaceWindow::IsOpen() const {
    return _interfaceModule != nullptr && _interfaceModule->IsOnStack(*this);
}

void InterfaceWindow::Play(Sequence& animation) {
    // The new animation starts from wherever the old one left the view.
    _animation.Kill();
    _animation = animation;
}

void InterfaceWindow::Open(std::function<void()> onAnimationFinished) {
    // A window still playing its close animation is on the stack too, so opening it again does
    // nothing until that ends.
    if (_interfaceModule == nullptr || _interfaceModule->IsOnStack(*this)) return;
    _closing = false;
    GetGameObject().SetActive(true);
    SetIsVisible(true);
    _interfaceModule->AddToWindows(*this);
    Sequence& show = ShowAnimation();
    if (onAnimationFinished) show.OnComplete(std::move(onAnimationFinished));
    Play(show);
}

void InterfaceWindow::Close(std::function<void()> onAnimationFinished) {
    if (!_isVisible) return;
    SetIsVisible(false);
    _closing = true;
    Sequence& hide = HideAnimation();
    hide.OnComplete([this, done = std::move(onAnimationFinished)] {
        // The caller's callback runs while this window is still on the stack, so a window opened
        // there lands above it and HideActiveWindow then leaves that one in front.
        if (done) done();
        _closing = false;
        GetGameObject().SetActive(false);
        if (_interfaceModule != nullptr) _interfaceModule->HideActiveWindow(*this);
    });
    Play(hide);
}

Sequence& InterfaceWindow::ShowAnimation() {
    GetTransform().SetLocalScale(Vector2(0.0f, 0.0f));
    Sequence& show = Engine::Current().Tweens().CreateSequence(Life());
    show.Append(ScaleTo(GetGameObject(), 1.0f, AnimTime));
    return show;
}

Sequence& InterfaceWindow::HideAnimation() {
    Sequence& hide = Engine::Current().Tweens().CreateSequence(Life());
    hide.Append(ScaleTo(GetGameObject(), Vector2(0.0f, 0.0f), AnimTime));
    return hide;
}

void InterfaceWindow::HideToBackground() {
    // A closing window is already invisible and must stop here: another animation would replace
    // the one whose completion takes it off the stack.
    if (!_isVisible) return;
    SetIsVisible(false);
    Play(HideAnimation());
}

void InterfaceWindow::ShowFromBackground() {
    SetIsVisible(true);
    Play(ShowAnimation());
}

}  // namespace pv
