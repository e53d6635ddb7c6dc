/*
 * Represents a length of time as one signed 64-bit count of microseconds. The factories taking a
 * double all pass through FromScaled, which rounds and saturates, while the component and total
 * getters derive their values from the count on demand.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace pv {

// A signed length of time in microseconds (the tick of DateTime). Components truncate toward zero,
// so a negative span has negative components.
class TimeSpan {
public:
    static constexpr int64_t kTicksPerSecond = 1'000'000;
    static constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
    static constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
    static constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;

    constexpr TimeSpan() = default;
    static constexpr TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }
    // Rounded to the nearest tick; NaN gives zero and out-of-range values saturate.
    static TimeSpan FromSeconds(double seconds) {
        return FromScaled(seconds, static_cast<double>(kTicksPerSecond));
    }
    static TimeSpan FromMinutes(double minutes) {
        return FromScaled(minutes, static_cast<double>(kTicksPerMinute));
    }
    static TimeSpan FromHours(double hours) { return FromScaled(hours, static_cast<double>(kTicksPerHour)); }
    static TimeSpan FromDays(double days) { return FromScaled(days, static_cast<double>(kTicksPerDay)); }
    static constexpr TimeSpan Zero() { return TimeSpan(0); }

    constexpr int64_t Ticks() const { return _ticks; }
    // Cannot overflow an int: the largest tick count is about 106.7 million days.
    constexpr int Days() const { return static_cast<int>(_ticks / kTicksPerDay); }
    // Dividing first drops the smaller units and the remainder drops the larger ones: 90,061 s
    // reads as 1 day, 1 hour, 1 minute and 1 second. With -90 s, Minutes() is -1 and Seconds() is
    // -30.
    constexpr int Hours() const { return static_cast<int>(_ticks / kTicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(_ticks / kTicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(_ticks / kTicksPerSecond % 60); }

    // The totals keep the fraction and cover the whole span: 36 hours give 1.5 here, while Days()
    // gives 1 and Hours() 12.
    constexpr double TotalDays() const { return static_cast<double>(_ticks) / kTicksPerDay; }
    constexpr double TotalHours() const { return static_cast<double>(_ticks) / kTicksPerHour; }
    constexpr double TotalMinutes() const { return static_cast<double>(_ticks) / kTicksPerMinute; }
    constexpr double TotalSeconds() const { return static_cast<double>(_ticks) / kTicksPerSecond; }

    friend constexpr TimeSpan operator+(TimeSpan a, TimeSpan b) { return TimeSpan(a._ticks + b._ticks); }
    friend constexpr TimeSpan operator-(TimeSpan a, TimeSpan b) { return TimeSpan(a._ticks - b._ticks); }
    friend constexpr TimeSpan operator-(TimeSpan a) { return TimeSpan(-a._ticks); }
    // Needed beside <=>, because a three-way comparison that is not defaulted does not supply ==.
    friend constexpr bool operator==(TimeSpan a, TimeSpan b) { return a._ticks == b._ticks; }
    friend constexpr auto operator<=>(TimeSpan a, TimeSpan b) { return a._ticks <=> b._ticks; }

private:
    // Private and explicit, so a bare integer cannot turn into a span without FromTicks naming its
    // unit.
    explicit constexpr TimeSpan(int64_t ticks) : _ticks(ticks) {}

    static TimeSpan FromScaled(double amount, double ticksPerUnit) {
        double ticks = std::round(amount * ticksPerUnit);
        // Comes before the limit checks: NaN would pass both of them and reach the integer cast,
        // whose result is then undefined. Infinities do not stop here; they saturate below.
        if (std::isnan(ticks)) return TimeSpan(0);
        // 2^63 is exactly representable; anything at or past it saturates.
        constexpr double kLimit = 9223372036854775808.0;
        if (ticks >= kLimit) return TimeSpan(std::numeric_limits<int64_t>::max());
        if (ticks <= -kLimit) return TimeSpan(std::numeric_limits<int64_t>::min());
        return TimeSpan(static_cast<int64_t>(ticks));
    }

    int64_t _ticks = 0;
};

}  // namespace pv
