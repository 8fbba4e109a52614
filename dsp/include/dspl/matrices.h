// The float and double matrices and their element-wise operations (the matrix product and
// inverse belong to MathUtils).
#pragma once

#include "dspl/base_matrix.h"
#include "dspl/export.h"
#include "dspl/vectors.h"

namespace DSPL {

class UnitTestRecorder;

// Element-wise arithmetic in place over all size elements in row-major order, written once for
// both precisions. M is the concrete matrix, T its element, RV the real vector of the same
// precision. The other matrix's dimensions are not compared: it must hold size elements.
template <class M, class T, class RV>
class DSPL_API RealMatrix : public OwningMatrix<T> {
 public:
  using OwningMatrix<T>::OwningMatrix;
  using OwningMatrix<T>::Import;

  void Add(const M& o);
  void Add(const T& c);
  void Sub(const M& o);
  void Sub(const T& c);
  // Element-wise product (not the matrix product).
  void DotMul(const M& o);
  void Mul(const T& c);
  // The divisions of the vectors: DSPL_DIVIDE_BY_ZERO after dividing when a divisor element is
  // zero, before changing anything when c is zero.
  void Div(const M& o);
  void Div(const T& c);

  M& operator+=(const M& o) {
    Add(o);
    return Self();
  }
  M& operator+=(const T& c) {
    Add(c);
    return Self();
  }
  M& operator-=(const M& o) {
    Sub(o);
    return Self();
  }
  M& operator-=(const T& c) {
    Sub(c);
    return Self();
  }
  M& operator*=(const M& o) {
    DotMul(o);
    return Self();
  }
  M& operator*=(const T& c) {
    Mul(c);
    return Self();
  }
  M& operator/=(const M& o) {
    Div(o);
    return Self();
  }
  M& operator/=(const T& c) {
    Div(c);
    return Self();
  }

  // Copies v into row `row` from column 0 on; v must fit the remaining elements.
  void Import(int row, const RV& v);
  // Copies v from element (0, 0) on, row after row.
  void Import(const RV& v);

  // Same shape and every |this − o| strictly below tolerance (in the element precision); prints
  // nothing.
  bool IsEqual(const M& o, T tolerance) const;

 private:
  M& Self() { return static_cast<M&>(*this); }
};

class DSPL_API MatReal32 : public RealMatrix<MatReal32, float, VecReal32> {
 public:
  using RealMatrix::RealMatrix;

  // Every row as "%g " fields and a line end; always reports "\n====<path> saved".
  void Dump(const char* path) const;
  // Head and tail of n rows on standard output (all of them when 2n ≥ rows).
  void Dump(int n) const;

  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);
  // Creates, empties and destroys a matrix, for a memory checker run around it; records nothing.
  static bool SimpleLeakTest(UnitTestRecorder& recorder);
};

class DSPL_API MatReal64 : public RealMatrix<MatReal64, double, VecReal64> {
 public:
  using RealMatrix::RealMatrix;

  // Every row as "%g " fields and a line end; always reports "\n====<path> saved".
  void Dump(const char* path) const;
  // Head and tail of n rows on standard output (all of them when 2n ≥ rows).
  void Dump(int n) const;

  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);
};

}  // namespace DSPL
