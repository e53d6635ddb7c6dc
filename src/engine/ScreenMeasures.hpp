#pragma once

#include <vector>

#include "engine/Rect.hpp"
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

    // Width over height at most 0.52: a tall phone, with room for a banner under the play area.
    static bool IsNarrow();
    static bool IsNarrow(const Screen& screen);

    // The display's cut-outs (a camera notch) as the platform reports them, in pixels with the origin
    // at the bottom left. A desktop window has none.
    static const std::vector<Rect>& Cutouts();
    static void SetCutouts(std::vector<Rect> cutouts);
};

}  // namespace pv
