// The row-major matrix container: one owned aligned block and a table of row pointers into it.
#pragma once

#include "dspl/export.h"

namespace DSPL {

// Fields and the operations common to every element kind. The template's own Alloc throws
// DSPL_UNEXPECTED_SOFTWARE_ERROR; concrete matrices obtain their blocks through OwningMatrix.
template <class T>
class DSPL_API BaseMatrix {
 public:
  BaseMatrix() = default;
  // Sets rows, cols, size and capacity; allocates nothing.
  BaseMatrix(int rows, int cols);
  virtual ~BaseMatrix();
  BaseMatrix(const BaseMatrix&) = delete;
  BaseMatrix& operator=(const BaseMatrix&) = delete;

  // Row r: indexing the result with c gives element (r, c).
  T* operator[](int r) const { return rowPointers[r]; }
  T*& operator[](int r) { return rowPointers[r]; }
  int GetRows() const { return rows; }
  int GetCols() const { return cols; }
  int GetSize() const { return size; }
  void GetSize(int& r, int& c) const {
    r = rows;
    c = cols;
  }
  int GetCapacity() const { return capacity; }
  // Element (0, 0); the elements follow row after row (null when there is no block).
  T* GetPtr() const { return data; }

  void SetZero();
  // Takes the new shape; keeps the block and its elements in row-major order when the capacity
  // suffices, otherwise allocates a new, uninitialised block. A negative dimension leaves the
  // matrix empty and throws DSPL_INVALID_INPUT_PARAMETER; a failed allocation (or a shape of more
  // than INT_MAX elements) leaves it empty and throws DSPL_MEMORY_ALLOC_ERROR.
  void Resize(int rows, int cols);
  // Frees the row table and the block; the matrix is empty.
  void Del();

 protected:
  void Create(int rows, int cols);
  void Dealloc();
  // Points the row table at the rows of the block.
  void SetupPoints();
  int GetElementSize() const { return static_cast<int>(sizeof(T)); }
  // Obtains a block of n elements and a row table of rows entries.
  virtual void Alloc(int n);

  T* data = nullptr;
  T** rowPointers = nullptr;
  int rows = 0;
  int cols = 0;
  int size = 0;
  T* buffer = nullptr;
  int capacity = 0;

 private:
  void ClearFields();
};

// A matrix whose block comes from the allocator of its element kind; copies take the source's
// shape. Failed allocations throw DSPL_MEMORY_ALLOC_ERROR without a report file.
template <class T>
class DSPL_API OwningMatrix : public BaseMatrix<T> {
 public:
  OwningMatrix() = default;
  // rows × cols uninitialised elements.
  OwningMatrix(int rows, int cols);
  OwningMatrix(const OwningMatrix& o);
  OwningMatrix& operator=(const OwningMatrix& o);

  // Copies the first n elements, row after row, to dst.
  void Export(T* dst, int n) const;
  // Resizes to rows × cols and copies that many elements from src.
  void Import(const T* src, int rows, int cols);

 private:
  void Alloc(int n) final;
};

extern template class BaseMatrix<unsigned char>;
extern template class BaseMatrix<float>;
extern template class BaseMatrix<double>;
extern template class OwningMatrix<unsigned char>;
extern template class OwningMatrix<float>;
extern template class OwningMatrix<double>;

}  // namespace DSPL
