// Speed of the digital source and the digital zoom in input samples per second, beside a
// numpy/scipy pipeline doing the same work (shift by a computed tone, the half-band stages by
// scipy's polyphase upfirdn, and for the zoom the window, scipy's chirp-z transform and the power
// in dB), timed by /usr/bin/python3 in the same run. The counter "x_numpy" is our rate over the
// pipeline's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>

#include "dspl/digital_source.h"
#include "dspl/digital_zoom.h"

namespace {

constexpr double kCentre = 1e9;
constexpr double kSpan = 1e7;
constexpr double kRate = 2.5e7;
constexpr double kOutCentre = 1.003e9;
constexpr double kOutSpan = 1e6;
constexpr double kRbw = 1e3;
constexpr int kSourceSamples = 1 << 20;

// argv: mode ("source" or "zoom"), input length, analysed samples N, points K. Prints the best
// rate (input samples per second) of several runs.
constexpr const char* kPipeline = R"(
import sys, time
import numpy as np
from scipy import signal
mode, n, analysed, points = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
def taps(side):
    h = 2 * (len(side) - 1) - 1
    full = np.zeros(2 * h + 1, np.float32)
    full[h] = side[0]
    for m, c in enumerate(side[1:], start=1):
        full[h - (2 * m - 1)] = full[h + (2 * m - 1)] = c
    return full
short = taps([0.5, 0.310623884, -0.0849921331, 0.0339994021, -0.0128339808, 0.00398668787,
              -0.000892365351, 0.000108955915])
last = taps([0.5, 0.316585541, -0.101028204, 0.0555189252, -0.0346986651, 0.0225070715,
             -0.0145879388, 0.0092433095, -0.00563097, 0.00324469805, -0.0017337203,
             0.000834167004, -0.000342965126, 0.00011074543])
stages = [short] * 3 + [last]
rng = np.random.default_rng(1)
x = (rng.standard_normal(n) + 1j * rng.standard_normal(n)).astype(np.complex64)
d = np.float32((1e9 - 1.003e9) / 2.5e7 + 1)
window = np.hanning(analysed).astype(np.float32)
window /= window.sum()
out_rate = 2.5e7 / 16
def run():
    y = x * np.exp(2j * np.pi * d * np.arange(n)).astype(np.complex64)
    for h in stages:
        y = signal.upfirdn(h, y, down=2)[len(h) // 2 : (len(y) - len(h) + 2) // 2 + len(h) // 2]
    if mode == "zoom":
        step = np.exp(-2j * np.pi * 1e6 / (points - 1) / out_rate)
        start = np.exp(-2j * np.pi * 0.5e6 / out_rate)
        z = signal.czt(y[:analysed] * window, points, step, start)
        return 10 * np.log10(np.abs(z) ** 2 + 1e-40)
    return y
best = float("inf")
for _ in range(7):
    begin = time.perf_counter()
    run()
    best = min(best, time.perf_counter() - begin)
print(n / best)
)";

double PipelineRate(const std::string& mode, int n, int analysed, int points) {
  static std::map<std::string, double> rates;
  if (const auto known = rates.find(mode); known != rates.end()) return known->second;
  const std::string command = "/usr/bin/python3 -c '" + std::string(kPipeline) + "' " + mode + " " +
                              std::to_string(n) + " " + std::to_string(analysed) + " " +
                              std::to_string(points) + " 2>/dev/null";
  double rate = 0;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    if (std::fscanf(pipe, "%lf", &rate) != 1) rate = 0;
    pclose(pipe);
  }
  return rates[mode] = rate;
}

DSPL::VecCplx32 Noise(int n) {
  std::mt19937 rng(1);
  std::normal_distribution<float> noise;
  DSPL::VecCplx32 x(n);
  for (int i = 0; i < n; ++i) x[i] = {noise(rng), noise(rng)};
  return x;
}

// Times apply() over the benchmark's iterations in wall-clock time, as perf_counter measures,
// and reports the rate of n input samples per call beside the pipeline's.
template <class Apply>
void Measure(benchmark::State& state, int n, double pipelineRate, Apply apply) {
  apply();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) apply();
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  state.SetItemsProcessed(state.iterations() * n);
  const double rate = static_cast<double>(state.iterations()) * n / elapsed.count();
  state.counters["samples_per_s"] = rate;
  if (pipelineRate > 0) {
    state.counters["numpy_samples_per_s"] = pipelineRate;
    state.counters["x_numpy"] = rate / pipelineRate;
  }
}

void Source(benchmark::State& state) {
  DSPL::DigitalSource source;
  source.SetSource(kCentre, kSpan, kRate);
  source.SetParameters(kOutCentre, kOutSpan);
  const DSPL::VecCplx32 in = Noise(kSourceSamples);
  DSPL::VecCplx32 out;
  Measure(state, kSourceSamples, PipelineRate("source", kSourceSamples, 0, 0), [&] {
    source.Apply(out, in);
    benchmark::DoNotOptimize(out.GetPtr());
  });
}
BENCHMARK(Source)->Unit(benchmark::kMillisecond);

void Zoom(benchmark::State& state) {
  DSPL::DigitalZoom zoom(kCentre, kSpan, kRate);
  const int required = zoom.SetParameters(kOutCentre, kOutSpan, kRbw, DSPL::WINDOW_HANN, 0);
  // The Hann window's RBW scaling is 1.44; the chain ends at 1.5625 MHz.
  const int analysed = static_cast<int>(kRate / 16 / kRbw * 1.44f + 0.5);
  const int points = static_cast<int>(kOutSpan / kRbw + 1.0);
  const DSPL::VecCplx32 in = Noise(required);
  DSPL::VecReal32 spectrum;
  double binSpacing = 0;
  Measure(state, required, PipelineRate("zoom", required, analysed, points), [&] {
    zoom.Apply(spectrum, binSpacing, in);
    benchmark::DoNotOptimize(spectrum.GetPtr());
  });
}
BENCHMARK(Zoom)->Unit(benchmark::kMillisecond);

}  // namespace
