#pragma once
// The coroutine library under one name, pw::coro: the standard's <coroutine>, or, on a
// standard library that has only the draft (libc++ 13, as in the browser build's
// toolchain), <experimental/coroutine>, which the compiler accepts in its place.
#if __has_include(<coroutine>)
#include <coroutine>
namespace pw::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace pw::coro
#else
#include <experimental/coroutine>
namespace pw::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace pw::coro
#endif
