// The registration functions of the pulse analysis command set, one per family.
#pragma once

#include "pulse_family.h"
#include "results_table_family.h"
#include "statistics_family.h"
#include "trace_family.h"

namespace PulseAnalysis {

// The families in the order the plug-in hands them to the host.
using RegistrationFunction = void (*)(ParseTreeSrun*, int, PTErrorSrun*);
inline constexpr RegistrationFunction TaldorFamilies[] = {gpibPulseCmds, gpibResulttableCmds,
                                                          gpibStatisticsCmds, gpibTraceCmds};

}  // namespace PulseAnalysis
