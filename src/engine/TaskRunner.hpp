#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/CancellationToken.hpp"
#include "engine/Lifetime.hpp"
#include "engine/Task.hpp"
#include "engine/TaskAwaiters.hpp"
#include "engine/Time.hpp"

namespace pv {

namespace detail {
struct Strand;
struct RunnerAccess;
}  // namespace detail

// 0 is never a task.
using TaskId = uint64_t;

// Owns fire-and-forget tasks and resumes them from the frame loop.
//
// Start runs the task at once up to its first wait. Tick resumes, in start order, every task whose wait
// is over (each waits on one thing at a time, so an idle task costs a check and no allocation).
// A task stops, destroyed at its current suspension point with no more of its body run (its frames and
// locals freed), when it is cancelled or its owner's Lifetime ends:
// - Cancel(id) from outside any task destroys it at once; from inside one, when the runner regains
//   control (a task that cancels itself finishes its current slice first);
// - a cancelled token or an ended owner is seen at the next Tick, before anything is resumed.
// Either way IsRunning turns false at once. An exception that escapes a task is logged as an error and
// the other tasks go on.
class TaskRunner {
public:
    // The Time must outlive the runner.
    explicit TaskRunner(const Time& time);
    ~TaskRunner();
    TaskRunner(const TaskRunner&) = delete;
    TaskRunner& operator=(const TaskRunner&) = delete;

    // Returns 0 (and runs nothing) for an empty task, an expired owner or a cancelled token. A task that
    // ends inside Start still gets an id; IsRunning is then false.
    TaskId Start(Task task, LifetimeRef owner = {}, CancellationToken token = {});
    TaskId Start(Task task, CancellationToken token) { return Start(std::move(task), {}, std::move(token)); }

    void Cancel(TaskId id);
    bool IsRunning(TaskId id) const;
    // Tasks started and still running.
    size_t Count() const;

    // The earliest end after `after` of a game-time delay that a task waits on, or Time::kNever.
    int64_t NextGameDue(int64_t after) const;

    // Resumes what is due by the Time's current totals.
    void Tick();

    const Time& GetTime() const { return _time; }

private:
    friend struct detail::RunnerAccess;
    struct Carry {
        bool valid = false;
        TimeKind kind = TimeKind::Game;
        int64_t due = 0;
    };

    detail::Strand* FindRoot(TaskId id) const;
    bool ShouldStop(const detail::Strand& root) const;
    bool WaitOver(detail::Strand& strand);
    void DestroyRoot(detail::Strand& root);
    void FinishRoot(detail::Strand& root);
    void StopAndCompact();

    const Time& _time;
    std::vector<std::unique_ptr<detail::Strand>> _strands;  // sorted by id; freed only by StopAndCompact
    uint64_t _nextId = 1;
    uint64_t _tickCount = 0;
    // Calls of Start and Tick on the stack; frames are destroyed only when it is 0.
    int _depth = 0;
    bool _destroying = false;
    bool _dirty = false;
    // The due moment of the delay that resumed the running slice, so that the next delay counts from it.
    Carry _carry;
};

}  // namespace pv
