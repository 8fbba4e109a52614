// Lifetime, copying and resizing of the matrices, for every element kind.
#include "dspl/base_matrix.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <new>

#include "dspl/allocation.h"
#include "dspl/exception.h"

namespace DSPL {
namespace {

// Keeps a matrix as one contiguous row-major block of elements plus a table of row pointers into
// it. Create checks the element count, lets Alloc obtain the block and the table, then has
// SetupPoints aim the rows; Del frees both and zeroes the fields. Resize reuses the block while
// the new shape fits its capacity and otherwise goes through Del and Create. The base class has no
// source of storage, so OwningMatrix supplies an Alloc that draws on the per-type allocator. A
// failed Create or Resize leaves an empty 0 × 0 matrix behind.
template <class T>
struct MatrixAllocator;

template <>
struct MatrixAllocator<unsigned char> {
  static unsigned char* Allocate(int n) { return DSPLAllocBit(n); }
};

template <>
struct MatrixAllocator<float> {
  static float* Allocate(int n) { return DSPLAllocReal32(n); }
};

template <>
struct MatrixAllocator<double> {
  static double* Allocate(int n) { return DSPLAllocReal64(n); }
};

// rows × cols; shapes with a negative dimension or more than INT_MAX elements cannot be
// allocated.
int AllocatableCount(int rows, int cols) {
  const std::int64_t n = std::int64_t{rows} * cols;
  if (rows < 0 || cols < 0 || n > INT_MAX) {
    throw DSPLException(DSPL_MEMORY_ALLOC_ERROR);
  }
  return static_cast<int>(n);
}

}  // namespace

template <class T>
BaseMatrix<T>::BaseMatrix(int rows, int cols)
    : rows(rows), cols(cols), size(rows * cols), capacity(rows * cols) {}

template <class T>
BaseMatrix<T>::~BaseMatrix() {
  Del();
}

template <class T>
void BaseMatrix<T>::SetZero() {
  std::fill_n(data, size, T{});
}

template <class T>
void BaseMatrix<T>::Resize(int newRows, int newCols) {
  // The signs are tested one by one because two negatives multiply to a positive count: -2 × -3 =
  // 6 could pass the capacity test below.
  if (newRows < 0 || newCols < 0) {
    Del();
    throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
  }
  // Fitting is judged on the count alone, so a 3 × 4 matrix (capacity 12) becomes 4 × 3 in place.
  // The elements keep their linear order, not their row and column, and only the pointer table
  // grows, from 3 to 4 entries.
  if (std::int64_t{newRows} * newCols <= capacity) {
    if (newRows > rows) {
      T** table = new (std::nothrow) T*[newRows];
      if (table == nullptr) {
        Del();
        throw DSPLException(DSPL_MEMORY_ALLOC_ERROR);
      }
      delete[] rowPointers;
      rowPointers = table;
    }
    rows = newRows;
    cols = newCols;
    size = newRows * newCols;
    data = buffer;
    SetupPoints();
    return;
  }
  Del();
  Create(newRows, newCols);
}

template <class T>
void BaseMatrix<T>::Del() {
  Dealloc();
  ClearFields();
}

// Expects no block to be held, since it frees none before allocating: callers with old storage run
// Del first.
template <class T>
void BaseMatrix<T>::Create(int newRows, int newCols) {
  try {
    size = AllocatableCount(newRows, newCols);
    // The shape is stored before Alloc runs because Alloc sizes the pointer table from rows.
    rows = newRows;
    cols = newCols;
    Alloc(size);
  } catch (const DSPLException&) {
    // Alloc can fail after the element block was obtained but before the table was, so Del
    // releases the half-built state before the error goes on.
    Del();
    throw;
  }
  data = buffer;
  capacity = size;
  SetupPoints();
}

template <class T>
void BaseMatrix<T>::Dealloc() {
  delete[] rowPointers;
  rowPointers = nullptr;
  DSPLDelete(buffer);
}

template <class T>
void BaseMatrix<T>::SetupPoints() {
  // Alloc obtains no pointer table for an empty matrix, so even entry 0 must not be written. For 3
  // × 4 the entries become data, data + 4 and data + 8.
  if (size == 0) {
    return;
  }
  rowPointers[0] = data;
  for (int r = 1; r < rows; ++r) {
    rowPointers[r] = rowPointers[r - 1] + cols;
  }
}

template <class T>
void BaseMatrix<T>::Alloc(int) {
  throw DSPLException(DSPL_UNEXPECTED_SOFTWARE_ERROR);
}

template <class T>
void BaseMatrix<T>::ClearFields() {
  data = nullptr;
  rowPointers = nullptr;
  buffer = nullptr;
  rows = cols = size = capacity = 0;
}

template <class T>
OwningMatrix<T>::OwningMatrix(int rows, int cols) {
  this->Create(rows, cols);
}

// The copy is sized to the source's current shape, so spare capacity in the source is not carried
// over.
template <class T>
OwningMatrix<T>::OwningMatrix(const OwningMatrix& o) : BaseMatrix<T>() {
  this->Create(o.rows, o.cols);
  std::copy_n(o.data, o.size, this->data);
}

template <class T>
OwningMatrix<T>& OwningMatrix<T>::operator=(const OwningMatrix& o) {
  // Without this test a self-assignment would free the elements before copying them.
  if (this != &o) {
    this->Del();
    this->Create(o.rows, o.cols);
    std::copy_n(o.data, o.size, this->data);
  }
  return *this;
}

template <class T>
void OwningMatrix<T>::Export(T* dst, int n) const {
  std::copy_n(this->data, n, dst);
}

// src must hold rows × cols elements in row-major order and must not point into this matrix, whose
// block Resize may free.
template <class T>
void OwningMatrix<T>::Import(const T* src, int rows, int cols) {
  this->Resize(rows, cols);
  std::copy_n(src, this->size, this->data);
}

template <class T>
void OwningMatrix<T>::Alloc(int n) {
  if (n == 0) {
    return;
  }
  this->buffer = MatrixAllocator<T>::Allocate(n);
  if (this->buffer == nullptr) {
    throw DSPLException(DSPL_MEMORY_ALLOC_ERROR);
  }
  this->rowPointers = new (std::nothrow) T*[this->rows];
  if (this->rowPointers == nullptr) {
    throw DSPLException(DSPL_MEMORY_ALLOC_ERROR);
  }
}

// The member definitions live in this source file, so other sources can link only against the
// kinds instantiated here. A further kind needs a MatrixAllocator specialisation as well.
template class BaseMatrix<unsigned char>;
template class BaseMatrix<float>;
template class BaseMatrix<double>;
template class OwningMatrix<unsigned char>;
template class OwningMatrix<float>;
template class OwningMatrix<double>;

}  // namespace DSPL
