/*
 * Converts between a microsecond count and calendar fields, and reads and writes their text forms.
 * Both directions pass through a day number relative to 1970, shifted by kEpochOffsetDays so that
 * tick 0 is the start of 0001-01-01. FromCivil clamps bad fields, while ParseIso rejects them
 * before it calls FromCivil.
 */
#include "engine/DateTime.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace pv {
namespace {

// Days since 1970-01-01 for a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years run from March here, so January and February belong to the year before and the leap
    // day comes last.
    y -= m <= 2;
    // Rounds down for negative years too: -1 gives -400 / 400 = -1, where plain division would
    // give 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days since 1 March: for 1 May, (153 * 2 + 2) / 5 = 61, the 31 days of March plus the 30 of
    // April.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil, using the same March-based years and 400-year eras of 146097 days.
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing. Day 1460 is the 29 February that closes year 3:
    // (1460 - 1) / 365 = 3, where 1460 / 365 would give 4.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

const int64_t kEpochOffsetDays = -DaysFromCivil(1, 1, 1);  // days from 0001-01-01 to 1970-01-01

// The month must be 1 to 12, since it indexes the table; callers clamp or check it first.
int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : days[m - 1];
}

// On failure `pos` and `out` stay as they were. A sign is not a digit, so a parsed field is never
// negative, which is why ParseIso tests the time fields only from above.
bool ReadDigits(std::string_view text, size_t& pos, size_t count, int& out) {
    if (pos + count > text.size()) return false;
    int v = 0;
    for (size_t i = 0; i < count; ++i) {
        char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    pos += count;
    out = v;
    return true;
}

bool Expect(std::string_view text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

DateTime DateTime::FromCivil(const Civil& c) {
    int year = std::clamp(c.year, 1, 9999);
    int month = std::clamp(c.month, 1, 12);
    // The day is clamped last because its limit depends on the clamped year and month: 31 February
    // 2026 becomes 28 February.
    int day = std::clamp(c.day, 1, DaysInMonth(year, month));
    int64_t days =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kEpochOffsetDays;
    int64_t ticks = days * kMicrosPerDay;
    ticks += (std::clamp(c.hour, 0, 23) * 3600LL + std::clamp(c.minute, 0, 59) * 60LL +
              std::clamp(c.second, 0, 59)) *
             kMicrosPerSecond;
    ticks += std::clamp(c.microsecond, 0, 999'999);
    return DateTime(std::clamp<int64_t>(ticks, 0, kMaxTicks));
}

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
    return FromCivil(Civil{year, month, day, hour, minute, second, 0});
}

DateTime::Civil DateTime::ToCivil() const {
    Civil c;
    int64_t days = _ticks / kMicrosPerDay;
    int64_t rest = _ticks % kMicrosPerDay;
    CivilFromDays(days - kEpochOffsetDays, c.year, c.month, c.day);
    int64_t secs = rest / kMicrosPerSecond;
    c.microsecond = static_cast<int>(rest % kMicrosPerSecond);
    c.hour = static_cast<int>(secs / 3600);
    c.minute = static_cast<int>(secs / 60 % 60);
    c.second = static_cast<int>(secs % 60);
    return c;
}

DateTime DateTime::AddSeconds(double seconds) const {
    // NaN would fail both range tests below and reach the integer conversion, which has no defined
    // result for it.
    if (std::isnan(seconds)) return *this;
    double target = static_cast<double>(_ticks) + seconds * static_cast<double>(kMicrosPerSecond);
    if (target <= 0) return MinValue();
    if (target >= static_cast<double>(kMaxTicks)) return MaxValue();
    return DateTime(static_cast<int64_t>(std::llround(target)));
}

double DateTime::SecondsSince(DateTime other) const {
    // The subtraction is done in integers, so a small difference between two large tick counts
    // loses nothing before the division.
    return static_cast<double>(_ticks - other._ticks) / static_cast<double>(kMicrosPerSecond);
}

std::string DateTime::ToIso() const {
    Civil c = ToCivil();
    char buf[40];
    if (c.microsecond != 0)
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%06d", c.year, c.month, c.day, c.hour,
                      c.minute, c.second, c.microsecond);
    else
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", c.year, c.month, c.day, c.hour,
                      c.minute, c.second);
    return buf;
}

std::optional<DateTime> DateTime::ParseIso(std::string_view text) {
    Civil c;
    size_t pos = 0;
    if (!ReadDigits(text, pos, 4, c.year) || !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, c.month) ||
        !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, c.day))
        return std::nullopt;
    if (pos >= text.size() || (text[pos] != 'T' && text[pos] != ' ')) return std::nullopt;
    ++pos;
    if (!ReadDigits(text, pos, 2, c.hour) || !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, c.minute) ||
        !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, c.second))
        return std::nullopt;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        int micros = 0, digits = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            // Digits after the sixth are read but dropped, so .1234567 becomes 123456
            // microseconds, cut off and not rounded.
            if (digits < 6) micros = micros * 10 + (text[pos] - '0'), ++digits;
            ++pos;
        }
        // A dot needs at least one digit after it. Fewer than six are padded with zeros: .5
        // becomes 500000 microseconds.
        if (digits == 0) return std::nullopt;
        while (digits < 6) micros *= 10, ++digits;
        c.microsecond = micros;
    }
    // Trailing text fails the whole parse, a zone suffix such as Z included.
    if (pos != text.size()) return std::nullopt;
    // The month is tested before DaysInMonth is called, because that call indexes a table by
    // month.
    if (c.year < 1 || c.month < 1 || c.month > 12 || c.day < 1 || c.day > DaysInMonth(c.year, c.month) ||
        c.hour > 23 || c.minute > 59 || c.second > 59)
        return std::nullopt;
    return FromCivil(c);
}

std::string DateTime::ToInvariantGeneral() const {
    Civil c = ToCivil();
    char buf[40];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", c.month, c.day, c.year, c.hour, c.minute,
                  c.second);
    return buf;
}

}  // namespace pv
