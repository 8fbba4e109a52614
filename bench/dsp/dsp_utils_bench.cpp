// Speed of the convolution and correlation (direct against transforms, to place the crossover),
// the magnitude in dB of a long complex vector and the inverse of small matrices.
#include <benchmark/benchmark.h>

#include <random>

#include "dspl/dsp_utils.h"
#include "dspl/math_utils.h"
#include "numerics/convolution.h"

namespace {

using namespace DSPL;

// The cast type decltype(v[0] + 0) is the plain element type: the addition drops the reference
// that v[0] returns, giving float for VecReal32 and double for VecReal64. Values are drawn as
// double in either case, so one seed yields the same signal in both precisions, apart from
// rounding.
template <class V>
V RandomReal(int n, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> d(-1.0, 1.0);
  V v(n);
  for (int i = 0; i < n; ++i) v[i] = static_cast<decltype(v[0] + 0)>(d(rng));
  return v;
}

// The braces fix the order of the two draws from left to right, so a seed reproduces the same
// vector; as arguments of an ordinary call their order would be open.
VecCplx32 RandomComplex(int n, unsigned seed) {
  std::mt19937 rng(seed);
  std::normal_distribution<float> d;
  VecCplx32 v(n);
  for (int i = 0; i < n; ++i) v[i] = {d(rng), d(rng)};
  return v;
}

// Both inputs of length n by the chosen method: the crossover lies where the two curves cross.
void ConvolutionMethod(benchmark::State& state, numerics::ConvolutionMethod method) {
  const int n = static_cast<int>(state.range(0));
  const VecReal64 a = RandomReal<VecReal64>(n, 1);
  const VecReal64 b = RandomReal<VecReal64>(n, 2);
  // Convolve receives only a bare output pointer, so the room for the full result must exist
  // beforehand: n + n - 1 elements, for example 15 when n is 8.
  VecReal64 out(2 * n - 1);
  for (auto _ : state) {
    numerics::Convolve(a.GetPtr(), n, b.GetPtr(), n, out.GetPtr(), method);
    benchmark::DoNotOptimize(out.GetPtr());
  }
}
// Doubling from 8 to 4096 gives ten sizes. The Transform run below must keep the same range, or
// the two curves can't be compared point by point.
BENCHMARK_CAPTURE(ConvolutionMethod, Direct, numerics::ConvolutionMethod::Direct)
    ->RangeMultiplier(2)
    ->Range(8, 4096);
BENCHMARK_CAPTURE(ConvolutionMethod, Transform, numerics::ConvolutionMethod::Transform)
    ->RangeMultiplier(2)
    ->Range(8, 4096);

// A long signal through a short filter: the regime where the direct method should stay.
void ConvolutionFilterLength(benchmark::State& state, numerics::ConvolutionMethod method) {
  const int taps = static_cast<int>(state.range(0));
  const VecReal64 a = RandomReal<VecReal64>(65536, 1);
  const VecReal64 b = RandomReal<VecReal64>(taps, 2);
  // The full result is longer than the signal by taps - 1: 8 taps give 65543 elements.
  VecReal64 out(65536 + taps - 1);
  for (auto _ : state) {
    numerics::Convolve(a.GetPtr(), 65536, b.GetPtr(), taps, out.GetPtr(), method);
    benchmark::DoNotOptimize(out.GetPtr());
  }
}
// Only the filter grows here, through the six lengths 8, 16, 32, 64, 128 and 256, while the signal
// stays at 65536.
BENCHMARK_CAPTURE(ConvolutionFilterLength, Direct, numerics::ConvolutionMethod::Direct)
    ->RangeMultiplier(2)
    ->Range(8, 256);
BENCHMARK_CAPTURE(ConvolutionFilterLength, Transform, numerics::ConvolutionMethod::Transform)
    ->RangeMultiplier(2)
    ->Range(8, 256);

// The library's Conv at n = 65536 (compare with scipy.signal.fftconvolve of the same sizes).
template <class V>
void Conv(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const V a = RandomReal<V>(n, 1);
  const V b = RandomReal<V>(n, 2);
  // Left without a size, since Conv is given the vector itself and not a pointer into it. It lives
  // outside the loop, so constructing and destroying it is not timed.
  V out;
  for (auto _ : state) {
    DSPUtils::Conv(out, a, b);
    benchmark::DoNotOptimize(out.GetPtr());
  }
}
BENCHMARK_TEMPLATE(Conv, VecReal64)->Arg(64)->Arg(1024)->Arg(65536)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Conv, VecReal32)->Arg(64)->Arg(1024)->Arg(65536)->Unit(benchmark::kMillisecond);

void CrossCorrReal(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const VecReal32 a = RandomReal<VecReal32>(n, 1);
  const VecReal32 b = RandomReal<VecReal32>(n, 2);
  VecReal32 out;
  for (auto _ : state) {
    DSPUtils::CrossCorr(out, a, b);
    benchmark::DoNotOptimize(out.GetPtr());
  }
}
// Steps of four give seven sizes from 16 to 65536, the same ones as for the complex version, so
// real and complex costs can be set side by side.
BENCHMARK(CrossCorrReal)->RangeMultiplier(4)->Range(16, 65536);

void CrossCorrComplex(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const VecCplx32 a = RandomComplex(n, 1);
  const VecCplx32 b = RandomComplex(n, 2);
  VecCplx32 out;
  for (auto _ : state) {
    DSPUtils::CrossCorr(out, a, b);
    benchmark::DoNotOptimize(out.GetPtr());
  }
}
BENCHMARK(CrossCorrComplex)->RangeMultiplier(4)->Range(16, 65536);

// 1M complex samples (compare with numpy float32: 10 * log10(re² + im² + 1e-40)).
void MagdB(benchmark::State& state) {
  const VecCplx32 z = RandomComplex(1 << 20, 3);
  VecReal32 out;
  for (auto _ : state) {
    DSPUtils::MagdB(out, z);
    benchmark::DoNotOptimize(out.GetPtr());
  }
  // Counts complex samples, not floats: each iteration adds 1,048,576 items to the reported rate.
  state.SetItemsProcessed(state.iterations() * z.GetSize());
}
BENCHMARK(MagdB)->Unit(benchmark::kMillisecond);

template <class M>
void Inverse(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> d(-1.0, 1.0);
  M a(n, n);
  for (int r = 0; r < n; ++r) {
    // Adding n to the diagonal keeps the matrix far from singular. For n = 8 a diagonal element
    // lies between 7 and 9, while the seven others in its row add up to at most 7 in magnitude.
    for (int c = 0; c < n; ++c) a[r][c] = static_cast<decltype(a[0][0] + 0)>(d(rng) + (r == c ? n : 0));
  }
  M inverse;
  for (auto _ : state) {
    MathUtils::Inv(inverse, a);
    benchmark::DoNotOptimize(inverse.GetPtr());
  }
}
BENCHMARK_TEMPLATE(Inverse, MatReal32)->Arg(8)->Arg(64);
BENCHMARK_TEMPLATE(Inverse, MatReal64)->Arg(8)->Arg(64);

}  // namespace
