// The coroutine types the routines are written with. GCC and the desktop's libstdc++ have
// <coroutine>; the browser build's libc++ (clang 14) has only <experimental/coroutine>, with
// the same names one namespace deeper. Routines name them through engine::coro.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#endif
