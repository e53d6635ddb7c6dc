/*
 * Connects the touch input to a strip through member-function pointers. Names from the level
 * become handlers in FindHandler, Start subscribes for those that are set, and Call runs them on
 * the target.
 */
#include "game/interface/scroll/FingerEventBinding.hpp"

#include "engine/Engine.hpp"
#include "engine/Input.hpp"
#include "game/interface/scroll/HorizontalElementScroll.hpp"

namespace pv {

FingerEventBinding::Handler FingerEventBinding::FindHandler(const std::string& name) {
    if (name == "FingerDownHori") return &HorizontalElementScroll::FingerDownHori;
    if (name == "FingerSetHori") return &HorizontalElementScroll::FingerSetHori;
    if (name == "FingerUpHori") return &HorizontalElementScroll::FingerUpHori;
    return nullptr;
}

void FingerEventBinding::Start() {
    if (!Engine::HasCurrent()) return;
    Input& input = Engine::Current().GetInput();
    // The null check happens once, but the lambda reads the field at every event, so a handler
    // must not be cleared after Start.
    if (onFingerDown != nullptr)
        _down = input.OnFingerDown.Subscribe([this](const Finger& f) { Call(onFingerDown, f); });
    if (onFingerSet != nullptr)
        _set = input.OnFingerSet.Subscribe([this](const Finger& f) { Call(onFingerSet, f); });
    if (onFingerUp != nullptr)
        _up = input.OnFingerUp.Subscribe([this](const Finger& f) { Call(onFingerUp, f); });
}

void FingerEventBinding::Call(Handler handler, const Finger& finger) const {
    // The target is looked up at each event; with none, the event is dropped.
    if (HorizontalElementScroll* strip = target.Get()) (strip->*handler)(finger);
}

}  // namespace pv
