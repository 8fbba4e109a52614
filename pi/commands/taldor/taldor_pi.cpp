// TaldorPI, the pulse analysis command set: its plug-in class makes the application's pulse
// analysis known to remote control as "PULSe" and hands the four families to the host in their
// fixed order.
#include "families.h"
#include "solvane/cabase.h"
#include "solvane/ipi.h"
#include "solvane/load_package.h"

namespace PulseAnalysis {

class PI final : public Orvanta::RF::Kestra::PiNativeWrapperdll::IPI {
 public:
  void AddPIGrammar() override {
    CABase::CA.AddApplicationNameMapping("PULSe", "Pulse");
    for (const RegistrationFunction family : TaldorFamilies)
      Orvanta::RF::Kestra::PiNativeWrapperdll::LoadPackage(family);
  }
};

}  // namespace PulseAnalysis

SOLVANE_PLUGIN(PulseAnalysis::PI, "PulseAnalysis.PI")
