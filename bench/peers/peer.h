// The numpy/scipy figure that a benchmark is measured beside, taken in the same run, and the one
// way both sides of a ratio are timed.
//
// A ratio compares like with like: each side is the best of kRounds rounds of `calls` calls,
// `calls` being the smallest power of two for which one round lasts at least kRoundSeconds, divided
// by `calls`. peer_timings.py times the peer in exactly this way; the benchmark times its own call
// the same way in the same run (after its Google Benchmark loop, whose average is the benchmark's
// own figure). The best round is the one least disturbed by other work on the machine.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>

namespace bench_peers {

constexpr int kRounds = 7;
constexpr double kRoundSeconds = 0.02;

// Seconds of `calls` calls of call.
template <class F>
double RoundSeconds(F& call, long calls) {
  const auto start = std::chrono::steady_clock::now();
  for (long i = 0; i < calls; ++i) call();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

template <class F>
long CallsPerRound(F& call) {
  long calls = 1;
  while (RoundSeconds(call, calls) < kRoundSeconds) calls *= 2;
  return calls;
}

// Seconds of one call, best of kRounds rounds.
template <class F>
double BestSecondsPerCall(F call) {
  const long calls = CallsPerRound(call);
  double best = RoundSeconds(call, calls);
  for (int round = 1; round < kRounds; ++round) best = std::min(best, RoundSeconds(call, calls));
  return best / static_cast<double>(calls);
}

// The same for two calls whose times are divided by each other, their rounds taken in turn so
// that a change of load on the machine weighs on both alike: {seconds of a, seconds of b}.
template <class A, class B>
std::pair<double, double> BestSecondsPerCallInTurn(A a, B b) {
  const long callsA = CallsPerRound(a);
  const long callsB = CallsPerRound(b);
  double bestA = 1e300, bestB = 1e300;
  for (int round = 0; round < kRounds; ++round) {
    bestA = std::min(bestA, RoundSeconds(a, callsA));
    bestB = std::min(bestB, RoundSeconds(b, callsB));
  }
  return {bestA / static_cast<double>(callsA), bestB / static_cast<double>(callsB)};
}

// Seconds of one call of the peer's case (peer_timings.py CASE ARGS), timed by Debian's Python
// once per process and case; NaN when the peer cannot run.
double PeerSeconds(const std::string& caseAndArgs);

// Adds the time of one call of ours (best_us, timed by BestSecondsPerCall) and of the peer's
// (<peer>_us), and how many times faster than the peer ours is (x_<peer>, above 1 when faster).
template <class F>
void ReportPeer(benchmark::State& state, const std::string& peer, const std::string& caseAndArgs, F call) {
  const double peerSeconds = PeerSeconds(caseAndArgs);
  const double ourSeconds = BestSecondsPerCall(call);
  state.counters["best_us"] = ourSeconds * 1e6;
  state.counters[peer + "_us"] = peerSeconds * 1e6;
  state.counters["x_" + peer] = peerSeconds / ourSeconds;
}

}  // namespace bench_peers
