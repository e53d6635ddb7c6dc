#pragma once

#include <cstdint>

#include "engine/Time.hpp"

namespace pv {

// A countdown on the game clock that a boost (a tap) makes run faster for a while.
//
// It is advanced to a moment of the clock, not by a frame's delta: one started midway through a frame
// counts only the rest of that frame, a boost that ends midway speeds only its own part, and the
// moment it runs out falls inside the frame, so what follows can start there and the next countdown
// gets the rest. However coarse the frames, it ends when a 60 fps countdown would.
class Countdown {
public:
    // `seconds` to count from game moment `at` (nanoseconds); not positive: it is over at `at`.
    void Start(double seconds, int64_t at);
    // Stops with nothing left; AdvanceTo reports nothing until the next Start.
    void Stop();
    // From now until `until` it counts `rate` times as fast (a rate below 1 counts as 1). A later
    // boost replaces this one.
    void Boost(int64_t until, double rate);
    // A boost of `seconds` from moment `at`.
    void BoostFor(int64_t at, double seconds, double rate) {
        Boost(Time::AddNanos(at, Time::ToNanos(seconds)), rate);
    }

    // Counts up to `to`. True when it ran out on the way, then `endedAt` is that moment and it stops
    // there, the rest uncounted.
    bool AdvanceTo(int64_t to, int64_t& endedAt);

    bool Running() const { return _running; }
    // Seconds of countdown left (0 when stopped).
    double Left() const { return _running ? _left : 0.0; }
    // The moment it has been counted up to.
    int64_t CountedTo() const { return _countedTo; }
    // Seconds of boost left at moment `at` (negative once it is over).
    double BoostLeft(int64_t at) const;

private:
    double _left = 0;
    int64_t _countedTo = 0;
    int64_t _boostUntil = 0;
    double _rate = 1;
    bool _running = false;
};

}  // namespace pv
