#pragma once

#include <cstddef>
#include <vector>

#include "engine/Time.hpp"

namespace pv {

class Animator;
class World;

// Advances the animators of one world once per frame, after the tweens. Animators register
// themselves when they are added to an object and leave when they are freed, so a frame costs one
// pass over the animators and no walk of the tree.
class AnimatorSystem {
public:
    explicit AnimatorSystem(const World& world) : _world(&world) {}

    // Every animator of the world whose object is active in the hierarchy and not being destroyed,
    // in the order they were made: game-time ones by the frame's game delta, real-time ones by the
    // real delta, each times its own speed.
    void Tick(const Time& time);
    // The animators of this world, hidden ones included.
    std::size_t Count() const;

private:
    friend class Animator;
    static void Register(Animator& animator);
    static void Unregister(Animator& animator);
    // The animator must be looked at by the next pass: it was shown, or a clip started.
    static void Wake(Animator& animator);
    static void Compact();

    const World* _world;
};

}  // namespace pv
