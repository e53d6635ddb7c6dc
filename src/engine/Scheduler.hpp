#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Lifetime.hpp"
#include "engine/Time.hpp"

namespace pv {

// 0 is never a timer.
using TimerId = uint64_t;

// Delayed and periodic calls in game or real seconds.
//
// Due times are absolute on the chosen clock, so timers carry their remainders: a 1-second periodic call
// stepped by 0.3 s fires at 1.2, 2.1, 3.0, ... (once per accumulated second), and one frame of 2.5 s
// fires it twice and keeps the 0.5. Calls due in the same Tick run in the order of their due moments
// within the frame (game and real clocks compared by how far into the frame each falls), ties in
// creation order.
//
// During Tick, callbacks may schedule, cancel and stop tags freely (their own included). A call created
// during Tick never runs in that same Tick; when it is created from a callback of the same clock it
// counts from that callback's due moment, not from the frame's end, so chains of After() keep their
// rhythm under coarse steps too.
//
// A call with an owner is dropped, never invoked, once the owner's Lifetime ends. An exception that
// escapes a callback is logged as an error and the other calls go on.
//
// The low-frequency real-time tick is simply a real-time periodic call:
//     scheduler.Every(1.0, [this] { OnSecond(); }, TimeKind::Real, "clock");
// Add SetCatchUpLimit(id, 1) when it must not catch up after a long frame (the app back from the
// background): it then fires once and drops the missed periods, keeping its phase.
class Scheduler {
public:
    // The Time must outlive the scheduler; it is read at Tick and whenever a call is scheduled.
    explicit Scheduler(const Time& time);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs fn once, `seconds` from now (NaN or negative: at the next Tick). Returns 0 for an empty fn.
    TimerId After(double seconds, std::function<void()> fn, TimeKind kind = TimeKind::Game,
                  std::string tag = {}, LifetimeRef owner = {});
    // Runs fn every `period` seconds, first after `firstDelay` (negative: one period). A period that is
    // not positive is logged and the call runs once per Tick.
    TimerId Every(double period, std::function<void()> fn, TimeKind kind = TimeKind::Game,
                  std::string tag = {}, LifetimeRef owner = {}, double firstDelay = -1);

    void Cancel(TimerId id);
    // Cancels every call with this tag; an empty tag stops nothing.
    void StopTag(std::string_view tag);
    // Scheduled, not cancelled, owner alive, and (for a one-shot call) not yet run.
    bool IsActive(TimerId id) const;
    // Number of active calls.
    size_t Count() const;
    // At most this many runs of a periodic call per Tick (0: no limit, the default).
    void SetCatchUpLimit(TimerId id, int maxRunsPerTick);
    // A call that reads nothing the world's motion changes (it only tidies an effect away): NextGameDue
    // leaves it out, so a host stepping coarse frames ends none at its moment.
    void SetCosmetic(TimerId id);

    // The earliest due moment after `after` of an active game-time call that is not cosmetic, or
    // Time::kNever.
    int64_t NextGameDue(int64_t after) const;

    // Runs everything due by the Time's current totals.
    void Tick();

private:
    struct Entry {
        TimerId id = 0;
        int64_t due = 0;
        int64_t period = 0;
        std::function<void()> fn;
        std::string tag;
        LifetimeRef owner;
        TimeKind kind = TimeKind::Game;
        bool periodic = false;
        bool dead = false;
        bool cosmetic = false;
        int catchUpLimit = 0;
        int runsThisTick = 0;
    };
    struct Due {
        double moment;  // fraction of the frame at which it falls due
        TimerId id;
        size_t index;
    };

    TimerId Add(int64_t delay, int64_t period, bool periodic, std::function<void()> fn, TimeKind kind,
                std::string tag, LifetimeRef owner);
    Entry* Find(TimerId id);
    const Entry* Find(TimerId id) const;
    bool Live(const Entry& e) const;
    double MomentOf(const Entry& e) const;
    void Run(Entry& e);
    void Compact();

    const Time& _time;
    std::vector<Entry> _entries;  // sorted by id
    std::vector<Entry> _pending;  // created during Tick, merged after it
    std::vector<Due> _due;        // heap, reused every Tick
    TimerId _nextId = 1;
    int64_t _frameStart[2] = {0, 0};
    int64_t _frameEnd[2] = {0, 0};
    // The due moment of the callback that is running, on its clock.
    bool _hasBase = false;
    TimeKind _baseKind = TimeKind::Game;
    int64_t _base = 0;
    bool _ticking = false;
    bool _dirty = false;
};

}  // namespace pv
