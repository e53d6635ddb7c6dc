#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/economy/DoubleExtensions.hpp"
#include "game/economy/NumberCulture.hpp"

namespace pv {
namespace {

struct FormatCase {
    double value;
    const char* shown;
};

class DoubleFormat : public ::testing::Test {
protected:
    void TearDown() override { NumberCulture::Reset(); }
};

TEST_F(DoubleFormat, CurrencyFormatTable) {
    const double kMax = std::numeric_limits<double>::max();
    const FormatCase cases[] = {
        // Below 1000: the value itself, one decimal.
        {0, "0"},
        {10, "10"},
        {12.34, "12.3"},
        {999.96, "1000"},  // unit chosen before rounding
        {999.949999999999, "999.9"},
        // Rounding works on the 15-digit form with a final 5 away from zero, not on the binary value.
        {0.15, "0.2"},
        {12.25, "12.3"},
        {0.04999999999999999, "0.1"},
        // Negatives are shown in full; one that rounds to nothing is plain zero.
        {-1234.56, "-1234.6"},
        {-5e9, "-5000000000"},
        {-0.04, "0"},
        {-0.0, "0"},
        // Units.
        {1000, "1K"},
        {1234, "1.2K"},
        {1250, "1.3K"},
        {1999, "2K"},
        {12345, "12.3K"},
        {999999, "1000K"},
        {1000000, "1M"},
        {1234567, "1.2M"},
        {999999999, "1000M"},
        {1e9, "1B"},
        {2500000000, "2.5B"},
        {1e12, "1T"},
        {7.77e12, "7.8T"},
        {1e15, "1aa"},
        {1.5e15, "1.5aa"},
        {1e18, "1ab"},
        // Cut to two decimals first: 1.15 x 100 lands just below 115; 1.05 x 100 just above 105.
        {1150, "1.1K"},
        {1150.5, "1.2K"},
        {1050, "1.1K"},
        {1005, "1K"},
        {1049.99, "1K"},
        // The top of the range.
        {std::nextafter(kMax, 0.0), "179.8dt"},
        {kMax, "MAX"},
        {std::numeric_limits<double>::infinity(), "MAX"},
    };
    for (const auto& c : cases) EXPECT_EQ(ToCurrencyFormat(c.value), c.shown) << c.value;
}

TEST_F(DoubleFormat, EveryExactPowerOf1000GetsItsOwnUnit) {
    const auto& more = DoubleExtensions::MoreUnits();
    for (int k = 1; k <= 102; ++k) {
        const std::string unit =
            k < 5 ? DoubleExtensions::Units()[static_cast<size_t>(k)] : more[static_cast<size_t>(k - 5)];
        EXPECT_EQ(ToCurrencyFormat(std::pow(1000.0, k)), "1" + unit) << k;
        EXPECT_EQ(ToCurrencyFormat(std::pow(1000.0, k) * 2.5), "2.5" + unit) << k;
    }
}

TEST_F(DoubleFormat, UnitTables) {
    EXPECT_EQ(DoubleExtensions::Units()[0], "");
    EXPECT_EQ(DoubleExtensions::Units()[4], "T");
    const auto& more = DoubleExtensions::MoreUnits();
    EXPECT_EQ(more[0], "aa");
    EXPECT_EQ(more[25], "az");
    EXPECT_EQ(more[26], "ba");
    EXPECT_EQ(more[97], "dt");  // exponent 102, the highest a finite double reaches
    EXPECT_EQ(more[103], "dz");
}

// The short path for the mantissa must agree with the literal rule: cut to hundredths as a double,
// then format that double with one decimal.
TEST_F(DoubleFormat, MantissaShortcutMatchesTheLiteralRule) {
    for (double v = 1000; v < 1e6; v = v * 1.0007 + 0.37) {
        double cut = std::floor(v / 1000.0 * 100.0) / 100.0;
        EXPECT_EQ(ToCurrencyFormat(v), DoubleExtensions::FormatDecimal(cut, 1) + "K") << v;
    }
    for (int n = 100; n < 100000; ++n) {
        double v = n * 10.0;
        double cut = std::floor(v / 1000.0 * 100.0) / 100.0;
        ASSERT_EQ(ToCurrencyFormat(v), DoubleExtensions::FormatDecimal(cut, 1) + "K") << v;
    }
}

// The frame-rate shortcut of FormatDecimal must give the digits of the 15-digit route, including
// right next to the half-way points where the two could part.
TEST_F(DoubleFormat, DecimalShortcutMatchesThe15DigitRoute) {
    auto check = [](double v) {
        for (int decimals = 0; decimals <= 2; ++decimals)
            ASSERT_EQ(DoubleExtensions::FormatDecimal(v, decimals),
                      DoubleExtensions::FormatDecimalBy15Digits(v, decimals))
                << v << " with " << decimals;
    };
    for (int n = -6000; n <= 6000; ++n) {
        const double half = n / 200.0;  // every x.xx5 between -30 and 30
        check(half);
        check(std::nextafter(half, 1e300));
        check(std::nextafter(half, -1e300));
        check(half + 3e-7);
        check(half - 3e-7);
        check(half + 2e-6);
        check(half - 2e-6);
    }
    for (double v = 1e-6; v < 1e9; v *= 1.003) {
        check(v);
        check(-v);
    }
}

TEST_F(DoubleFormat, TwoPlacesOnlyBelowAThousand) {
    const FormatCase cases[] = {
        {12.345, "12.35"}, {2.675, "2.68"}, {10.10, "10.1"},
        {999.999, "1000"}, {1234, "1.2K"},  {-0.005, "-0.01"},
    };
    for (const auto& c : cases) EXPECT_EQ(ToCurrencyFormat(c.value, true), c.shown) << c.value;
}

TEST_F(DoubleFormat, RoundedStringTable) {
    const FormatCase cases[] = {
        {3.14159, "3.14"},
        {2.5, "2.5"},
        {100, "100"},
        {1.005, "1.01"},
        {0.005, "0.01"},
        {0.125, "0.13"},
        {123456789.125, "123456789.13"},
        {1e20, "100000000000000000000"},  // digits past the 15th are zeros
        {-0.001, "0"},
        {-7.5, "-7.5"},
        {std::nan(""), "NaN"},
    };
    for (const auto& c : cases) EXPECT_EQ(ToRoundedString(c.value), c.shown) << c.value;
}

TEST_F(DoubleFormat, DecimalSeparatorFollowsTheCulture) {
    NumberCulture::SetDecimalSeparator(",");
    EXPECT_EQ(ToCurrencyFormat(12.34), "12,3");
    EXPECT_EQ(ToCurrencyFormat(1234), "1,2K");
    EXPECT_EQ(ToCurrencyFormat(1000), "1K");
    EXPECT_EQ(ToCurrencyFormat(12.345, true), "12,35");
    EXPECT_EQ(ToRoundedString(3.14159), "3,14");

    NumberCulture::SetDecimalSeparator("");  // refused
    EXPECT_EQ(NumberCulture::DecimalSeparator(), ",");
    NumberCulture::Reset();
    EXPECT_EQ(ToCurrencyFormat(1.5), "1.5");
}

}  // namespace
}  // namespace pv
