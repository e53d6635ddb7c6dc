/*
 * Turns a time span into the short text shown to the player, in a full or a compact form.
 */
#include "game/economy/TimeSpanExtensions.hpp"

namespace pv {

std::string TimeSpanExtensions::ToGameFormat(TimeSpan span, bool compact) {
    if (span < TimeSpan::Zero()) span = TimeSpan::Zero();
    const std::string hours = std::to_string(span.Hours());
    const std::string minutes = std::to_string(span.Minutes());
    const std::string seconds = std::to_string(span.Seconds());
    if (!compact) return hours + "h " + minutes + "m " + seconds + "s";

    // Compares the whole length, not the hours part, so 26 hours gives "1d".
    if (span.Ticks() >= TimeSpan::kTicksPerDay) return std::to_string(span.Days()) + "d";
    if (span.Ticks() >= TimeSpan::kTicksPerHour) return hours + "h " + minutes + "m";
    // Spans of an hour or more have already returned, so zero minutes means under a minute.
    if (span.Minutes() <= 0) return seconds + "s";
    return minutes + "m " + seconds + "s";
}

}  // namespace pv
