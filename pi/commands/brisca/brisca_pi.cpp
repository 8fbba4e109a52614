// BriscaPI, the analog demodulation command set: its plug-in class names the application's
// analog demodulation analysis "GPAD", then hands the two families to the host in their order.
#include "brisca_pi.h"

#include "analog_demod_globals.h"
#include "families.h"
#include "solvane/cabase.h"
#include "solvane/load_package.h"

namespace Orvanta::RF::Pelvane::GPAnalogDemod {

void PI::AddPIGrammar() {
  Kestra::PiNativeWrapperdll::CABase::CA.AddApplicationNameMapping(GPAnalogDemodGlobal::ApplicationName,
                                                                   GPAnalogDemodGlobal::AnalysisType);
  for (const RegistrationFunction family : BriscaFamilies) Kestra::PiNativeWrapperdll::LoadPackage(family);
}

}  // namespace Orvanta::RF::Pelvane::GPAnalogDemod

SOLVANE_PLUGIN(Orvanta::RF::Pelvane::GPAnalogDemod::PI, "Orvanta.RF.Pelvane.GPAnalogDemod.PI")
