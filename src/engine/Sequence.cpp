/*
 * Plays tweens and callbacks laid out on one timeline, pass by pass. Items sorted by start time
 * point into _tweens or _callbacks by index. Advance scales the clock's time and AdvanceScaled
 * spends it: Play brings the timeline to a point, StartNextPass prepares another pass, and Finish
 * or End closes the sequence for good. While _playing is set, additions wait in _late, because
 * Play holds references into the lists; MergeLate moves them in between stretches. Callbacks can
 * kill the sequence, so _dead is checked again after they run.
 */
#include "engine/Sequence.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "engine/Log.hpp"
#include "engine/TweenManager.hpp"

namespace pv {

namespace {

// A frame longer than this many passes skips whole loops instead of playing each one.
constexpr int kMaxPassesPerAdvance = 64;
// Enough sequence time to play anything to its end.
constexpr int64_t kToTheEnd = std::numeric_limits<int64_t>::max() / 4;

// A scale of 1 skips the trip through double, which would lose exactness for large values. Other
// results are capped at kToTheEnd before the cast, as a double beyond the int64_t range must not
// be cast.
int64_t Scaled(int64_t nanos, float scale) {
    if (scale == 1.0f) return nanos;
    double v = std::round(static_cast<double>(nanos) * static_cast<double>(scale));
    return v >= static_cast<double>(kToTheEnd) ? kToTheEnd : static_cast<int64_t>(v);
}

}  // namespace

Sequence::Sequence(Key, TweenManager& manager, LifetimeRef owner)
    : _manager(&manager), _owner(std::move(owner)) {}

Sequence::~Sequence() = default;

void Sequence::Add(int64_t start, Tween tween) {
    if (_playing) {
        _late.push_back({start, std::move(tween), {}});
        return;
    }
    const int64_t duration = tween.DurationNanos();
    _tweens.push_back(std::move(tween));
    Item item{start, duration, static_cast<int>(_tweens.size() - 1), -1, false};
    // upper_bound places the item after others with the same start, so ties keep the order in
    // which they were added.
    auto at = std::upper_bound(_items.begin(), _items.end(), start,
                               [](int64_t s, const Item& i) { return s < i.start; });
    _items.insert(at, item);
    _lastTweenStart = start;
    _duration = std::max(_duration, start + duration);
}

void Sequence::AddCallback(int64_t at, std::function<void()> fn) {
    if (_playing) {
        _late.push_back({at, std::nullopt, std::move(fn)});
        return;
    }
    // Unlike Add, this path leaves _lastTweenStart alone: a Join after a callback still lines up
    // with the last tween.
    _callbacks.push_back(std::move(fn));
    Item item{at, 0, -1, static_cast<int>(_callbacks.size() - 1), false};
    auto pos = std::upper_bound(_items.begin(), _items.end(), at,
                                [](int64_t s, const Item& i) { return s < i.start; });
    _items.insert(pos, item);
    _duration = std::max(_duration, at);
}

void Sequence::MergeLate() {
    if (_late.empty()) return;
    std::vector<Late> late;
    // Swapped out first, and _playing lowered below, since Add and AddCallback would otherwise put
    // the entries straight back into _late.
    late.swap(_late);
    // Only called between stretches, when nothing walks the timeline.
    const bool playing = std::exchange(_playing, false);
    for (auto& l : late) {
        if (l.tween) {
            Add(l.start, std::move(*l.tween));
        } else {
            AddCallback(l.start, std::move(l.fn));
        }
    }
    _playing = playing;
}

Sequence& Sequence::Append(Tween tween) {
    Add(_duration, std::move(tween));
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    Add(_lastTweenStart, std::move(tween));
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, Tween tween) {
    Add(Tween::SecondsToNanos(atSeconds), std::move(tween));
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // No item is needed: the longer duration alone makes the gap. It works from a callback too,
    // because AdvanceScaled compares with _duration afresh after Play.
    _duration += Tween::SecondsToNanos(seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (_playing) {
        Log::Warning("[Tween] PrependInterval from a callback of the same sequence is ignored");
        return *this;
    }
    const int64_t shift = Tween::SecondsToNanos(seconds);
    for (auto& item : _items) item.start += shift;
    _duration += shift;
    // Moved along with the items, so a later Join still starts with the last tween.
    _lastTweenStart += shift;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    AddCallback(_duration, std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
    AddCallback(Tween::SecondsToNanos(atSeconds), std::move(fn));
    return *this;
}

Sequence& Sequence::SetLoops(int loops, LoopType type) {
    _loops = loops < 0 ? -1 : std::max(loops, 1);
    _loopType = type;
    return *this;
}

Sequence& Sequence::SetEase(Ease ease) {
    _ease = ease;
    return *this;
}

Sequence& Sequence::SetId(std::string id) {
    _id = std::move(id);
    return *this;
}

Sequence& Sequence::SetTimeScale(float scale) {
    // Tested first, because NaN < 0 is false and would slip past the next check.
    if (std::isnan(scale)) {
        Log::Warning("[Tween] Time scale NaN ignored; keeping " + std::to_string(_timeScale));
        return *this;
    }
    if (scale < 0) {
        Log::Warning("[Tween] Time scale " + std::to_string(scale) + " is negative; using 0");
        scale = 0;
    }
    _timeScale = scale;
    return *this;
}

Sequence& Sequence::SetUpdate(TimeKind kind) {
    _kind = kind;
    return *this;
}

Sequence& Sequence::OnComplete(std::function<void()> fn) {
    _onComplete = std::move(fn);
    return *this;
}

Sequence& Sequence::OnKill(std::function<void()> fn) {
    _onKill = std::move(fn);
    return *this;
}

void Sequence::Kill(bool complete) {
    if (complete) {
        Complete();
    } else {
        End(true);
    }
}

void Sequence::Complete() {
    if (_dead) return;
    if (Endless()) {
        // Makes the current pass the last: with 3 passes done and the 4th under way, _loops
        // becomes 4. Between passes nothing is left to play, so _loops becomes 3 and the sequence
        // finishes at once.
        _loops = _passOver ? _completedLoops : _completedLoops + 1;
        if (_passOver) {
            Finish(0);
            return;
        }
    }
    _completing = true;
    // From inside one of its own callbacks the running advance finishes the job.
    if (!_playing) AdvanceScaled(kToTheEnd);
}

float Sequence::Elapsed(bool includeLoops) const {
    // Between passes the finished one is already in _completedLoops, so counting _duration as well
    // would double it. After one 2 s pass both forms give 2 s.
    int64_t pass = _passOver ? (includeLoops ? 0 : _duration) : _elapsed;
    double total = static_cast<double>(pass);
    if (includeLoops) total += static_cast<double>(_completedLoops) * static_cast<double>(_duration);
    return static_cast<float>(total / Time::kNanosPerSecond);
}

float Sequence::Duration(bool includeLoops) const {
    double one = static_cast<double>(_duration) / Time::kNanosPerSecond;
    if (!includeLoops) return static_cast<float>(one);
    if (Endless()) return std::numeric_limits<float>::infinity();
    return static_cast<float>(one * _loops);
}

bool Sequence::Targets(const GameObject& object) const {
    for (const auto& t : _tweens) {
        if (t.TargetObject() == &object) return true;
    }
    for (const auto& l : _late) {
        if (l.tween && l.tween->TargetObject() == &object) return true;
    }
    return false;
}

bool Sequence::TargetsAlive() const {
    for (const auto& t : _tweens) {
        if (!t.Alive()) return false;
    }
    return true;
}

void Sequence::Advance(int64_t clockNanos) { AdvanceScaled(Scaled(clockNanos, _timeScale)); }

void Sequence::AdvanceScaled(int64_t left) {
    if (_dead || _playing) return;
    // A dead owner ends the sequence silently; a dead target (one is enough) still runs the kill
    // callback.
    if (!_owner.Alive()) {
        End(false);
        return;
    }
    if (!TargetsAlive()) {
        End(true);
        return;
    }
    _playing = true;
    // Its destructor runs on each way out of this method, so _playing cannot stay set and late
    // additions still reach the timeline.
    struct Done {
        Sequence& s;
        ~Done() {
            s._playing = false;
            s.MergeLate();
        }
    } done{*this};

    int passes = 0;
    for (;;) {
        // A callback may have called Complete during the last round; refilling the time left lets
        // this same loop play to the end.
        if (_completing) left = kToTheEnd;
        if (_passOver) {
            // A pass that ended exactly on the frame waits for time to move on before the next begins.
            if (left == 0 && _duration > 0) return;
            if (passes >= kMaxPassesPerAdvance) {
                if (_duration == 0) {
                    if (!_completing) return;
                    _completedLoops = std::max(_completedLoops, _loops - 1);
                } else {
                    int64_t whole = left / _duration;
                    // Leaves the last pass to be played for real, with its end values and
                    // callbacks: with 64 of 100 loops done, at most 35 are skipped.
                    if (!Endless()) whole = std::min<int64_t>(whole, _loops - _completedLoops - 1);
                    // An odd skip would break the alternation of directions, so 35 becomes 34.
                    if (_loopType == LoopType::Yoyo) whole -= whole % 2;
                    if (whole > 0) {
                        whole = std::min<int64_t>(whole, std::numeric_limits<int>::max() - _completedLoops);
                        _completedLoops += static_cast<int>(whole);
                        left -= whole * _duration;
                    }
                }
                passes = 0;
            }
            StartNextPass();
            if (_dead) return;
        }
        const int64_t step = std::min(_duration - _elapsed, left);
        _elapsed += step;
        left -= step;
        if (!Play(_elapsed, left)) return;
        // Merged before the test below, as it can raise _duration and so keep this pass going.
        MergeLate();
        if (_elapsed < _duration) {
            // A callback may have made the timeline longer: play on into the new part.
            if (left > 0 || _completing) continue;
            return;
        }
        _passOver = true;
        ++_completedLoops;
        ++passes;
        if (!Endless() && _completedLoops >= _loops) {
            // Unspent time is passed on for what onComplete starts; when completing it is only the
            // kToTheEnd filler, so it is dropped.
            Finish(_completing ? 0 : left);
            return;
        }
        // An endless zero-length sequence plays one pass per advance.
        if (_duration == 0 && Endless() && !_completing) return;
    }
}

void Sequence::StartNextPass() {
    _passOver = false;
    _elapsed = 0;
    for (auto& item : _items) item.done = false;
    switch (_loopType) {
        case LoopType::Restart:
            // Back to the start state, latest tween first so the earliest start value wins.
            for (auto it = _items.rbegin(); it != _items.rend(); ++it) {
                if (it->tween < 0) continue;
                Tween& t = _tweens[static_cast<size_t>(it->tween)];
                // A tween is begun before it is first applied, so one not started has nothing to
                // put back.
                if (!t.Started()) continue;
                if (!t.Alive()) {
                    End(true);
                    return;
                }
                t.Apply(0.0);
                if (_dead) return;
            }
            break;
        case LoopType::Yoyo: {
            _forward = !_forward;
            // The turning point was just played; its callbacks wait for the next turn.
            const int64_t turn = _forward ? 0 : _duration;
            for (auto& item : _items) {
                if (item.tween < 0 && item.start == turn) item.done = true;
            }
            break;
        }
        case LoopType::Incremental:
            for (auto& t : _tweens) t.SetLoopIndex(_completedLoops);
            break;
    }
}

// Elapsed time grows in both directions; with a duration of 10, an elapsed 3 on a backward pass is
// position 7.
int64_t Sequence::Position(int64_t elapsed) const { return _forward ? elapsed : _duration - elapsed; }

int64_t Sequence::Eased(int64_t position) const {
    if (_ease == Ease::Linear || _duration == 0) return position;
    double f =
        EaseValue(_ease, static_cast<float>(static_cast<double>(position) / static_cast<double>(_duration)));
    double p = std::round(f * static_cast<double>(_duration));
    return std::clamp(static_cast<int64_t>(p), int64_t{0}, _duration);
}

// Brings the timeline to toElapsed. Tweens follow the eased position, callbacks the plain one, so
// an ease changes the motion but not when callbacks fire. Returns false once the sequence has
// ended, and the caller must then stop.
bool Sequence::Play(int64_t toElapsed, int64_t leftAfter) {
    const int64_t at = Position(toElapsed);
    const int64_t eased = Eased(at);
    // Time left in this advance after a callback at position p, for what the callback starts.
    auto leftAfterPosition = [&](int64_t p) {
        // Forward, with toElapsed 10, a callback at 7 and 5 left after, the result is 3 + 5 = 8.
        // On a backward pass of length 10, position 7 is reached at elapsed 3, giving 7 + 5 = 12.
        int64_t reachedAt = _forward ? p : _duration - p;
        return std::max<int64_t>(0, toElapsed - reachedAt) + leftAfter;
    };
    auto apply = [&](Item& item) {
        Tween& t = _tweens[static_cast<size_t>(item.tween)];
        if (!t.Alive()) {
            End(true);
            return false;
        }
        if (!t.Started()) t.Begin();
        double progress;
        if (item.duration == 0) {
            // A zero-length tween is at its end as soon as a forward pass reaches it; going back,
            // it holds there until the position is no longer past its start, then drops to 0.
            progress = _forward || eased > item.start ? 1.0 : 0.0;
        } else {
            // With start 20 and duration 10, position 25 gives 0.5 and 40 clamps to 1, so a long
            // frame still leaves the end value.
            int64_t local = std::clamp(eased - item.start, int64_t{0}, item.duration);
            progress = static_cast<double>(local) / static_cast<double>(item.duration);
        }
        t.Apply(progress);
        return !_dead;
    };

    if (_forward) {
        // The farther of the two positions bounds the walk: at 4 with eased 6, a tween starting at
        // 5 is applied while a callback at 5 waits. Items are sorted, so the first start beyond it
        // ends the loop.
        const int64_t reach = std::max(at, eased);
        for (size_t i = 0; i < _items.size(); ++i) {
            Item& item = _items[i];
            if (item.start > reach) break;
            if (item.done) continue;
            if (item.tween < 0) {
                if (item.start > at) continue;
                item.done = true;
                if (!Fire(_callbacks[static_cast<size_t>(item.callback)], leftAfterPosition(item.start)))
                    return false;
                continue;
            }
            if (!apply(item)) return false;
            const int64_t end = item.start + item.duration;
            // Both positions must be past the end, since an ease that overshoots may bring the
            // tween back into range.
            if (at >= end && eased >= end) item.done = true;
        }
    } else {
        const int64_t reach = std::min(at, eased);
        // Walks from the latest start down, so where tweens overlap the earlier one is applied
        // last.
        for (size_t i = _items.size(); i-- > 0;) {
            Item& item = _items[i];
            if (item.done) continue;
            if (item.tween < 0) {
                if (item.start < at) continue;
                item.done = true;
                if (!Fire(_callbacks[static_cast<size_t>(item.callback)], leftAfterPosition(item.start)))
                    return false;
                continue;
            }
            // No break here: the order is by start, not by end, so an earlier item may reach
            // further than this one.
            if (item.start + item.duration < reach) continue;
            if (!apply(item)) return false;
            if (at <= item.start && eased <= item.start) item.done = true;
        }
    }
    return !_dead;
}

void Sequence::Invoke(const std::function<void()>& fn, int64_t leftScaled) {
    if (!fn) return;
    const int64_t saved = _manager->_carry;
    int64_t clock = 0;
    if (!_completing && _timeScale > 0) {
        // Back to clock time: 100 of sequence time left at scale 2 is 50 on the clock.
        clock = _timeScale == 1.0f ? leftScaled
                                   : static_cast<int64_t>(static_cast<double>(leftScaled) / _timeScale);
    }
    _manager->_carry = clock;
    // Inside a Tick the callback happens that much before the frame's end: what it starts counts from there.
    std::optional<Time::MomentScope> at;
    if (const Time* time = _manager->_clock; time != nullptr && _manager->_ticking && _kind == TimeKind::Game)
        at.emplace(*time, time->GameNanos() - clock);
    // Exceptions stop here, so _carry is put back and the rest of the timeline can play on.
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(std::string("[Tween] Callback of sequence '") + _id + "' threw: " + e.what());
    } catch (...) {
        Log::Error("[Tween] Callback of sequence '" + _id + "' threw");
    }
    _manager->_carry = saved;
}

bool Sequence::Fire(const std::function<void()>& fn, int64_t leftScaled) {
    // Checked before each callback, since the one before may have ended the owner.
    if (!_owner.Alive()) {
        End(false);
        return false;
    }
    Invoke(fn, leftScaled);
    return !_dead;
}

void Sequence::Finish(int64_t leftScaled) {
    // Set before the callbacks, so Kill or Complete called from them does nothing.
    _dead = true;
    _completed = true;
    if (!_owner.Alive()) return;
    // Moved out first: a callback may set new ones on this sequence, which no longer runs them.
    std::function<void()> onComplete = std::move(_onComplete);
    std::function<void()> onKill = std::move(_onKill);
    Invoke(onComplete, leftScaled);
    // onComplete may have ended the owner, so it is asked again.
    if (_owner.Alive()) Invoke(onKill, 0);
}

void Sequence::End(bool notify) {
    // Finish sets _dead as well, so a sequence that has completed cannot be ended a second time.
    if (_dead) return;
    _dead = true;
    if (!notify || !_owner.Alive()) return;
    std::function<void()> onKill = std::move(_onKill);
    Invoke(onKill, 0);
}

}  // namespace pv
