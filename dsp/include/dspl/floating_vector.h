// Operations shared by the floating-point and complex vectors, written once over the element
// kind. V is the concrete vector (VecReal32, ...), T its element, R its real part type.
#pragma once

#include "dspl/base_vector.h"
#include "dspl/export.h"

namespace DSPL {

// Element-wise arithmetic in place, sums and the tolerance comparison. The vector forms run
// over this vector's view and read as many elements of the other vector; lengths are not compared.
template <class V, class T>
class DSPL_API FloatingVector : public OwningVector<T> {
 public:
  using OwningVector<T>::OwningVector;

  void Add(const V& o);
  void Add(const T& c);
  void Sub(const V& o);
  void Sub(const T& c);
  // Complex product for the complex kinds.
  void Mul(const V& o);
  void Mul(const T& c);
  // Divides every element, then throws DSPL_DIVIDE_BY_ZERO when a divisor was zero (those
  // elements take the IEEE result).
  void Div(const V& o);
  // Throws DSPL_DIVIDE_BY_ZERO, leaving the vector unchanged, when c is zero.
  void Div(const T& c);

  V& operator+=(const V& o) {
    Add(o);
    return Self();
  }
  V& operator+=(const T& c) {
    Add(c);
    return Self();
  }
  V& operator-=(const V& o) {
    Sub(o);
    return Self();
  }
  V& operator-=(const T& c) {
    Sub(c);
    return Self();
  }
  V& operator*=(const V& o) {
    Mul(o);
    return Self();
  }
  V& operator*=(const T& c) {
    Mul(c);
    return Self();
  }
  V& operator/=(const V& o) {
    Div(o);
    return Self();
  }
  V& operator/=(const T& c) {
    Div(c);
    return Self();
  }

  // Sum and arithmetic mean; the single-precision kinds accumulate in double. An empty view has
  // the sum 0 and the mean NaN.
  T Sum() const;
  T Mean() const;

  // True when the lengths are equal and every element (each part of a complex element) differs
  // from expected's by strictly less than tolerance, the difference taken in the element's
  // precision. At the first element that does not, prints both on standard output.
  bool IsEqual(const V& expected, float tolerance) const;

 private:
  V& Self() { return static_cast<V&>(*this); }
};

// Extremes and spread of the real kinds. Extremes need a non-empty view (or window); of equal
// extremes the first is reported.
template <class V, class T>
class DSPL_API RealVector : public FloatingVector<V, T> {
 public:
  using FloatingVector<V, T>::FloatingVector;

  T Max() const;
  T Min() const;
  // Over the len elements from element start.
  T Max(int start, int len) const;
  T Min(int start, int len) const;
  void Max(T& value, int& index) const;
  void Min(T& value, int& index) const;
  // Within the window; index counts from element 0 of the view.
  void Max(T& value, int& index, int start, int len) const;
  void Min(T& value, int& index, int start, int len) const;

  // Standard deviation with divisor n − 1 (0 for fewer than two elements); the single-precision
  // kind accumulates in double.
  T StdDev() const;
  // StdDev() squared.
  T Var() const;
};

// Extremes by magnitude and exchange of real and imaginary parts. RV is the real vector of the
// same precision.
template <class V, class T, class RV>
class DSPL_API ComplexVector : public FloatingVector<V, T> {
 public:
  using R = decltype(T::re);
  using FloatingVector<V, T>::FloatingVector;
  using OwningVector<T>::Export;
  using OwningVector<T>::Import;

  // The first element of largest (smallest) squared magnitude and its index; Max of an all-zero
  // vector is element 0. Need a non-empty view.
  T Max() const;
  T Min() const;
  void Max(T& value, int& index) const;
  void Min(T& value, int& index) const;

  // n elements as 2n interleaved parts (real, imaginary).
  void Export(R* interleaved, int n) const;
  void Import(const R* interleaved, int n);
  // The parts of n elements in two arrays.
  void Export(R* re, R* im, int n) const;
  void Import(const R* re, const R* im, int n);
  // re.GetSize() elements (re[i], im[i]).
  void Import(const RV& re, const RV& im);
  // Elements (v[i], 0).
  void Import(const RV& v);
  // dst resized to this length, then the real (imaginary) parts.
  void GetReal(RV& dst) const;
  void GetImag(RV& dst) const;
};

}  // namespace DSPL
