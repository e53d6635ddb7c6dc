#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Ease.hpp"
#include "engine/Lifetime.hpp"
#include "engine/Time.hpp"
#include "engine/Tween.hpp"

namespace pv {

class GameObject;
class TweenManager;

enum class LoopType { Restart, Yoyo, Incremental };

// A timeline of tweens and callbacks, played by the TweenManager that made it. Build it right after
// CreateSequence; it starts playing at the manager's next Tick.
//
// Time is kept in whole nanoseconds so remainders carry exactly: three appended 1 s moves stepped by
// 0.3 s end on the frame at 3.0 s, on their exact end positions, however coarse the frames. A frame that
// jumps over several tweens plays them in order, each starting from where the one before left the
// target, and fires each callback it passes once, in time order.
//
// The sequence ends (and is dropped at the end of that Tick) when it completes, is killed, its owner's
// life ends (then nothing more is called), or a tween's target is destroyed (then OnKill still runs
// if the owner lives). OnKill runs whenever it ends while the owner lives, completion included.
class Sequence {
    struct Key {
        explicit Key() = default;
    };

public:
    // Made only by TweenManager::CreateSequence.
    Sequence(Key, TweenManager& manager, LifetimeRef owner);
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    // At the end of the timeline.
    Sequence& Append(Tween tween);
    // At the start of the tween added last (0 when there is none), side by side with it.
    Sequence& Join(Tween tween);
    Sequence& Insert(float atSeconds, Tween tween);
    Sequence& AppendInterval(float seconds);
    // Shifts everything already in the timeline later.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atSeconds, std::function<void()> fn);

    // `loops` passes in all (0 counts as 1); -1 (any negative) loops for ever. Restart jumps back to the
    // start state, Yoyo plays back and forth (a callback at a turning point fires once per turn),
    // Incremental goes on from where each pass ended.
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Eases the whole timeline (Linear unless set); each tween keeps its own ease as well.
    Sequence& SetEase(Ease ease);
    Sequence& SetId(std::string id);
    // From the next Tick on; what has been played is not replayed. Negative is logged and used as 0.
    Sequence& SetTimeScale(float scale);
    // Game time (the default) stops with the engine's time scale; real time never does.
    Sequence& SetUpdate(TimeKind kind);
    Sequence& OnComplete(std::function<void()> fn);
    Sequence& OnKill(std::function<void()> fn);

    // Stops where it stands, or (complete) plays on to the end at once as Complete() does.
    void Kill(bool complete = false);
    // Plays every remaining pass at once (an endless sequence finishes its current pass), firing the
    // callbacks it passes and OnComplete, then ends.
    void Complete();
    void Pause() { _paused = true; }
    void Play() { _paused = false; }

    // Not yet completed or killed.
    bool IsActive() const { return !_dead; }
    bool IsPlaying() const { return !_dead && !_paused; }
    bool IsComplete() const { return _completed; }
    // Seconds of sequence time played, of all passes or of the current one.
    float Elapsed(bool includeLoops = true) const;
    // One pass, or all of them (infinity when endless).
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const { return _completedLoops; }
    float TimeScale() const { return _timeScale; }
    TimeKind UpdateKind() const { return _kind; }
    const std::string& Id() const { return _id; }
    bool Targets(const GameObject& object) const;
    // Ends when the sequence is dropped; tie subscriptions that drive it (a synced time scale) to it.
    LifetimeRef Life() const { return _life.Ref(); }

private:
    friend class TweenManager;

    struct Item {
        int64_t start;
        int64_t duration;
        int tween;     // index in _tweens, or -1 for a callback
        int callback;  // index in _callbacks
        bool done;
    };

    // Added while the sequence is playing (from one of its own callbacks); merged after the stretch.
    struct Late {
        int64_t start;
        std::optional<Tween> tween;
        std::function<void()> fn;
    };

    void Add(int64_t start, Tween tween);
    void MergeLate();
    void AddCallback(int64_t at, std::function<void()> fn);
    // Advances by `clockNanos` of its clock, times its own scale.
    void Advance(int64_t clockNanos);
    void AdvanceScaled(int64_t nanos);
    void StartNextPass();
    // Plays the current pass up to `toElapsed` (`leftAfter` is what this advance still holds after it);
    // false once the sequence has ended.
    bool Play(int64_t toElapsed, int64_t leftAfter);
    int64_t Position(int64_t elapsed) const;
    int64_t Eased(int64_t position) const;
    bool Fire(const std::function<void()>& fn, int64_t leftScaled);
    void Invoke(const std::function<void()>& fn, int64_t leftScaled);
    bool TargetsAlive() const;
    void Finish(int64_t leftScaled);
    // Ends it: with OnKill when `notify` and the owner lives.
    void End(bool notify);
    bool Endless() const { return _loops < 0; }

    TweenManager* _manager;
    LifetimeRef _owner;
    Lifetime _life;
    std::vector<Item> _items;  // sorted by start, ties in the order added
    std::vector<Tween> _tweens;
    std::vector<std::function<void()>> _callbacks;
    std::vector<Late> _late;
    std::function<void()> _onComplete;
    std::function<void()> _onKill;
    std::string _id;
    int64_t _duration = 0;
    int64_t _lastTweenStart = 0;
    int64_t _elapsed = 0;  // into the current pass
    int64_t _credit = 0;   // clock time owed from the moment it was created in a callback
    // Made outside a Tick: the game moment it was made at, from which its first Tick plays it.
    int64_t _startMoment = 0;
    bool _fromMoment = false;
    int _loops = 1;
    int _completedLoops = 0;
    LoopType _loopType = LoopType::Restart;
    Ease _ease = Ease::Linear;
    float _timeScale = 1.0f;
    TimeKind _kind = TimeKind::Game;
    bool _forward = true;
    bool _passOver = false;
    bool _paused = false;
    bool _dead = false;
    bool _completed = false;
    bool _completing = false;
    bool _playing = false;
};

}  // namespace pv
