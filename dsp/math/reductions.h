// Sums and extremes over the view of a vector. The loops keep kLanes independent partial results
// so that the compiler can vectorise them without reassociating floating-point additions; the
// partial results are combined in lane order afterwards, so a result depends only on the data
// (not on the instruction set a caller is compiled for). The sum helpers are always inlined so
// that they take the instruction set of the function that uses them.
#pragma once

#include <array>

#include "dspl/complex.h"
#include "dspl/exception.h"

namespace DSPL::detail {

// Sums use kLanes lanes held in registers (the block loop is unrolled before vectorisation);
// extremes use kExtremeLanes lanes in memory, since GCC vectorises their comparisons only as a
// loop, and enough lanes hide the memory round trip.
inline constexpr int kLanes = 16;
inline constexpr int kExtremeLanes = 64;

// lanes[k] = step(x[k], lanes[k]) for one block; the restrict qualifiers let it vectorise.
template <int kWidth, class K, class T, class Step>
inline void FoldBlock(K* __restrict lanes, const T* __restrict x, Step step) {
  for (int k = 0; k < kWidth; ++k) {
    lanes[k] = step(x[k], lanes[k]);
  }
}

// Folds x[i] into lane i % kWidth, every lane starting from start; the lanes live in memory.
template <int kWidth, class K, class T, class Step>
std::array<K, kWidth> FoldLanes(const T* x, int n, K start, Step step) {
  std::array<K, kWidth> lanes;
  lanes.fill(start);
  int i = 0;
  for (; i + kWidth <= n; i += kWidth) {
    FoldBlock<kWidth>(lanes.data(), x + i, step);
  }
  for (int k = 0; i < n; ++i, ++k) {
    lanes[k] = step(x[i], lanes[k]);
  }
  return lanes;
}

// The same with kLanes lanes held in registers: the block loop is unrolled before vectorisation.
template <class K, class T, class Step>
[[gnu::always_inline]] inline void FoldRegisterBlock(K* __restrict lanes, const T* __restrict x, Step step) {
#pragma GCC unroll 16
  for (int k = 0; k < kLanes; ++k) {
    lanes[k] = step(x[k], lanes[k]);
  }
}

template <class K, class T, class Step>
[[gnu::always_inline]] inline std::array<K, kLanes> FoldRegisterLanes(const T* x, int n, K start, Step step) {
  std::array<K, kLanes> lanes;
  lanes.fill(start);
  int i = 0;
  for (; i + kLanes <= n; i += kLanes) {
    FoldRegisterBlock(lanes.data(), x + i, step);
  }
  for (int k = 0; i < n; ++i, ++k) {
    lanes[k] = step(x[i], lanes[k]);
  }
  return lanes;
}

// Per-lane sums of term(x[i]), accumulated in Acc.
template <class Acc, class T, class F>
[[gnu::always_inline]] inline std::array<Acc, kLanes> LaneSums(const T* x, int n, F term) {
  return FoldRegisterLanes(x, n, Acc{}, [term](const T& v, Acc sum) { return sum + term(v); });
}

template <class Acc>
[[gnu::always_inline]] inline Acc AddLanes(const std::array<Acc, kLanes>& lanes, int first, int step) {
  Acc total{};
  for (int k = first; k < kLanes; k += step) {
    total += lanes[k];
  }
  return total;
}

// Sum of n real values, accumulated in Acc.
template <class Acc, class T>
[[gnu::always_inline]] inline Acc SumReal(const T* x, int n) {
  return AddLanes(LaneSums<Acc>(x, n, [](T v) { return static_cast<Acc>(v); }), 0, 1);
}

// Sums of the real and of the imaginary parts of n complex values, accumulated in Acc over the
// interleaved parts.
template <class Acc, class C>
[[gnu::always_inline]] inline std::array<Acc, 2> SumComplexParts(const C* x, int n) {
  using Part = decltype(C::re);
  const auto* parts = reinterpret_cast<const Part*>(x);
  const auto lanes = LaneSums<Acc>(parts, 2 * n, [](Part v) { return static_cast<Acc>(v); });
  return {AddLanes(lanes, 0, 2), AddLanes(lanes, 1, 2)};
}

// Sum of squared deviations from mean, accumulated in Acc.
template <class Acc, class T>
[[gnu::always_inline]] inline Acc SumSquaredDeviations(const T* x, int n, Acc mean) {
  return AddLanes(LaneSums<Acc>(x, n,
                                [mean](T v) {
                                  const Acc d = static_cast<Acc>(v) - mean;
                                  return d * d;
                                }),
                  0, 1);
}

// The extreme of key(x[i]) over n elements, starting from start: better(a, b) tells whether a
// replaces b. With a strict comparison NaN never replaces a number, and the value found is the
// one a sequential scan finds.
template <class T, class Key, class Better, class K>
K ExtremeKey(const T* x, int n, Key key, Better better, K start) {
  const auto lanes = FoldLanes<kExtremeLanes>(x, n, start, [key, better](const T& v, K best) {
    const K m = key(v);
    return better(m, best) ? m : best;
  });
  // Halving the lanes pairwise: the extreme of numbers does not depend on the order, and NaN is
  // in the lanes only when start is NaN, and then in all of them.
  auto folded = lanes;
  for (int width = kExtremeLanes / 2; width >= 1; width /= 2) {
    for (int k = 0; k < width; ++k) {
      folded[k] = better(folded[k + width], folded[k]) ? folded[k + width] : folded[k];
    }
  }
  return folded[0];
}

// Index of the first element whose key equals value; 0 when there is none (a NaN extreme).
template <class T, class Key, class K>
int FirstIndexOf(const T* x, int n, Key key, K value) {
  for (int i = 0; i < n; ++i) {
    if (key(x[i]) == value) {
      return i;
    }
  }
  return 0;
}

inline constexpr auto kIdentity = [](auto v) { return v; };
inline constexpr auto kGreater = [](auto a, auto b) { return a > b; };
inline constexpr auto kLess = [](auto a, auto b) { return a < b; };

template <class C>
auto SquaredMagnitude(const C& z) {
  return z.re * z.re + z.im * z.im;
}

inline constexpr auto kSquaredMagnitude = [](const auto& z) { return SquaredMagnitude(z); };

// Extremes are taken of one element at least; fewer is refused before any element is read.
inline void RequireElements(int n) {
  if (n < 1) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
}

// Largest and smallest of n ≥ 1 elements.
template <class T>
T Greatest(const T* x, int n) {
  RequireElements(n);
  return ExtremeKey(x, n, kIdentity, kGreater, x[0]);
}

template <class T>
T Least(const T* x, int n) {
  RequireElements(n);
  return ExtremeKey(x, n, kIdentity, kLess, x[0]);
}

// The first greatest (least) of n ≥ 1 elements and its index.
template <class T>
void GreatestAt(const T* x, int n, T& value, int& index) {
  index = FirstIndexOf(x, n, kIdentity, Greatest(x, n));
  value = x[index];
}

template <class T>
void LeastAt(const T* x, int n, T& value, int& index) {
  index = FirstIndexOf(x, n, kIdentity, Least(x, n));
  value = x[index];
}

// The first of n ≥ 1 elements of largest squared magnitude (strictly above 0): an all-zero
// vector gives element 0.
template <class C>
void LargestMagnitudeAt(const C* x, int n, C& value, int& index) {
  RequireElements(n);
  using Part = decltype(C::re);
  const Part best = ExtremeKey(x, n, kSquaredMagnitude, kGreater, Part{0});
  index = best > 0 ? FirstIndexOf(x, n, kSquaredMagnitude, best) : 0;
  value = x[index];
}

// The first element of smallest squared magnitude of n ≥ 1 elements.
template <class C>
void SmallestMagnitudeAt(const C* x, int n, C& value, int& index) {
  RequireElements(n);
  const auto best = ExtremeKey(x, n, kSquaredMagnitude, kLess, SquaredMagnitude(x[0]));
  index = FirstIndexOf(x, n, kSquaredMagnitude, best);
  value = x[index];
}

}  // namespace DSPL::detail
