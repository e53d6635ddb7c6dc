#pragma once

#include <cstdint>

namespace pv {

// Which clock a wait or a timer follows: game time stops with the time scale, real time never does.
enum class TimeKind { Game, Real };

// The frame clock. The host calls BeginFrame once per frame with the real seconds that passed; nothing in
// the engine or the game reads any other clock.
//
// Totals are also kept as whole nanoseconds so that timers compare exact integers: ten frames of 0.1 s
// are exactly one second, and a coarse headless step loses nothing.
class Time {
public:
    static constexpr int64_t kNanosPerSecond = 1'000'000'000;
    // A due time that no clock reaches.
    static constexpr int64_t kNever = INT64_MAX;
    // Clocks stop here (about 146 years), well below kNever.
    static constexpr int64_t kClockLimit = INT64_MAX / 2;

    // Negative, NaN or infinite deltas count as 0.
    void BeginFrame(double realDeltaSeconds);

    double UnscaledDeltaTime() const { return _realDelta; }
    double DeltaTime() const { return _gameDelta; }
    float TimeScale() const { return _timeScale; }
    // Takes effect from the next frame. A negative scale freezes (0); NaN or infinity is ignored.
    void SetTimeScale(float scale);

    double GameTime() const { return static_cast<double>(_gameNanos) / kNanosPerSecond; }
    double RealTime() const { return static_cast<double>(_realNanos) / kNanosPerSecond; }
    int64_t FrameCount() const { return _frameCount; }

    int64_t GameNanos() const { return _gameNanos; }
    int64_t RealNanos() const { return _realNanos; }
    int64_t Nanos(TimeKind kind) const { return kind == TimeKind::Game ? _gameNanos : _realNanos; }

    // The game moment of what runs now, in nanoseconds. Inside Engine::Step it is the moment the running
    // code happens at: a timer's due moment while it runs, a delay's end in the task it resumed, the
    // point inside the frame of a tween's callback or an animation event, a countdown's end; anywhere
    // else in the frame the frame's start (all of the frame is still ahead of it). Outside a step, and
    // for a Time that no engine steps, it is GameNanos(). Timers, delays, sequences and clips started
    // now count from it, so what a coarse frame starts midway plays only the rest of that frame.
    int64_t MomentNanos() const { return _hasMoment ? _moment : _gameNanos; }
    // Game nanoseconds at the start of the frame being stepped (the previous total).
    int64_t FrameStartNanos() const { return _frameStartNanos; }
    // For code that knows when what it reacts to happened (a countdown that ended midway through the
    // frame); the scope that set the moment puts the old one back.
    void SetMoment(int64_t nanos) const {
        if (_hasMoment) _moment = nanos;
    }

    // Sets the moment for its lifetime and then puts back the one before.
    class MomentScope {
    public:
        MomentScope(const Time& time, int64_t nanos)
            : _time(time), _had(time._hasMoment), _saved(time._moment) {
            time._hasMoment = true;
            time._moment = nanos;
        }
        ~MomentScope() {
            _time._hasMoment = _had;
            _time._moment = _saved;
        }
        MomentScope(const MomentScope&) = delete;
        MomentScope& operator=(const MomentScope&) = delete;

    private:
        const Time& _time;
        bool _had;
        int64_t _saved;
    };

    // Rounded to the nearest nanosecond; NaN and negatives give 0, huge values and infinity kNever.
    static int64_t ToNanos(double seconds);
    // a + b for non-negative b, saturating at kNever.
    static int64_t AddNanos(int64_t a, int64_t b);

private:
    double _realDelta = 0;
    double _gameDelta = 0;
    float _timeScale = 1.0f;
    int64_t _gameNanos = 0;
    int64_t _realNanos = 0;
    int64_t _frameCount = 0;
    int64_t _frameStartNanos = 0;
    // Bookkeeping of the frame loop, not of the clock: set while a step runs.
    mutable bool _hasMoment = false;
    mutable int64_t _moment = 0;
};

}  // namespace pv
