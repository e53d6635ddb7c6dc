/*
 * Pins down how time spans are shown to the player and how they split into components. Hms builds
 * the spans for both tests: the first runs a table through both forms of ToGameFormat, the second
 * reads the parts of a TimeSpan and feeds it extreme input. The tests share no state.
 */
#include <gtest/gtest.h>

#include "game/economy/TimeSpanExtensions.hpp"

namespace pv {
namespace {

TimeSpan Hms(int days, int hours, int minutes, double seconds) {
    return TimeSpan::FromDays(days) + TimeSpan::FromHours(hours) + TimeSpan::FromMinutes(minutes) +
           TimeSpan::FromSeconds(seconds);
}

TEST(GameTimeFormat, CompactAndFull) {
    struct Case {
        TimeSpan span;
        const char* compact;
        const char* full;
    };
    const Case cases[] = {
        {Hms(0, 0, 0, 0), "0s", "0h 0m 0s"},
        {Hms(0, 0, 0, 30), "30s", "0h 0m 30s"},
        {Hms(0, 0, 0, 45.9), "45s", "0h 0m 45s"},  // components are whole
        {Hms(0, 0, 1, 0), "1m 0s", "0h 1m 0s"},
        {Hms(0, 0, 2, 5), "2m 5s", "0h 2m 5s"},
        {Hms(0, 0, 59, 59), "59m 59s", "0h 59m 59s"},
        {Hms(0, 1, 0, 0), "1h 0m", "1h 0m 0s"},
        {Hms(0, 5, 3, 40), "5h 3m", "5h 3m 40s"},
        {Hms(0, 23, 59, 59), "23h 59m", "23h 59m 59s"},
        {Hms(1, 0, 0, 0), "1d", "0h 0m 0s"},
        {Hms(1, 2, 0, 0), "1d", "2h 0m 0s"},  // the full form drops whole days
        {Hms(2, 23, 59, 59), "2d", "23h 59m 59s"},
        {TimeSpan::FromSeconds(-5), "0s", "0h 0m 0s"},  // an overshot countdown
    };
    for (const auto& c : cases) {
        // The rows have no names, so the total seconds in the message tell which one failed.
        EXPECT_EQ(ToGameFormat(c.span, true), c.compact) << c.span.TotalSeconds();
        EXPECT_EQ(ToGameFormat(c.span, false), c.full) << c.span.TotalSeconds();
    }
}

TEST(TimeSpanValue, ComponentsAndSaturation) {
    TimeSpan t = Hms(3, 4, 5, 6.5);
    EXPECT_EQ(t.Days(), 3);
    EXPECT_EQ(t.Hours(), 4);
    EXPECT_EQ(t.Minutes(), 5);
    EXPECT_EQ(t.Seconds(), 6);
    // The half second dropped by Seconds() survives here: 259200 + 14400 + 300 + 6.5 = 273906.5.
    EXPECT_DOUBLE_EQ(t.TotalSeconds(), 3 * 86400 + 4 * 3600 + 5 * 60 + 6.5);
    EXPECT_EQ((-t).Minutes(), -5);  // negative spans have negative components

    EXPECT_EQ(TimeSpan::FromSeconds(std::nan("")), TimeSpan::Zero());
    // Only the sign is checked: a conversion that wrapped around could turn a huge positive span
    // negative.
    EXPECT_GT(TimeSpan::FromDays(1e300).Days(), 0);
    EXPECT_LT(TimeSpan::FromDays(-1e300).Days(), 0);
}

}  // namespace
}  // namespace pv
