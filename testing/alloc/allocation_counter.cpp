// Replaces every form of the global operator new and delete of the test program, so that the
// allocations of the code under test (the DSP library's aligned buffers among them, which come
// from the aligned operator new) are counted while a watch lives.
#include "alloc_testing/allocation_counter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// Constant-initialised, so an operator new that runs before main, in another file's static
// initialisers, already finds these values.
std::atomic<bool> counting{false};
std::atomic<int> allocations{0};
// The largest size doubles as the mark for no limit.
constexpr std::size_t kNoLimit = static_cast<std::size_t>(-1);
std::atomic<std::size_t> limit{kNoLimit};
std::atomic<std::size_t> largestRequest{0};

// Records the request under a limit; false when the limit refuses it.
bool Admitted(std::size_t size) noexcept {
  if (limit == kNoLimit) return true;
  std::size_t seen = largestRequest;
  // A failed exchange reloads seen, so the loop ends once this size is stored or another thread
  // has stored one at least as large.
  while (size > seen && !largestRequest.compare_exchange_weak(seen, size)) {
  }
  // The size is recorded before it is judged: under a limit of 1000, a request for 1001 fails yet
  // shows in largest().
  return size <= limit;
}

void* Allocate(std::size_t size, std::size_t alignment) noexcept {
  // Counting comes before the limit check, so refused requests count too.
  if (counting) ++allocations;
  if (!Admitted(size)) return nullptr;
  // malloc(0) may return null, which AllocateOrThrow would report as a failure.
  if (size == 0) size = 1;
  if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
  // aligned_alloc wants a multiple of the alignment: 100 bytes at 64 become 128.
  const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
  return std::aligned_alloc(alignment, rounded);
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment) {
  if (void* p = Allocate(size, alignment)) return p;
  throw std::bad_alloc();
}

constexpr std::size_t kPlain = alignof(std::max_align_t);

}  // namespace

void* operator new(std::size_t size) {
  return AllocateOrThrow(size, kPlain);
}
void* operator new[](std::size_t size) {
  return AllocateOrThrow(size, kPlain);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size, kPlain);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size, kPlain);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return Allocate(size, static_cast<std::size_t>(alignment));
}

// Memory comes from malloc or aligned_alloc and free takes both, so every form of delete can
// ignore size and alignment; null is a no-op.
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
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}

namespace alloc_testing {

// The counter is global: a second watch sets it back to zero, and the first one destroyed stops
// the counting for both.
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

RequestLimit::RequestLimit(std::size_t maxBytes) {
  // Reset before the limit is set, so that no size recorded under the new limit is lost.
  largestRequest = 0;
  limit = maxBytes;
}

RequestLimit::~RequestLimit() {
  limit = kNoLimit;
}

std::size_t RequestLimit::largest() const {
  return largestRequest;
}

}  // namespace alloc_testing
