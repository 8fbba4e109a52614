// FT against raw FFTW plans (estimated and measured) on the same data, the block spectrum against
// its transform alone, and the chirp-z transform; each beside its scipy peer measured in the same
// run (x_scipy: how many times faster than scipy, both sides timed as peer.h describes). Planning
// time is reported apart (plan_s: seconds to plan in this process, 0 when the user's wisdom
// already held the plan).
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>
#include <map>
#include <string>

#include "dspl/spectrum.h"
#include "dspl/transforms.h"
#include "numerics/transforms.h"
#include "peer.h"

namespace {

DSPL::VecCplx32 Signal(int n) {
  DSPL::VecCplx32 x(n);
  for (int i = 0; i < n; ++i) x[i] = {std::sin(0.01f * i), std::cos(0.003f * i)};
  return x;
}

DSPL::VecCplx64 Signal64(int n) {
  DSPL::VecCplx64 x(n);
  for (int i = 0; i < n; ++i) x[i] = {std::sin(0.01 * i), std::cos(0.003 * i)};
  return x;
}

void FTForward(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const DSPL::VecCplx32 x = Signal(n);
  DSPL::VecCplx32 y(n);
  DSPL::FT ft;
  // The benchmark runs several times; the plan's time is taken on the first run. The library
  // carries its own copy of the numerics layer, so the time is that of the same plan made through
  // this program's copy first (whose wisdom the library's copy then reads).
  static std::map<int, double> planSeconds;
  if (!planSeconds.count(n)) {
    const double before = numerics::PlanningSeconds();
    numerics::Transform::Get(numerics::TransformKind::ComplexForward32, n).Execute(x.GetPtr(), y.GetPtr());
    planSeconds[n] = numerics::PlanningSeconds() - before;
  }
  ft.Forward(y, x);  // plan made once, outside the loop
  state.counters["plan_s"] = planSeconds[n];
  const auto call = [&] {
    ft.Forward(y, x);
    benchmark::DoNotOptimize(y.GetPtr());
  };
  for (auto _ : state) call();
  state.SetItemsProcessed(state.iterations() * n);
  bench_peers::ReportPeer(state, "scipy", "fft " + std::to_string(n), call);
}

void RawFftw(benchmark::State& state, unsigned flags) {
  const int n = static_cast<int>(state.range(0));
  DSPL::VecCplx32 x(n);
  DSPL::VecCplx32 y(n);
  auto* in = reinterpret_cast<fftwf_complex*>(x.GetPtr());
  auto* out = reinterpret_cast<fftwf_complex*>(y.GetPtr());
  fftwf_plan plan = fftwf_plan_dft_1d(n, in, out, FFTW_FORWARD, flags);
  const DSPL::VecCplx32 signal = Signal(n);
  std::copy(signal.GetPtr(), signal.GetPtr() + n, x.GetPtr());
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
  DSPL::FT ft;
  DSPL::VecCplx32 y(n);
  const auto call = [&] {
    spectrum.Apply(out, x);
    benchmark::DoNotOptimize(out.GetPtr());
  };
  for (auto _ : state) call();
  state.SetItemsProcessed(state.iterations() * n);
  bench_peers::ReportPeer(state, "scipy", "spectrum_db " + std::to_string(n), call);
  // per_fft: the spectrum's time in units of its own transform's, their rounds taken in turn.
  const auto [spectrumSeconds, fftSeconds] = bench_peers::BestSecondsPerCallInTurn(call, [&] {
    ft.Forward(y, x);
    benchmark::DoNotOptimize(y.GetPtr());
  });
  state.counters["per_fft"] = spectrumSeconds / fftSeconds;
}

// N = 1393 samples to K = 4005 points, against scipy's CZT object made once and reused.
template <class Vec>
void ChirpZApply(benchmark::State& state, const Vec& x, bool doublePrecision) {
  constexpr int kN = 1393;
  constexpr int kK = 4005;
  DSPL::ChirpZ czt(kN, 1.0, kK, 0.0, 0.5 / kN, doublePrecision);
  Vec out;
  czt.Apply(out, x);
  const auto call = [&] {
    czt.Apply(out, x);
    benchmark::DoNotOptimize(out.GetPtr());
  };
  for (auto _ : state) call();
  bench_peers::ReportPeer(state, "scipy", "czt " + std::to_string(kN) + " " + std::to_string(kK), call);
}

void ChirpZDouble(benchmark::State& state) {
  ChirpZApply(state, Signal64(1393), true);
}

void ChirpZSingle(benchmark::State& state) {
  ChirpZApply(state, Signal(1393), false);
}

#define TRANSFORM_SIZES ->Arg(1024)->Arg(4096)->Arg(65536)->Arg(1 << 20)->Arg(1393)->Arg(409993)
// Estimated plans first, before any wisdom is in the process (FFTW hands measured wisdom to
// estimated requests too).
BENCHMARK_CAPTURE(RawFftw, estimate, FFTW_ESTIMATE) TRANSFORM_SIZES;
BENCHMARK(FTForward) TRANSFORM_SIZES;
BENCHMARK_CAPTURE(RawFftw, measure, FFTW_MEASURE) TRANSFORM_SIZES;
BENCHMARK(SpectrumApply)->Arg(1024)->Arg(4096)->Arg(16384)->Arg(65536);
BENCHMARK(ChirpZDouble)->Unit(benchmark::kMicrosecond);
BENCHMARK(ChirpZSingle)->Unit(benchmark::kMicrosecond);

}  // namespace
