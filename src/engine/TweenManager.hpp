#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Lifetime.hpp"
#include "engine/Sequence.hpp"
#include "engine/Time.hpp"
#include "engine/Tween.hpp"

namespace pv {

class GameObject;

// Owns and plays every sequence. Tick once per frame, after the component updates: game-time sequences
// advance by the frame's game delta times their own time scale, real-time ones by the real delta.
//
// A sequence made before the Tick of a frame (in an update, a timer, a task) plays that whole frame.
// One made by a callback during the Tick (an OnComplete that starts the next walk) plays the time the
// frame still held after that callback, in the same Tick, so chains of sequences keep their rhythm
// under coarse frames too.
//
// Destroying the manager drops every sequence without calling anything.
class TweenManager {
public:
    TweenManager() = default;
    // With the engine's clock, a sequence made outside a Tick plays from the moment it was made
    // (Time::MomentNanos): one made by a timer due midway through a frame plays only the rest of it,
    // one made by an animation event after the Tick also the rest of that frame, at the next Tick.
    explicit TweenManager(const Time* clock) : _clock(clock) {}
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The sequence lives until it ends; with an owner it ends silently when the owner's life does.
    // The reference is valid until the next Tick at least; keep a SequenceHandle beyond that.
    Sequence& CreateSequence(LifetimeRef owner = {});
    // A sequence of one tween.
    Sequence& Play(Tween tween, LifetimeRef owner = {});

    void Tick(const Time& time);

    // Each returns how many sequences it ended.
    int KillById(std::string_view id, bool complete = false);
    // Every sequence with a tween on this object.
    int KillTarget(const GameObject& target, bool complete = false);
    int KillAll(bool complete = false);

    // Sequences neither completed nor killed.
    std::size_t Count() const;
    bool IsTweening(std::string_view id) const;
    bool IsTweening(const GameObject& target) const;

private:
    friend class Sequence;

    template <class Match>
    int KillWhere(Match match, bool complete);
    // Frees an ended sequence as deleting it would (its callbacks go, its handles turn null) but keeps
    // its memory and its lists' room for the next CreateSequence.
    void Recycle(std::unique_ptr<Sequence> sequence);

    std::vector<std::unique_ptr<Sequence>> _sequences;
    // Made during Tick; they join _sequences within it.
    std::vector<std::unique_ptr<Sequence>> _pending;
    std::vector<std::unique_ptr<Sequence>> _graveyard;
    // Ended ones, blank, to be made again.
    std::vector<std::unique_ptr<Sequence>> _spare;
    // Clock nanoseconds of this Tick left after the callback that is running.
    int64_t _carry = 0;
    bool _ticking = false;
    const Time* _clock = nullptr;
};

}  // namespace pv
