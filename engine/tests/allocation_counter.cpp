/*
 * Replaces the global operator new and delete so that an AllocationWatch counts allocations during
 * its lifetime. The counters are shared by the whole process, so watches must not overlap: a
 * second resets the count and its end stops the counting.
 */
#include "allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> counting{false};
std::atomic<int> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  if (counting) ++allocations;
  // malloc(0) may return null, which would look like exhausted memory.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace varnok::testing {

AllocationWatch::AllocationWatch() {
  allocations = 0;
  counting = true;
}

AllocationWatch::~AllocationWatch() {
  counting = false;
}

int AllocationWatch::count() const {
  return allocations;
}

}  // namespace varnok::testing
