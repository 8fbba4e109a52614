// Speed of the IQ down-converter in input samples per second for M = 4 and M = 1024, beside a
// numpy model of the same work (oscillator, products, the polyphase decimating filter) timed by
// /usr/bin/python3 in the same run. The counter "x_numpy" is our rate over numpy's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <string>

#include "dspl/digital_iq_downconverter.h"

namespace {

constexpr int kSamples = 1 << 20;
constexpr double kInRate = 1.0;
constexpr double kCentre = 0.1;

// The model prints its best rate (input samples per second) of several runs.
constexpr const char* kNumpyModel = R"(
import sys, time
import numpy as np
m, n = int(sys.argv[1]), int(sys.argv[2])
length = 20 * m + 1
delay = 10 * m
t = np.arange(length)
h = np.sinc((t - delay) / m) * np.kaiser(length, 6.0)
h /= h.sum() / 2
x = np.random.default_rng(1).standard_normal(n).astype(np.float32)
omega = -2 * np.pi * 0.1
def run():
    phase = omega * (np.arange(n) + delay)
    out = []
    for z in (x * np.cos(phase), x * np.sin(phase)):
        columns = z.reshape(-1, m)
        count = columns.shape[0] - 20
        y = np.zeros(count)
        for r in range(m):
            y += np.correlate(columns[:, r], h[r::m], "valid")[:count]
        out.append(y)
    return out
best = float("inf")
for _ in range(5):
    start = time.perf_counter()
    run()
    best = min(best, time.perf_counter() - start)
print(n / best)
)";

double NumpyRate(int decimation) {
  static std::map<int, double> rates;
  if (const auto known = rates.find(decimation); known != rates.end()) return known->second;
  const std::string command = "/usr/bin/python3 -c '" + std::string(kNumpyModel) + "' " +
                              std::to_string(decimation) + " " + std::to_string(kSamples) + " 2>/dev/null";
  double rate = 0;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    if (std::fscanf(pipe, "%lf", &rate) != 1) rate = 0;
    pclose(pipe);
  }
  return rates[decimation] = rate;
}

void Downconvert(benchmark::State& state) {
  const int decimation = static_cast<int>(state.range(0));
  DSPL::DigitalIQDownconverter ddc;
  double outRate = 0;
  double delay = 0;
  int inCount = 0;
  ddc.SetParameters(outRate, inCount, delay, kCentre, kInRate, 0.8 * kInRate / (decimation + 0.5), 1, false);
  std::mt19937 rng(1);
  std::normal_distribution<float> noise;
  DSPL::VecReal32 x(kSamples);
  for (int i = 0; i < kSamples; ++i) x[i] = noise(rng);
  DSPL::VecCplx32 out;
  ddc.Apply(out, x);  // primes the stream: the loop measures steady streaming
  // Wall-clock time, as the model's perf_counter measures.
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    ddc.Apply(out, x);
    benchmark::DoNotOptimize(out.GetPtr());
  }
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  state.SetItemsProcessed(state.iterations() * kSamples);
  const double rate = static_cast<double>(state.iterations()) * kSamples / elapsed.count();
  const double numpy = NumpyRate(decimation);
  state.counters["samples_per_s"] = rate;
  if (numpy > 0) {
    state.counters["numpy_samples_per_s"] = numpy;
    state.counters["x_numpy"] = rate / numpy;
  }
}
BENCHMARK(Downconvert)->Arg(4)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace
