/*
 * Tells the date from a supplied source plus a shift, or from a fixed base plus accumulated
 * seconds. Whether _source is set decides which of the two Advance, OnRealTimePassed and Now work
 * on.
 */
#include "engine/DeviceClock.hpp"

#include <cmath>
#include <string>
#include <utility>

#include "engine/Log.hpp"

namespace pv {

DeviceClock::DeviceClock() : _base(DefaultStart()) {}

DateTime DeviceClock::DefaultStart() { return DateTime::FromCivil(2026, 1, 1); }

void DeviceClock::SetSource(Source source) {
    if (!source) {
        // Now() is evaluated before Set drops the source, so the shift is carried into the
        // simulated clock.
        if (_source) Set(Now());
        return;
    }
    _source = std::move(source);
    _sourceOffset = 0;
}

void DeviceClock::Set(DateTime now) {
    _source = nullptr;
    _base = now;
    _elapsed = 0;
}

void DeviceClock::Advance(double seconds) {
    // Infinity or NaN would stick in the running sum and spoil later readings.
    if (!std::isfinite(seconds)) {
        Log::Warning("Device clock: ignored a jump that is not a finite number of seconds");
        return;
    }
    if (_source)
        _sourceOffset += seconds;
    else
        _elapsed += seconds;
}

void DeviceClock::OnRealTimePassed(double seconds) {
    if (_source || !std::isfinite(seconds) || seconds <= 0) return;
    _elapsed += seconds;
}

DateTime DeviceClock::Now() const {
    if (_source) return _source().AddSeconds(_sourceOffset);
    return _base.AddSeconds(_elapsed);
}

}  // namespace pv
