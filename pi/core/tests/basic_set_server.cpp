// Serves the core's command set through the host as the application does (a simulated
// application behind CABase, the grammars loaded), on 127.0.0.1 at a port the system picks,
// announced as "serving on 127.0.0.1:<port>" on standard output; ends on SIGTERM. Started with
// a number, it first reports one application event whose text has that many characters.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "brellink/brellink.h"
#include "kestra/sim/client.h"
#include "solvane/cabase.h"
#include "solvane/pi_native_wrapper.h"

namespace {

using Orvanta::RF::Kestra::PiNativeWrapperdll::CABase;
using Orvanta::RF::Kestra::PiNativeWrapperdll::PiNativeWrapper;

void announce(const char* host, int port, void*) {
  std::printf("serving on %s:%d\n", host, port);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  Orvanta::RF::Kestra::Simulation::SimApplication application;
  CABase::CA.SetClient(application.Client());
  CABase::CA.SetSystem(application.System());
  PiNativeWrapper::LoadGrammars();
  if (argc > 1) AILReportError(2950, std::string(std::strtoul(argv[1], nullptr, 10), 'x').c_str());
  const BrellinkServeOptions options{"127.0.0.1:0", 0, 0, 0, announce, nullptr};
  const int status = BrellinkServe(&options);
  CABase::CA.SetSystem(nullptr);
  CABase::CA.SetClient(nullptr);
  return status;
}
