#pragma once

#include <functional>

namespace pv {

struct Finger;
struct FingerSnapshot;

// The drag-and-fling arithmetic that every scroll shares, on one axis: a release keeps the thing
// going at the drag's average speed since its start or its last turn, and that speed decays
// linearly. Directions are +1 and -1.
class ScrollFling {
public:
    struct Rules {
        float speedMultiplier = 1.0f;
        // Speed lost per second of a glide.
        float speedDecrement = 20.0f;
        // Within this distance the finger counts as resting; a drag no longer than it always flings.
        float lastSnapshotOffset = 0.35f;
        // Seconds of resting before the release that cancel the fling.
        float minimalFingerAgeToStop = 0.065f;
    };

    // How far a glide at `speed` travels in `dt` (never negative), then the speed decays. Exact for
    // the linear decay, so a fling goes as far at any frame rate.
    static float Glide(float& speed, float decrement, float dt);

    // The direction a drag's movement on the axis gives, or 0 when it did not move on it. A thing
    // that follows the finger goes +1 with a positive movement; a camera (the world follows the
    // finger) goes -1.
    static int DirectionOf(float delta, bool followsFinger);

    // A drag that turns back measures its fling afresh from the turn: takes the new direction and
    // makes the finger young again where it is now. Whether it turned.
    static bool Turn(const Finger& finger, float delta, bool followsFinger, int& direction);

    // The speed a release adds. `travel` is the distance from the drag's start (or turn) to where
    // the finger let go; `axis` gives a snapshot's coordinate, in which the rest is measured. No
    // fling for a finger of age 0, nor for one that rested after travelling more than the offset.
    static float ReleaseSpeed(const Finger& finger, float travel,
                              const std::function<float(const FingerSnapshot&)>& axis, const Rules& rules);

    // How long the finger has rested near where it was released: its age less that of its earliest
    // snapshot within the offset of the last one.
    static double RestedSeconds(const Finger& finger, const std::function<float(const FingerSnapshot&)>& axis,
                                float offset);
};

}  // namespace pv
