#pragma once

#include <string>

#include "engine/Component.hpp"
#include "engine/Handle.hpp"
#include "engine/Subscription.hpp"

namespace pv {

class HorizontalElementScroll;
struct Finger;

// Hands the touch input's finger events to a strip's handlers, as the level says: which of the
// strip's handlers hears the finger down, the finger held every frame and the finger up. An event
// left out is not heard.
class FingerEventBinding : public Component {
public:
    using Handler = void (HorizontalElementScroll::*)(const Finger&);

    // Level data.
    Handle<HorizontalElementScroll> target;
    Handler onFingerDown = nullptr;
    Handler onFingerSet = nullptr;
    Handler onFingerUp = nullptr;

    // "FingerDownHori", "FingerSetHori" or "FingerUpHori"; null for any other name.
    static Handler FindHandler(const std::string& name);

    void Start() override;

private:
    void Call(Handler handler, const Finger& finger) const;

    Subscription _down, _set, _up;
};

}  // namespace pv
