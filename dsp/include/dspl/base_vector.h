// The vector container: one owned aligned block and a view (data, size) of it that Truncate and
// ShiftLeft narrow without copying.
#pragma once

#include "dspl/complex.h"
#include "dspl/export.h"

namespace DSPL {

// Fields and the operations common to every element kind. The template's own Alloc throws
// DSPL_UNEXPECTED_SOFTWARE_ERROR; concrete vectors obtain their blocks through OwningVector.
template <class T>
class DSPL_API BaseVector {
 public:
  // Sets size and capacity to n; allocates nothing.
  explicit BaseVector(int n = 0);
  virtual ~BaseVector();
  BaseVector(const BaseVector&) = delete;
  BaseVector& operator=(const BaseVector&) = delete;

  int GetSize() const { return size; }
  int GetCapacity() const { return capacity; }
  T& operator[](int i) { return data[i]; }
  T operator[](int i) const { return data[i]; }
  T GetLastValue() const { return data[size - 1]; }
  // First element of the view (null when there is no block).
  T* GetPtr() const { return data; }

  void SetZero();
  // CRC-32 over the bytes of the view, starting value 0.
  unsigned int ComputeCRC32() const;
  // Narrows the view to len elements from element start of the current view. A view that would
  // leave the block is refused: false, and the view stays as it was.
  bool Truncate(int start, int len);
  // Moves the view forward by n elements, shrinking it by n; refused as Truncate is.
  bool ShiftLeft(int n);
  // Makes the view n elements from the start of the block; keeps the block (and its contents)
  // when the capacity suffices, otherwise allocates n new, uninitialised elements. A negative n
  // leaves the vector empty and throws DSPL_INVALID_INPUT_PARAMETER; a failed allocation leaves it
  // empty and throws DSPL_MEMORY_ALLOC_ERROR.
  void Resize(int n);
  // Frees the block; the vector is empty.
  void Del();

 protected:
  void Create(int n);
  void Dealloc();
  int GetElementSize() const { return static_cast<int>(sizeof(T)); }
  virtual void Alloc(int n);

  T* data = nullptr;
  int size = 0;
  T* buffer = nullptr;
  int capacity = 0;
};

// A vector whose block comes from the allocator of its element kind. Copies hold a block of
// exactly the source's view length; the four floating-point kinds write the allocation-failure
// report before throwing DSPL_MEMORY_ALLOC_ERROR.
template <class T>
class DSPL_API OwningVector : public BaseVector<T> {
 public:
  OwningVector() = default;
  // n uninitialised elements; 0 gives an empty vector without a block.
  explicit OwningVector(int n);
  OwningVector(const OwningVector& o);
  OwningVector& operator=(const OwningVector& o);

  // Copies the first n elements of the view to dst.
  void Export(T* dst, int n) const;
  // Resizes to n and copies n elements from src.
  void Import(const T* src, int n);

 protected:
  // Replaces the block by one of exactly n elements (the contents are lost).
  void Reallocate(int n);

 private:
  void Alloc(int n) final;
};

extern template class BaseVector<unsigned char>;
extern template class BaseVector<short>;
extern template class BaseVector<int>;
extern template class BaseVector<unsigned int>;
extern template class BaseVector<float>;
extern template class BaseVector<double>;
extern template class BaseVector<Cplx32>;
extern template class BaseVector<Cplx64>;
extern template class OwningVector<unsigned char>;
extern template class OwningVector<short>;
extern template class OwningVector<int>;
extern template class OwningVector<unsigned int>;
extern template class OwningVector<float>;
extern template class OwningVector<double>;
extern template class OwningVector<Cplx32>;
extern template class OwningVector<Cplx64>;

}  // namespace DSPL
