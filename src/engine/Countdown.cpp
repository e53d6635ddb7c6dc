/*
 * Counts seconds down along an absolute nanosecond clock. Start sets the amount and the moment
 * counting begins, Boost sets a rate and its end, and AdvanceTo consumes the stretch since the
 * last counted moment; an earlier moment changes nothing.
 */
#include "engine/Countdown.hpp"

#include <algorithm>
#include <cmath>

#include "engine/Time.hpp"

namespace pv {

namespace {
double Seconds(int64_t nanos) { return static_cast<double>(nanos) / Time::kNanosPerSecond; }
}  // namespace

void Countdown::Start(double seconds, int64_t at) {
    _left = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
    _countedTo = at;
    _running = true;
}

void Countdown::Stop() {
    _running = false;
    _left = 0;
}

void Countdown::Boost(int64_t until, double rate) {
    _boostUntil = until;
    _rate = std::isfinite(rate) && rate > 1 ? rate : 1.0;
}

double Countdown::BoostLeft(int64_t at) const { return Seconds(_boostUntil) - Seconds(at); }

bool Countdown::AdvanceTo(int64_t to, int64_t& endedAt) {
    // The test on `to` also keeps the clamp below valid, which needs _countedTo <= to.
    if (!_running || to < _countedTo) return false;
    // The boosted stretch comes first, then the plain one.
    const int64_t fastEnd = std::clamp(_boostUntil, _countedTo, to);
    const double fast = Seconds(fastEnd - _countedTo) * _rate;
    if (_left <= fast) {
        // Dividing by the rate turns countdown seconds into clock seconds: 3 left at rate 2 end
        // 1.5 s after _countedTo.
        endedAt = _countedTo + Time::ToNanos(_left / _rate);
    } else if (_left - fast <= Seconds(to - fastEnd)) {
        endedAt = fastEnd + Time::ToNanos(_left - fast);
    } else {
        _left -= fast + Seconds(to - fastEnd);
        _countedTo = to;
        return false;
    }
    endedAt = std::min(endedAt, to);
    _countedTo = endedAt;
    _left = 0;
    _running = false;
    return true;
}

}  // namespace pv
