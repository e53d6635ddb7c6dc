/*
 * Keeps two running sums of the balance's rises and works out the rate from the oldest kept
 * sample: 200 earned at second 10 and 700 at second 110 give 5 a second.
 */
#include "game/bot/BotIncomeMeter.hpp"

namespace pv {

void BotIncomeMeter::Note(double now, double coins) {
    // -1 means no balance seen yet. Restart resets only `_lastCoins`, so a new location's first
    // balance can add to the total but not to the rate.
    if (_lastSeen >= 0 && coins > _lastSeen) _total += coins - _lastSeen;
    _lastSeen = coins;
    if (_lastCoins >= 0 && coins > _lastCoins) _earned += coins - _lastCoins;
    _lastCoins = coins;
    if (!_samples.empty() && now < _samples.back().time) _samples.clear();  // the clock went back
    // One sample a second is plenty.
    if (_samples.empty() || now - _samples.back().time >= 1) _samples.push_back({now, _earned});
    while (_samples.size() > 1 && now - _samples[1].time >= WindowSeconds) _samples.pop_front();
}

double BotIncomeMeter::PerSecond(double now) const {
    if (_samples.empty()) return 0;
    const Sample& first = _samples.front();
    const double span = now - first.time;
    if (span < MinSeconds) return 0;
    return (_earned - first.earned) / span;
}

void BotIncomeMeter::Restart() {
    _samples.clear();
    _lastCoins = -1;
}

}  // namespace pv
