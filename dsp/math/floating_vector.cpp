// Arithmetic, statistics, exchange and comparison of the floating-point and complex vectors.
#include "dspl/floating_vector.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <type_traits>

#include "accurate_sums.h"
#include "dspl/exception.h"
#include "dspl/vectors.h"
#include "kernels.h"
#include "numerics/elementwise.h"
#include "reductions.h"

namespace DSPL {
namespace {

// Chosen at compile time with if constexpr, since the complex branches name members that a plain
// float or double does not have.
template <class T>
constexpr bool kIsComplex = std::is_same_v<T, Cplx32> || std::is_same_v<T, Cplx64>;

// Single-precision elements as floats (two per complex value), for the dispatched kernels.
template <class T>
constexpr bool kHasFloatParts = std::is_same_v<T, float> || std::is_same_v<T, Cplx32>;

// Multiplies the element count when a complex vector is handed to a float kernel: 100 Cplx32
// values are 200 floats.
template <class T>
constexpr int kFloatsPer = std::is_same_v<T, Cplx32> ? 2 : 1;

// Relies on the elements being stored as consecutive floats without padding, which holds for the
// two types that kHasFloatParts admits. Add calls it within that compile-time branch.
template <class T>
float* Floats(T* x) {
  return reinterpret_cast<float*>(x);
}

template <class T>
const float* Floats(const T* x) {
  return reinterpret_cast<const float*>(x);
}

// Accumulates in double and rounds once at the end. In float, 16777216 + 1 + 1 would stick at
// 16777216, while the double sum gives 16777218. Complex values have their two parts summed
// separately.
template <class T>
T SumOf(const T* x, int n) {
  if constexpr (kIsComplex<T>) {
    using Part = decltype(T::re);
    const auto parts = detail::SumPartsInDouble(x, n);
    return {static_cast<Part>(parts[0]), static_cast<Part>(parts[1])};
  } else {
    return static_cast<T>(detail::SumInDouble(x, n));
  }
}

// The sum divided by n before rounding to the element's precision; NaN for an empty view.
template <class T>
T MeanOf(const T* x, int n) {
  // Dividing the double sum directly avoids the extra rounding that Sum() followed by a division
  // would bring.
  if constexpr (kIsComplex<T>) {
    using Part = decltype(T::re);
    if (n == 0) {
      return {std::numeric_limits<Part>::quiet_NaN(), std::numeric_limits<Part>::quiet_NaN()};
    }
    const auto parts = detail::SumPartsInDouble(x, n);
    return {static_cast<Part>(parts[0] / n), static_cast<Part>(parts[1] / n)};
  } else {
    if (n == 0) {
      return std::numeric_limits<T>::quiet_NaN();
    }
    return static_cast<T>(detail::SumInDouble(x, n) / n);
  }
}

// |a − b| < tolerance in the element's precision; NaN never matches.
template <class R>
bool Within(R a, R b, float tolerance) {
  // The comparison is strict, so a tolerance of 0 rejects even equal values, and two equal
  // infinities do not match because their difference is NaN. For double elements the float
  // tolerance is widened first: 0.1f becomes about 0.1000000015.
  const R d = std::fabs(static_cast<R>(a - b));
  return d < static_cast<R>(tolerance);
}

// Complex values are compared part by part, so the accepted region is a square around b and not a
// disc: with a tolerance of 1, a deviation of 0.9 in both parts still matches.
template <class T>
bool ElementMatches(const T& a, const T& b, float tolerance) {
  if constexpr (kIsComplex<T>) {
    return Within(a.re, b.re, tolerance) && Within(a.im, b.im, tolerance);
  } else {
    return Within(a, b, tolerance);
  }
}

// Writes to standard output with 15 decimals, so that differences near the tolerance stay visible;
// IsEqual calls it for the first differing element.
template <class T>
void PrintMismatch(const T& value, const T& expected) {
  if constexpr (kIsComplex<T>) {
    std::printf("\n==>>%.15f %.15f, Expected %.15f %.15f<<==", static_cast<double>(value.re),
                static_cast<double>(value.im), static_cast<double>(expected.re),
                static_cast<double>(expected.im));
  } else {
    std::printf("\n==>>%.15f, Expected %.15f<<==", static_cast<double>(value), static_cast<double>(expected));
  }
}

}  // namespace

// Complex addition works on the parts independently, so a Cplx32 vector can pass through the float
// kernel as a flat array of twice the length. The count comes from this vector and o's length is
// not compared here, so o must hold at least as many elements.
template <class V, class T>
void FloatingVector<V, T>::Add(const V& o) {
  if constexpr (kHasFloatParts<T>)
    numerics::Kernels().add(Floats(this->data), Floats(o.GetPtr()), kFloatsPer<T> * this->size);
  else
    detail::CombineInPlace(this->data, o.GetPtr(), this->size, std::plus<>());
}

template <class V, class T>
void FloatingVector<V, T>::Add(const T& c) {
  detail::CombineWithScalar(this->data, c, this->size, std::plus<>());
}

template <class V, class T>
void FloatingVector<V, T>::Sub(const V& o) {
  detail::CombineInPlace(this->data, o.GetPtr(), this->size, std::minus<>());
}

template <class V, class T>
void FloatingVector<V, T>::Sub(const T& c) {
  detail::CombineWithScalar(this->data, c, this->size, std::minus<>());
}

// Unlike in Add, Cplx32 stays out of the float kernel, because a complex product mixes real and
// imaginary parts. The kernel gets this->data both as first factor and as destination. As in Add,
// o must be at least as long as this vector.
template <class V, class T>
void FloatingVector<V, T>::Mul(const V& o) {
  if constexpr (std::is_same_v<T, float>)
    numerics::Kernels().multiply(this->data, o.GetPtr(), this->data, this->size);
  else
    detail::CombineInPlace(this->data, o.GetPtr(), this->size, std::multiplies<>());
}

template <class V, class T>
void FloatingVector<V, T>::Mul(const T& c) {
  detail::CombineWithScalar(this->data, c, this->size, std::multiplies<>());
}

// The exception is raised after the division call has returned, so a caller that catches it must
// not count on the old contents of the vector.
template <class V, class T>
void FloatingVector<V, T>::Div(const V& o) {
  if (detail::DivideCountingZeros(this->data, o.GetPtr(), this->size)) {
    throw DSPLException(DSPL_DIVIDE_BY_ZERO);
  }
}

template <class V, class T>
void FloatingVector<V, T>::Div(const T& c) {
  // Tested before the elements are touched, so here, unlike in the vector form, the contents are
  // unchanged when the exception is thrown.
  if (detail::IsZero(c)) {
    throw DSPLException(DSPL_DIVIDE_BY_ZERO);
  }
  detail::CombineWithScalar(this->data, c, this->size, std::divides<>());
}

template <class V, class T>
T FloatingVector<V, T>::Sum() const {
  return SumOf(this->data, this->size);
}

template <class V, class T>
T FloatingVector<V, T>::Mean() const {
  return MeanOf(this->data, this->size);
}

// Different sizes return false without printing. Otherwise the scan stops at the first element
// outside the tolerance and prints it; two empty vectors are equal.
template <class V, class T>
bool FloatingVector<V, T>::IsEqual(const V& expected, float tolerance) const {
  if (this->size != expected.GetSize()) {
    return false;
  }
  for (int i = 0; i < this->size; ++i) {
    if (!ElementMatches(this->data[i], expected[i], tolerance)) {
      PrintMismatch(this->data[i], expected[i]);
      return false;
    }
  }
  return true;
}

template <class V, class T>
T RealVector<V, T>::Max() const {
  return detail::Greatest(this->data, this->size);
}

template <class V, class T>
T RealVector<V, T>::Min() const {
  return detail::Least(this->data, this->size);
}

// The range is not checked here: start and start + len must lie within the vector. The other three
// forms that take a range ask the same of the caller.
template <class V, class T>
T RealVector<V, T>::Max(int start, int len) const {
  return detail::Greatest(this->data + start, len);
}

template <class V, class T>
T RealVector<V, T>::Min(int start, int len) const {
  return detail::Least(this->data + start, len);
}

template <class V, class T>
void RealVector<V, T>::Max(T& value, int& index) const {
  detail::GreatestAt(this->data, this->size, value, index);
}

template <class V, class T>
void RealVector<V, T>::Min(T& value, int& index) const {
  detail::LeastAt(this->data, this->size, value, index);
}

template <class V, class T>
void RealVector<V, T>::Max(T& value, int& index, int start, int len) const {
  detail::GreatestAt(this->data + start, len, value, index);
  // The search counts from the start of the range, so the offset is added to give a position in
  // the whole vector: a hit at 2 in a range starting at 10 is reported as 12.
  index += start;
}

template <class V, class T>
void RealVector<V, T>::Min(T& value, int& index, int start, int len) const {
  detail::LeastAt(this->data + start, len, value, index);
  index += start;
}

// Two passes in double: the mean first, then the squared deviations from it. The divisor is n − 1,
// the sample form: 1 2 3 4 has mean 2.5 and squared deviations of 5, so the result is the root of
// 5 / 3, about 1.291.
template <class V, class T>
T RealVector<V, T>::StdDev() const {
  const int n = this->size;
  // A single value would divide by zero below, and an empty vector already in the mean; both
  // return 0 here.
  if (n < 2) {
    return T{0};
  }
  const double mean = detail::SumInDouble(this->data, n) / n;
  return static_cast<T>(std::sqrt(detail::SquaredDeviationsInDouble(this->data, n, mean) / (n - 1)));
}

// Squares the already rounded deviation, so the two results agree with each other; for float the
// last digits can differ from a variance rounded directly. Fewer than two elements give 0.
template <class V, class T>
T RealVector<V, T>::Var() const {
  const T s = StdDev();
  return s * s;
}

// Complex numbers have no natural order, so elements are ranked by magnitude. The return value is
// the element itself and not its magnitude; the index is dropped.
template <class V, class T, class RV>
T ComplexVector<V, T, RV>::Max() const {
  T value;
  int index = 0;
  Max(value, index);
  return value;
}

template <class V, class T, class RV>
T ComplexVector<V, T, RV>::Min() const {
  T value;
  int index = 0;
  Min(value, index);
  return value;
}

template <class V, class T, class RV>
void ComplexVector<V, T, RV>::Max(T& value, int& index) const {
  detail::LargestMagnitudeAt(this->data, this->size, value, index);
}

template <class V, class T, class RV>
void ComplexVector<V, T, RV>::Min(T& value, int& index) const {
  detail::SmallestMagnitudeAt(this->data, this->size, value, index);
}

// Here n counts complex values, so the buffer must hold 2n reals, real part first. The cast
// selects the overload that takes T pointers, which does the copying.
template <class V, class T, class RV>
void ComplexVector<V, T, RV>::Export(R* interleaved, int n) const {
  this->Export(reinterpret_cast<T*>(interleaved), n);
}

// The counterpart of the interleaved Export: n complex values are read from 2n reals.
template <class V, class T, class RV>
void ComplexVector<V, T, RV>::Import(const R* interleaved, int n) {
  this->Import(reinterpret_cast<const T*>(interleaved), n);
}

// Both buffers need room for n reals. n is not compared with the vector's size here, so it must
// not exceed it.
template <class V, class T, class RV>
void ComplexVector<V, T, RV>::Export(R* re, R* im, int n) const {
  detail::SplitParts(re, im, this->data, n);
}

template <class V, class T, class RV>
void ComplexVector<V, T, RV>::Import(const R* re, const R* im, int n) {
  // Has to come first, since it sets both the length and the storage that this->data points to on
  // the next line.
  this->Resize(n);
  detail::JoinParts(this->data, re, im, n);
}

template <class V, class T, class RV>
void ComplexVector<V, T, RV>::Import(const RV& re, const RV& im) {
  // The length comes from re alone, so im must have at least as many elements.
  Import(re.GetPtr(), im.GetPtr(), re.GetSize());
}

template <class V, class T, class RV>
void ComplexVector<V, T, RV>::Import(const RV& v) {
  this->Resize(v.GetSize());
  // Uses this->size after the resize, which is the length of v.
  detail::RealToComplex(this->data, v.GetPtr(), this->size);
}

template <class V, class T, class RV>
void ComplexVector<V, T, RV>::GetReal(RV& dst) const {
  dst.Resize(this->size);
  detail::MapElements(dst.GetPtr(), this->data, this->size, [](const T& z) { return z.re; });
}

template <class V, class T, class RV>
void ComplexVector<V, T, RV>::GetImag(RV& dst) const {
  dst.Resize(this->size);
  detail::MapElements(dst.GetPtr(), this->data, this->size, [](const T& z) { return z.im; });
}

// The member definitions live in this source file and not in the header, so these instantiations
// are what other sources link against. A further element type needs its own line here.
template class FloatingVector<VecReal32, float>;
template class FloatingVector<VecReal64, double>;
template class FloatingVector<VecCplx32, Cplx32>;
template class FloatingVector<VecCplx64, Cplx64>;
template class RealVector<VecReal32, float>;
template class RealVector<VecReal64, double>;
template class ComplexVector<VecCplx32, Cplx32, VecReal32>;
template class ComplexVector<VecCplx64, Cplx64, VecReal64>;

}  // namespace DSPL
