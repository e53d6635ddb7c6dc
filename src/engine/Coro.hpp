#pragma once

// The one place that picks the coroutine header: older libc++ only ships the experimental one.
#if __has_include(<coroutine>)
#include <coroutine>
namespace pv::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace pv::coro
#elif __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
namespace pv::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace pv::coro
#else
#error "No coroutine support in this standard library"
#endif
