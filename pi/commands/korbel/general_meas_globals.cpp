// The measurement window family's map.
#include "general_meas_globals.h"

namespace Orvanta::RF::Pelvane::Measurements {

// Pairs each display mnemonic with a window name; the LMSA and TOVerview names repeat the
// WindowName constants of those families and must stay equal to them.
const EnumMappings GeneralGlobals::MapGeneralMeasurements{
    {"SPECtrum", "specan|0"},        {"LMSA", "lmsa|0"},        {"PHVTime", "phaseVsTime|0"},
    {"FVTime", "frequencyVsTime|0"}, {"IQVTime", "iqVsTime|0"}, {"AVTime", "magVsTime|0"},
    {"TOVerview", "timeoverview|0"}, {"SGRam", "spectrogram|0"}};

}  // namespace Orvanta::RF::Pelvane::Measurements
