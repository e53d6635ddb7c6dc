#include "game/bot/BotClock.hpp"

#include "engine/Time.hpp"

namespace pv {

BotClock::BotClock(Settings settings) : _settings(settings) {
    _lookNanos = Time::ToNanos(settings.tapInterval);
    // A look every nanosecond at the least: a grid of nothing would never move on.
    if (_lookNanos <= 0) _lookNanos = 1;
}

void BotClock::Looked(int64_t nowNanos) {
    const int64_t next = (nowNanos / _lookNanos + 1) * _lookNanos;
    _nextLook = next > _nextLook ? next : _nextLook;
}

}  // namespace pv
