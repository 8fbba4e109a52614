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

}  // namespace bench_peers
