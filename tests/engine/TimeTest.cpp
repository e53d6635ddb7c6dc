/*
 * Checks the frame clock and the device's date clock without waiting for real time. Time is moved
 * with BeginFrame and keeps whole nanoseconds for a real and a scaled game total. DeviceClock
 * holds a calendar date that either follows the frame time passed to it or is read from a source
 * function. Both are also given negative, infinite and NaN input, which must not disturb the
 * totals reached so far.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/DeviceClock.hpp"
#include "engine/Log.hpp"
#include "engine/Time.hpp"

namespace pv {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(Time, FramesAddUpExactlyInWholeNanoseconds) {
    struct Case {
        double step;
        int frames;
        int64_t expectedNanos;
    };
    const Case cases[] = {
        {0.1, 10, Time::kNanosPerSecond},
        {0.3, 10, 3 * Time::kNanosPerSecond},
        {1.0 / 60.0, 60, 60 * 16'666'667LL},  // each frame rounds to the nearest nanosecond
        {2.5, 4, 10 * Time::kNanosPerSecond},
    };
    for (const auto& c : cases) {
        Time time;
        for (int i = 0; i < c.frames; ++i) time.BeginFrame(c.step);
        EXPECT_EQ(time.RealNanos(), c.expectedNanos) << c.step;
        EXPECT_EQ(time.GameNanos(), c.expectedNanos) << c.step;
        EXPECT_EQ(time.FrameCount(), c.frames);
        // The delta is the step as given, not the rounded nanoseconds turned back into seconds. At
        // 1/60 the rounded value would differ by far more than this comparison allows.
        EXPECT_DOUBLE_EQ(time.UnscaledDeltaTime(), c.step);
    }
}

TEST(Time, TimeScaleSlowsOrFreezesGameTimeOnly) {
    Time time;
    time.SetTimeScale(2.0f);
    time.BeginFrame(0.5);
    EXPECT_DOUBLE_EQ(time.DeltaTime(), 1.0);
    EXPECT_DOUBLE_EQ(time.UnscaledDeltaTime(), 0.5);

    time.SetTimeScale(0.0f);
    time.BeginFrame(3.0);
    EXPECT_DOUBLE_EQ(time.DeltaTime(), 0.0);
    // The first frame gave 0.5 s at scale 2, which is 1.0. The frozen frame adds nothing here but
    // its full 3 s to the real time.
    EXPECT_DOUBLE_EQ(time.GameTime(), 1.0);
    EXPECT_DOUBLE_EQ(time.RealTime(), 3.5);
    EXPECT_EQ(time.FrameCount(), 2);
}

TEST(Time, BadDeltasCountAsZero) {
    Time time;
    time.BeginFrame(1.0);
    for (double bad : {-1.0, kNaN, kInf, -kInf}) {
        time.BeginFrame(bad);
        EXPECT_EQ(time.UnscaledDeltaTime(), 0.0) << bad;
        EXPECT_EQ(time.DeltaTime(), 0.0) << bad;
    }
    EXPECT_DOUBLE_EQ(time.RealTime(), 1.0);
    EXPECT_DOUBLE_EQ(time.GameTime(), 1.0);
    // One good frame and four bad ones: a bad delta adds no time, yet its frame is still counted.
    EXPECT_EQ(time.FrameCount(), 5);
}

TEST(Time, BadTimeScalesAreLoggedAndFallBack) {
    LogCapture log;
    Time time;
    time.SetTimeScale(0.5f);
    time.SetTimeScale(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(time.TimeScale(), 0.5f);
    time.SetTimeScale(std::numeric_limits<float>::infinity());
    EXPECT_EQ(time.TimeScale(), 0.5f);
    time.SetTimeScale(-2.0f);
    // A negative scale becomes zero, a freeze, while NaN and infinity left the earlier 0.5 in
    // place.
    EXPECT_EQ(time.TimeScale(), 0.0f);
    EXPECT_EQ(log.Count("Time scale"), 3);
}

TEST(Time, NanosecondConversionSaturates) {
    EXPECT_EQ(Time::ToNanos(kNaN), 0);
    EXPECT_EQ(Time::ToNanos(-3.0), 0);
    EXPECT_EQ(Time::ToNanos(kInf), Time::kNever);
    EXPECT_EQ(Time::ToNanos(1e300), Time::kNever);
    EXPECT_EQ(Time::AddNanos(Time::kNever - 5, 10), Time::kNever);
    EXPECT_EQ(Time::AddNanos(7, 3), 10);

    // A frame of centuries stops the clocks at their limit instead of wrapping.
    Time time;
    // 1e12 seconds are 1e21 ns, far beyond the roughly 9.2e18 that a signed 64-bit count can hold.
    // The clock's limit lies below kNever, so a time set to kNever is still ahead of a clock that
    // has stopped there.
    time.BeginFrame(1e12);
    time.BeginFrame(1e12);
    EXPECT_EQ(time.RealNanos(), Time::kClockLimit);
    EXPECT_LT(time.RealNanos(), Time::kNever);
}

TEST(DeviceClock, SimulatedClockFollowsFramesAndJumps) {
    DeviceClock clock;
    EXPECT_TRUE(clock.IsSimulated());
    EXPECT_EQ(clock.Now(), DeviceClock::DefaultStart());

    clock.Set(DateTime::FromCivil(2026, 12, 23, 10, 0, 0));
    // An hour of headless play at a coarse step moves the date by exactly an hour.
    for (int i = 0; i < 36'000; ++i) clock.OnRealTimePassed(0.1);
    EXPECT_EQ(clock.Now().ToIso(), "2026-12-23T11:00:00");

    clock.Advance(86'400);
    EXPECT_EQ(clock.Now().ToIso(), "2026-12-24T11:00:00");
    clock.Advance(-7'200);
    EXPECT_EQ(clock.Now().ToIso(), "2026-12-24T09:00:00");

    // Nonsense is ignored: a frame cannot move the clock back, a jump must be a number.
    LogCapture log;
    clock.OnRealTimePassed(-50);
    clock.OnRealTimePassed(kNaN);
    clock.Advance(kNaN);
    clock.Advance(kInf);
    EXPECT_EQ(clock.Now().ToIso(), "2026-12-24T09:00:00");
    EXPECT_EQ(log.Count("Device clock"), 2);
}

TEST(DeviceClock, SourceReadsTheBackendAndStillJumps) {
    DateTime wall = DateTime::FromCivil(2027, 3, 1, 8, 30, 0);
    DeviceClock clock;
    // The source captures the variable by reference, so the test moves the wall clock by assigning
    // to it.
    clock.SetSource([&wall] { return wall; });
    EXPECT_FALSE(clock.IsSimulated());
    EXPECT_EQ(clock.Now(), wall);

    // The wall clock moves by itself; frame time does not move it twice.
    clock.OnRealTimePassed(60);
    EXPECT_EQ(clock.Now(), wall);
    wall = wall.AddSeconds(5);
    EXPECT_EQ(clock.Now().ToIso(), "2027-03-01T08:30:05");

    // A jump is kept on top of the source's reading, so the date is a day ahead while the source
    // itself is unchanged.
    clock.Advance(86'400);
    EXPECT_EQ(clock.Now().ToIso(), "2027-03-02T08:30:05");

    // Dropping the source continues from the last reading, simulated.
    clock.SetSource({});
    EXPECT_TRUE(clock.IsSimulated());
    wall = wall.AddSeconds(1000);
    clock.OnRealTimePassed(1);
    // The last reading, with the jump in it, was 08:30:05 and one second has passed since. The
    // 1,000 seconds added to the wall variable no longer count.
    EXPECT_EQ(clock.Now().ToIso(), "2027-03-02T08:30:06");

    // Set always wins over a source.
    clock.SetSource([&wall] { return wall; });
    clock.Set(DateTime::FromCivil(2030, 1, 1));
    EXPECT_TRUE(clock.IsSimulated());
    EXPECT_EQ(clock.Now().ToIso(), "2030-01-01T00:00:00");
}

}  // namespace
}  // namespace pv
