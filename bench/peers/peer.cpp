#include "peer.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

namespace bench_peers {
namespace {

double RunPeer(const std::string& caseAndArgs) {
  const std::string command =
      "OMP_NUM_THREADS=1 OPENBLAS_NUM_THREADS=1 /usr/bin/python3 " PEER_SCRIPT " " + caseAndArgs;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  double seconds = NAN;
  if (!pipe || std::fscanf(pipe.get(), "%lf", &seconds) != 1) return NAN;
  return seconds;
}

}  // namespace

double PeerSeconds(const std::string& caseAndArgs) {
  static std::map<std::string, double> measured;
  auto found = measured.find(caseAndArgs);
  if (found == measured.end()) found = measured.emplace(caseAndArgs, RunPeer(caseAndArgs)).first;
  return found->second;
}

void ReportPeer(benchmark::State& state, const std::string& peer, const std::string& caseAndArgs,
                double loopSeconds) {
  const double seconds = PeerSeconds(caseAndArgs);
  state.counters[peer + "_us"] = seconds * 1e6;
  state.counters["x_" + peer] = seconds * static_cast<double>(state.iterations()) / loopSeconds;
}

}  // namespace bench_peers
