// One place that picks the coroutine header: the web toolchain's libc++ only has the
// experimental one.
#pragma once

#if defined(__EMSCRIPTEN__) || !__has_include(<coroutine>)
#include <experimental/coroutine>
namespace coro = std::experimental;
#else
#include <coroutine>
namespace coro = std;
#endif
