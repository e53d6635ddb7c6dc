/*
 * Keeps no state of its own: callers hold the speed and direction and pass them in by reference.
 * During a drag Turn flips the direction and restarts the finger, so the age that ReleaseSpeed
 * divides by counts from the turn; after the release, Glide spends that speed step by step.
 */
#include "game/interface/scroll/ScrollFling.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Engine.hpp"
#include "engine/Input.hpp"

namespace pv {

float ScrollFling::Glide(float& speed, float decrement, float dt) {
    // v t - a t^2 / 2, up to the moment it stops.
    const float moving = decrement > 0 ? std::min(dt, speed / decrement) : dt;
    // Speed 10, decrement 20 and dt 1 stop after 0.5 s and travel 10 * 0.5 - 10 * 0.25 = 2.5;
    // using the whole dt would give 0.
    const float travel = speed * moving - 0.5f * decrement * moving * moving;
    speed = std::max(0.0f, speed - dt * decrement);
    return travel;
}

int ScrollFling::DirectionOf(float delta, bool followsFinger) {
    // The negated comparison also sends a NaN to 0.
    if (!(std::fabs(delta) > std::numeric_limits<float>::min())) return 0;
    const int way = delta > 0.0f ? 1 : -1;
    return followsFinger ? way : -way;
}

bool ScrollFling::Turn(const Finger& finger, float delta, bool followsFinger, int& direction) {
    const int way = DirectionOf(delta, followsFinger);
    if (way == 0 || way == direction) return false;
    direction = way;
    if (Engine::HasCurrent()) Engine::Current().GetInput().RestartFinger(finger.index);
    return true;
}

double ScrollFling::RestedSeconds(const Finger& finger,
                                  const std::function<float(const FingerSnapshot&)>& axis, float offset) {
    if (finger.snapshots.empty()) return 0.0;
    const float last = axis(finger.snapshots.back());
    for (const FingerSnapshot& shot : finger.snapshots)
        if (std::fabs(axis(shot) - last) <= offset) return finger.age - shot.age;
    return 0.0;
}

float ScrollFling::ReleaseSpeed(const Finger& finger, float travel,
                                const std::function<float(const FingerSnapshot&)>& axis, const Rules& rules) {
    if (!(finger.age > 0.0)) return 0.0f;
    const double rested = RestedSeconds(finger, axis, rules.lastSnapshotOffset);
    if (rested >= rules.minimalFingerAgeToStop && travel > rules.lastSnapshotOffset) return 0.0f;
    // A travel of 3 in 0.5 s with a multiplier of 1 gives speed 6.
    return travel * rules.speedMultiplier / static_cast<float>(finger.age);
}

}  // namespace pv
