// Operations of the 16- and 32-bit signed vectors, written once over the element kind. The 16-bit
// arithmetic saturates to [-32768, 32767]; the 32-bit arithmetic wraps (two's complement); both
// sums saturate to the element range.
#pragma once

#include "dspl/base_vector.h"
#include "dspl/export.h"

namespace DSPL {

template <class V, class T>
class DSPL_API IntegerVector : public OwningVector<T> {
 public:
  using OwningVector<T>::OwningVector;

  // Extremes need a non-empty view; of equal extremes the first is reported.
  T Max() const;
  T Min() const;
  void Max(T& value, int& index) const;
  void Min(T& value, int& index) const;
  T Sum() const;

  // In place over this vector's view, reading as many elements of o.
  void Add(const V& o);
  void Add(const T& c);
  void Sub(const V& o);
  void Sub(const T& c);
  void Mul(const V& o);
  void Mul(const T& c);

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

  // True when the lengths are equal and every |this[i] − o[i]| (a 32-bit difference) is at most
  // tolerance.
  bool IsEqual(const V& o, int tolerance) const;

 private:
  V& Self() { return static_cast<V&>(*this); }
};

}  // namespace DSPL
