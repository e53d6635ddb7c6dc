#pragma once

#include <string>

#include "engine/TimeSpan.hpp"

namespace pv {

// The game's duration format: compact for timers on buttons ("2d", "5h 3m", "2m 5s", "45s"),
// full for the booster window ("0h 2m 5s", days not shown).
class TimeSpanExtensions {
public:
    // A negative span (a countdown that overshot) reads as zero.
    static std::string ToGameFormat(TimeSpan span, bool compact);
};

inline std::string ToGameFormat(TimeSpan span, bool compact) {
    return TimeSpanExtensions::ToGameFormat(span, compact);
}

}  // namespace pv
