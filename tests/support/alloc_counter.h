// Counts heap allocations made through operator new while a counter is open. The test programs
// link alloc_counter.cpp once; it replaces every form of the global operator new and delete.
#pragma once

namespace test_support {

class AllocationCounter {
 public:
  AllocationCounter();   // starts counting
  ~AllocationCounter();  // stops
  long count() const;
};

}  // namespace test_support
