// The numpy/scipy figure that a benchmark is measured beside, taken in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace bench_peers {

// Seconds of one call of the peer's case (peer_timings.py CASE ARGS), timed by Debian's Python
// once per process and case; NaN when the peer cannot run.
double PeerSeconds(const std::string& caseAndArgs);

// Times a benchmark's loop: started just before it, read just after it.
class LoopClock {
 public:
  LoopClock() : start_(std::chrono::steady_clock::now()) {}
  double Seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

// Adds the peer's time of one call (<peer>_us) and how many times faster than the peer the
// benchmark's iterations ran in loopSeconds (x_<peer>, above 1 when faster).
void ReportPeer(benchmark::State& state, const std::string& peer, const std::string& caseAndArgs,
                double loopSeconds);

}  // namespace bench_peers
