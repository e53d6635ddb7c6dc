#include "game/economy/DoubleExtensions.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "game/economy/NumberCulture.hpp"

namespace pv {
namespace {

constexpr int kSignificantDigits = 15;
constexpr int kHighestExponent = 102;  // 1000^102 < largest double < 1000^103

// 1000^k as the same double pow() gives, so the mantissa divides exactly as the rule says.
const std::array<double, kHighestExponent + 1>& PowersOf1000() {
    static const std::array<double, kHighestExponent + 1> powers = [] {
        std::array<double, kHighestExponent + 1> p{};
        for (int k = 0; k <= kHighestExponent; ++k) p[static_cast<size_t>(k)] = std::pow(1000.0, k);
        return p;
    }();
    return powers;
}

// value >= 0
void AppendInteger(std::string& out, int64_t value) {
    char buf[20];
    int len = 0;
    uint64_t v = static_cast<uint64_t>(value);
    do {
        buf[len++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    while (len > 0) out.push_back(buf[--len]);
}

}  // namespace

const std::array<std::string, 5>& DoubleExtensions::Units() {
    static const std::array<std::string, 5> units = {"", "K", "M", "B", "T"};
    return units;
}

const std::array<std::string, 104>& DoubleExtensions::MoreUnits() {
    static const std::array<std::string, 104> units = [] {
        std::array<std::string, 104> u;
        for (size_t i = 0; i < u.size(); ++i)
            u[i] = std::string{static_cast<char>('a' + i / 26), static_cast<char>('a' + i % 26)};
        return u;
    }();
    return units;
}

std::string DoubleExtensions::FormatDecimalBy15Digits(double value, int maxDecimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (maxDecimals < 0) maxDecimals = 0;

    // The 15 significant digits d0.d1...d14 x 10^exponent, correctly rounded by the C library.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.*e", kSignificantDigits - 1, std::fabs(value));
    // Slot 0 takes a carry out of the first digit.
    char digits[kSignificantDigits + 1];
    digits[0] = '0';
    digits[1] = buf[0];
    for (int i = 1; i < kSignificantDigits; ++i) digits[i + 1] = buf[i + 1];
    const int exponent = static_cast<int>(std::strtol(buf + kSignificantDigits + 2, nullptr, 10));

    // Integer digits counted from slot 1; with the carry slot in use there is one more.
    int first = 1;
    int intCount = exponent + 1;
    int kept = intCount + maxDecimals;  // significant digits that survive the rounding
    int end = first + kSignificantDigits;
    if (kept < kSignificantDigits) {
        if (kept < 0) {
            end = first;  // below half of the last shown decimal: nothing survives
        } else {
            end = first + kept;
            if (digits[end] >= '5') {
                int i = end - 1;
                while (i >= first && digits[i] == '9') digits[i--] = '0';
                if (i >= first) {
                    ++digits[i];
                } else {
                    digits[0] = '1';
                    first = 0;
                    ++intCount;
                }
            }
        }
    }
    auto digitAt = [&](int position) {  // position 0 = the first significant digit
        int slot = first + position;
        return slot >= first && slot < end ? digits[slot] : '0';
    };

    std::string whole;
    for (int p = 0; p < intCount; ++p) whole.push_back(digitAt(p));
    if (whole.empty()) whole.push_back('0');
    std::string fraction;
    for (int f = 0; f < maxDecimals; ++f) fraction.push_back(digitAt(intCount + f));
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();

    bool zero = fraction.empty() && whole.find_first_not_of('0') == std::string::npos;
    std::string out;
    // A negative amount that rounds to nothing reads "0", not "-0".
    if (std::signbit(value) && !zero) out.push_back('-');
    out += whole;
    if (!fraction.empty()) {
        out += NumberCulture::DecimalSeparator();
        out += fraction;
    }
    return out;
}

std::string DoubleExtensions::FormatDecimal(double value, int maxDecimals) {
    // Fast path for the labels of every frame. Below 1e8 units of the last decimal, the 15-digit
    // form differs from the value by under 5e-7 units and the scaling adds under 2e-8; so unless
    // the value sits within 1e-6 of a half unit, rounding it directly gives the same digits.
    if (maxDecimals >= 0 && maxDecimals <= 2) {
        static constexpr double kScale[] = {1.0, 10.0, 100.0};
        static constexpr int64_t kScaleInt[] = {1, 10, 100};
        const double scaled = std::fabs(value) * kScale[maxDecimals];
        if (scaled < 1e8) {
            const double frac = scaled - std::floor(scaled);
            if (std::fabs(frac - 0.5) > 1e-6) {
                const int64_t units = static_cast<int64_t>(std::floor(scaled + 0.5));
                std::string out;
                if (units == 0) return std::string(1, '0');
                if (std::signbit(value)) out.push_back('-');
                AppendInteger(out, units / kScaleInt[maxDecimals]);
                int64_t fraction = units % kScaleInt[maxDecimals];
                int width = maxDecimals;
                while (width > 0 && fraction % 10 == 0) {
                    fraction /= 10;
                    --width;
                }
                if (width > 0) {
                    out += NumberCulture::DecimalSeparator();
                    if (width == 2) out.push_back(static_cast<char>('0' + fraction / 10));
                    out.push_back(static_cast<char>('0' + fraction % 10));
                }
                return out;
            }
        }
    }
    return FormatDecimalBy15Digits(value, maxDecimals);
}

std::string DoubleExtensions::ToCurrencyFormat(double value, bool twoPlaces) {
    if (value < 1000.0 || std::isnan(value)) return FormatDecimal(value, twoPlaces ? 2 : 1);
    if (value >= std::numeric_limits<double>::max()) return "MAX";

    static const double kLog1000 = std::log(1000.0);
    int k = static_cast<int>(std::log(value) / kLog1000);
    const auto& powers = PowersOf1000();
    double mantissa = value / powers[static_cast<size_t>(k)];
    // A log a hair below an exact power would leave a mantissa of 1000; take the next unit instead.
    if (mantissa >= 1000.0 && k < kHighestExponent) mantissa = value / powers[static_cast<size_t>(++k)];

    // Cut to hundredths, then round to tenths. The cut value n/100 has at most five significant
    // digits, so its 15-digit form is exactly n/100 and the rounding is plain integer arithmetic.
    const int64_t hundredths = static_cast<int64_t>(std::floor(mantissa * 100.0));
    const int64_t tenths = (hundredths + 5) / 10;

    std::string out;
    AppendInteger(out, tenths / 10);
    if (tenths % 10 != 0) {
        out += NumberCulture::DecimalSeparator();
        out.push_back(static_cast<char>('0' + tenths % 10));
    }
    out += k < 5 ? Units()[static_cast<size_t>(k)] : MoreUnits()[static_cast<size_t>(k - 5)];
    return out;
}

std::string DoubleExtensions::ToRoundedString(double value) { return FormatDecimal(value, 2); }

}  // namespace pv
