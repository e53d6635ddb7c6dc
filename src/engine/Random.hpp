#pragma once

#include <cstdint>
#include <random>

namespace pv {

// The one random generator of the game, seeded once.
class Random {
public:
    explicit Random(uint64_t seed = 1) : _engine(seed) {}
    void Seed(uint64_t seed) { _engine.seed(seed); }

    // Whole number in [min, max) (the empty range gives min).
    int Range(int min, int max);
    // Float in [min, max].
    float Range(float min, float max);
    double Value01();
    std::mt19937_64& Engine() { return _engine; }

private:
    std::mt19937_64 _engine;
};

}  // namespace pv
