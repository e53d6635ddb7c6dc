#pragma once

#include <functional>

#include "engine/Component.hpp"
#include "engine/Event.hpp"
#include "engine/SequenceHandle.hpp"

namespace pv {

class CameraSettingsModule;
class InterfaceModule;
class Sequence;

// A pop-up window. The component sits on the window's own object, which is its view: open means the
// object is active, closed means it is not. Every window is placed in the level from the start and
// listed in the InterfaceModule's `windows`; nothing is created when one opens.
//
// The rules: one window is in front at a time, on one dimming backdrop. Opening a window sends the
// one in front to the background (it scales away but stays open); closing the window in front brings
// the one beneath back. A window on the stack is not opened twice, and only the window in front closes.
// Open and close scale the view in and out in AnimTime seconds.
//
// To make a window of your own:
// - derive from InterfaceWindow; override Open(done) to fill the content, then call
//   InterfaceWindow::Open(std::move(done)) (keep the `= {}` default so `window.Open()` still reads);
//   override Close(done) only for extra work on closing, calling InterfaceWindow::Close(done) too;
// - put one-time set-up (subscriptions, button wiring) in Initialize(), called once before the first
//   frame, once every module is registered;
// - replace ShowAnimation()/HideAnimation() for another entrance; each returns a new sequence;
// - build it from the level with ReadWindowFields() (WindowComponents.hpp) for the common fields, and
//   list it in the InterfaceModule's `windows`;
// - open it with `_interfaceModule->Find<MyWindow>("MyWindow")`, which logs one line and gives null
//   when the level lacks it.
class InterfaceWindow : public Component {
public:
    static constexpr float AnimTime = 0.3f;

    // Level data. `tabletFullscreen` is kept for the level designer; nothing reads it.
    bool tabletFullscreen = false;
    // A press on the backdrop closes this window when it is in front.
    bool backdropCanClose = true;
    // Set while a guide keeps the window open until the player has done what it asks: neither the
    // back key nor the backdrop closes it then.
    bool heldOpen = false;

    // Raised on every assignment of the visibility, with the value assigned (also when unchanged).
    Event<bool> OnVisibilityChange;

    static inline InterfaceModule* _interfaceModule = nullptr;
    static inline CameraSettingsModule* _cameraSettingsModule = nullptr;

    // Opens the window in front; `onAnimationFinished` runs when the open animation ends. Nothing
    // happens when the window is already on the stack, in front or behind.
    virtual void Open(std::function<void()> onAnimationFinished = {});
    // Closes the window in front; `onAnimationFinished` runs when the close animation ends, before
    // the view goes. Nothing happens when the window is not in front.
    virtual void Close(std::function<void()> onAnimationFinished = {});
    // One-time set-up, before the first frame.
    virtual void Initialize() {}
    // The entrance: from scale 0 to 1 in AnimTime. Returns the sequence it started.
    virtual Sequence& ShowAnimation();
    // The exit: to scale (0, 0) in AnimTime. Returns the sequence it started.
    virtual Sequence& HideAnimation();

    // Another window came in front: this one scales away but stays open.
    void HideToBackground();
    // The window in front closed: this one comes back.
    void ShowFromBackground();

    // In front (not merely open).
    bool IsVisible() const { return _isVisible; }
    void SetIsVisible(bool visible);
    // On the stack: in front, behind another, or closing.
    bool IsOpen() const;
    // Its close animation is running.
    bool IsClosing() const { return _closing; }
    // An open or close animation is running.
    bool IsAnimating() const { return _animation.IsActive(); }

private:
    void Play(Sequence& animation);

    bool _isVisible = false;
    bool _closing = false;
    SequenceHandle _animation;
};

}  // namespace pv
