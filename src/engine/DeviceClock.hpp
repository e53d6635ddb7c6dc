#pragma once

#include <functional>

#include "engine/DateTime.hpp"

namespace pv {

// The device's local date and time, for everything that counts days or time away (offline earnings,
// daily rewards). Two modes:
// - a source: a backend hands in the wall clock; Advance still shifts its readings, so a scripted
//   "jump a day" works with a real clock too;
// - simulated (the default, and after Set): "now" is a value of ours that moves only by Advance and by
//   OnRealTimePassed, which the engine calls with each frame's real delta, so an hour of headless play
//   moves the date by exactly an hour.
class DeviceClock {
public:
    using Source = std::function<DateTime()>;

    // Simulated, starting at DefaultStart().
    DeviceClock();

    // An empty source switches back to simulated mode, continuing from the last reading.
    void SetSource(Source source);
    bool IsSimulated() const { return !_source; }

    // Fixes "now" and switches to simulated mode.
    void Set(DateTime now);
    // Moves "now" by the given seconds (negative moves it back, as when the player changes the clock).
    void Advance(double seconds);
    // Real time passed in the frame loop: moves a simulated clock; a source moves by itself.
    void OnRealTimePassed(double seconds);

    DateTime Now() const;

    // 2026-01-01 00:00:00: a fixed start keeps headless runs reproducible.
    static DateTime DefaultStart();

private:
    Source _source;
    // Simulated now = _base + _elapsed. Elapsed seconds stay a double so that many small frames add up
    // without rounding each one to a whole microsecond.
    DateTime _base;
    double _elapsed = 0;
    // Shift applied to the source's readings.
    double _sourceOffset = 0;
};

}  // namespace pv
