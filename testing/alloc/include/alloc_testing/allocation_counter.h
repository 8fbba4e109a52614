// Counts the global operator new calls of the test program while a watch lives, and refuses large
// requests while a limit lives.
#pragma once

#include <cstddef>

namespace alloc_testing {

class AllocationWatch {
 public:
  AllocationWatch();
  ~AllocationWatch();
  AllocationWatch(const AllocationWatch&) = delete;
  AllocationWatch& operator=(const AllocationWatch&) = delete;
  int count() const;
};

// While a limit lives, a request of more than maxBytes is refused (null, or std::bad_alloc for
// the throwing forms) without reaching the heap, and the largest request is recorded: a test can
// see the size of a huge block without reserving it.
class RequestLimit {
 public:
  explicit RequestLimit(std::size_t maxBytes);
  ~RequestLimit();
  RequestLimit(const RequestLimit&) = delete;
  RequestLimit& operator=(const RequestLimit&) = delete;
  // The largest size asked for since the limit was set (0 for none).
  std::size_t largest() const;
};

}  // namespace alloc_testing
