#pragma once

#include "game/interface/scroll/ElementScroll.hpp"

namespace pv {

// A list dragged up and down (its local y), listening to the fingers itself. Its y stays within
// [scrollAreaLimitTopY, scrollAreaLimitBottomY]: the top limit is where the list shows its start,
// the bottom one where it has moved up to show its end.
class VerticalElementScroll : public ElementScroll {
public:
    enum class ScrollDirection : int { Up = 1, Down = -1 };

    VerticalElementScroll() : ElementScroll(Axis::Y, true) {}

    // Level data.
    float scrollAreaLimitTopY = 0.0f;
    float scrollAreaLimitBottomY = 0.0f;
    // Read from the level; nothing acts on them.
    bool tabletOnly = false;
    bool disableOnX = false;

    void FingerDown(const Finger& finger) { OnFingerDown(finger); }
    void FingerSet(const Finger& finger) { OnFingerSet(finger); }
    void FingerUp(const Finger& finger) { OnFingerUp(finger); }

    ScrollDirection Way() const { return static_cast<ScrollDirection>(Direction()); }

protected:
    float LowerLimit() const override { return scrollAreaLimitTopY; }
    float UpperLimit() const override { return scrollAreaLimitBottomY; }
};

}  // namespace pv
