#pragma once

#include "engine/Handle.hpp"
#include "engine/PointerHandlers.hpp"
#include "engine/SequenceHandle.hpp"
#include "game/interface/InterfaceElement.hpp"

namespace pv {

class InterfaceWindow;
class SpriteRenderer;

// The one dimming sheet behind the window in front. It covers the whole screen with a collider, so
// nothing behind an open window takes a touch; a press on it closes the window in front when that
// window allows it.
class Backdrop : public InterfaceElement, public IPointerDown {
public:
    static constexpr float ShownAlpha = 0.8f;
    static constexpr float FadeSeconds = 0.3f;

    void Awake() override;

    // Fades in for `activeWindow`, which becomes the target of presses at once.
    void Show(InterfaceWindow& activeWindow);
    void Show() override;
    // Fades out; the view goes when the fade ends, unless a show started meanwhile.
    void Hide() override;
    // The window a press closes: the one in front.
    void SetTarget(InterfaceWindow* window);
    InterfaceWindow* ActiveWindow() const { return _activeWindow.Get(); }

    bool IsShowing() const { return _isShowing; }
    // Its view object is active.
    bool IsActive() const;

    void OnPointerDown(const Finger& finger) override;

private:
    // Whether its collider takes the presses that would reach the world beneath.
    void SetBlocking(bool blocking);
    void Fade(float alpha);
    SpriteRenderer* Sprite();

    Handle<InterfaceWindow> _activeWindow;
    SpriteRenderer* _spriteRenderer = nullptr;
    SequenceHandle _fade;
    bool _isShowing = false;
};

}  // namespace pv
