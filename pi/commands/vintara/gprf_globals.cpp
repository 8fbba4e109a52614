/*
 * Pairs six SCPI measurement names with window identifiers, so that PNOise, for example, leads to
 * "phaseNoise|0".
 */
#include "gprf_globals.h"

namespace Orvanta::RF::Pelvane::GPRFAnalysis {

const Kestra::PiNativeWrapperdll::EnumMappings GPRFGlobals::MapMeasurements{
    {"ACPower", "acpr|0"}, {"MCPower", "mcpr|0"},      {"CCDF", "ccdf|0"},
    {"OBW", "obw|0"},      {"SPURious", "spurious|0"}, {"PNOise", "phaseNoise|0"}};

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis
