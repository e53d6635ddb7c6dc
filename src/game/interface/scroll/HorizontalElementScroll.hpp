#pragma once

#include "game/interface/scroll/ElementScroll.hpp"

namespace pv {

// A strip dragged sideways (its local x) within [scrollAreaLimitLeftX, scrollAreaLimitRightX]. It
// does not listen to the fingers itself: the level binds its three handlers (a FingerEventBinding),
// so a strip hears only the fingers its level gives it.
class HorizontalElementScroll : public ElementScroll {
public:
    enum class HorizontalScrollDirection : int { Left = 1, Right = -1 };

    HorizontalElementScroll() : ElementScroll(Axis::X, false) {}

    // Level data.
    float scrollAreaLimitLeftX = 0.0f;
    float scrollAreaLimitRightX = 0.0f;

    void FingerDownHori(const Finger& finger) { OnFingerDown(finger); }
    void FingerSetHori(const Finger& finger) { OnFingerSet(finger); }
    void FingerUpHori(const Finger& finger) { OnFingerUp(finger); }

    HorizontalScrollDirection Way() const { return static_cast<HorizontalScrollDirection>(Direction()); }

protected:
    float LowerLimit() const override { return scrollAreaLimitLeftX; }
    float UpperLimit() const override { return scrollAreaLimitRightX; }
};

}  // namespace pv
