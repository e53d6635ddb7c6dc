#include "engine/Random.hpp"

namespace pv {

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Plain modulo over 64 bits: the bias is far below anything a player could notice, and unlike
    // the standard distributions it gives the same numbers with every standard library.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(_engine() % span));
}

double Random::Value01() { return static_cast<double>(_engine() >> 11) * (1.0 / 9007199254740992.0); }

float Random::Range(float min, float max) {
    if (max <= min) return min;
    return min + static_cast<float>(Value01()) * (max - min);
}

}  // namespace pv
