#pragma once

#include "engine/Screen.hpp"

namespace pv {

// Device measures the interface and the cameras lay themselves out by. Each reads the running
// engine's screen; the overloads taking a screen serve callers (and tests) that hold one.
class ScreenMeasures {
public:
    // A big screen that is not a tall phone: diagonal over 6.5 inches and the longer side less than
    // twice the shorter (whole-number quotient).
    static bool IsTablet();
    static bool IsTablet(const Screen& screen);

    // From the pixel size and the dots per inch; 0 (logged) when the screen reports no usable dpi.
    static float DeviceDiagonalSizeInInches();
    static float DeviceDiagonalSizeInInches(const Screen& screen);
};

}  // namespace pv
