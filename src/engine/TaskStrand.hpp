#pragma once

// Inner records of the task runner, shared by its source files only.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

#include "engine/CancellationToken.hpp"
#include "engine/Lifetime.hpp"
#include "engine/Task.hpp"
#include "engine/TaskRunner.hpp"
#include "engine/Time.hpp"

namespace pv::detail {

enum class WaitKind : uint8_t { None, Delay, NextFrame, Until, Children };

// One chain of coroutines of which only the innermost (the leaf) is suspended on a runner wait.
// A started task is a root strand; each branch of a WhenAny is a strand of its own under the same root.
struct Strand {
    TaskRunner* runner = nullptr;
    uint64_t id = 0;
    Strand* root = nullptr;
    WhenAnyGroup* group = nullptr;
    size_t groupIndex = 0;
    bool dead = false;

    WaitKind wait = WaitKind::None;
    coro::coroutine_handle<> leaf;
    TimeKind delayKind = TimeKind::Game;
    int64_t due = 0;
    uint64_t frame = 0;
    const std::function<bool()>* condition = nullptr;
    std::exception_ptr* conditionError = nullptr;

    // Roots only.
    Task task;
    LifetimeRef owner;
    CancellationToken token;
    bool cancelRequested = false;
};

struct WhenAnyGroup {
    std::vector<Task> tasks;
    std::vector<Strand*> strands;
    Strand* parentStrand = nullptr;
    coro::coroutine_handle<> parent;
    size_t winner = SIZE_MAX;
    bool starting = false;
};

struct RunnerAccess {
    static Task::Handle HandleOf(const Task& task) { return task._handle; }
    static Strand& AddBranch(TaskRunner& runner, Strand& parent, WhenAnyGroup& group, size_t index);
    static bool ShouldStop(const TaskRunner& runner, const Strand& root) { return runner.ShouldStop(root); }
    static TaskRunner::Carry& CarryOf(TaskRunner& runner) { return runner._carry; }
    static uint64_t TickCount(const TaskRunner& runner) { return runner._tickCount; }
    static void MarkDirty(TaskRunner& runner) { runner._dirty = true; }
};

// Called when the outermost coroutine of a strand ends; returns what to resume next.
coro::coroutine_handle<> OnStrandEnded(Strand* strand) noexcept;
// Destroys every branch of a WhenAny (idempotent).
void EndWhenAny(WhenAnyGroup& group) noexcept;

}  // namespace pv::detail
