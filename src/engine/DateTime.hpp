#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pv {

// A local date and time (no zone), counted in microseconds from 0001-01-01 00:00:00.
class DateTime {
public:
    struct Civil {
        int year = 1, month = 1, day = 1;
        int hour = 0, minute = 0, second = 0;
        int microsecond = 0;
    };

    constexpr DateTime() = default;
    static constexpr DateTime FromTicks(int64_t micros) { return DateTime(micros); }
    // Out-of-range fields are clamped to the representable span.
    static DateTime FromCivil(const Civil& c);
    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    static constexpr DateTime MinValue() { return DateTime(0); }
    // 9999-12-31 23:59:59.999999
    static constexpr DateTime MaxValue() { return DateTime(kMaxTicks); }

    constexpr int64_t Ticks() const { return _ticks; }
    Civil ToCivil() const;

    // Saturates at MinValue and MaxValue.
    DateTime AddSeconds(double seconds) const;
    // this - other, in seconds.
    double SecondsSince(DateTime other) const;

    // "2026-12-23T10:05:00" with ".ffffff" only when the microseconds are not zero.
    std::string ToIso() const;
    // Accepts "YYYY-MM-DDTHH:MM:SS" with optional fraction (up to 6 digits); a space may stand for T.
    static std::optional<DateTime> ParseIso(std::string_view text);
    // "12/23/2026 10:05:00": month/day/year, 24-hour clock.
    std::string ToInvariantGeneral() const;

    friend constexpr bool operator==(DateTime a, DateTime b) { return a._ticks == b._ticks; }
    friend constexpr auto operator<=>(DateTime a, DateTime b) { return a._ticks <=> b._ticks; }

    static constexpr int64_t kMicrosPerSecond = 1'000'000;
    static constexpr int64_t kMicrosPerDay = 86'400LL * kMicrosPerSecond;
    // Days from 0001-01-01 to 10000-01-01.
    static constexpr int64_t kDaysInSpan = 3'652'059;
    static constexpr int64_t kMaxTicks = kDaysInSpan * kMicrosPerDay - 1;

private:
    explicit constexpr DateTime(int64_t ticks) : _ticks(ticks) {}
    int64_t _ticks = 0;
};

}  // namespace pv
