// FeldanePI, the digitizer source command set: one family, and no application name to map.
#include "solvane/ipi.h"
#include "solvane/load_package.h"
#include "source_family.h"

namespace PelvaneSources {

class PI final : public Orvanta::RF::Kestra::PiNativeWrapperdll::IPI {
 public:
  void AddPIGrammar() override { Orvanta::RF::Kestra::PiNativeWrapperdll::LoadPackage(gpibSourceCmds); }
};

}  // namespace PelvaneSources

SOLVANE_PLUGIN(PelvaneSources::PI, "PelvaneSources.PI")
