// Markers of the amplitude-vs-time display: the marker number (0 the reference marker, 1 to 4)
// and the measurement identifier go to CABase's marker operations, in the time domain.
#include "amp_vs_time_handlers.h"

namespace Orvanta::RF::Pelvane::Measurements {

using Kestra::PiNativeWrapperdll::CABase;
namespace Shared = Kestra::Shared;

namespace {

constexpr auto kTimeDomain = Shared::IXDomainDescription::Time;

int MarkerNumber(HeaderSrun& header) {
  return static_cast<int>(KeywordSuffix(header, AmpVsTimeGlobals::MarkerKeyword));
}

using MarkerSearch = void (CABase::*)(const std::string&, int, ParseStatusSrun&);

void Search(MarkerSearch search, HeaderSrun& header, ParseStatusSrun& status) {
  (CABase::CA.*search)(AmpVsTimeGlobals::MeasurementId, MarkerNumber(header), status);
}

}  // namespace

void setAvtMarkerMaximum(CPSrun*, DTOListSrun*, DriverSrun*, HeaderSrun& header, ParseStatusSrun& status) {
  Search(&CABase::SetMarkerMaximum, header, status);
}
void setAvtMarkerPeakHigher(CPSrun*, DTOListSrun*, DriverSrun*, HeaderSrun& header, ParseStatusSrun& status) {
  Search(&CABase::SetMarkerPeakHigher, header, status);
}
void setAvtMarkerPeakLower(CPSrun*, DTOListSrun*, DriverSrun*, HeaderSrun& header, ParseStatusSrun& status) {
  Search(&CABase::SetMarkerPeakLower, header, status);
}
void setAvtMarkerPeakRight(CPSrun*, DTOListSrun*, DriverSrun*, HeaderSrun& header, ParseStatusSrun& status) {
  Search(&CABase::SetMarkerPeakRight, header, status);
}
void setAvtMarkerPeakLeft(CPSrun*, DTOListSrun*, DriverSrun*, HeaderSrun& header, ParseStatusSrun& status) {
  Search(&CABase::SetMarkerPeakLeft, header, status);
}

void setAvtMarkerTrace(CPSrun*, DTOListSrun* parameters, DriverSrun*, HeaderSrun& header,
                       ParseStatusSrun& status) {
  CABase::CA.SetMarkerTrace(AmpVsTimeGlobals::MeasurementId, MarkerNumber(header), parameters, status);
}

void queryAvtMarkerTrace(CPSrun*, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun& header,
                         ParseStatusSrun& status) {
  CABase::CA.QueryMarkerTrace(AmpVsTimeGlobals::MeasurementId, MarkerNumber(header), responses, status);
}

void setAvtMarkerX(CPSrun*, DTOListSrun* parameters, DriverSrun*, HeaderSrun& header,
                   ParseStatusSrun& status) {
  const double x = CABase::CA.InputDouble(parameters);
  CABase::CA.SetMarkerXValue(AmpVsTimeGlobals::MeasurementId, kTimeDomain, MarkerNumber(header), x, status);
}

void qryAvtMarkerX(CPSrun*, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun& header,
                   ParseStatusSrun& status) {
  CABase::CA.QueryMarkerXValue(AmpVsTimeGlobals::MeasurementId, kTimeDomain, MarkerNumber(header), responses,
                               status);
}

void qryAvtMarkerY(CPSrun*, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun& header,
                   ParseStatusSrun& status) {
  CABase::CA.QueryMarkerYValue(AmpVsTimeGlobals::MeasurementId, MarkerNumber(header), Shared::YMaximum,
                               responses, status);
}

void qryAvtDeltaMarkerX(CPSrun*, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun& header,
                        ParseStatusSrun& status) {
  CABase::CA.GetMarkerDeltaX(AmpVsTimeGlobals::MeasurementId, kTimeDomain, MarkerNumber(header), responses,
                             status);
}

void qryAvtDeltaMarkerY(CPSrun*, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun& header,
                        ParseStatusSrun& status) {
  CABase::CA.GetMarkerDeltaY(AmpVsTimeGlobals::MeasurementId, MarkerNumber(header), responses, status);
}

}  // namespace Orvanta::RF::Pelvane::Measurements
