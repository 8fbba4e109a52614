// Symbols per second of whole analyses of stored synthetic records.
#include <benchmark/benchmark.h>

#include <vector>

#include "testing/engine/synthetic_records.h"
#include "varnok.h"

namespace {

using engine_testing::Complex;

struct Stored {
  engine_testing::SyntheticRecord record;
  std::vector<double> refI;
  std::vector<double> refQ;
};

// No guards: 10,240 symbols at 8 samples a symbol fill the longest record.
engine_testing::RecordFormat format() {
  engine_testing::RecordFormat value;
  value.leadSymbols = value.trailSymbols = 0;
  return value;
}

engine_testing::Impairments impairments() {
  engine_testing::Impairments value;
  value.timingOffset = 2.3;
  value.frequencyOffset = 700.0;
  value.phaseOffset = 0.3;
  value.snrDb = 30.0;
  return value;
}

Stored linear(const std::vector<Complex>& constellation, int symbols) {
  const auto sent = engine_testing::randomSymbols(constellation, symbols, 3);
  Stored stored{engine_testing::linearRecord(sent, 0.35, format(), impairments()), {}, {}};
  return stored;
}

Stored frequency(int symbols, double deviation, double bt) {
  const auto levels = engine_testing::randomLevels(2, symbols, 3);
  return {engine_testing::frequencyRecord(levels, deviation, bt, format(), impairments()), {}, {}};
}

void configure(const char* modulation, const char* measurement, const char* reference, double parameter) {
  vxaSetModulationType(modulation);
  vxaSetSamplingInterval(format().sampleInterval());
  vxaSetSymbolRate(format().symbolRate);
  vxaSetMeasurementFilter(measurement, parameter);
  vxaSetReferenceFilter(reference, parameter);
  vxaSetMaximumFrequencyError(5000.0);
}

void analyse(benchmark::State& state, Stored stored, int symbols) {
  const int count = static_cast<int>(stored.record.i.size());
  vxaSetAnalysisWindow(0, count);
  std::vector<double> i(count), q(count), refI(count), refQ(count);
  for (auto _ : state) {
    state.PauseTiming();
    i = stored.record.i;
    q = stored.record.q;
    vxaSetFrequencyError(0.0);
    state.ResumeTiming();
    benchmark::DoNotOptimize(vxaAnalyzeIQData(i.data(), q.data(), refI.data(), refQ.data(), count));
  }
  state.SetItemsProcessed(state.iterations() * symbols);
  state.counters["symbols/s"] =
      benchmark::Counter(static_cast<double>(symbols), benchmark::Counter::kIsIterationInvariantRate);
}

void Qpsk(benchmark::State& state) {
  const int symbols = static_cast<int>(state.range(0));
  configure("QPSK", "root nyquist", "nyquist", 0.35);
  analyse(state, linear(engine_testing::pskConstellation(4, 0.785398), symbols), symbols);
}

void Qam16(benchmark::State& state) {
  const int symbols = static_cast<int>(state.range(0));
  configure("16QAM", "root nyquist", "nyquist", 0.35);
  analyse(state, linear(engine_testing::qamConstellation(2), symbols), symbols);
}

void Msk(benchmark::State& state) {
  configure("MSK", "", "", 0.0);
  analyse(state, frequency(1024, 25e3, 0.0), 1024);
}

void Gfsk(benchmark::State& state) {
  configure("GFSK", "", "gauss", 0.5);
  analyse(state, frequency(1024, 40e3, 0.5), 1024);
}

void Oqpsk(benchmark::State& state) {
  configure("OQPSK", "", "half sine", 0.0);
  const auto sent = engine_testing::randomSymbols(engine_testing::pskConstellation(4, 0.785398), 1024, 3);
  analyse(state, {engine_testing::offsetQpskRecord(sent, format(), impairments()), {}, {}}, 1024);
}

BENCHMARK(Qpsk)->Arg(1024)->Arg(10240)->Unit(benchmark::kMillisecond);
BENCHMARK(Qam16)->Arg(1024)->Arg(10240)->Unit(benchmark::kMillisecond);
BENCHMARK(Msk)->Unit(benchmark::kMillisecond);
BENCHMARK(Gfsk)->Unit(benchmark::kMillisecond);
BENCHMARK(Oqpsk)->Unit(benchmark::kMillisecond);

}  // namespace
