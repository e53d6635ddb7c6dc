#pragma once

#include <exception>
#include <utility>

#include "engine/Coro.hpp"

namespace pv {

namespace detail {
struct Strand;
struct RunnerAccess;
}  // namespace detail

// An asynchronous routine written as a C++20 coroutine:
//     Task Startup() { co_await Delay(1.0, TimeKind::Game); DoStuff(); }
//     runner.Start(Startup());
//
// Tasks start lazily: the body runs only when the task is started on a TaskRunner (which runs it at once
// up to its first wait) or awaited from another task (`co_await Sub();` runs the child and resumes the
// parent when it ends, rethrowing its exception). Destroying a Task destroys its frame and its locals.
// Take parameters by value: a lazy body may run after the caller's temporaries are gone.
class [[nodiscard]] Task {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
#ifdef __wasm__
        // Returning a handle needs tail calls, which browsers do not all have: resume it here instead.
        void await_suspend(Handle h) noexcept;
#else
        coro::coroutine_handle<> await_suspend(Handle h) noexcept;
#endif
        void await_resume() const noexcept {}
    };

    struct promise_type {
        Task get_return_object() noexcept { return Task(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept { exception = std::current_exception(); }

        // The awaiting parent, if any.
        coro::coroutine_handle<> continuation;
        // The runner's record of the chain this coroutine runs in.
        detail::Strand* strand = nullptr;
        std::exception_ptr exception;
        // True while the parent is still inside its await_suspend, running this child inline.
        bool runningInline = false;
    };

    class ChildAwaiter {
    public:
        explicit ChildAwaiter(Handle child) noexcept : _child(child) {}
        bool await_ready() const noexcept { return !_child || _child.done(); }
        bool await_suspend(Handle parent) noexcept;
        void await_resume() const;

    private:
        Handle _child;
    };

    Task() noexcept = default;
    Task(Task&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    bool Valid() const noexcept { return static_cast<bool>(_handle); }
    bool Done() const noexcept { return _handle && _handle.done(); }

    // The task object must outlive the wait, which a temporary in `co_await Sub();` does.
    ChildAwaiter operator co_await() && noexcept { return ChildAwaiter(_handle); }

private:
    friend struct detail::RunnerAccess;
    explicit Task(Handle handle) noexcept : _handle(handle) {}
    void Reset() noexcept {
        if (_handle) std::exchange(_handle, {}).destroy();
    }

    Handle _handle;
};

}  // namespace pv
