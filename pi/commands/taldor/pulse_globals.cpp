// The pulse analysis command set's maps, its shared-parameter lookup and the set-up family's
// handlers of its own.
#include "pulse_globals.h"

#include <algorithm>
#include <iterator>

#include "srun/eeinfo.h"

namespace PulseAnalysis {

using Orvanta::RF::Kestra::PiNativeWrapperdll::Required;

namespace {

// The code turns keywords into the application's names and finds the parameter block that the
// pulse measurements share, on which the handlers then act. Handlers reach that block through
// pulseParameters, which passes the command's status to GetPULSeParameters; a null result means
// that the handler returns without touching a setting. The bandwidth handlers add a second step:
// the current filter value decides which of two bandwidth parameters is written or read. Setting
// and querying make that choice through the same helper but differ when the filter permits no
// bandwidth to be set.
constexpr const char* kNotRunning = "Pulse measurement not running";

// Where the measurement filter's value stands among its enumeration's members.
enum class FilterBandwidth { None = 0, Measurement = 1, Filter = 2 };

// Classifies the filter by the position of its value among the member names, not by its spelling,
// so the enumeration below must keep the order of those members. A value at index 2 gives Filter
// and one at index 1 gives Measurement; index 0 or a position past 2 gives None.
FilterBandwidth AppliedBandwidth(const Shared::IEnumParameterBase& filter) {
  const auto members = filter.MemberNames();
  const auto found = std::find(members.begin(), members.end(), filter.ValueString());
  // When the value is not among the members, find returns the end and the index equals the number
  // of members. With three or more members that falls through to None.
  const auto index = std::distance(members.begin(), found);
  if (index == static_cast<long>(FilterBandwidth::Filter)) return FilterBandwidth::Filter;
  if (index == static_cast<long>(FilterBandwidth::Measurement)) return FilterBandwidth::Measurement;
  return FilterBandwidth::None;
}

}  // namespace

// The part before the bar is the measurement's identifier; for RESult it is the same text as
// ResultTableGlobals::MeasurementId, so the two must change together.
const EnumMappings PulseGlobals::MapMeasurements{
    {"RESult", "pulseresultstable|0"}, {"TRACe", "pulsetrace|0"}, {"STATistics", "pulsestatistics|0"}};
// In this map and those below, the left side is the keyword with its short form in capitals, and
// the right side is the application's name for the value. The right side must match that name
// exactly, while the left side is what a controller sends.
const EnumMappings PulseGlobals::MapPLSSignalType{{"LCHirp", "LinearChirp"},
                                                  {"CWConst", "CWConstantPhase"},
                                                  {"CWCHange", "CWChangingPhase"},
                                                  {"OTHer", "Other"}};
const EnumMappings PulseGlobals::MapPLSFrequencyOffsetType{{"AUTO", "Auto"}, {"MANual", "Manual"}};
const EnumMappings PulseGlobals::MapPLSFiftyPercentLevel{{"VOLTage", "Voltage"}, {"POWer", "Power"}};
const EnumMappings PulseGlobals::MapPLSPulseRiseFall{{"WIDE", "TenNinety"}, {"NARRow", "TwentyEighty"}};
const EnumMappings PulseGlobals::MapPLSPulsePointLocationMethod{{"AVERage", "PulseAverageAmplitude"},
                                                                {"INDependent", "Independent"}};
// NONE and MAXRtbw are different settings: NONE maps to NoFilter, which leaves a measurement
// bandwidth to set, and MAXRtbw maps to NoFilterMaxBW, for which setFilterBandwidth refuses.
const EnumMappings PulseGlobals::MapPLSMeasurementFilter{
    {"GAUSsian", "Gaussian"}, {"MAXRtbw", "NoFilterMaxBW"}, {"NONE", "NoFilter"}};
// In the order of the application's PulseResultType; the keywords end the results-table and
// statistics headers.
const EnumMappings PulseGlobals::MapPLSPulseResultType{{"AVERage", "AvgON"},
                                                       {"PPOWer", "PkPower"},
                                                       {"ATX", "AvgTx"},
                                                       {"WIDTh", "Width"},
                                                       {"RISE", "Rise"},
                                                       {"FALL", "Fall"},
                                                       {"RINTerval", "RepInt"},
                                                       {"RRATe", "RepRate"},
                                                       {"DUTPct", "DutyPct"},
                                                       {"DUTRatio", "DutyRatio"},
                                                       {"RIPPle", "Ripple"},
                                                       {"RIPDb", "RippleDB"},
                                                       {"DROop", "Droop"},
                                                       {"DRODb", "DroopDB"},
                                                       {"OVERshoot", "Overshoot"},
                                                       {"OVEDb", "OvershootDB"},
                                                       {"PPPHase", "PpPhase"},
                                                       {"PPFRequency", "PpFreq"},
                                                       {"RMSFreqerror", "RMSFreqErr"},
                                                       {"MFReqerror", "PkFreqErr"},
                                                       {"RMSPherror", "RMSPhaseErr"},
                                                       {"MPHerror", "PkPhaseErr"},
                                                       {"FRDeviation", "FreqDev"},
                                                       {"PHDeviation", "PhaseDev"},
                                                       {"IRAMplitude", "IPRSidelobeAmplitude"},
                                                       {"IRTime", "IPRSidelobeOffsetTime"},
                                                       {"TIME", "Time"}};
// SetMeasTimeMethod uses this map for the method of a measurement-time block.
const EnumMappings PulseGlobals::MapPLSMeasTimeMethod{{"ABSolute", "Absolute"}, {"RELative", "Relative"}};

std::shared_ptr<Pelgrin::IPulseParameters> PulseGlobals::GetPULSeParameters(ParseStatusSrun& status) {
  const auto measurements = CABase::CA.GetMeasurements(status);
  // The status was already passed to GetMeasurements, so no second error is added here.
  if (!measurements) return nullptr;
  for (const auto& measurement : *measurements) {
    const auto pulse = std::dynamic_pointer_cast<Pelgrin::IPulseMeasurementBase>(measurement);
    // The search ends at the first pulse measurement, whatever its kind. If that one has no shared
    // parameters, later measurements are not tried.
    if (pulse) return Required(pulse->SharedParameters(), status, kNotRunning);
  }
  // Reached when the list is empty or holds no pulse measurement.
  status.setError(200, kNotRunning);
  return nullptr;
}

std::shared_ptr<Pelgrin::IPulseParameters> pulseParameters(HandlerContext& c) {
  return PulseGlobals::GetPULSeParameters(c.status);
}

void SelectMeasTimeType(HandlerContext& c, Pelgrin::PulseMeasurementTimeType type) {
  const auto parameters = pulseParameters(c);
  // A missing block or setting leaves the type as it was, and the caller goes on with its own
  // write.
  const auto measTimeType = parameters ? parameters->MeasTimeType() : nullptr;
  // The enumerator is used as an index into the name table, so the table must list its names in
  // the order of the enumeration.
  if (measTimeType)
    measTimeType->SetValueString(Pelgrin::kPulseMeasurementTimeTypeNames[static_cast<int>(type)]);
}

void setFilterBandwidth(HandlerContext& c) {
  const auto parameters = pulseParameters(c);
  if (!parameters) return;
  const auto filter =
      Required(parameters->MeasurementFilter(), c.status, "Measurement filter is not available");
  if (!filter) return;
  const FilterBandwidth applied = AppliedBandwidth(*filter);
  // Refused before a bandwidth is looked up, so neither bandwidth parameter changes.
  if (applied == FilterBandwidth::None) {
    c.status.setError(
        200, "selected Measurement Filter is No Filter-Max BW, can NOT set, always acq BW is MaxRTBW.");
    return;
  }
  // None has been dealt with above, so whatever is not Filter here is Measurement and the two-way
  // choice is complete.
  const auto bandwidth = Required(
      applied == FilterBandwidth::Filter ? parameters->MeasurementFilterBW() : parameters->MeasurementBW(),
      c.status, "Filter bandwidth is not available");
  if (bandwidth) CABase::CA.SetNumericParameter(bandwidth, c.parameters, c.status);
}

// Unlike the set form, the query does not refuse when no bandwidth can be set.
void qryFilterBandwidth(HandlerContext& c) {
  const auto parameters = pulseParameters(c);
  if (!parameters) return;
  const auto filter =
      Required(parameters->MeasurementFilter(), c.status, "Measurement filter is not available");
  if (!filter) return;
  // Measurement and None both read the measurement bandwidth, so with the maximum real-time
  // bandwidth selected the query still answers a number.
  const auto bandwidth =
      Required(AppliedBandwidth(*filter) == FilterBandwidth::Filter ? parameters->MeasurementFilterBW()
                                                                    : parameters->MeasurementBW(),
               c.status, "Filter bandwidth is not available");
  if (bandwidth) CABase::CA.OutputNumericParameter(bandwidth, c.status, c.responses);
}

}  // namespace PulseAnalysis
