// Typed aligned allocators with caps that keep every block below 4 GiB.
#include "dspl/allocation.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace DSPL {
namespace {

// The largest element count of a kind: the smaller of INT_MAX and UINT_MAX / element size,
// less 1000.
template <class T>
constexpr std::uint32_t CapOf() {
  constexpr std::uint32_t kIntMax = 2147483647u;
  constexpr std::uint32_t kPerSize = 4294967295u / sizeof(T);
  return (kPerSize < kIntMax ? kPerSize : kIntMax) - 1000u;
}

static_assert(CapOf<unsigned char>() == 2147482647u);
static_assert(CapOf<short>() == 2147482647u);
static_assert(CapOf<float>() == 1073740823u);
static_assert(CapOf<double>() == 536869911u);
static_assert(CapOf<Cplx64>() == 268434455u);

// Asks the kernel to back the whole pages of a large block with huge pages where it can: long
// element-wise passes then miss the address translation caches far less often. Only advice:
// a refusal changes nothing.
void AdviseHugePages(void* block, std::size_t bytes) {
  constexpr std::size_t kLargeBlock = std::size_t{4} << 20;
  constexpr std::uintptr_t kPage = 4096;
  if (!block || bytes < kLargeBlock) return;
  const auto start = (reinterpret_cast<std::uintptr_t>(block) + kPage - 1) & ~(kPage - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(block) + bytes) & ~(kPage - 1);
  madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

// Null for a count of 0, above the cap or negative (compared as unsigned).
template <class T>
T* AllocateCapped(int n) {
  const auto count = static_cast<std::uint32_t>(n);
  if (count == 0 || count > CapOf<T>()) {
    return nullptr;
  }
  const std::size_t bytes = std::size_t{count} * sizeof(T);
  const std::size_t rounded = (bytes + kDSPLAlignment - 1) / kDSPLAlignment * kDSPLAlignment;
  // The aligned operator new, so that a test program's allocation counter sees every buffer.
  void* block = ::operator new (rounded, std::align_val_t{kDSPLAlignment}, std::nothrow);
  AdviseHugePages(block, rounded);
  return static_cast<T*>(block);
}

}  // namespace

unsigned char* DSPLAllocBit(int n) {
  return AllocateCapped<unsigned char>(n);
}
unsigned char* DSPLAllocUInt8(int n) {
  return DSPLAllocBit(n);
}
char* DSPLAllocByte(int n) {
  return AllocateCapped<char>(n);
}
short* DSPLAllocInt16(int n) {
  return AllocateCapped<short>(n);
}
int* DSPLAllocInt32(int n) {
  return AllocateCapped<int>(n);
}
float* DSPLAllocReal32(int n) {
  return AllocateCapped<float>(n);
}
double* DSPLAllocReal64(int n) {
  return AllocateCapped<double>(n);
}
Cplx32* DSPLAllocCplx32(int n) {
  return AllocateCapped<Cplx32>(n);
}
Cplx64* DSPLAllocCplx64(int n) {
  return AllocateCapped<Cplx64>(n);
}

void DSPLDelete(void* p) {
  ::operator delete (p, std::align_val_t{kDSPLAlignment});
}

}  // namespace DSPL
