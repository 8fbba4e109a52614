// The adjacent-channel power family's own handlers, and the roots from which its table's getters
// find the objects a header works on. Every root and handler takes the mode of its header as a
// constant; roots and getters give null after reporting why (or leaving CABase's report).
#pragma once

#include <memory>

#include "acpr_globals.h"
#include "solvane/handlers.h"

namespace Orvanta::RF::Pelvane::GPRFAnalysis {

using Kestra::PiNativeWrapperdll::HandlerContext;
using Kestra::PiNativeWrapperdll::Required;
using Kestra::PiNativeWrapperdll::ResultQuery;

// Texts that some headers report in place of CABase's "Measurement not running".
inline constexpr char UnableToAccessParameter[] = "Unable to access parameter";
inline constexpr char UnableToAccessParameterCapital[] = "Unable to access Parameter";
inline constexpr char UnableToAccessTraceParameters[] = "Unable to access trace parameters";
inline constexpr char UnableToAccessResults[] = "Unable to access results";

// ---- Roots of the getters ----
template <ACPRMode Mode>
std::shared_ptr<ACPR::IACPRMeasurement> acprMeasurement(HandlerContext& c) {
  return ACPRGlobals::GetMeasurement(c.status, Mode);
}
// The measurement's parameters; `Missing` is reported when the measurement or its parameters
// are missing.
template <ACPRMode Mode, const char* Missing>
std::shared_ptr<ACPR::IACPRParameters> acprParametersOr(HandlerContext& c) {
  const auto measurement = ACPRGlobals::GetMeasurement(c.status, Mode);
  return Required(measurement ? measurement->Parameters() : nullptr, c.status, Missing);
}
// The same for the results.
template <ACPRMode Mode, const char* Missing>
std::shared_ptr<ACPR::IACPRResults> acprResultsOr(HandlerContext& c) {
  const auto measurement = ACPRGlobals::GetMeasurement(c.status, Mode);
  return Required(measurement ? measurement->Results() : nullptr, c.status, Missing);
}
// The parameters of the adjacent-channel (ACPower) and multi-carrier (MCPower) variants; without
// the measurement CABase's error stands.
std::shared_ptr<ACPR::IBasicACPRParameters> basicParameters(HandlerContext& c);
std::shared_ptr<ACPR::IAdvancedACPRParameters> advancedParameters(HandlerContext& c);

// ---- Results: READ waits for complete results first and answers nothing but the wait's error
// when the wait fails ----
// ":FETCh:ACPower": the reference power, then the adjacent channels in pairs, lower then upper,
// the nearest pair first.
void acprFetchPower(HandlerContext& c, ResultQuery query);
// ":FETCh:ACPower:CHANnel:POWer": the reference power, when a main channel is there.
void acprFetchChannelPower(HandlerContext& c, ResultQuery query);
// The powers of the main channels, or of the adjacent ones, in the channels' order.
void mcprFetchMainPower(HandlerContext& c, ResultQuery query);
void mcprFetchAdjacentPower(HandlerContext& c, ResultQuery query);

// ---- Channels of the multi-carrier measurement ----
// A main channel named "M<n>" marked inactive or active; the query names the inactive ones.
void setMainInactive(HandlerContext& c);
void qryMainInactive(HandlerContext& c);
// The reference channel: the total of the main channels (TOTal) or main channel n (MAIN<n>);
// the query answers "Total" or "M<n>".
enum class ReferenceChoice { Total, MainChannel };
void setReferenceChannel(HandlerContext& c, ReferenceChoice choice);
void qryReferenceChannel(HandlerContext& c);
void addAdjacentPair(HandlerContext& c);
void deleteAdjacentPair(HandlerContext& c);

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis
