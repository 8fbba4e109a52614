// Statistics, arithmetic and comparison of the 16- and 32-bit signed vectors.
#include "dspl/integer_vector.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "dspl/vectors.h"
#include "kernels.h"
#include "reductions.h"

namespace DSPL {
namespace {

// The element arithmetic of each kind: saturating for 16 bits, wrapping for 32 bits.
template <class T>
struct IntegerArithmetic;

// The 16-bit kind stops at its limits: 30000 + 10000 gives 32767. IntegerVector picks the
// operation at compile time through T, so its methods are written once for both kinds.
template <>
struct IntegerArithmetic<short> {
  static constexpr auto kAdd = detail::SaturateAdd;
  static constexpr auto kSub = detail::SaturateSub;
  static constexpr auto kMul = detail::SaturateMul;
};

// The 32-bit kind continues modulo 2^32: 2147483647 + 1 gives −2147483648.
template <>
struct IntegerArithmetic<int> {
  static constexpr auto kAdd = detail::WrapAdd;
  static constexpr auto kSub = detail::WrapSub;
  static constexpr auto kMul = detail::WrapMul;
};

}  // namespace

template <class V, class T>
T IntegerVector<V, T>::Max() const {
  return detail::Greatest(this->data, this->size);
}

template <class V, class T>
T IntegerVector<V, T>::Min() const {
  return detail::Least(this->data, this->size);
}

template <class V, class T>
void IntegerVector<V, T>::Max(T& value, int& index) const {
  detail::GreatestAt(this->data, this->size, value, index);
}

template <class V, class T>
void IntegerVector<V, T>::Min(T& value, int& index) const {
  detail::LeastAt(this->data, this->size, value, index);
}

template <class V, class T>
T IntegerVector<V, T>::Sum() const {
  // Summed in 64 bits and limited once at the end, so intermediate values beyond T do no harm:
  // 30000 + 30000 − 40000 gives 20000 for 16 bits, where saturating step by step would give −7233.
  // An int count of 32-bit values cannot overflow the 64-bit sum.
  const std::int64_t sum = detail::SumReal<std::int64_t>(this->data, this->size);
  // A total outside T ends at the nearest limit, for 32 bits too, although Add wraps for that
  // type.
  return static_cast<T>(
      std::clamp<std::int64_t>(sum, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

// Runs over this vector's length, so o must have at least as many elements; the vector forms of
// Sub and Mul have the same condition.
template <class V, class T>
void IntegerVector<V, T>::Add(const V& o) {
  detail::CombineInPlace(this->data, o.GetPtr(), this->size, IntegerArithmetic<T>::kAdd);
}

template <class V, class T>
void IntegerVector<V, T>::Add(const T& c) {
  detail::CombineWithScalar(this->data, c, this->size, IntegerArithmetic<T>::kAdd);
}

template <class V, class T>
void IntegerVector<V, T>::Sub(const V& o) {
  detail::CombineInPlace(this->data, o.GetPtr(), this->size, IntegerArithmetic<T>::kSub);
}

template <class V, class T>
void IntegerVector<V, T>::Sub(const T& c) {
  detail::CombineWithScalar(this->data, c, this->size, IntegerArithmetic<T>::kSub);
}

template <class V, class T>
void IntegerVector<V, T>::Mul(const V& o) {
  detail::CombineInPlace(this->data, o.GetPtr(), this->size, IntegerArithmetic<T>::kMul);
}

template <class V, class T>
void IntegerVector<V, T>::Mul(const T& c) {
  detail::CombineWithScalar(this->data, c, this->size, IntegerArithmetic<T>::kMul);
}

template <class V, class T>
bool IntegerVector<V, T>::IsEqual(const V& o, int tolerance) const {
  // The sizes are compared first, and the short-circuit keeps the element comparison from reading
  // past the end of a shorter vector.
  return this->size == o.GetSize() && detail::IntegersMatch(this->data, o.GetPtr(), this->size, tolerance);
}

// The templates are defined in this source file, so the two instantiations provide the code that
// other sources link to. A new element type needs one here and its own IntegerArithmetic
// specialization.
template class IntegerVector<VecInt16, short>;
template class IntegerVector<VecInt32, int>;

}  // namespace DSPL
