#pragma once

#include <array>
#include <string>

namespace pv {

// The one short format for amounts of money, and the plain rounded format of the statistics view.
// Both use the decimal separator of NumberCulture.
class DoubleExtensions {
public:
    // Suffix by power of 1000 up to 4 ("", "K", "M", "B", "T").
    static const std::array<std::string, 5>& Units();
    // Two-letter suffixes "aa" .. "dz" for powers 5 and up: entry k - 5 for power k.
    static const std::array<std::string, 104>& MoreUnits();

    // "12.3", "1.2K", "7.8T", "1.5aa", "MAX". Below 1000 (negatives included) the value is shown in
    // full with one decimal, or two when twoPlaces is set; above, the mantissa always gets one.
    static std::string ToCurrencyFormat(double value, bool twoPlaces = false);
    // At most two decimals, no suffix.
    static std::string ToRoundedString(double value);

    // The value with at most maxDecimals decimals and no trailing zero decimals ("0.#", "0.##"):
    // taken to 15 significant digits first, then rounded with a final 5 away from zero.
    static std::string FormatDecimal(double value, int maxDecimals);
    // The same through the full 15-digit decimal form, for any value; FormatDecimal takes a
    // shortcut that agrees with it wherever it applies.
    static std::string FormatDecimalBy15Digits(double value, int maxDecimals);
};

inline std::string ToCurrencyFormat(double value, bool twoPlaces = false) {
    return DoubleExtensions::ToCurrencyFormat(value, twoPlaces);
}
inline std::string ToRoundedString(double value) { return DoubleExtensions::ToRoundedString(value); }

}  // namespace pv
