// Counts the global operator new calls of the test program while a watch lives.
#pragma once

namespace alloc_testing {

class AllocationWatch {
 public:
  AllocationWatch();
  ~AllocationWatch();
  AllocationWatch(const AllocationWatch&) = delete;
  AllocationWatch& operator=(const AllocationWatch&) = delete;
  int count() const;
};

}  // namespace alloc_testing
