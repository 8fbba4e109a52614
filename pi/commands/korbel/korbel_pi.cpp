// KorbelPI, the measurement display command set: its plug-in class hands the seven families to
// the host in their fixed order and maps no application name.
#include "korbel_pi.h"

#include "families.h"
#include "solvane/load_package.h"

namespace Orvanta::RF::Pelvane::Measurements {

void PI::AddPIGrammar() {
  for (const RegistrationFunction family : KorbelFamilies) Kestra::PiNativeWrapperdll::LoadPackage(family);
}

}  // namespace Orvanta::RF::Pelvane::Measurements

SOLVANE_PLUGIN(Orvanta::RF::Pelvane::Measurements::PI, "Orvanta.RF.Pelvane.Measurements.PI")
