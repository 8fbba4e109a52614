// Whole sweeps of the stepped spectrum on pre-made records, against the chirp-z transforms'
// FFTs that the sweep cannot avoid (two of length L per tuning), measured in the same run; each
// sweep prints its time in units of those FFTs' (per_fft).
#include <benchmark/benchmark.h>

#include <bit>
#include <cmath>
#include <vector>

#include "dspl/stepped_spectrum.h"
#include "dspl/transforms.h"
#include "peer.h"

namespace {

struct SweepPlan {
  double span, centre, rbw;
  DSPL::WindowType window;
  int points;
  double acqSpan, sampleRate;
};

const SweepPlan kNarrow{10e6, 5e9, 100e3, DSPL::WINDOW_FLAT_TOP, 1001, 36e6, 50e6};
const SweepPlan kWide{8.6e9, 2e9, 1e6, DSPL::WINDOW_KAISER, 801, 59.3e6, 80e6};

struct Prepared {
  DSPL::SteppedSpectrum spectrum;
  DSPL::VecReal64 frequencies, spans;
  DSPL::VecInt32 lengths, points;
  std::vector<DSPL::VecCplx32> records;
};

void Prepare(Prepared& p, const SweepPlan& plan) {
  double rbw = 0;
  p.spectrum.Init(p.frequencies, p.spans, p.lengths, p.points, rbw, plan.span, plan.centre, plan.rbw,
                  plan.window, plan.points, plan.acqSpan, plan.sampleRate, 0, DSPL::DETECTOR_PEAK, false, 0);
  for (int i = 0; i < p.frequencies.GetSize(); ++i) {
    DSPL::VecCplx32 x(p.lengths[i]);
    for (int k = 0; k < x.GetSize(); ++k) x[k] = {std::cos(0.1f * k + i), std::sin(0.37f * k)};
    p.records.push_back(x);
  }
}

// One whole sweep: every tuning's record through Apply.
void SweepOnce(Prepared& p, DSPL::VecReal32& segment) {
  for (int step = 0; step < p.frequencies.GetSize(); ++step) {
    p.spectrum.Apply(segment, p.records[step], step);
    benchmark::DoNotOptimize(segment.GetPtr());
  }
}

// The transforms a sweep cannot avoid: two power-of-two transforms per tuning, of the chirp-z
// length L = bit_ceil(N + M' - 1), unscaled and out of place as the chirp-z transform runs them.
struct ChirpZFfts {
  explicit ChirpZFfts(const Prepared& p) : tunings(p.frequencies.GetSize()) {
    int r, u;
    p.spectrum.GetUpsampleRate(r, u);
    const int n = p.lengths[0];
    // The plan's M' is not public; the transform length follows from N and the points per tuning.
    const int mPrime = (p.points[1 % p.points.GetSize()] * u) * r + 1;
    L = static_cast<int>(std::bit_ceil(static_cast<unsigned>(n + mPrime - 1)));
    x.Resize(L);
    for (int k = 0; k < L; ++k) x[k] = {1, 0};
    Run();  // plans made once, outside the timing
  }
  void Run() {
    for (int step = 0; step < tunings; ++step) {
      ft.Forward(y, x);
      ft.Inverse(z, y);
      benchmark::DoNotOptimize(z.GetPtr());
    }
  }
  int tunings;
  int L = 0;
  DSPL::VecCplx32 x, y, z;
  DSPL::FT ft{DSPL::FT_NODIV_BY_ANY, DSPL::DSPL_ALG_HINT_ACCURATE};
};

// per_fft: the sweep's time in units of its chirp-z transforms' (ChirpZFfts), both timed as
// bench/peers/peer.h describes with their rounds taken in turn.
void Sweep(benchmark::State& state, const SweepPlan& plan) {
  Prepared p;
  Prepare(p, plan);
  DSPL::VecReal32 segment;
  SweepOnce(p, segment);
  for (auto _ : state) SweepOnce(p, segment);
  ChirpZFfts ffts(p);
  const auto [sweepSeconds, fftSeconds] =
      bench_peers::BestSecondsPerCallInTurn([&] { SweepOnce(p, segment); }, [&] { ffts.Run(); });
  state.counters["tunings"] = p.frequencies.GetSize();
  state.counters["per_fft"] = sweepSeconds / fftSeconds;
}

void ChirpZTransforms(benchmark::State& state, const SweepPlan& plan) {
  Prepared p;
  Prepare(p, plan);
  ChirpZFfts ffts(p);
  for (auto _ : state) ffts.Run();
  state.counters["L"] = ffts.L;
}

BENCHMARK_CAPTURE(Sweep, narrow, kNarrow)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ChirpZTransforms, narrow, kNarrow)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Sweep, wide, kWide)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ChirpZTransforms, wide, kWide)->Unit(benchmark::kMicrosecond);

}  // namespace
