/*
 * Decides for each kind of co_await whether the coroutine goes on at once or stays suspended. A
 * suspending wait is recorded on the coroutine's Strand, with the waiting handle as its leaf, and
 * TaskRunner::Tick later tests that record and resumes the leaf. WhenAny instead gives every task
 * it starts a Strand of its own and clears the parent's leaf, so the parent is resumed by the
 * first branch to end and not by Tick.
 */
#include "engine/TaskAwaiters.hpp"

#include <cmath>
#include <string>

#include "engine/Log.hpp"
#include "engine/TaskRunner.hpp"
#include "engine/TaskStrand.hpp"

namespace pv {

using detail::RunnerAccess;
using detail::Strand;
using detail::WaitKind;
using detail::WhenAnyGroup;

namespace detail {

namespace {

// A null result makes the callers return false, so the coroutine carries on without waiting.
Strand* StrandOf(Task::Handle waiter, const char* what) {
    Strand* s = waiter.promise().strand;
    if (!s) Log::Error(std::string("Task: ") + what + " awaited outside a task runner; not waiting");
    return s;
}

}  // namespace

bool SuspendForDelay(Task::Handle waiter, TimeKind kind, double seconds) {
    Strand* s = StrandOf(waiter, "Delay");
    if (!s) return false;
    if (std::isnan(seconds) || seconds < 0) {
        Log::Warning("Task: delay " + std::to_string(seconds) +
                     " s is not valid; waiting for the next frame");
    }
    TaskRunner& runner = *s->runner;
    const Time& time = runner.GetTime();
    auto& carry = RunnerAccess::CarryOf(runner);
    int64_t length = Time::ToNanos(seconds);
    int64_t now = time.Nanos(kind);
    // Game time counts from the moment the task is at (the end of the delay that resumed it, a point
    // inside the frame); real time from the real delay that resumed it, or from now.
    int64_t base = kind == TimeKind::Game              ? time.MomentNanos()
                   : carry.valid && carry.kind == kind ? carry.due
                                                       : now;
    int64_t due = Time::AddNanos(base, length);
    // With a 2.5 s frame and a loop of Delay(1), the first delay resumes at moment 1.0; the next
    // is due at 2.0, already past, so it continues here, and the third, due at 3.0, suspends. Zero
    // and negative lengths are kept out so that they still wait for a Tick.
    if (length > 0 && due <= now) {
        // Already over after the previous delay's overshoot: go on, as a timer catches up.
        carry = {true, kind, due};
        if (kind == TimeKind::Game) time.SetMoment(due);
        return false;
    }
    s->wait = WaitKind::Delay;
    s->delayKind = kind;
    s->due = due;
    s->leaf = waiter;
    return true;
}

bool SuspendUntilMoment(Task::Handle waiter, int64_t moment) {
    Strand* s = StrandOf(waiter, "DelayUntil");
    if (!s) return false;
    const Time& time = s->runner->GetTime();
    if (moment <= time.GameNanos()) {
        time.SetMoment(moment);
        return false;
    }
    s->wait = WaitKind::Delay;
    s->delayKind = TimeKind::Game;
    s->due = moment;
    s->leaf = waiter;
    return true;
}

bool SuspendForNextFrame(Task::Handle waiter) {
    Strand* s = StrandOf(waiter, "NextFrame");
    if (!s) return false;
    s->wait = WaitKind::NextFrame;
    // WaitOver needs a tick count above this one, so the Tick now running cannot satisfy the wait.
    s->frame = RunnerAccess::TickCount(*s->runner);
    s->leaf = waiter;
    return true;
}

// Both pointers lead into the awaiter, which must stay in place while the coroutine is suspended.
// An exception from a later check is stored through `error` and ends the wait.
bool SuspendUntil(Task::Handle waiter, const std::function<bool()>* condition, std::exception_ptr* error) {
    Strand* s = StrandOf(waiter, "WaitUntil");
    if (!s) return false;
    s->wait = WaitKind::Until;
    s->condition = condition;
    s->conditionError = error;
    s->leaf = waiter;
    return true;
}

// Ids only grow and records are appended, which keeps _strands sorted for FindRoot's binary
// search. Sharing the parent's root makes cancellation and owner checks apply to the whole started
// task.
Strand& RunnerAccess::AddBranch(TaskRunner& runner, Strand& parent, WhenAnyGroup& group, size_t index) {
    auto record = std::make_unique<Strand>();
    Strand& s = *record;
    s.runner = &runner;
    s.id = runner._nextId++;
    s.root = parent.root;
    s.group = &group;
    s.groupIndex = index;
    runner._strands.push_back(std::move(record));
    return s;
}

// Returns the coroutine to run after a strand's last frame. While the group is starting, only the
// winner is noted, because await_suspend is still on the stack and reads it itself. Taking the
// parent handle out of the group ensures it is resumed once.
coro::coroutine_handle<> OnStrandEnded(Strand* s) noexcept {
    if (!s || !s->group) return coro::noop_coroutine();  // a started task: the runner sees it done
    WhenAnyGroup& g = *s->group;
    if (g.winner == SIZE_MAX) g.winner = s->groupIndex;
    if (g.starting || !g.parent) return coro::noop_coroutine();
    // A cancelled task goes no further: the runner destroys it, and the WhenAny with it.
    if (RunnerAccess::ShouldStop(*s->runner, *s->root)) return coro::noop_coroutine();
    g.parentStrand->wait = WaitKind::None;
    return std::exchange(g.parent, {});
}

// Runs from await_resume and again from the destructor, where the emptied lists leave nothing to
// do. Strands are only marked dead, as the runner frees their records when it compacts. The tasks
// move to a local so their frames are destroyed after the group is already cleared.
void EndWhenAny(WhenAnyGroup& g) noexcept {
    for (Strand* s : g.strands) {
        s->dead = true;
        s->leaf = {};
        s->wait = WaitKind::None;
        s->group = nullptr;
        RunnerAccess::MarkDirty(*s->runner);
    }
    g.strands.clear();
    g.parent = {};
    // Destroying the branches' frames may end nested WhenAny groups in turn.
    std::vector<Task> tasks = std::move(g.tasks);
    g.tasks.clear();
}

}  // namespace detail

// An exception thrown by this first check goes straight into the awaiting coroutine, without
// passing through _error.
bool WaitUntilAwaiter::await_ready() {
    if (!_condition) {
        Log::Error("Task: WaitUntil with no condition; not waiting");
        return true;
    }
    return _condition();
}

// The group lives on the heap because branches keep a pointer to it, which must survive a move of
// the awaiter.
WhenAnyAwaiter::WhenAnyAwaiter(std::vector<Task> tasks) : _group(std::make_unique<WhenAnyGroup>()) {
    _group->tasks = std::move(tasks);
}

WhenAnyAwaiter::WhenAnyAwaiter(WhenAnyAwaiter&&) noexcept = default;
WhenAnyAwaiter& WhenAnyAwaiter::operator=(WhenAnyAwaiter&&) noexcept = default;

// Destroying a parent suspended in WhenAny also ends its branches here; a moved-from awaiter has
// no group.
WhenAnyAwaiter::~WhenAnyAwaiter() {
    if (_group) detail::EndWhenAny(*_group);
}

bool WhenAnyAwaiter::await_suspend(Task::Handle waiter) {
    WhenAnyGroup& g = *_group;
    Strand* parent = waiter.promise().strand;
    if (!parent) {
        Log::Error("Task: WhenAny awaited outside a task runner; not waiting");
        return false;
    }
    if (g.tasks.empty()) {
        Log::Error("Task: WhenAny with no tasks");
        return false;
    }
    g.parentStrand = parent;
    g.starting = true;
    // If the second of three tasks ends during its resume, winner becomes 1, the loop stops and
    // the third never starts.
    for (size_t i = 0; i < g.tasks.size() && g.winner == SIZE_MAX; ++i) {
        Task::Handle h = RunnerAccess::HandleOf(g.tasks[i]);
        if (!h) {
            Log::Error("Task: WhenAny was given an empty task (index " + std::to_string(i) +
                       "); it counts as ended");
            g.winner = i;
            break;
        }
        Strand& branch = RunnerAccess::AddBranch(*parent->runner, *parent, g, i);
        g.strands.push_back(&branch);
        h.promise().strand = &branch;
        h.resume();
    }
    g.starting = false;
    if (g.winner != SIZE_MAX) return false;
    g.parent = waiter;
    parent->wait = WaitKind::Children;
    parent->leaf = {};
    return true;
}

size_t WhenAnyAwaiter::await_resume() {
    WhenAnyGroup& g = *_group;
    size_t winner = g.winner;
    std::exception_ptr error;
    if (winner < g.tasks.size()) {
        // The exception is copied out first, since EndWhenAny destroys the frame whose promise
        // holds it.
        if (Task::Handle h = RunnerAccess::HandleOf(g.tasks[winner])) error = h.promise().exception;
    }
    detail::EndWhenAny(g);
    if (error) std::rethrow_exception(error);
    return winner;
}

WhenAnyAwaiter WhenAny(std::vector<Task> tasks) { return WhenAnyAwaiter(std::move(tasks)); }

}  // namespace pv
