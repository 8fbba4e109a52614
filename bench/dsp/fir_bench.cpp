// Throughput of the block FIR filter and of the streaming FIR filter for 7, 27, 127 and 829 taps
// on 1e3 to 1e6 samples, beside scipy.signal.lfilter and oaconvolve measured in the same run by
// fir_peer.py (when Debian's python3 with scipy is there); prints the ratios after the runs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "dspl/fir_filter.h"

namespace {

using namespace DSPL;

// Sizes crosses these with kSamples into 16 cases per filter. PrintRatios passes the length 4 of
// both arrays as a literal, so adding or removing an entry means changing it there too.
constexpr int kTaps[] = {7, 27, 127, 829};
constexpr int kSamples[] = {1000, 10000, 100000, 1000000};

VecReal32 Uniform(int n, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> d(-1.0f, 1.0f);
  VecReal32 v(n);
  for (int i = 0; i < n; ++i) v[i] = d(rng);
  return v;
}

// The taps are handed over on every call, so whatever Apply does to prepare them is part of the
// measured time.
void Block(benchmark::State& state) {
  const VecReal32 taps = Uniform(static_cast<int>(state.range(0)), 1);
  const VecReal32 in = Uniform(static_cast<int>(state.range(1)), 2);
  FIRFilter filter;
  VecReal32 out;
  for (auto _ : state) {
    filter.Apply(out, taps, in, true);
    benchmark::DoNotOptimize(out.GetPtr());
  }
}

void Streaming(benchmark::State& state) {
  const VecReal32 taps = Uniform(static_cast<int>(state.range(0)), 1);
  const VecReal32 in = Uniform(static_cast<int>(state.range(1)), 2);
  // The filter gets its taps once, before timing starts, and the same object then serves every
  // iteration.
  SFIRFilter filter(taps);
  VecReal32 out;
  for (auto _ : state) {
    filter.Apply(out, in, false);
    benchmark::DoNotOptimize(out.GetPtr());
  }
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (const int taps : kTaps) {
    // The order matters twice: range(0) is read as taps and range(1) as samples, and the run names
    // end in "/taps/samples", which PrintRatios rebuilds.
    for (const int samples : kSamples) b->Args({taps, samples});
  }
  b->Unit(benchmark::kMicrosecond);
}
BENCHMARK(Block)->Apply(Sizes);
BENCHMARK(Streaming)->Apply(Sizes);

// Keeps the seconds per iteration of every run, by name.
class Recorder : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // The adjusted time comes in the unit of the run, which Sizes sets to microseconds, so 250
    // becomes 2.5e-4 s. Another unit there needs another factor here. A repeated name overwrites
    // the earlier value.
    for (const Run& run : runs) seconds[run.benchmark_name()] = run.GetAdjustedRealTime() * 1e-6;
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> seconds;
};

// Joins the values with commas, as in "7,27,127,829", so that each list reaches the script as a
// single argument.
std::string List(const int* values, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += (i ? "," : "") + std::to_string(values[i]);
  return text;
}

void PrintRatios(const Recorder& recorder) {
  const std::string command =
      "/usr/bin/python3 " FIR_PEER_SCRIPT " " + List(kTaps, 4) + " " + List(kSamples, 4);
  FILE* peer = popen(command.c_str(), "r");
  if (peer == nullptr) return;
  std::printf("\n%6s %8s %12s %12s %12s %12s %10s %10s\n", "taps", "samples", "block s", "stream s",
              "lfilter s", "oaconv s", "lf/stream", "oa/block");
  int taps = 0;
  int samples = 0;
  double lfilter = 0.0;
  double oaconvolve = 0.0;
  // Stops at the end of the script's output or at the first line that doesn't hold four numbers;
  // with no output at all, only the heading appears.
  while (std::fscanf(peer, "%d %d %lf %lf", &taps, &samples, &lfilter, &oaconvolve) == 4) {
    const std::string args = "/" + std::to_string(taps) + "/" + std::to_string(samples);
    const auto block = recorder.seconds.find("Block" + args);
    const auto stream = recorder.seconds.find("Streaming" + args);
    // Runs left out by a benchmark filter have no recorded time, so their rows are skipped.
    if (block == recorder.seconds.end() || stream == recorder.seconds.end()) continue;
    // Both ratios are scipy's time over ours, so above 1 means ours is faster: 2 ms against 0.5 ms
    // prints 4.00.
    std::printf("%6d %8d %12.3g %12.3g %12.3g %12.3g %10.2f %10.2f\n", taps, samples, block->second,
                stream->second, lfilter, oaconvolve, lfilter / stream->second, oaconvolve / block->second);
  }
  pclose(peer);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Recorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  PrintRatios(recorder);
  benchmark::Shutdown();
  return 0;
}
