#include "numerics/elementwise.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>

namespace numerics {
namespace {

constexpr double kLog10Of2 = 0.30102999566398119521;
constexpr double kLog10OfE = 0.43429448190325182765;

// 2 atanh(t) / ln 10 = log10((1 + t) / (1 - t)) by its odd series to t^13 (truncation below 1e-11
// relative for |t| < 0.178), all in double.
[[gnu::always_inline]] inline double Log10Series(double m) {
  const double t = (m - 1.0) / (m + 1.0);
  const double t2 = t * t;
  const double series =
      1.0 +
      t2 * (1.0 / 3 + t2 * (1.0 / 5 + t2 * (1.0 / 7 + t2 * (1.0 / 9 + t2 * (1.0 / 11 + t2 * (1.0 / 13))))));
  return 2.0 * t * series * kLog10OfE;
}

// log10 of a normal, positive, finite float: x = m * 2^e with m in [0.699, 1.398), then
// log10 x = e log10 2 + log10 m. Straight-line code, so that loops vectorise.
[[gnu::always_inline]] inline float Log10NormalFloat(float x) {
  constexpr std::uint32_t kLowestMantissa = 0x3F330000u;  // 0.69921875
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(x);
  const std::uint32_t offset = bits - kLowestMantissa;
  const int e = static_cast<std::int32_t>(offset) >> 23;
  const double m = std::bit_cast<float>(bits - (offset & 0xFF800000u));
  return static_cast<float>(e * kLog10Of2 + Log10Series(m));
}

// The same for a normal, positive, finite double. The exponent is taken with a logical shift of
// a biased offset and turned into a double through the 2^52 bit pattern, which every vector
// instruction set can do.
[[gnu::always_inline]] inline double Log10NormalDouble(double x) {
  constexpr std::uint64_t kLowestMantissa = 0x3FE6600000000000u;  // 0.69921875
  constexpr std::uint64_t kBias = std::uint64_t{1024} << 52;
  constexpr std::uint64_t kMantissa = (std::uint64_t{1} << 52) - 1;
  constexpr std::uint64_t kTwoTo52 = 0x4330000000000000u;
  const std::uint64_t offset = std::bit_cast<std::uint64_t>(x) - kLowestMantissa + kBias;
  const double e = std::bit_cast<double>((offset >> 52) | kTwoTo52) - (4503599627370496.0 + 1024.0);
  const double m = std::bit_cast<double>((offset & kMantissa) + kLowestMantissa);
  return e * kLog10Of2 + Log10Series(m);
}

// 10 log10 2 as a part whose products with any float exponent are exact (16 significant bits)
// and the small rest.
constexpr float kTenLog10Of2High = 3.01031494140625f;
constexpr float kTenLog10Of2Low = static_cast<float>(3.0102999566398119521 - 3.01031494140625);
constexpr float kTwentyLog10OfE = static_cast<float>(2 * 10 * kLog10OfE);

// Eight floats or 32-bit integers as one vector; builds for narrower sets split it.
using EightFloats = float __attribute__((vector_size(32)));
using EightInts = std::int32_t __attribute__((vector_size(32)));
using EightUints = std::uint32_t __attribute__((vector_size(32)));

// The helpers below take vectors by reference and cast their bits with the built-in, never through
// a function: passed by value, vectors would cross functions in registers that the baseline build
// lacks.
[[gnu::always_inline]] inline void ToFloat(std::int32_t v, float& f) {
  f = static_cast<float>(v);
}

[[gnu::always_inline]] inline void ToFloat(const EightInts& v, EightFloats& f) {
  f = __builtin_convertvector(v, EightFloats);
}

// 10 log10 of normal, positive, finite floats (one float F, or eight, with their bit patterns as
// U and I), all in float, in two steps: x = m * 2^e with m in [0.699, 1.398) and
// t = (m - 1) / (m + 1), then 10 log10 x = e 10 log10 2 + (10 / ln 10) 2 atanh(t), the latter as
// t S(t^2) by a cubic interpolated at Chebyshev points (tools/make_decibel_coefficients.py; within
// 5e-8 relative for |t| < 0.178, mostly the rounding of its leading 20 / ln 10). Within one unit in
// the last place of the result plus 6e-7 dB.
template <class F, class U, class I>
[[gnu::always_inline]] inline void ExponentAndRatio(const F& x, F& e, F& t) {
  constexpr std::uint32_t kLowestMantissa = 0x3F330000u;  // 0.69921875
  const U bits = __builtin_bit_cast(U, x);
  const U offset = bits - kLowestMantissa;
  ToFloat(__builtin_bit_cast(I, offset) >> 23, e);
  const F m = __builtin_bit_cast(F, bits - (offset & 0xFF800000u));
  t = (m - 1.0f) / (m + 1.0f);
}

template <class F>
[[gnu::always_inline]] inline void DecibelsOfExponentAndRatio(const F& e, const F& t, F& decibels) {
  const F s = t * t;
  const F series = kTwentyLog10OfE + s * (0x1.72991cp+1f + s * (0x1.bc929ap+0f + s * 0x1.49bfdep+0f));
  decibels = e * kTenLog10Of2High + (e * kTenLog10Of2Low + t * series);
}

// Normal, positive and finite: the inputs that the vectorised pass handles.
[[gnu::always_inline]] inline bool IsNormalPositive(float x) {
  return (x >= 1.17549435e-38f) & (x <= 3.40282347e38f);
}

[[gnu::always_inline]] inline void AddBody(float* x, const float* y, int n) {
  for (int i = 0; i < n; ++i) x[i] += y[i];
}

[[gnu::always_inline]] inline void MultiplyBody(const float* a, const float* b, float* out, int n) {
  for (int i = 0; i < n; ++i) out[i] = a[i] * b[i];
}

// Eight complex values at a time, each real factor spread over both parts by a shuffle.
[[gnu::always_inline]] inline void ComplexByRealBody(const float* z, const float* w, float* out, int n) {
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    EightFloats low, high, factors;
    std::memcpy(&low, z + 2 * i, sizeof low);
    std::memcpy(&high, z + 2 * i + 8, sizeof high);
    std::memcpy(&factors, w + i, sizeof factors);
    low *= __builtin_shufflevector(factors, factors, 0, 0, 1, 1, 2, 2, 3, 3);
    high *= __builtin_shufflevector(factors, factors, 4, 4, 5, 5, 6, 6, 7, 7);
    std::memcpy(out + 2 * i, &low, sizeof low);
    std::memcpy(out + 2 * i + 8, &high, sizeof high);
  }
  for (; i < n; ++i) {
    out[2 * i] = z[2 * i] * w[i];
    out[2 * i + 1] = z[2 * i + 1] * w[i];
  }
}

// The product in the order of the library's complex product, whose imaginary part of b is
// turned first so that both parts are sums.
template <class T>
[[gnu::always_inline]] inline void ComplexProduct(const T* a, const T* b, T* out) {
  const T ar = a[0], ai = a[1], br = b[0], bi = b[1];
  const T turned = -bi;
  out[0] = ar * br + ai * turned;
  out[1] = ai * br + ar * bi;
}

// Four interleaved complex values; the compiler splits a vector wider than the set's registers.
using FourComplex = float __attribute__((vector_size(32)));

// 32 bytes of interleaved complex values, as FourComplex: two in double.
template <class T>
using ComplexLanes [[gnu::vector_size(32)]] = T;

// The products of one vector of complex values at a and b into out, with in-lane shuffles (the
// loop over interleaved parts vectorises poorly): each part is the same two products and sum as
// ComplexProduct's. I... numbers the vector's scalars.
template <class T, int... I>
[[gnu::always_inline]] inline void ComplexProducts(const T* a, const T* b, T* out,
                                                   std::integer_sequence<int, I...>) {
  using V = ComplexLanes<T>;
  V va, vb;
  std::memcpy(&va, a, sizeof va);
  std::memcpy(&vb, b, sizeof vb);
  const V turn = {((I & 1) ? T{1} : T{-1})...};
  const V real = __builtin_shufflevector(vb, vb, (I & ~1)...);
  const V imaginary = __builtin_shufflevector(vb, vb, (I | 1)...);
  const V swapped = __builtin_shufflevector(va, va, (I ^ 1)...);
  const V product = va * real + swapped * (imaginary * turn);
  std::memcpy(out, &product, sizeof product);
}

template <class T>
[[gnu::always_inline]] inline void ComplexMultiplyBody(const T* a, const T* b, T* out, int n) {
  constexpr int kScalars = sizeof(ComplexLanes<T>) / sizeof(T);
  int i = 0;
  for (; i + kScalars / 2 <= n; i += kScalars / 2)
    ComplexProducts(a + 2 * i, b + 2 * i, out + 2 * i, std::make_integer_sequence<int, kScalars>());
  for (; i < n; ++i) ComplexProduct(a + 2 * i, b + 2 * i, out + 2 * i);
}

[[gnu::always_inline]] inline double SquaredMagnitude(const float* z, int i) {
  const double re = z[2 * i];
  const double im = z[2 * i + 1];
  return re * re + im * im;
}

[[gnu::always_inline]] inline void MagnitudeBody(const float* z, float* out, int n) {
  for (int i = 0; i < n; ++i) out[i] = static_cast<float>(std::sqrt(SquaredMagnitude(z, i)));
}

// The larger of m and p, m where p is not a number.
[[gnu::always_inline]] inline double Larger(double m, double p) {
  return m < p ? p : m;
}

// The largest power of the n bins from bin i on, compared as the magnitudes would be: the square
// root and its rounding never change the order of two powers.
[[gnu::always_inline]] inline double LargestPower(const float* z, int i, int n) {
  double m = SquaredMagnitude(z, i);
  for (int j = 1; j < n; ++j) m = Larger(m, SquaredMagnitude(z, i + j));
  return m;
}

// Four interleaved complex values widened to double.
using FourComplexInDouble = double __attribute__((vector_size(64)));
using FourDoubles = double __attribute__((vector_size(32)));

// p = the powers of the four bins from bin i on, in double as SquaredMagnitude forms them, in the
// lane order i, i+2, i+1, i+3.
[[gnu::always_inline]] inline void FourPowers(const float* z, int i, FourDoubles& p) {
  FourComplex v;
  std::memcpy(&v, z + 2 * i, sizeof v);
  const FourComplexInDouble w = __builtin_convertvector(v, FourComplexInDouble);
  const FourComplexInDouble squares = w * w;
  p = __builtin_shufflevector(squares, squares, 0, 4, 2, 6) +
      __builtin_shufflevector(squares, squares, 1, 5, 3, 7);
}

// m = the larger of m and p lane by lane, m where p is not a number.
[[gnu::always_inline]] inline void TakeLarger(FourDoubles& m, const FourDoubles& p) {
  m = m < p ? p : m;
}

// LargestPower of n >= 4 bins, four bins at a time (the last four overlap the others where n is no
// multiple of four). The lanes start at 0, below any power, and so never take a NaN; a scan from
// the first bin keeps a NaN only where that bin is one, and so does the last comparison.
[[gnu::always_inline]] inline double WideLargestPower(const float* z, int i, int n) {
  FourDoubles m = {0, 0, 0, 0}, p;
  FourPowers(z, i, p);
  const double first = p[0];
  TakeLarger(m, p);
  int j = 4;
  for (; j + 4 <= n; j += 4) {
    FourPowers(z, i + j, p);
    TakeLarger(m, p);
  }
  if (j < n) {
    FourPowers(z, i + n - 4, p);
    TakeLarger(m, p);
  }
  return Larger(first, Larger(Larger(m[0], m[1]), Larger(m[2], m[3])));
}

// Groups of four bins or more four bins at a time, their largest powers gathered first so that
// the square roots run as one vectorised pass; smaller groups four at a time, so that their
// comparisons overlap.
[[gnu::always_inline]] inline void GroupPeakMagnitudesBody(const float* z, int groups, int n, float* out) {
  if (n >= 4) {
    constexpr int kChunk = 64;
    double largest[kChunk];
    for (int start = 0; start < groups; start += kChunk) {
      const int count = groups - start < kChunk ? groups - start : kChunk;
      for (int q = 0; q < count; ++q) largest[q] = WideLargestPower(z, (start + q) * n, n);
      for (int q = 0; q < count; ++q) out[start + q] = static_cast<float>(std::sqrt(largest[q]));
    }
    return;
  }
  int g = 0;
  for (; g + 4 <= groups; g += 4) {
    double m[4];
    for (int q = 0; q < 4; ++q) m[q] = SquaredMagnitude(z, (g + q) * n);
    for (int j = 1; j < n; ++j)
      for (int q = 0; q < 4; ++q) m[q] = Larger(m[q], SquaredMagnitude(z, (g + q) * n + j));
    for (int q = 0; q < 4; ++q) out[g + q] = static_cast<float>(std::sqrt(m[q]));
  }
  for (; g < groups; ++g) out[g] = static_cast<float>(std::sqrt(LargestPower(z, g * n, n)));
}

[[gnu::always_inline]] inline void PowerBody(const float* z, float* out, int n) {
  for (int i = 0; i < n; ++i) out[i] = static_cast<float>(SquaredMagnitude(z, i));
}

[[gnu::always_inline]] inline void Log10Body(const float* in, float* out, int n) {
  // Chunks keep a copy of their inputs, so that in may be out and the rare inputs outside the
  // normal positive range (subnormals, zero, negatives, infinities, NaN) can be given the
  // standard library's answers after the vectorised pass.
  constexpr int kChunk = 256;
  float src[kChunk];
  for (int start = 0; start < n; start += kChunk) {
    const int count = n - start < kChunk ? n - start : kChunk;
    for (int i = 0; i < count; ++i) src[i] = in[start + i];
    int special = 0;
    for (int i = 0; i < count; ++i) {
      special |= !IsNormalPositive(src[i]);
      out[start + i] = Log10NormalFloat(src[i]);
    }
    if (special)
      for (int i = 0; i < count; ++i)
        if (!IsNormalPositive(src[i]))
          out[start + i] = static_cast<float>(std::log10(static_cast<double>(src[i])));
  }
}

// Runs a vectorisable pass over chunks of n elements: fast(i) writes element i and tells whether
// it lies outside the fast pass's range; only in a chunk that has such elements does exact(i)
// then write each of them again, so that a few rare elements cost a chunk each.
template <class Fast, class Exact>
[[gnu::always_inline]] inline void InChunks(int n, Fast fast, Exact exact) {
  constexpr int kChunk = 256;
  for (int start = 0; start < n; start += kChunk) {
    const int end = n - start < kChunk ? n : start + kChunk;
    int special = 0;
    for (int i = start; i < end; ++i) special |= fast(i);
    if (special)
      for (int i = start; i < end; ++i) exact(i);
  }
}

// Positive and finite, as a double: every such float is a normal positive double.
[[gnu::always_inline]] inline bool IsPositiveFinite(double x) {
  return (x > 0) & (x <= 3.40282347e38);
}

[[gnu::always_inline]] inline void ScaledLog10Body(const float* in, float* out, int n, double factor) {
  // Zero, negative, infinite and NaN inputs take the standard library's answer.
  InChunks(
      n,
      [=](int i) {
        const double x = in[i];
        out[i] = static_cast<float>(factor * Log10NormalDouble(x));
        return !IsPositiveFinite(x);
      },
      [=](int i) {
        const double x = in[i];
        if (!IsPositiveFinite(x)) out[i] = static_cast<float>(factor * std::log10(x));
      });
}

// The power of one bin in decibels in double, for the bins outside float's normal range.
[[gnu::always_inline]] inline float PowerDecibelsInDouble(double p) {
  if (!(p <= 1.7976931348623157e308)) return static_cast<float>(10.0 * std::log10(p));
  return static_cast<float>(10.0 * Log10NormalDouble(p));
}

// The bit patterns of float's smallest normal and largest finite value: as 32-bit integers, the
// normal positive finite floats are exactly those between the two.
constexpr std::int32_t kSmallestNormalBits = 0x00800000;
constexpr std::int32_t kLargestFiniteBits = 0x7F7FFFFF;

// The float powers re^2 + im^2 of the bins z[0 .. count-1], count a multiple of eight, into
// powers, eight at a time: two in-lane shuffles of the squared parts leave each eight in the order
// 0, 1, 4, 5, 2, 3, 6, 7, which DecibelsInBinOrder undoes. Tells whether a power lies outside float's
// normal positive range, by the smallest and largest bit patterns seen.
[[gnu::always_inline]] inline bool ShuffledPowers(const float* z, int count, float* powers) {
  EightInts lowest = EightInts{} + kSmallestNormalBits;
  EightInts highest = EightInts{} + kLargestFiniteBits;
  for (int i = 0; i < count; i += 8) {
    EightFloats a, b;
    std::memcpy(&a, z + 2 * i, sizeof a);
    std::memcpy(&b, z + 2 * i + 8, sizeof b);
    const EightFloats squaresA = a * a, squaresB = b * b;
    const EightFloats re = __builtin_shufflevector(squaresA, squaresB, 0, 2, 8, 10, 4, 6, 12, 14);
    const EightFloats im = __builtin_shufflevector(squaresA, squaresB, 1, 3, 9, 11, 5, 7, 13, 15);
    const EightFloats p = re + im;
    const EightInts bits = __builtin_bit_cast(EightInts, p);
    lowest = bits < lowest ? bits : lowest;
    highest = bits > highest ? bits : highest;
    std::memcpy(powers + i, &p, sizeof p);
  }
  bool outside = false;
  for (int k = 0; k < 8; ++k)
    outside |= (lowest[k] < kSmallestNormalBits) | (highest[k] > kLargestFiniteBits);
  return outside;
}

// The two steps of the decibels over count powers, count a multiple of eight, each step a loop of
// its own, so that more bins are in flight than in one long chain of work per bin: the
// exponents and ratios into e and t, then the decibels from them. The decibels of the powers that
// ShuffledPowers wrote come out in the bins' order.
[[gnu::always_inline]] inline void ExponentsAndRatios(const float* powers, int count, float* e, float* t) {
  for (int i = 0; i < count; i += 8) {
    EightFloats p, exponents, ratios;
    std::memcpy(&p, powers + i, sizeof p);
    ExponentAndRatio<EightFloats, EightUints, EightInts>(p, exponents, ratios);
    std::memcpy(e + i, &exponents, sizeof exponents);
    std::memcpy(t + i, &ratios, sizeof ratios);
  }
}

[[gnu::always_inline]] inline void DecibelsInBinOrder(const float* e, const float* t, int count, float* out) {
  for (int i = 0; i < count; i += 8) {
    EightFloats exponents, ratios, decibels;
    std::memcpy(&exponents, e + i, sizeof exponents);
    std::memcpy(&ratios, t + i, sizeof ratios);
    DecibelsOfExponentAndRatio(exponents, ratios, decibels);
    const EightFloats inBinOrder = __builtin_shufflevector(decibels, decibels, 0, 1, 4, 5, 2, 3, 6, 7);
    std::memcpy(out + i, &inBinOrder, sizeof inBinOrder);
  }
}

[[gnu::always_inline]] inline float FloatPower(const float* z, int i) {
  return z[2 * i] * z[2 * i] + z[2 * i + 1] * z[2 * i + 1];
}

[[gnu::always_inline]] inline void PowerDecibelsBody(const float* z, float* out, int n, double floor) {
  // The power and its decibels in float where the float power is normal (the floor is far below
  // its last place there), a chunk's powers, exponents and ratios kept in buffers. With floor > 0
  // every finite power is a normal positive double: powers outside float's normal range (empty
  // bins, huge or infinite parts, NaN) are then formed and taken in double.
  constexpr int kChunk = 256;
  alignas(32) float powers[kChunk], exponents[kChunk], ratios[kChunk];
  for (int start = 0; start < n; start += kChunk) {
    const float* bins = z + 2 * start;
    float* decibels = out + start;
    const int count = n - start < kChunk ? n - start : kChunk;
    const int whole = count - count % 8;
    bool outside = ShuffledPowers(bins, whole, powers);
    ExponentsAndRatios(powers, whole, exponents, ratios);
    DecibelsInBinOrder(exponents, ratios, whole, decibels);
    for (int i = whole; i < count; ++i) {
      const float p = FloatPower(bins, i);
      float e, t;
      ExponentAndRatio<float, std::uint32_t, std::int32_t>(p, e, t);
      DecibelsOfExponentAndRatio(e, t, decibels[i]);
      outside |= !IsNormalPositive(p);
    }
    if (outside)
      for (int i = 0; i < count; ++i)
        if (!IsNormalPositive(FloatPower(bins, i)))
          decibels[i] = PowerDecibelsInDouble(SquaredMagnitude(bins, i) + floor);
  }
}

// Sums keep kSumLanes partial sums in double, element i going to lane i % kSumLanes, and add the
// lanes in lane order at the end: the order of the additions depends only on n, never on the
// vector width, and the lanes stay in registers while the block loop is unrolled.
constexpr int kSumLanes = 16;

template <class Term>
[[gnu::always_inline]] inline void FoldBlock(double* __restrict lanes, const float* __restrict x, Term term) {
#pragma GCC unroll 16
  for (int k = 0; k < kSumLanes; ++k) lanes[k] = lanes[k] + term(x[k]);
}

template <class Term>
[[gnu::always_inline]] inline void LaneSums(const float* x, int n, Term term, double* lanes) {
  for (int k = 0; k < kSumLanes; ++k) lanes[k] = 0;
  int i = 0;
  for (; i + kSumLanes <= n; i += kSumLanes) FoldBlock(lanes, x + i, term);
  for (int k = 0; i < n; ++i, ++k) lanes[k] = lanes[k] + term(x[i]);
}

// lanes[first] + lanes[first + step] + ..., from 0 in lane order.
[[gnu::always_inline]] inline double AddLanes(const double* lanes, int first, int step) {
  double total = 0;
  for (int k = first; k < kSumLanes; k += step) total += lanes[k];
  return total;
}

[[gnu::always_inline]] inline double Widened(float v) {
  return v;
}

[[gnu::always_inline]] inline double SumBody(const float* x, int n) {
  double lanes[kSumLanes];
  LaneSums(x, n, Widened, lanes);
  return AddLanes(lanes, 0, 1);
}

// The interleaved parts in one run of lanes: the even lanes hold real parts, the odd ones
// imaginary parts.
[[gnu::always_inline]] inline void SumPartsBody(const float* z, int n, double* sums) {
  double lanes[kSumLanes];
  LaneSums(z, 2 * n, Widened, lanes);
  sums[0] = AddLanes(lanes, 0, 2);
  sums[1] = AddLanes(lanes, 1, 2);
}

[[gnu::always_inline]] inline double SquaredDeviationsBody(const float* x, int n, double mean) {
  double lanes[kSumLanes];
  LaneSums(
      x, n,
      [mean](float v) {
        const double d = static_cast<double>(v) - mean;
        return d * d;
      },
      lanes);
  return AddLanes(lanes, 0, 1);
}

// One build of every kernel for the instruction set that target names (empty: the baseline).
#define NUMERICS_ELEMENTWISE_BUILD(set, target)                                         \
  namespace set {                                                                       \
  target void Add(float* x, const float* y, int n) {                                    \
    AddBody(x, y, n);                                                                   \
  }                                                                                     \
  target void Multiply(const float* a, const float* b, float* out, int n) {             \
    MultiplyBody(a, b, out, n);                                                         \
  }                                                                                     \
  target void ComplexMultiply(const float* a, const float* b, float* out, int n) {      \
    ComplexMultiplyBody(a, b, out, n);                                                  \
  }                                                                                     \
  target void ComplexMultiply64(const double* a, const double* b, double* out, int n) { \
    ComplexMultiplyBody(a, b, out, n);                                                  \
  }                                                                                     \
  target void ComplexByReal(const float* z, const float* w, float* out, int n) {        \
    ComplexByRealBody(z, w, out, n);                                                    \
  }                                                                                     \
  target void Magnitude(const float* z, float* out, int n) {                            \
    MagnitudeBody(z, out, n);                                                           \
  }                                                                                     \
  target void GroupPeakMagnitudes(const float* z, int groups, int n, float* out) {      \
    GroupPeakMagnitudesBody(z, groups, n, out);                                         \
  }                                                                                     \
  target void Log10(const float* in, float* out, int n) {                               \
    Log10Body(in, out, n);                                                              \
  }                                                                                     \
  target void Power(const float* z, float* out, int n) {                                \
    PowerBody(z, out, n);                                                               \
  }                                                                                     \
  target void ScaledLog10(const float* in, float* out, int n, double factor) {          \
    ScaledLog10Body(in, out, n, factor);                                                \
  }                                                                                     \
  target void PowerDecibels(const float* z, float* out, int n, double floor) {          \
    PowerDecibelsBody(z, out, n, floor);                                                \
  }                                                                                     \
  target double Sum(const float* x, int n) {                                            \
    return SumBody(x, n);                                                               \
  }                                                                                     \
  target void SumParts(const float* z, int n, double* sums) {                           \
    SumPartsBody(z, n, sums);                                                           \
  }                                                                                     \
  target double SquaredDeviations(const float* x, int n, double mean) {                 \
    return SquaredDeviationsBody(x, n, mean);                                           \
  }                                                                                     \
  constexpr ElementwiseKernels kKernels{                                                \
      Add,           Multiply, ComplexMultiply, ComplexMultiply64,   ComplexByReal,     \
      Magnitude,     Power,    Log10,           GroupPeakMagnitudes, ScaledLog10,       \
      PowerDecibels, Sum,      SumParts,        SquaredDeviations};                     \
  }

NUMERICS_ELEMENTWISE_BUILD(baseline, )
NUMERICS_ELEMENTWISE_BUILD(avx2, [[gnu::target("avx2")]])
// GCC keeps 256-bit vectors on AVX-512 unless told otherwise; clang knows no such target option.
#if defined(__clang__)
#define NUMERICS_AVX512_TARGET "avx512f,avx512vl,avx512bw,avx512dq"
#else
#define NUMERICS_AVX512_TARGET "avx512f,avx512vl,avx512bw,avx512dq,prefer-vector-width=512"
#endif
NUMERICS_ELEMENTWISE_BUILD(avx512, [[gnu::target(NUMERICS_AVX512_TARGET)]])
#undef NUMERICS_AVX512_TARGET

#undef NUMERICS_ELEMENTWISE_BUILD

}  // namespace

bool Supports(InstructionSet set) {
  // Initialises the processor description first: this may run before the runtime's own
  // initialiser does.
  __builtin_cpu_init();
  switch (set) {
    case InstructionSet::Baseline:
      return true;
    case InstructionSet::Avx2:
      return __builtin_cpu_supports("avx2");
    case InstructionSet::Avx512:
      return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
             __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512dq");
  }
  return false;
}

const ElementwiseKernels& KernelsFor(InstructionSet set) {
  switch (set) {
    case InstructionSet::Avx512:
      return avx512::kKernels;
    case InstructionSet::Avx2:
      return avx2::kKernels;
    default:
      return baseline::kKernels;
  }
}

const ElementwiseKernels& Kernels() {
  static const ElementwiseKernels& chosen = []() -> const ElementwiseKernels& {
    for (InstructionSet set : {InstructionSet::Avx512, InstructionSet::Avx2})
      if (Supports(set)) return KernelsFor(set);
    return KernelsFor(InstructionSet::Baseline);
  }();
  return chosen;
}

void Log10(const float* in, float* out, int n) {
  Kernels().log10(in, out, n);
}

}  // namespace numerics
