/*
 * Keeps timers in a list sorted by id and runs those that fall due, on two clocks, in order of how
 * far into the frame they fall. Add puts a new timer into _entries, or into _pending while Tick is
 * running. Tick collects the due ones in a heap, calls Run on them, pushes periodic ones back
 * while they are still due, then merges _pending. Cancelling only sets the dead flag; Compact
 * erases flagged entries at the end of a Tick.
 */
#include "engine/Scheduler.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "engine/Log.hpp"

namespace pv {

namespace {

int Slot(TimeKind kind) { return kind == TimeKind::Game ? 0 : 1; }

// Binary search, valid because ids only grow and both lists are appended to in id order. The
// pointer is good until the list next changes size.
template <class Entries>
auto FindIn(Entries& entries, TimerId id) -> decltype(entries.data()) {
    auto it = std::lower_bound(entries.begin(), entries.end(), id,
                               [](const auto& e, TimerId wanted) { return e.id < wanted; });
    return it != entries.end() && it->id == id ? &*it : nullptr;
}

}  // namespace

Scheduler::Scheduler(const Time& time) : _time(time) {
    for (TimeKind kind : {TimeKind::Game, TimeKind::Real}) {
        // An empty frame at the current totals, so the first Tick covers just the time since
        // construction.
        _frameStart[Slot(kind)] = _frameEnd[Slot(kind)] = time.Nanos(kind);
    }
}

Scheduler::~Scheduler() = default;

TimerId Scheduler::After(double seconds, std::function<void()> fn, TimeKind kind, std::string tag,
                         LifetimeRef owner) {
    if (std::isnan(seconds) || seconds < 0) {
        Log::Warning("Scheduler: delay " + std::to_string(seconds) +
                     " s is not valid; running at the next tick");
    }
    return Add(Time::ToNanos(seconds), 0, false, std::move(fn), kind, std::move(tag), std::move(owner));
}

TimerId Scheduler::Every(double period, std::function<void()> fn, TimeKind kind, std::string tag,
                         LifetimeRef owner, double firstDelay) {
    int64_t periodNanos = Time::ToNanos(period);
    if (periodNanos <= 0) {
        Log::Warning("Scheduler: period " + std::to_string(period) +
                     " s is not positive; running once per tick" +
                     (tag.empty() ? std::string() : " (tag \"" + tag + "\")"));
        periodNanos = 0;
    }
    int64_t first = firstDelay >= 0 ? Time::ToNanos(firstDelay) : periodNanos;
    return Add(first, periodNanos, true, std::move(fn), kind, std::move(tag), std::move(owner));
}

TimerId Scheduler::Add(int64_t delay, int64_t period, bool periodic, std::function<void()> fn, TimeKind kind,
                       std::string tag, LifetimeRef owner) {
    if (!fn) {
        Log::Warning("Scheduler: ignored a call with no function" +
                     (tag.empty() ? std::string() : " (tag \"" + tag + "\")"));
        return 0;
    }
    // A game-time call counts from the moment of what schedules it (a callback's due moment, a point
    // inside the frame); a real-time one from the real-time callback that schedules it, or from now.
    int64_t base = kind == TimeKind::Game          ? _time.MomentNanos()
                   : _hasBase && _baseKind == kind ? _base
                                                   : _time.Nanos(kind);
    Entry e;
    e.id = _nextId++;
    e.due = Time::AddNanos(base, delay);
    e.period = period;
    e.fn = std::move(fn);
    e.tag = std::move(tag);
    e.owner = std::move(owner);
    e.kind = kind;
    e.periodic = periodic;
    // Copied before the entry is moved away. During a Tick the entry goes to _pending, since
    // growing _entries would invalidate the reference that Tick and Run hold to the running one.
    TimerId id = e.id;
    (_ticking ? _pending : _entries).push_back(std::move(e));
    return id;
}

Scheduler::Entry* Scheduler::Find(TimerId id) {
    if (Entry* e = FindIn(_entries, id)) return e;
    return FindIn(_pending, id);
}

const Scheduler::Entry* Scheduler::Find(TimerId id) const {
    if (const Entry* e = FindIn(_entries, id)) return e;
    return FindIn(_pending, id);
}

bool Scheduler::Live(const Entry& e) const { return !e.dead && !e.owner.Expired(); }

void Scheduler::Cancel(TimerId id) {
    if (Entry* e = Find(id); e && !e->dead) {
        // Only flagged, not erased: a callback may be cancelling itself, and its function must
        // stay alive until it returns.
        e->dead = true;
        _dirty = true;
    }
}

void Scheduler::StopTag(std::string_view tag) {
    if (tag.empty()) return;
    for (auto* list : {&_entries, &_pending}) {
        for (Entry& e : *list) {
            if (!e.dead && e.tag == tag) {
                e.dead = true;
                _dirty = true;
            }
        }
    }
}

bool Scheduler::IsActive(TimerId id) const {
    const Entry* e = Find(id);
    return e && Live(*e);
}

size_t Scheduler::Count() const {
    size_t n = 0;
    for (const auto* list : {&_entries, &_pending}) {
        for (const Entry& e : *list) n += Live(e) ? 1 : 0;
    }
    return n;
}

void Scheduler::SetCatchUpLimit(TimerId id, int maxRunsPerTick) {
    if (Entry* e = Find(id)) e->catchUpLimit = std::max(0, maxRunsPerTick);
}

void Scheduler::SetCosmetic(TimerId id) {
    if (Entry* e = Find(id)) e->cosmetic = true;
}

int64_t Scheduler::NextGameDue(int64_t after) const {
    int64_t next = Time::kNever;
    for (const auto* list : {&_entries, &_pending})
        for (const Entry& e : *list)
            if (e.kind == TimeKind::Game && !e.cosmetic && e.due > after && e.due < next && Live(e))
                next = e.due;
    return next;
}

// Where in its frame a call falls: a frame from 100 to 300 with a due moment of 150 gives 0.25. A
// call overdue from before the frame gives a negative value and so sorts ahead of those inside it;
// a clock that stood still gives 0.
double Scheduler::MomentOf(const Entry& e) const {
    int s = Slot(e.kind);
    int64_t length = _frameEnd[s] - _frameStart[s];
    if (length <= 0) return 0.0;
    return static_cast<double>(e.due - _frameStart[s]) / static_cast<double>(length);
}

void Scheduler::Tick() {
    if (_ticking) {
        Log::Error("Scheduler: Tick called from inside a timer callback; ignored");
        return;
    }
    _ticking = true;
    // A heap with the earliest moment on top, ties in creation order.
    auto later = [](const Due& a, const Due& b) {
        return a.moment != b.moment ? a.moment > b.moment : a.id > b.id;
    };
    for (TimeKind kind : {TimeKind::Game, TimeKind::Real}) {
        int s = Slot(kind);
        // Frames join end to end, so no moment between two Ticks is skipped. Both clocks must be
        // set before MomentOf is used below.
        _frameStart[s] = _frameEnd[s];
        _frameEnd[s] = _time.Nanos(kind);
    }

    _due.clear();
    for (size_t i = 0; i < _entries.size(); ++i) {
        Entry& e = _entries[i];
        if (e.dead) continue;
        if (e.owner.Expired()) {
            e.dead = true;
            _dirty = true;
            continue;
        }
        e.runsThisTick = 0;
        if (e.due <= _frameEnd[Slot(e.kind)]) _due.push_back({MomentOf(e), e.id, i});
    }
    std::make_heap(_due.begin(), _due.end(), later);

    while (!_due.empty()) {
        std::pop_heap(_due.begin(), _due.end(), later);
        Due next = _due.back();
        _due.pop_back();
        // New calls go to _pending, so the index stays valid through every callback.
        Entry& e = _entries[next.index];
        // An earlier callback in this Tick may have cancelled this call, or ended its owner, since
        // it was queued.
        if (e.dead) continue;
        if (e.owner.Expired()) {
            e.dead = true;
            _dirty = true;
            continue;
        }
        Run(e);
        if (!e.periodic || e.dead) continue;

        int64_t now = _frameEnd[Slot(e.kind)];
        if (e.period <= 0) {
            // Already due at the next Tick, even if the clock does not move.
            e.due = now;  // once per tick
            continue;
        }
        e.due = Time::AddNanos(e.due, e.period);
        if (e.due > now) continue;
        if (e.catchUpLimit > 0 && e.runsThisTick >= e.catchUpLimit) {
            // Drop the missed periods, keep the phase.
            int64_t missed = (now - e.due) / e.period + 1;
            e.due =
                Time::AddNanos(e.due, missed > Time::kNever / e.period ? Time::kNever : missed * e.period);
            continue;
        }
        // Back into the heap with its new moment, so repeated runs interleave with other timers in
        // order of time.
        _due.push_back({MomentOf(e), e.id, next.index});
        std::push_heap(_due.begin(), _due.end(), later);
    }

    _ticking = false;
    // Pending ids are all higher than those in _entries, so appending keeps the list sorted for
    // FindIn.
    if (!_pending.empty()) {
        for (Entry& e : _pending) _entries.push_back(std::move(e));
        _pending.clear();
    }
    if (_dirty) Compact();
}

void Scheduler::Run(Entry& e) {
    // Flagged before the call, so a one-shot timer already counts as inactive inside its own
    // callback.
    if (!e.periodic) {
        e.dead = true;
        _dirty = true;
    }
    ++e.runsThisTick;
    _hasBase = true;
    _baseKind = e.kind;
    // Add reads this for real-time calls made inside a real-time callback: one due at 5 s that
    // schedules another 2 s later gets 7 s, even if the frame ended at 6 s.
    _base = e.due;
    // A real-time call happens at the same fraction of the frame on the game clock.
    const int64_t gameLength = _frameEnd[0] - _frameStart[0];
    // Halfway through the real frame, with a game frame from 100 to 200, gives 150; the clamp puts
    // an overdue call at the game frame's start.
    const int64_t moment = e.kind == TimeKind::Game
                               ? e.due
                               : _frameStart[0] + static_cast<int64_t>(std::clamp(MomentOf(e), 0.0, 1.0) *
                                                                       static_cast<double>(gameLength));
    const Time::MomentScope at(_time, moment);
    try {
        e.fn();
    } catch (const std::exception& ex) {
        Log::Error("Scheduler: a timer callback" +
                   (e.tag.empty() ? std::string() : " (tag \"" + e.tag + "\")") + " threw: " + ex.what());
    } catch (...) {
        Log::Error("Scheduler: a timer callback" +
                   (e.tag.empty() ? std::string() : " (tag \"" + e.tag + "\")") +
                   " threw an unknown exception");
    }
    _hasBase = false;
}

// Must not run while Tick holds indices into _entries. remove_if keeps the order, so the list
// stays sorted by id.
void Scheduler::Compact() {
    _entries.erase(std::remove_if(_entries.begin(), _entries.end(), [](const Entry& e) { return e.dead; }),
                   _entries.end());
    _dirty = false;
}

}  // namespace pv
