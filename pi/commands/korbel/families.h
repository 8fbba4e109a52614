// The registration functions of the measurement display command set, one per family.
#pragma once

#include "amp_vs_time_family.h"
#include "general_meas_family.h"
#include "lmsa_family.h"
#include "overviews_family.h"
#include "signal_vs_time_family.h"
#include "specan_family.h"
#include "spectrogram_family.h"

namespace Orvanta::RF::Pelvane::Measurements {

// The families in the order the plug-in hands them to the host.
using RegistrationFunction = void (*)(ParseTreeSrun*, int, PTErrorSrun*);
inline constexpr RegistrationFunction KorbelFamilies[] = {
    gpibAmpVsTimeCmds, gpibSpecanCmds,      gpibLMSACmds,       gpibSignalVsTimeCmds,
    gpibOverviewsCmds, gpibSpectrogramCmds, gpibGeneralMeasCmds};

}  // namespace Orvanta::RF::Pelvane::Measurements
