// Lifetime, copying, resizing and views of the vectors, for every element kind.
#include "dspl/base_vector.h"

#include <algorithm>
#include <cstdint>

#include "dspl/allocation.h"
#include "dspl/checksum.h"
#include "dspl/exception.h"

namespace DSPL {
namespace {

// The allocator of each element kind and, for the floating-point kinds, the note of the
// allocation-failure report (the other kinds write no report).
template <class T>
struct ElementAllocator;

template <>
struct ElementAllocator<unsigned char> {
  static unsigned char* Allocate(int n) { return DSPLAllocBit(n); }
  // A null note makes Alloc drop the report at compile time for this kind; the exception is still
  // thrown.
  static constexpr const char* kReportNote = nullptr;
};

template <>
struct ElementAllocator<short> {
  static short* Allocate(int n) { return DSPLAllocInt16(n); }
  static constexpr const char* kReportNote = nullptr;
};

template <>
struct ElementAllocator<int> {
  static int* Allocate(int n) { return DSPLAllocInt32(n); }
  static constexpr const char* kReportNote = nullptr;
};

template <>
struct ElementAllocator<unsigned int> {
  // int and unsigned int have the same size and may alias each other, so the signed allocator's
  // block serves for both.
  static unsigned int* Allocate(int n) { return reinterpret_cast<unsigned int*>(DSPLAllocInt32(n)); }
  static constexpr const char* kReportNote = nullptr;
};

template <>
struct ElementAllocator<float> {
  static float* Allocate(int n) { return DSPLAllocReal32(n); }
  static constexpr const char* kReportNote = "Failed DSPLAllocReal32";
};

template <>
struct ElementAllocator<double> {
  static double* Allocate(int n) { return DSPLAllocReal64(n); }
  static constexpr const char* kReportNote = "Failed DSPLAllocReal64";
};

template <>
struct ElementAllocator<Cplx32> {
  static Cplx32* Allocate(int n) { return DSPLAllocCplx32(n); }
  static constexpr const char* kReportNote = "Failed DSPLAllocCplx32";
};

template <>
struct ElementAllocator<Cplx64> {
  static Cplx64* Allocate(int n) { return DSPLAllocCplx64(n); }
  static constexpr const char* kReportNote = "Failed DSPLAllocCplx64";
};

// The byte count of n elements as the 32-bit signed number the report shows.
template <class T>
int ReportedBytes(int n) {
  // The product is formed in 64 bits to avoid signed overflow, then narrowed to its low 32 bits:
  // 300,000,000 doubles are 2,400,000,000 bytes, shown as -1,894,967,296.
  return static_cast<int>(static_cast<std::int64_t>(n) * static_cast<std::int64_t>(sizeof(T)));
}

}  // namespace

template <class T>
BaseVector<T>::BaseVector(int n) : size(n), capacity(n) {}

template <class T>
BaseVector<T>::~BaseVector() {
  Del();
}

template <class T>
void BaseVector<T>::SetZero() {
  std::fill_n(data, size, T{});
}

template <class T>
unsigned int BaseVector<T>::ComputeCRC32() const {
  // A view may span more bytes than one call takes: feed it in chunks.
  constexpr std::int64_t kChunk = std::int64_t{1} << 30;
  // Only the current view is covered, starting at data rather than at buffer. A view of
  // 2,400,000,000 bytes goes through as two chunks of 1,073,741,824 and one of 252,516,352, each
  // call receiving the result of the one before; an empty view yields 0.
  const auto* bytes = reinterpret_cast<const unsigned char*>(data);
  std::int64_t remaining = std::int64_t{size} * GetElementSize();
  unsigned int crc = 0;
  while (remaining > 0) {
    const auto chunk = static_cast<int>(std::min(remaining, kChunk));
    crc = Checksum::ComputeCRC32(chunk, bytes, crc);
    bytes += chunk;
    remaining -= chunk;
  }
  return crc;
}

namespace {

// Whether len elements from element offset of a block of capacity elements lie inside it.
bool ViewFits(std::int64_t offset, std::int64_t len, int capacity) {
  return offset >= 0 && len >= 0 && offset + len <= capacity;
}

}  // namespace

// Narrows or moves the view without copying. start counts from the current view and may be
// negative, and the limit is the capacity rather than the current size, so hidden elements can
// come back. With capacity 10 and a view of 3 at offset 4, Truncate(-2, 8) gives offset 2 and
// length 8, ending exactly at 10. A refused request leaves the view as it was.
template <class T>
bool BaseVector<T>::Truncate(int start, int len) {
  const std::int64_t offset = (data - buffer) + std::int64_t{start};
  if (!ViewFits(offset, len, capacity)) return false;
  data = buffer + offset;
  size = len;
  return true;
}

// Moves the start of the view by n while its end stays put, so the length changes by the opposite
// amount. From a full view of 10, ShiftLeft(3) leaves 7 elements at offset 3 and ShiftLeft(-3)
// then restores all 10. An n beyond the size makes the length negative and is refused.
template <class T>
bool BaseVector<T>::ShiftLeft(int n) {
  const std::int64_t offset = (data - buffer) + std::int64_t{n};
  const std::int64_t len = std::int64_t{size} - n;
  if (!ViewFits(offset, len, capacity)) return false;
  data = buffer + offset;
  size = static_cast<int>(len);
  return true;
}

template <class T>
void BaseVector<T>::Resize(int n) {
  if (n < 0) {
    Del();
    throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
  }
  // Within the capacity nothing is allocated or cleared, but the view returns to the start of the
  // block. After a shift, element 0 is therefore a different one than before the call.
  if (n <= capacity) {
    size = n;
    data = buffer;
    return;
  }
  // Growing past the capacity discards the old contents; nothing is carried into the new block.
  Del();
  Create(n);
}

template <class T>
void BaseVector<T>::Del() {
  Dealloc();
  data = nullptr;
  buffer = nullptr;
  size = 0;
  capacity = 0;
}

// Does not release an earlier block, so Del must come first when there is one. The counts are set
// only after Alloc returns, so an exception leaves them unchanged.
template <class T>
void BaseVector<T>::Create(int n) {
  Alloc(n);
  capacity = n;
  size = n;
  data = buffer;
}

template <class T>
void BaseVector<T>::Dealloc() {
  DSPLDelete(buffer);
}

// The base class cannot obtain storage itself; reaching this version means that no derived Alloc
// was selected.
template <class T>
void BaseVector<T>::Alloc(int) {
  throw DSPLException(DSPL_UNEXPECTED_SOFTWARE_ERROR);
}

template <class T>
OwningVector<T>::OwningVector(int n) {
  this->Create(n);
}

// Copies only the elements in the source's view, and the new capacity equals that view's size.
template <class T>
OwningVector<T>::OwningVector(const OwningVector& o) : BaseVector<T>() {
  this->Create(o.size);
  std::copy_n(o.data, o.size, this->data);
}

template <class T>
OwningVector<T>& OwningVector<T>::operator=(const OwningVector& o) {
  if (this != &o) {
    // The block is replaced even when the old one is large enough, so pointers taken from this
    // vector before the assignment become invalid. The self-test above keeps the source from being
    // freed before the copy.
    Reallocate(o.size);
    std::copy_n(o.data, o.size, this->data);
  }
  return *this;
}

template <class T>
void OwningVector<T>::Export(T* dst, int n) const {
  std::copy_n(this->data, n, dst);
}

// src must lie outside this vector, because Resize may free the block or move the view before the
// elements are read.
template <class T>
void OwningVector<T>::Import(const T* src, int n) {
  this->Resize(n);
  std::copy_n(src, n, this->data);
}

template <class T>
void OwningVector<T>::Reallocate(int n) {
  this->Del();
  this->Create(n);
}

template <class T>
void OwningVector<T>::Alloc(int n) {
  // A zero-length vector keeps a null buffer, so a null from the allocator below can only mean
  // failure.
  if (n == 0) {
    return;
  }
  this->buffer = ElementAllocator<T>::Allocate(n);
  if (this->buffer == nullptr) {
    if constexpr (ElementAllocator<T>::kReportNote != nullptr) {
      DumpDSPLMemoryAllocError(ReportedBytes<T>(n), ElementAllocator<T>::kReportNote);
    }
    throw DSPLException(DSPL_MEMORY_ALLOC_ERROR);
  }
}

// Each kind listed here needs an ElementAllocator specialisation, and other sources can link only
// against these kinds.
template class BaseVector<unsigned char>;
template class BaseVector<short>;
template class BaseVector<int>;
template class BaseVector<unsigned int>;
template class BaseVector<float>;
template class BaseVector<double>;
template class BaseVector<Cplx32>;
template class BaseVector<Cplx64>;
template class OwningVector<unsigned char>;
template class OwningVector<short>;
template class OwningVector<int>;
template class OwningVector<unsigned int>;
template class OwningVector<float>;
template class OwningVector<double>;
template class OwningVector<Cplx32>;
template class OwningVector<Cplx64>;

}  // namespace DSPL
