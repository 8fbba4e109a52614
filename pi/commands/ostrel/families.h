// The registration functions of the digital demodulation command set, one per family.
#pragma once

#include "digital_demod_family.h"
#include "signal_quality_family.h"
#include "signal_vs_time_family.h"

void gpibConstellationCmds(ParseTreeSrun* tree, int package, PTErrorSrun* error);
void gpibErrorVsTimeCmds(ParseTreeSrun* tree, int package, PTErrorSrun* error);
void gpibDiagramCmds(ParseTreeSrun* tree, int package, PTErrorSrun* error);

namespace DigitalDemodAnalysis {

// The families in the order the plug-in hands them to the host.
using RegistrationFunction = void (*)(ParseTreeSrun*, int, PTErrorSrun*);
inline constexpr RegistrationFunction OstrelFamilies[] = {gpibDigitalDemodCmds, gpibConstellationCmds,
                                                          gpibErrorVsTimeCmds,  gpibSignalQualityCmds,
                                                          gpibDiagramCmds,      gpibSignalVsTimeCmds};

}  // namespace DigitalDemodAnalysis
