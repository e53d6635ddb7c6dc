/*
 * Checks DateTime's conversions between calendar fields, ISO text and its own value, its refusal
 * of malformed text, and arithmetic at the ends of its span, from year 1 to the last microsecond
 * of 9999.
 */
#include "engine/DateTime.hpp"

#include <gtest/gtest.h>

namespace pv {
namespace {

TEST(DateTime, CivilRoundTripAcrossLeapDaysAndSpanEnds) {
    struct Case {
        DateTime::Civil civil;
        const char* iso;
    };
    const Case cases[] = {
        {{1, 1, 1, 0, 0, 0, 0}, "0001-01-01T00:00:00"},
        {{2024, 2, 29, 23, 59, 59, 0}, "2024-02-29T23:59:59"},
        {{2026, 12, 23, 10, 5, 0, 250000}, "2026-12-23T10:05:00.250000"},
        {{9999, 12, 31, 23, 59, 59, 999999}, "9999-12-31T23:59:59.999999"},
    };
    for (const auto& c : cases) {
        // Fields to value, value to text and text back to the same value. A fraction is written
        // with six digits, and left out when it is zero.
        DateTime t = DateTime::FromCivil(c.civil);
        EXPECT_EQ(t.ToIso(), c.iso);
        auto parsed = DateTime::ParseIso(c.iso);
        ASSERT_TRUE(parsed.has_value()) << c.iso;
        EXPECT_EQ(*parsed, t) << c.iso;
    }
    EXPECT_EQ(DateTime::FromCivil({9999, 12, 31, 23, 59, 59, 999999}), DateTime::MaxValue());
    EXPECT_EQ(DateTime::FromCivil(1, 1, 1), DateTime::MinValue());
}

TEST(DateTime, RejectsMalformedText) {
    // Among these are a month 13, a 30 February, a date without a time, an hour 24, a zone suffix
    // and a point with no digits after it.
    for (const char* bad : {"", "2026-13-01T00:00:00", "2026-02-30T00:00:00", "2026-01-01", "2026-01-01T24:00:00",
                            "2026-01-01T10:00:00Z", "abcd-ef-ghT00:00:00", "2026-01-01T10:00:00."}) {
        EXPECT_FALSE(DateTime::ParseIso(bad).has_value()) << bad;
    }
}

TEST(DateTime, ArithmeticSaturatesAndFormatsInvariant) {
    DateTime t = DateTime::FromCivil(2026, 12, 31, 23, 59, 30);
    EXPECT_EQ(t.AddSeconds(45).ToIso(), "2027-01-01T00:00:15");
    EXPECT_DOUBLE_EQ(t.AddSeconds(45).SecondsSince(t), 45.0);
    // Past either end the value stays at the limit instead of wrapping round.
    EXPECT_EQ(DateTime::MaxValue().AddSeconds(10), DateTime::MaxValue());
    EXPECT_EQ(DateTime::MinValue().AddSeconds(-10), DateTime::MinValue());
    EXPECT_EQ(DateTime::FromCivil(2026, 3, 7, 9, 4, 5).ToInvariantGeneral(), "03/07/2026 09:04:05");
}

}  // namespace
}  // namespace pv
