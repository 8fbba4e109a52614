// The registration functions of the analog demodulation command set, one per family.
#pragma once

#include "amfmpm_family.h"
#include "gp_analog_demod_family.h"

namespace Orvanta::RF::Pelvane::GPAnalogDemod {

// The families in the order the plug-in hands them to the host: the measurement windows, then
// the AM, FM and PM displays.
using RegistrationFunction = void (*)(ParseTreeSrun*, int, PTErrorSrun*);
inline constexpr RegistrationFunction BriscaFamilies[] = {gpibGPAnalogDemodCmds, gpibAmFmPmCmds};

}  // namespace Orvanta::RF::Pelvane::GPAnalogDemod
