// OstrelPI, the digital demodulation command set: its plug-in class names the application's
// "GPDD" analysis "DDEMod" and hands the six families to the host in their fixed order.
#include "ostrel_pi.h"

#include "families.h"
#include "solvane/cabase.h"
#include "solvane/load_package.h"

namespace DigitalDemodAnalysis {

void PI::AddPIGrammar() {
  Orvanta::RF::Kestra::PiNativeWrapperdll::CABase::CA.AddApplicationNameMapping("DDEMod", "GPDD");
  for (const RegistrationFunction family : OstrelFamilies)
    Orvanta::RF::Kestra::PiNativeWrapperdll::LoadPackage(family);
}

}  // namespace DigitalDemodAnalysis

SOLVANE_PLUGIN(DigitalDemodAnalysis::PI, "DigitalDemodAnalysis.PI")
