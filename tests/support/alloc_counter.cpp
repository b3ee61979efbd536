/*
 * Replaces the global allocation operators with versions over malloc and aligned_alloc that add
 * one to a shared count while at least one AllocationCounter is open. A null result becomes
 * std::bad_alloc, or is returned as it is by the nothrow forms. The count takes in requests from
 * every thread, failed ones too, and goes back to zero whenever a counter is opened.
 */
#include "support/alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<int> g_open{0};
std::atomic<long> g_count{0};

void* Allocate(std::size_t n) {
  if (g_open.load(std::memory_order_relaxed) > 0) g_count.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which the callers would take for a failed allocation, so an empty
  // request asks for one byte.
  if (void* p = std::malloc(n ? n : 1)) return p;
  return nullptr;
}
void* AllocateAligned(std::size_t n, std::size_t align) {
  if (g_open.load(std::memory_order_relaxed) > 0) g_count.fetch_add(1, std::memory_order_relaxed);
  // aligned_alloc wants a size that is a multiple of the alignment, so round up: 20 bytes at 16
  // gives 35 / 16 * 16 = 32. A size of 0 stays 0 and becomes one full alignment unit below.
  std::size_t size = (n + align - 1) / align * align;
  return std::aligned_alloc(align, size ? size : align);
}
}  // namespace

namespace test_support {
AllocationCounter::AllocationCounter() {
  g_count = 0;
  ++g_open;
}
AllocationCounter::~AllocationCounter() { --g_open; }
long AllocationCounter::count() const { return g_count.load(); }
}  // namespace test_support

void* operator new(std::size_t n) {
  if (void* p = Allocate(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  if (void* p = Allocate(n)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new(std::size_t n, std::align_val_t a) {
  if (void* p = AllocateAligned(n, static_cast<std::size_t>(a))) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) {
  if (void* p = AllocateAligned(n, static_cast<std::size_t>(a))) return p;
  throw std::bad_alloc();
}
// free() accepts blocks from both malloc and aligned_alloc, so every form of delete can share it.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
