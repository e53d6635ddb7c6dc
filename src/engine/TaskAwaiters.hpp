#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Task.hpp"
#include "engine/Time.hpp"

namespace pv {

namespace detail {
struct WhenAnyGroup;
// Each returns whether the coroutine stays suspended.
bool SuspendForDelay(Task::Handle waiter, TimeKind kind, double seconds);
bool SuspendUntilMoment(Task::Handle waiter, int64_t moment);
bool SuspendForNextFrame(Task::Handle waiter);
bool SuspendUntil(Task::Handle waiter, const std::function<bool()>* condition, std::exception_ptr* error);
}  // namespace detail

// co_await Delay(s, kind): resumes once `s` seconds of that clock have passed. Consecutive delays carry
// their remainders: a loop of Delay(1) stepped by 0.3 s resumes at 1.2, 2.1, 3.0, and one 2.5 s frame
// runs it twice and keeps 0.5. Delay(0) (or NaN, or a negative delay) waits for the next frame.
class DelayAwaiter {
public:
    DelayAwaiter(double seconds, TimeKind kind) noexcept : _seconds(seconds), _kind(kind) {}
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Task::Handle waiter) { return detail::SuspendForDelay(waiter, _kind, _seconds); }
    void await_resume() const noexcept {}

private:
    double _seconds;
    TimeKind _kind;
};

inline DelayAwaiter Delay(double seconds, TimeKind kind = TimeKind::Game) {
    return DelayAwaiter(seconds, kind);
}

// co_await DelayUntil(moment): resumes once the game clock reaches `moment` (nanoseconds), and goes on
// from that moment: what the task starts next counts from it. A moment already past goes on at once
// from there, so a task that saw late (a frame after) that something ended can go on from when it did.
class DelayUntilAwaiter {
public:
    explicit DelayUntilAwaiter(int64_t moment) noexcept : _moment(moment) {}
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Task::Handle waiter) { return detail::SuspendUntilMoment(waiter, _moment); }
    void await_resume() const noexcept {}

private:
    int64_t _moment;
};

inline DelayUntilAwaiter DelayUntil(int64_t moment) { return DelayUntilAwaiter(moment); }

// co_await NextFrame(): resumes at the runner's next Tick.
class NextFrameAwaiter {
public:
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Task::Handle waiter) { return detail::SuspendForNextFrame(waiter); }
    void await_resume() const noexcept {}
};

inline NextFrameAwaiter NextFrame() { return {}; }

// co_await WaitUntil(condition): goes on at once if the condition holds, otherwise checks it once per
// Tick. An exception thrown by the condition is rethrown in the waiting task.
class WaitUntilAwaiter {
public:
    explicit WaitUntilAwaiter(std::function<bool()> condition) : _condition(std::move(condition)) {}
    bool await_ready();
    bool await_suspend(Task::Handle waiter) { return detail::SuspendUntil(waiter, &_condition, &_error); }
    void await_resume() const {
        if (_error) std::rethrow_exception(_error);
    }

private:
    std::function<bool()> _condition;
    std::exception_ptr _error;
};

inline WaitUntilAwaiter WaitUntil(std::function<bool()> condition) {
    return WaitUntilAwaiter(std::move(condition));
}

// co_await WhenAny(a, b, ...): runs the tasks side by side (each started in turn, up to its first wait)
// and resumes when the first one ends, giving its index; the others are destroyed where they stand,
// and those not started yet never run. If the first to end threw, WhenAny rethrows it.
class WhenAnyAwaiter {
public:
    explicit WhenAnyAwaiter(std::vector<Task> tasks);
    WhenAnyAwaiter(WhenAnyAwaiter&&) noexcept;
    WhenAnyAwaiter& operator=(WhenAnyAwaiter&&) noexcept;
    ~WhenAnyAwaiter();

    bool await_ready() const noexcept { return false; }
    bool await_suspend(Task::Handle waiter);
    size_t await_resume();

private:
    std::unique_ptr<detail::WhenAnyGroup> _group;
};

// An empty list is logged and gives SIZE_MAX at once.
WhenAnyAwaiter WhenAny(std::vector<Task> tasks);

template <class... More>
WhenAnyAwaiter WhenAny(Task first, Task second, More... more) {
    static_assert((std::is_same_v<More, Task> && ...), "WhenAny takes tasks");
    std::vector<Task> tasks;
    tasks.reserve(2 + sizeof...(More));
    tasks.push_back(std::move(first));
    tasks.push_back(std::move(second));
    (tasks.push_back(std::move(more)), ...);
    return WhenAny(std::move(tasks));
}

}  // namespace pv
