// A test plug-in that registers two families.
#include "solvane/ipi.h"
#include "solvane/load_package.h"
#include "test_registration.h"

namespace {

// Only the package number is used: a callback with package 3 writes "One 3" to the trace.
void gpibTestOneCmds(ParseTreeSrun*, int package, PTErrorSrun*) {
  Registered("One", package);
}
void gpibTestTwoCmds(ParseTreeSrun*, int package, PTErrorSrun*) {
  Registered("Two", package);
}

class PI final : public Orvanta::RF::Kestra::PiNativeWrapperdll::IPI {
 public:
  void AddPIGrammar() override {
    Orvanta::RF::Kestra::PiNativeWrapperdll::LoadPackage(gpibTestOneCmds);
    // Loaded after One, so a test can compare the order in the trace with the order of these
    // calls.
    Orvanta::RF::Kestra::PiNativeWrapperdll::LoadPackage(gpibTestTwoCmds);
  }
};

}  // namespace

SOLVANE_PLUGIN(PI, "SolvaneTest.TwoFamiliesPI")
