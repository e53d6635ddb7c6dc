/*
 * Advances a real and a game clock from one delta per frame, in whole nanoseconds that saturate
 * instead of overflowing. ToNanos and AddNanos do the conversion and the sum, and AdvanceClock
 * caps the result.
 */
#include "engine/Time.hpp"

#include <cmath>
#include <string>

#include "engine/Log.hpp"

namespace pv {

namespace {

double ValidDelta(double seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0.0; }

int64_t AdvanceClock(int64_t clock, int64_t delta) {
    int64_t next = Time::AddNanos(clock, delta);
    return next > Time::kClockLimit ? Time::kClockLimit : next;
}

}  // namespace

void Time::BeginFrame(double realDeltaSeconds) {
    _realDelta = ValidDelta(realDeltaSeconds);
    // At scale 0.5 a frame of 0.1 s adds 100,000,000 ns to the real clock and 50,000,000 to the
    // game clock.
    _gameDelta = _realDelta * static_cast<double>(_timeScale);
    _realNanos = AdvanceClock(_realNanos, ToNanos(_realDelta));
    // Must come before the game clock advances, or the frame's start would equal its end.
    _frameStartNanos = _gameNanos;
    _gameNanos = AdvanceClock(_gameNanos, ToNanos(_gameDelta));
    ++_frameCount;
}

void Time::SetTimeScale(float scale) {
    if (!std::isfinite(scale)) {
        Log::Warning("Time scale must be a finite number; keeping " + std::to_string(_timeScale));
        return;
    }
    if (scale < 0) {
        Log::Warning("Time scale " + std::to_string(scale) + " is negative; using 0");
        scale = 0;
    }
    _timeScale = scale;
}

int64_t Time::ToNanos(double seconds) {
    // Written as a negation so that NaN, which fails every comparison, also gives 0.
    if (!(seconds > 0)) return 0;
    double nanos = std::round(seconds * static_cast<double>(kNanosPerSecond));
    // 9.2e18 is the first double at or above INT64_MAX.
    if (nanos >= 9.2e18) return kNever;
    return static_cast<int64_t>(nanos);
}

int64_t Time::AddNanos(int64_t a, int64_t b) {
    if (b <= 0) return a;
    // Tests by subtraction, because a + b could overflow before it was compared.
    return a > kNever - b ? kNever : a + b;
}

}  // namespace pv
