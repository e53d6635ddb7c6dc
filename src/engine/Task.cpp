#include "engine/Task.hpp"

#include "engine/Log.hpp"
#include "engine/TaskStrand.hpp"

namespace pv {

namespace {

coro::coroutine_handle<> NextAfter(Task::promise_type& p) noexcept {
    if (p.continuation) {
        // Started inline, the parent is still in its await_suspend and sees done() when resume returns;
        // this keeps long runs of children that end at once from growing the stack.
        if (p.runningInline) return coro::noop_coroutine();
        return p.continuation;
    }
    return detail::OnStrandEnded(p.strand);
}

}  // namespace

#ifdef __wasm__
// The frame is already suspended here, so the next one may run (and even destroy it) before we return.
void Task::FinalAwaiter::await_suspend(Handle h) noexcept {
    coro::coroutine_handle<> next = NextAfter(h.promise());
    if (next) next.resume();  // the no-op one does nothing
}
#else
coro::coroutine_handle<> Task::FinalAwaiter::await_suspend(Handle h) noexcept {
    return NextAfter(h.promise());
}
#endif

bool Task::ChildAwaiter::await_suspend(Handle parent) noexcept {
    promise_type& child = _child.promise();
    child.continuation = parent;
    child.strand = parent.promise().strand;
    child.runningInline = true;
    _child.resume();
    if (_child.done()) return false;
    child.runningInline = false;
    return true;
}

void Task::ChildAwaiter::await_resume() const {
    if (!_child) {
        Log::Error("Task: awaited an empty task");
        return;
    }
    if (_child.promise().exception) std::rethrow_exception(_child.promise().exception);
}

}  // namespace pv
