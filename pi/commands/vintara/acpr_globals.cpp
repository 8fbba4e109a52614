// The adjacent-channel power family's maps and measurement lookup.
#include "acpr_globals.h"

#include <string>

namespace Orvanta::RF::Pelvane::GPRFAnalysis {

const EnumMappings ACPRGlobals::MapChannelFilter{{"RRCosine", "RootRaisedCosine"}, {"NONE", "None"}};
const EnumMappings ACPRGlobals::MapAverageType{
    {"OFF", "Off"}, {"TIME", "TimeDomain"}, {"FREQuency", "FreqDomain"}};
const EnumMappings ACPRGlobals::MapOptimization{{"RTBandwidth", "OptimizeForRealtimeBW"},
                                                {"DRANge", "OptimizeForDynamicRange"}};
const EnumMappings ACPRGlobals::MapACPRTracePoints{{"P801", "Points801"},
                                                   {"P2401", "Points2401"},
                                                   {"P4001", "Points4001"},
                                                   {"P8001", "Points8001"},
                                                   {"P10401", "Points10401"}};

// This is state shared by the whole family: it starts as the ACPower identifier and GetMeasurement
// overwrites it on each call, so its value holds only until the next lookup.
const char* ACPRGlobals::MeasurementId = ACPRGlobals::AcprId;

const char* ACPRGlobals::IdentifierOf(ACPRMode mode) {
  // Any mode other than Mcpr falls back to the adjacent-channel identifier.
  return mode == ACPRMode::Mcpr ? McprId : AcprId;
}

std::shared_ptr<ACPR::IACPRMeasurement> ACPRGlobals::GetMeasurement(ParseStatusSrun& status, ACPRMode mode) {
  // The identifier is set before the lookup, so it names the requested mode even when the lookup
  // fails.
  MeasurementId = IdentifierOf(mode);
  // The text depends on the mode ("Measurement mcpr is not..."), so it is built per call; the
  // local string keeps the characters behind c_str() alive during the lookup.
  const std::string otherKind =
      std::string("Measurement ") + MeasurementId + " is not an adjacent-channel power measurement";
  return Kestra::PiNativeWrapperdll::MeasurementAs<ACPR::IACPRMeasurement>(status, MeasurementId,
                                                                           otherKind.c_str());
}

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis
