#pragma once

#include "engine/Lifetime.hpp"
#include "engine/Sequence.hpp"

namespace pv {

// A reference to a sequence kept past the frame it was made in (a bird's running walk, an airship's
// flight). It turns null once the manager has dropped the sequence; the shortcuts do nothing then.
class SequenceHandle {
public:
    SequenceHandle() = default;
    SequenceHandle(Sequence& sequence) : _sequence(&sequence), _life(sequence.Life()) {}

    Sequence* Get() const { return _sequence && !_life.Expired() ? _sequence : nullptr; }
    bool Valid() const { return Get() != nullptr; }
    explicit operator bool() const { return Valid(); }
    // Only after checking Valid().
    Sequence* operator->() const { return Get(); }

    // Neither completed nor killed.
    bool IsActive() const {
        Sequence* s = Get();
        return s && s->IsActive();
    }
    bool IsPlaying() const {
        Sequence* s = Get();
        return s && s->IsPlaying();
    }
    void Kill(bool complete = false) const {
        if (Sequence* s = Get()) s->Kill(complete);
    }
    void SetTimeScale(float scale) const {
        if (Sequence* s = Get()) s->SetTimeScale(scale);
    }
    void Reset() { *this = SequenceHandle(); }

private:
    Sequence* _sequence = nullptr;
    LifetimeRef _life;
};

}  // namespace pv
