// malloc and friends that count, then hand over to glibc's own.
#include "sound/malloc_counter.h"

#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <cstddef>

extern "C" {
// glibc's own entry points. Calling plain malloc from the replacements below would come back to
// them and recurse without end.
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}

namespace {
// Constant-initialized, so allocations made before main's static constructors find them ready.
std::atomic<int> g_open{0};
std::atomic<long> g_count{0}, g_countHere{0};
std::atomic<pthread_t> g_thread{};
// Runs inside every allocation on any thread, so it must neither allocate nor lock.
void Count() {
  if (g_open.load(std::memory_order_relaxed) <= 0) return;
  g_count.fetch_add(1, std::memory_order_relaxed);
  if (pthread_equal(pthread_self(), g_thread.load(std::memory_order_relaxed)))
    g_countHere.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

namespace test_support {
// The totals are reset and the thread recorded before g_open rises, since Count() ignores calls
// until then. The totals are shared: opening a second counter restarts the first one's.
MallocCounter::MallocCounter() {
  g_count = 0;
  g_countHere = 0;
  g_thread = pthread_self();
  ++g_open;
}
MallocCounter::~MallocCounter() { --g_open; }
long MallocCounter::count() const { return g_count.load(); }
long MallocCounter::countOnThisThread() const { return g_countHere.load(); }
}  // namespace test_support

extern "C" {
void* malloc(std::size_t n) {
  Count();
  return __libc_malloc(n);
}
void* calloc(std::size_t n, std::size_t size) {
  Count();
  return __libc_calloc(n, size);
}
// One call counts once, whether the block grows, shrinks or moves.
void* realloc(void* p, std::size_t n) {
  Count();
  return __libc_realloc(p, n);
}
void free(void* p) { __libc_free(p); }
void* memalign(std::size_t align, std::size_t n) {
  Count();
  return __libc_memalign(align, n);
}
void* aligned_alloc(std::size_t align, std::size_t n) {
  Count();
  return __libc_memalign(align, n);
}
// Failure is reported by the return value, and *out is then left as it was.
int posix_memalign(void** out, std::size_t align, std::size_t n) {
  Count();
  void* p = __libc_memalign(align, n);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
}
