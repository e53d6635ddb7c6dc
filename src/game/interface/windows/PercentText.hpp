#pragma once

#include <cmath>
#include <string>

namespace pv {

// "+25%": a share as a whole percentage, as the bird bonuses read.
inline std::string PercentText(float share) {
    const double percent = std::round(static_cast<double>(share) * 100.0);
    return "+" + std::to_string(static_cast<long long>(percent == 0 ? 0 : percent)) + "%";
}

}  // namespace pv
