// Symbols per second of whole analyses of stored synthetic records, one family at a time at
// 1,024 and 10,240 symbols (8 samples a symbol, about 30 dB), and how the time grows with the
// record: time(10,240 symbols) / time(1,024 symbols), which a linear analysis keeps near 10.
// With --benchmark_repetitions the table takes each case's fastest repetition.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "testing/engine/synthetic_records.h"
#include "varnok.h"

namespace {

using engine_testing::Complex;
using engine_testing::SyntheticRecord;

// The table heading in Finalize spells out both lengths as text and has to follow any change here.
constexpr int kShort = 1024;
constexpr int kLong = 10240;

// No guards: 10,240 symbols at 8 samples a symbol fill the longest record.
engine_testing::RecordFormat format() {
  engine_testing::RecordFormat value;
  value.leadSymbols = value.trailSymbols = 0;
  return value;
}

// Every family gets the same impairments. The frequency offset of 700 has to stay within the 5000
// that configure allows as the maximum frequency error.
engine_testing::Impairments impairments() {
  engine_testing::Impairments value;
  value.timingOffset = 2.3;
  value.frequencyOffset = 700.0;
  value.phaseOffset = 0.3;
  value.snrDb = 30.0;
  return value;
}

using RecordMaker = std::function<SyntheticRecord(int symbols)>;

// The returned maker outlives this call, so it holds its own copy of the constellation. The fixed
// seed 3 makes each record reproducible, and 0.35 matches the filter parameter of the families
// built with it.
RecordMaker linear(std::vector<Complex> constellation) {
  return [constellation](int symbols) {
    return engine_testing::linearRecord(engine_testing::randomSymbols(constellation, symbols, 3), 0.35,
                                        format(), impairments());
  };
}

RecordMaker frequency(int levels, double deviation, double bt) {
  return [=](int symbols) {
    return engine_testing::frequencyRecord(engine_testing::randomLevels(levels, symbols, 3), deviation, bt,
                                           format(), impairments());
  };
}

RecordMaker offsetQpsk() {
  return [](int symbols) {
    const auto sent = engine_testing::randomSymbols(
        {Complex(1, 1), Complex(1, -1), Complex(-1, 1), Complex(-1, -1)}, symbols, 3);
    return engine_testing::offsetQpskRecord(sent, format(), impairments());
  };
}

// One row of the measurement: name goes into the benchmark name and the table, the next three
// strings go to the engine as they are, and parameter is shared by both filters.
struct Family {
  const char* name;
  const char* modulation;
  const char* measurementFilter;
  const char* referenceFilter;
  double parameter;
  RecordMaker record;
};

// The table is a function static, so its rows stay in place until the program ends; the benchmarks
// registered in main keep references to them.
const std::vector<Family>& families() {
  static const std::vector<Family> table{
      {"QPSK", "QPSK", "root nyquist", "nyquist", 0.35,
       linear(engine_testing::pskConstellation(4, 0.785398))},
      {"8PSK", "8PSK", "root nyquist", "nyquist", 0.35, linear(engine_testing::pskConstellation(8, 0.0))},
      {"16QAM", "16QAM", "root nyquist", "nyquist", 0.35, linear(engine_testing::qamConstellation(2))},
      {"64QAM", "64QAM", "root nyquist", "nyquist", 0.35, linear(engine_testing::qamConstellation(4))},
      {"MSK", "MSK", "", "", 0.0, frequency(2, 25e3, 0.0)},
      {"GMSK", "GMSK", "", "gauss", 0.5, frequency(2, 25e3, 0.5)},
      {"FSK", "FSK", "gauss", "", 1.0, frequency(2, 40e3, 0.0)},
      {"OQPSK", "OQPSK", "", "half sine", 0.0, offsetQpsk()},
  };
  return table;
}

// These settings belong to the process, not to a record or a handle, and carry over from case to
// case. A setting added for one family must therefore be set for every family.
void configure(const Family& family) {
  vxaSetModulationType(family.modulation);
  vxaSetSamplingInterval(format().sampleInterval());
  vxaSetSymbolRate(format().symbolRate);
  vxaSetMeasurementFilter(family.measurementFilter, family.parameter);
  vxaSetReferenceFilter(family.referenceFilter, family.parameter);
  vxaSetMaximumFrequencyError(5000.0);
  vxaSetBurstDetectionMode(0, 0.0);
}

void analyse(benchmark::State& state, const Family& family, int symbols) {
  const SyntheticRecord stored = family.record(symbols);
  configure(family);
  const int count = static_cast<int>(stored.i.size());
  // The window spans the whole record: at 8 samples a symbol, 1,024 symbols make 8,192 samples.
  vxaSetAnalysisWindow(0, count);
  std::vector<double> i(count), q(count), refI(count), refQ(count);
  for (auto _ : state) {
    // The analysis takes writable pointers and the frequency error is process-wide, so both are
    // reset before each pass to give every iteration the same start. The clock stands still
    // meanwhile, so the copying isn't counted.
    state.PauseTiming();
    i = stored.i;
    q = stored.q;
    vxaSetFrequencyError(0.0);
    state.ResumeTiming();
    if (vxaAnalyzeIQData(i.data(), q.data(), refI.data(), refQ.data(), count) != 0) {
      // SkipWithError only marks the run and doesn't leave the loop, hence the break. ReportRuns
      // then ignores the marked run.
      state.SkipWithError("the analysis failed");
      break;
    }
  }
  // The library multiplies this by the iterations and divides by the elapsed time: 1,024 symbols
  // over 100 iterations in 0.5 s give 204,800 symbols/s.
  state.counters["symbols/s"] =
      benchmark::Counter(static_cast<double>(symbols), benchmark::Counter::kIsIterationInvariantRate);
}

// The console report, followed by each family's growth ratio.
class GrowthReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // Drops failed runs and the aggregates such as mean and median, which would otherwise mix
      // with the single repetitions, and avoids a division by zero below.
      if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
      // Over repetitions the fastest counts: it is the least disturbed by other load.
      const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
      // The key is function_name, the name exactly as registered, because the full benchmark name
      // also carries suffixes such as "/real_time" and would not match name(). An existing entry
      // is left alone by emplace and then lowered if this repetition was faster.
      const auto [entry, added] = seconds_.emplace(run.run_name.function_name, seconds);
      if (!added) entry->second = std::min(entry->second, seconds);
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-8s %14s %14s %8s\n", "family", "1024 sym/s", "10240 sym/s", "growth");
    for (const Family& family : families()) {
      const double shortTime = seconds(family, kShort);
      const double longTime = seconds(family, kLong);
      // A family needs both lengths for a ratio; one that failed or was filtered out has time 0
      // and gets no row.
      if (shortTime <= 0.0 || longTime <= 0.0) continue;
      // For example, 2 ms and 21 ms print as 512000 and 487619 symbols/s with a growth of 10.50.
      std::printf("%-8s %14.0f %14.0f %8.2f\n", family.name, kShort / shortTime, kLong / longTime,
                  longTime / shortTime);
    }
  }

  // Shared by the registration in main and the lookup in seconds(), so that the two can't drift
  // apart.
  static std::string name(const Family& family, int symbols) {
    return std::string("Analysis/") + family.name + "/" + std::to_string(symbols);
  }

 private:
  double seconds(const Family& family, int symbols) const {
    const auto found = seconds_.find(name(family, symbols));
    return found == seconds_.end() ? 0.0 : found->second;
  }

  std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
  for (const Family& family : families()) {
    for (const int symbols : {kShort, kLong}) {
      // The lambda runs long after this loop has ended, so it copies symbols; family may be held
      // by reference because it refers into the static table.
      benchmark::RegisterBenchmark(
          GrowthReporter::name(family, symbols).c_str(),
          [&family, symbols](benchmark::State& state) { analyse(state, family, symbols); })
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
    }
  }
  benchmark::Initialize(&argc, argv);
  // Any argument the library didn't consume ends the program before a measurement starts.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  GrowthReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
