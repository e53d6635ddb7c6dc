#pragma once

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/Vector2.hpp"

namespace pv {

// A draw item's four screen corners (top left, top right, bottom right, bottom left) form an upright
// rectangle, to within a hundredth of a pixel.
inline bool AxisAligned(const Vector2 c[4]) {
    constexpr float e = 0.01f;
    return std::fabs(c[0].y - c[1].y) < e && std::fabs(c[0].x - c[3].x) < e &&
           std::fabs(c[2].y - c[3].y) < e && std::fabs(c[1].x - c[2].x) < e;
}

// The upright rectangle around four screen corners.
inline SDL_FRect BoundsOf(const Vector2 c[4]) {
    float x0 = c[0].x, y0 = c[0].y, x1 = c[0].x, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x), y0 = std::min(y0, c[i].y);
        x1 = std::max(x1, c[i].x), y1 = std::max(y1, c[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace pv
