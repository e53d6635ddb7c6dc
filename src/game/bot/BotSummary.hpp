#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pv {

// The one line a run with the built-in player ends with, for scripts to read:
// "summary: seconds=3600 coins=123456 rank=9 location=0 stages=5 served=812 graduates=790 on_road=31
// missions=4 earned=150000".
// Coins are the balance rounded down to a whole number, not the short format, so they parse as one.
struct BotSummary {
    int64_t seconds = 0;  // game seconds played in this run
    int64_t coins = 0;
    int rank = 1;  // of the current location
    int location = 0;
    int stages = 0;  // unlocked in the current location
    int64_t served = 0;
    int64_t graduates = 0;
    int64_t onRoad = 0;  // birds alive now
    int missions = 0;    // mission rewards claimed in this run
    int64_t earned = 0;  // coins that came in during this run (every rise of the balance), rounded down

    std::string Line() const;
    // Nothing unless the text is such a line, every field present once and a whole number.
    static std::optional<BotSummary> Parse(const std::string& line);

    bool operator==(const BotSummary&) const = default;
};

}  // namespace pv
