// FT against a raw FFTW plan on the same data, and the block spectrum against its transform alone.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>

#include "dspl/spectrum.h"
#include "dspl/transforms.h"

namespace {

DSPL::VecCplx32 Signal(int n) {
  DSPL::VecCplx32 x(n);
  for (int i = 0; i < n; ++i) x[i] = {std::sin(0.01f * i), std::cos(0.003f * i)};
  return x;
}

void FTForward(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const DSPL::VecCplx32 x = Signal(n);
  DSPL::VecCplx32 y(n);
  DSPL::FT ft;
  ft.Forward(y, x);  // plan made once, outside the loop
  for (auto _ : state) {
    ft.Forward(y, x);
    benchmark::DoNotOptimize(y.GetPtr());
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void RawFftwPlan(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const DSPL::VecCplx32 x = Signal(n);
  DSPL::VecCplx32 y(n);
  auto* in = reinterpret_cast<fftwf_complex*>(x.GetPtr());
  auto* out = reinterpret_cast<fftwf_complex*>(y.GetPtr());
  fftwf_plan plan = fftwf_plan_dft_1d(n, in, out, FFTW_FORWARD, FFTW_ESTIMATE);
  for (auto _ : state) {
    fftwf_execute(plan);
    benchmark::DoNotOptimize(y.GetPtr());
  }
  fftwf_destroy_plan(plan);
  state.SetItemsProcessed(state.iterations() * n);
}

void SpectrumApply(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const DSPL::VecCplx32 x = Signal(n);
  DSPL::Spectrum spectrum(n, DSPL::WINDOW_BLACKMAN_HARRIS, 0);
  DSPL::VecReal32 out;
  spectrum.Apply(out, x);
  for (auto _ : state) {
    spectrum.Apply(out, x);
    benchmark::DoNotOptimize(out.GetPtr());
  }
  state.SetItemsProcessed(state.iterations() * n);
}

#define TRANSFORM_SIZES ->Arg(1024)->Arg(4096)->Arg(65536)->Arg(1 << 20)->Arg(1393)->Arg(409993)
BENCHMARK(FTForward) TRANSFORM_SIZES;
BENCHMARK(RawFftwPlan) TRANSFORM_SIZES;
BENCHMARK(SpectrumApply)->Arg(1024)->Arg(4096)->Arg(16384)->Arg(65536);
BENCHMARK(FTForward)->Arg(16384)->Name("FTForward/for-spectrum/16384");

}  // namespace
