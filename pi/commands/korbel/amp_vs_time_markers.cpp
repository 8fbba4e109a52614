// Markers of the amplitude-vs-time display: the marker number (0 the reference marker, 1 to 4)
// and the measurement identifier go to CABase's marker operations, in the time domain.
#include "amp_vs_time_handlers.h"

namespace Orvanta::RF::Pelvane::Measurements {

using Kestra::PiNativeWrapperdll::CABase;
namespace Shared = Kestra::Shared;

namespace {

// Turns each marker header into one call of a CABase marker operation and keeps no state of its
// own. The five searches differ only in the member function handed to Search; the trace, position
// and delta handlers call CABase directly. The time domain goes with the X operations, while the Y
// operations do without it. Marker numbers are passed on without a range check here.
constexpr auto kTimeDomain = Shared::IXDomainDescription::Time;

// Keywords count from 0, so in ":CALCulate:AVTime:MARKer3" index 2 is MARKer and the result is 3.
// The cast fits the int that the marker operations take.
int MarkerNumber(HeaderSrun& header) {
  return static_cast<int>(KeywordSuffix(header, AmpVsTimeGlobals::MarkerKeyword));
}

using MarkerSearch = void (CABase::*)(const std::string&, int, ParseStatusSrun&);

// Works for any CABase member that needs just the measurement, the marker number and the status,
// so a new search of that shape needs one more line like those below.
void Search(MarkerSearch search, HeaderSrun& header, ParseStatusSrun& status) {
  (CABase::CA.*search)(AmpVsTimeGlobals::MeasurementId, MarkerNumber(header), status);
}

}  // namespace

void setAvtMarkerMaximum(HandlerContext& c) {
  Search(&CABase::SetMarkerMaximum, c.header, c.status);
}
void setAvtMarkerPeakHigher(HandlerContext& c) {
  Search(&CABase::SetMarkerPeakHigher, c.header, c.status);
}
void setAvtMarkerPeakLower(HandlerContext& c) {
  Search(&CABase::SetMarkerPeakLower, c.header, c.status);
}
void setAvtMarkerPeakRight(HandlerContext& c) {
  Search(&CABase::SetMarkerPeakRight, c.header, c.status);
}
void setAvtMarkerPeakLeft(HandlerContext& c) {
  Search(&CABase::SetMarkerPeakLeft, c.header, c.status);
}

// Hands over the unread parameter list, leaving the trace argument to CABase; setAvtMarkerX reads
// its number itself.
void setAvtMarkerTrace(HandlerContext& c) {
  CABase::CA.SetMarkerTrace(AmpVsTimeGlobals::MeasurementId, MarkerNumber(c.header), c.parameters, c.status);
}

void queryAvtMarkerTrace(HandlerContext& c) {
  CABase::CA.QueryMarkerTrace(AmpVsTimeGlobals::MeasurementId, MarkerNumber(c.header), c.responses, c.status);
}

void setAvtMarkerX(HandlerContext& c) {
  const double x = CABase::CA.InputDouble(c.parameters);
  CABase::CA.SetMarkerXValue(AmpVsTimeGlobals::MeasurementId, kTimeDomain, MarkerNumber(c.header), x, c.status);
}

void qryAvtMarkerX(HandlerContext& c) {
  CABase::CA.QueryMarkerXValue(AmpVsTimeGlobals::MeasurementId, kTimeDomain, MarkerNumber(c.header), c.responses,
                               c.status);
}

// A Y value has to be asked for by kind; this query fixes it to YMaximum.
void qryAvtMarkerY(HandlerContext& c) {
  CABase::CA.QueryMarkerYValue(AmpVsTimeGlobals::MeasurementId, MarkerNumber(c.header), Shared::YMaximum,
                               c.responses, c.status);
}

// The delta in X names the time domain as the plain X query does; the delta in Y below needs
// neither a domain nor a kind.
void qryAvtDeltaMarkerX(HandlerContext& c) {
  CABase::CA.GetMarkerDeltaX(AmpVsTimeGlobals::MeasurementId, kTimeDomain, MarkerNumber(c.header), c.responses,
                             c.status);
}

void qryAvtDeltaMarkerY(HandlerContext& c) {
  CABase::CA.GetMarkerDeltaY(AmpVsTimeGlobals::MeasurementId, MarkerNumber(c.header), c.responses, c.status);
}

}  // namespace Orvanta::RF::Pelvane::Measurements
