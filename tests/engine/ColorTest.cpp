/*
 * Checks how colours are read from hex text and names and written back as eight hex digits. A
 * table pairs each text with the colour it must give, or with nullopt where parsing must refuse
 * it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "engine/Color.hpp"

namespace pv {
namespace {

void ExpectColor(const Color& actual, const Color& expected, const std::string& what) {
    EXPECT_NEAR(actual.r, expected.r, 1e-6f) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-6f) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-6f) << what;
    EXPECT_NEAR(actual.a, expected.a, 1e-6f) << what;
}

TEST(Color, ParsesHexAndNames) {
    struct Case {
        const char* text;
        std::optional<Color> expected;
    };
    const float x80 = 128.0f / 255.0f;
    const Case cases[] = {
        {"#FF8000", Color(1, x80, 0, 1)},
        {"#ff800080", Color(1, x80, 0, x80)},
        {"#F80", Color(1, 136.0f / 255.0f, 0, 1)},  // short form doubles each digit
        {"#F808", Color(1, 136.0f / 255.0f, 0, 136.0f / 255.0f)},
        {"yellow", Color(1, 1, 0, 1)},
        {"YELLOW", Color(1, 1, 0, 1)},
        {"FF8000", std::nullopt},  // the '#' is required
        {"#FF80", Color(1, 1, 136.0f / 255.0f, 0)},
        {"#FF800", std::nullopt},   // five digits
        {"#GG8000", std::nullopt},  // not hex
        {"#FF8000FF00", std::nullopt},
        {"", std::nullopt},
        {"#", std::nullopt},
        {"chartreuse", std::nullopt},  // not a name we know
    };
    // Both sides must agree on having a value before either is read: the ASSERT leaves the test on
    // a mismatch, so the expected colour is there whenever a parsed one is.
    for (const auto& c : cases) {
        std::optional<Color> got = Color::Parse(c.text);
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.text;
        if (got) ExpectColor(*got, *c.expected, c.text);
    }
    EXPECT_FALSE(Color::FromHex("red").has_value());  // names only through Parse
}

TEST(Color, HexRoundTripClampsAndRounds) {
    EXPECT_EQ(Color::FromHex("#12AB9C7F")->ToHex(), "#12AB9C7F");
    // Channels are clamped to 0..1 and then rounded: 2 gives FF, -1 gives 00, and 0.5 * 255 =
    // 127.5 goes up to 128, which is 80 in hex. NaN is written as 00.
    EXPECT_EQ(Color(2.0f, -1.0f, 0.5f, 1.0f).ToHex(), "#FF0080FF");
    EXPECT_EQ(Color(std::nanf(""), 0, 0, 1).ToHex(), "#000000FF");
}

}  // namespace
}  // namespace pv
