#pragma once

#include <cmath>
#include <cstdio>
#include <string>

namespace pv {

// A single-precision number in the general format, to six significant digits: 10, 12.5, 0.1. Six,
// not the float's full seven or nine, so a sum's rounding noise never shows (a gain of 0.3f - 0.2f
// reads "10" percent, not "10.000001").
inline std::string GeneralFloatText(float value) {
    if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6g", static_cast<double>(value));
    // Past a million the general format turns to an exponent; whole digits read better on screen.
    if (std::string(buffer).find('e') != std::string::npos)
        std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(value));
    return std::string(buffer) == "-0" ? "0" : buffer;
}

}  // namespace pv
