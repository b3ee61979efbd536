// Counts every malloc, calloc, realloc and aligned allocation of the process, in every thread (the
// sound library's mixing thread too), while a counter is open. Only the sound test program links
// malloc_counter.cpp, which puts its own malloc in front of the C library's (glibc).
#pragma once

namespace test_support {

class MallocCounter {
 public:
  MallocCounter();   // starts counting
  ~MallocCounter();  // stops
  long count() const;
  // Of those, the ones made by the thread that opened the counter (the game's main thread).
  long countOnThisThread() const;
};

}  // namespace test_support
