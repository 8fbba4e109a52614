// The registration functions of the RF analysis command set, one per family.
#pragma once

#include "acpr_family.h"
#include "ccdf_family.h"
#include "gprf_family.h"
#include "obw_family.h"
#include "phase_noise_family.h"
#include "spurious_family.h"

namespace Orvanta::RF::Pelvane::GPRFAnalysis {

// The families in the order the plug-in hands them to the host.
using RegistrationFunction = void (*)(ParseTreeSrun*, int, PTErrorSrun*);
inline constexpr RegistrationFunction VintaraFamilies[] = {
    gpibGPRFCmds, gpibACPRCmds, gpibCCDFCmds, gpibOBWCmds, gpibSpuriousCmds, gpibPhaseNoiseCmds};

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis
