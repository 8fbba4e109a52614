// The numpy/scipy figure that a benchmark is measured beside, taken in the same run, and the one
// way both sides of a ratio are timed.
//
// A ratio compares like with like: each side is the best of kRounds rounds of `calls` calls,
// `calls` being the smallest power of two for which one round lasts at least kRoundSeconds, divided
// by `calls`. The two sides' rounds are taken in turn, so that a change of load on the machine
// weighs on both alike, and each round is timed by the CPU time of the thread that runs it, so
// that another program sharing the core adds nothing to either side. peer_timings.py times the
// peer's rounds in exactly this way in a process of its own that runs one round whenever it is
// asked to; the benchmark times its own call after its Google Benchmark loop, whose average is the
// benchmark's own figure. The best round is the one least disturbed by other work on the machine.
#pragma once

#include <benchmark/benchmark.h>

#include <time.h>
#include <algorithm>
#include <string>
#include <utility>

namespace bench_peers {

constexpr int kRounds = 7;
constexpr double kRoundSeconds = 0.02;

inline double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// Seconds of `calls` calls of call.
template <class F>
double RoundSeconds(F& call, long calls) {
  const double start = ThreadSeconds();
  for (long i = 0; i < calls; ++i) call();
  return ThreadSeconds() - start;
}

template <class F>
long CallsPerRound(F& call) {
  long calls = 1;
  while (RoundSeconds(call, calls) < kRoundSeconds) calls *= 2;
  return calls;
}

// The best of kRounds rounds of two sides, taken in turn; each round function returns the seconds
// per call of one more round: {best of a, best of b} (NaN for a side whose first round is NaN).
template <class A, class B>
std::pair<double, double> BestRoundsInTurn(A roundA, B roundB) {
  std::pair<double, double> best{roundA(), roundB()};
  for (int round = 1; round < kRounds; ++round) {
    best.first = std::min(best.first, roundA());
    best.second = std::min(best.second, roundB());
  }
  return best;
}

// The seconds per call of one more round of call, its call count fixed on the first use.
template <class F>
auto RoundsOf(F& call) {
  return
      [&call, calls = CallsPerRound(call)] { return RoundSeconds(call, calls) / static_cast<double>(calls); };
}

// The same for two calls whose times are divided by each other: {seconds of a, seconds of b}.
template <class A, class B>
std::pair<double, double> BestSecondsPerCallInTurn(A a, B b) {
  return BestRoundsInTurn(RoundsOf(a), RoundsOf(b));
}

// Seconds per call of one more round of the peer's case (peer_timings.py CASE ARGS), run by
// Debian's Python in a process kept for the whole run, one per case; NaN when the peer cannot run.
double PeerRoundSeconds(const std::string& caseAndArgs);

// Adds the time of one call of ours (best_us) and of the peer's (<peer>_us), timed in turn, and
// how many times faster than the peer ours is (x_<peer>, above 1 when faster).
template <class F>
void ReportPeer(benchmark::State& state, const std::string& peer, const std::string& caseAndArgs, F call) {
  const auto [ourSeconds, peerSeconds] =
      BestRoundsInTurn(RoundsOf(call), [&] { return PeerRoundSeconds(caseAndArgs); });
  state.counters["best_us"] = ourSeconds * 1e6;
  state.counters[peer + "_us"] = peerSeconds * 1e6;
  state.counters["x_" + peer] = peerSeconds / ourSeconds;
}

}  // namespace bench_peers
