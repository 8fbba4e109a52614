// VintaraPI, the RF analysis command set: its plug-in class names the application's RF analysis
// "GPRF", then hands the six families to the host in their fixed order.
#include "vintara_pi.h"

#include "families.h"
#include "gprf_globals.h"
#include "solvane/cabase.h"
#include "solvane/load_package.h"

namespace Orvanta::RF::Pelvane::GPRFAnalysis {

void PI::AddPIGrammar() {
  Kestra::PiNativeWrapperdll::CABase::CA.AddApplicationNameMapping(GPRFGlobals::ApplicationName,
                                                                   GPRFGlobals::AnalysisType);
  for (const RegistrationFunction family : VintaraFamilies) Kestra::PiNativeWrapperdll::LoadPackage(family);
}

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis

SOLVANE_PLUGIN(Orvanta::RF::Pelvane::GPRFAnalysis::PI, "Orvanta.RF.Pelvane.GPRFAnalysis.PI")
