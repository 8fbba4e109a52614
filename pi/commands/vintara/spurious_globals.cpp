// The spurious-search family's maps and lookups.
#include "spurious_globals.h"

namespace Orvanta::RF::Pelvane::GPRFAnalysis::Spurious {

using Kestra::PiNativeWrapperdll::CABase;
using Kestra::PiNativeWrapperdll::HandlerContext;
using Kestra::PiNativeWrapperdll::MeasurementAs;
using Kestra::PiNativeWrapperdll::MemberOf;
using Kestra::PiNativeWrapperdll::Required;

const SpuriousGlobals::EnumMappings SpuriousGlobals::MapWhichLimits{
    {"SHADed", "Shaded"}, {"LINE", "Line"}, {"OFF", "Off"}};
const SpuriousGlobals::EnumMappings SpuriousGlobals::MapWhichRanges{{"MULTi", "Multi"}, {"SINGle", "Single"}};
const SpuriousGlobals::EnumMappings SpuriousGlobals::MapRangeFilter{
    {"CISPr", "CISPR"}, {"MIL6db", "MIL6dB"}, {"RBW", "RBW"}};
// AVERage and PEAK lead to the same names here as in MapCarrierDetection, which offers just those
// two; a change to either pair should be weighed for both maps.
const SpuriousGlobals::EnumMappings SpuriousGlobals::MapRangeDetection{{"AVERage", "Average"},
                                                                       {"PEAK", "PlusPeak"},
                                                                       {"CPEak", "CISPRPeak"},
                                                                       {"CAVerage", "CISPRAvg"},
                                                                       {"QUASipeak", "QuasiPeak"}};
const SpuriousGlobals::EnumMappings SpuriousGlobals::MapRangeLimitType{
    {"ABS", "Absolute"}, {"REL", "Relative"}, {"AND", "AbsAndRel"}, {"OR", "AbsOrRel"}, {"OFF", "Off"}};
const SpuriousGlobals::EnumMappings SpuriousGlobals::MapWhichSpurs{{"ALL", "All"},
                                                                   {"OVERlimit", "OverLimitOnly"}};
const SpuriousGlobals::EnumMappings SpuriousGlobals::MapPowerReference{
    {"CARRier", "Carrier"}, {"MANual", "Manual"}, {"NONE", "None"}};
const SpuriousGlobals::EnumMappings SpuriousGlobals::MapCarrierDetection{{"AVERage", "Average"},
                                                                         {"PEAK", "PlusPeak"}};
// SCPI character data must begin with a letter, hence the P before each number: P801 stands for
// Points801.
const SpuriousGlobals::EnumMappings SpuriousGlobals::MapTracePoints{{"P801", "Points801"},
                                                                    {"P2401", "Points2401"},
                                                                    {"P4001", "Points4001"},
                                                                    {"P8001", "Points8001"},
                                                                    {"P10401", "Points10401"}};
const SpuriousGlobals::EnumMappings SpuriousGlobals::MapTraceProcessing{
    {"MAXHold", "MaxHold"}, {"AVERage", "Average"}, {"NONE", "None"}};
const SpuriousGlobals::EnumMappings SpuriousGlobals::MapSignalPathOptimization{
    {"AUTO", "Auto"},
    {"MAXDynrange", "MaximizeDynamicRange"},
    {"MINNoise", "MinimizeNoise"},
    {"MINTime", "MinimizeSweep"}};

// Gives null with CABase's report left standing; the lookups below put their own text over it
// through Required.
std::shared_ptr<Spurious::ISpuriousMeasurement> SpuriousGlobals::GetMeasurement(ParseStatusSrun& status) {
  return MeasurementAs<Spurious::ISpuriousMeasurement>(status, MeasurementId,
                                                       "Measurement spurious is not a spurious search");
}

std::shared_ptr<Spurious::ISpuriousParameters> SpuriousGlobals::GetParameters(ParseStatusSrun& status) {
  const auto measurement = Required(GetMeasurement(status), status, "Unable to access measurement");
  return MemberOf(measurement, &Spurious::ISpuriousMeasurement::Parameters, status,
                  "Unable to access parameter");
}

std::shared_ptr<Spurious::ISpuriousResults> SpuriousGlobals::GetResults(ParseStatusSrun& status) {
  const auto measurement = Required(GetMeasurement(status), status, "Unable to access measurement");
  return MemberOf(measurement, &Spurious::ISpuriousMeasurement::Results, status, "Unable to access results");
}

std::shared_ptr<Pelvane::IPelvaneAnalysisParameters> SpuriousGlobals::GetAnalysisParameters(
    ParseStatusSrun& status) {
  const auto measurement = Required(GetMeasurement(status), status, "Unable to access measurement");
  // Analysis() is called directly on the measurement below, so null has to be caught here;
  // Required has already reported it.
  if (!measurement) return nullptr;
  // The cast gives null both when there is no analysis and when it is of another kind, so the two
  // cases share one report.
  return Required(std::dynamic_pointer_cast<Pelvane::IPelvaneAnalysisParameters>(measurement->Analysis()),
                  status, "Unable to access system parameters");
}

// Finds the range in the table as it stands now, so the answer for the same number can change when
// the table grows or shrinks.
std::shared_ptr<Spurious::ISpuriousMeasurementRange> SpuriousGlobals::GetRange(ParseStatusSrun& status,
                                                                               unsigned n) {
  const auto ranges = MemberOf(GetParameters(status), &Spurious::ISpuriousParameters::Ranges, status,
                               "Unable to access ranges");
  if (!ranges) return nullptr;
  // verifyRangeSuffix checks only against the fixed maximum, so this test against the present
  // length is still needed: with 5 ranges in the table, suffix 6 passes the verifier and is
  // refused here. Because n is unsigned, 0 must be refused too, or n - 1 would wrap to a huge
  // index.
  if (n < 1 || n > ranges->Count()) {
    status.setError(200, "Invalid range number");
    return nullptr;
  }
  // Suffixes count from 1 and the table's items from 0, so RANGe1 is item 0. An item that comes
  // back null is reported like a number beyond the table.
  return Required(ranges->Item(n - 1), status, "Invalid range number");
}

// A number beyond the spurs found gives null with no error set, so the caller has to report it;
// answerSpur does so by running verifyHeaderSpur on the same header.
std::shared_ptr<Spurious::ISpurious> SpuriousGlobals::GetSpur(ParseStatusSrun& status, unsigned n) {
  const auto spurs = MemberOf(GetResults(status), &Spurious::ISpuriousResults::SpurCollection, status,
                              "Unable to access results");
  return spurs && n <= spurs->Count() ? spurs->Item(n) : nullptr;
}

// The upper bound is the fixed maximum, not the present number of ranges, so this check needs no
// running measurement.
void SpuriousGlobals::verifyRangeSuffix(HandlerContext& c, int keyword) {
  CABase::VerifyHeader(keyword, 1, static_cast<unsigned>(Spurious::kMaximumRanges), c.header, c.status);
}

// With both bounds at 1, a header for trace 2 is refused here.
void SpuriousGlobals::verifyHeaderTraces(HandlerContext& c, int keyword) {
  CABase::VerifyHeader(keyword, 1, 1, c.header, c.status);
}

// The upper bound comes from the current results, so a suffix accepted before a READ may be
// refused after it; answerSpur therefore calls this again once the wait is over.
void SpuriousGlobals::verifyHeaderSpur(HandlerContext& c, int keyword) {
  const auto spurs = MemberOf(GetResults(c.status), &Spurious::ISpuriousResults::SpurCollection, c.status,
                              "Unable to access results");
  // With 3 spurs found, SPUR3 passes and SPUR4 is refused; with none, the bounds are 1 to 0 and no
  // suffix fits. Without a spur collection the suffix is not checked, and the error of the lookup
  // is what the sender sees.
  if (spurs) CABase::VerifyHeader(keyword, 1, static_cast<unsigned>(spurs->Count()), c.header, c.status);
}

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis::Spurious
