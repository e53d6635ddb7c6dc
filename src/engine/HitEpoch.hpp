#pragma once

#include <cstdint>

namespace pv {

// Counts the changes that can alter which colliders contain a point: a transform set or posed, a
// collider's shape, an object's layer, any change to the world's lists (objects and components made,
// shown, hidden, moved in the tree or destroyed), and the end of every engine frame. Point queries
// keep what they found only while the count stands still (Physics2D), so a change costs one increment.
// One count serves every world: the engine runs on one thread.
class HitEpoch {
public:
    static std::uint64_t Now() { return _now; }
    static void Bump() { ++_now; }

    // Around writing a pose that was counted when it was played: the write changes nothing a query
    // could tell, so it leaves the count where it was.
    class Unchanged {
    public:
        Unchanged() : _at(_now) {}
        ~Unchanged() { _now = _at; }
        Unchanged(const Unchanged&) = delete;
        Unchanged& operator=(const Unchanged&) = delete;

    private:
        std::uint64_t _at;
    };

private:
    static inline std::uint64_t _now = 1;
};

}  // namespace pv
