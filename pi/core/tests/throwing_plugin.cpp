// A test plug-in whose registration fails after its first family.
#include <stdexcept>

#include "solvane/ipi.h"
#include "solvane/load_package.h"
#include "test_registration.h"

namespace {

void gpibTestFirstCmds(ParseTreeSrun*, int package, PTErrorSrun*) {
  Registered("First", package);
}

class PI final : public Orvanta::RF::Kestra::PiNativeWrapperdll::IPI {
 public:
  void AddPIGrammar() override {
    Orvanta::RF::Kestra::PiNativeWrapperdll::LoadPackage(gpibTestFirstCmds);
    throw std::runtime_error("the second family cannot be built");
  }
};

}  // namespace

SOLVANE_PLUGIN(PI, "SolvaneTest.ThrowingPI")
