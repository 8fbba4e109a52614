// The engine's transform and filter costs: a 2048-point FFT per block, and filtering and
// resampling that grow linearly with the record length.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "fft.h"
#include "filter_stage.h"
#include "varnok.h"

namespace {

void BM_Fft(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<double> re(n), im(n);
  for (int k = 0; k < n; ++k) re[k] = std::sin(0.1 * k);
  for (auto _ : state) {
    varnok::fft(n, re.data(), im.data());
    varnok::fft(-n, re.data(), im.data());
    benchmark::DoNotOptimize(re.data());
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_Fft)->RangeMultiplier(8)->Range(64, 32768);

// Measurement filter and resampling over a record of range(0) samples by factor range(1).
void BM_FilterStage(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const int factor = static_cast<int>(state.range(1));
  vxaSetSamplingInterval(1.0);
  vxaSetSymbolRate(1.0 / 4.0);
  vxaSetMeasurementFilter("root nyquist", 0.35);
  std::vector<double> i(count), q(count), outI(static_cast<std::size_t>(count) * factor), outQ(outI.size());
  for (int k = 0; k < count; ++k) i[k] = std::cos(0.3 * k);
  for (auto _ : state) {
    varnok::filterStage(i.data(), q.data(), varnok::kApplyMeasurement | varnok::kNoPoll, factor, count,
                        outI.data(), outQ.data());
    benchmark::DoNotOptimize(outI.data());
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FilterStage)->Args({8192, 1})->Args({81920, 1})->Args({81920, 4})->Args({20480, 16});

}  // namespace
