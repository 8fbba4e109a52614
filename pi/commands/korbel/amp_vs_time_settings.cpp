// The measurement bandwidth of the amplitude-vs-time display: the time-domain bandwidth and the
// span are each written only while the bandwidth method selects them.
#include "amp_vs_time_handlers.h"

#include <string>

namespace Orvanta::RF::Pelvane::Measurements {

using Kestra::PiNativeWrapperdll::CABase;

namespace {

// Writes the setting that `getter` finds when the bandwidth method is `method`; otherwise
// reports `refusal` and writes nothing.
void SetBandwidthOf(BandwidthMethodType method, NumericPointer (*getter)(HeaderSrun&, ParseStatusSrun&),
                    const char* refusal, DTOListSrun* parameters, HeaderSrun& header,
                    ParseStatusSrun& status) {
  const auto methodSetting = bandwidthMethod(header, status);
  if (!methodSetting) return;
  if (methodSetting->ValueString() != kBandwidthMethodNames[static_cast<int>(method)]) {
    status.setError(200, refusal);
    return;
  }
  if (const auto setting = getter(header, status))
    CABase::CA.SetNumericParameter(setting, parameters, status);
}

}  // namespace

void setMeasBandwidth(CPSrun*, DTOListSrun* parameters, DriverSrun*, HeaderSrun& header,
                      ParseStatusSrun& status) {
  SetBandwidthOf(BandwidthMethodType::TimeDomainBW, timeDomainBandwidth,
                 "TDBW not available - BW Method is Span", parameters, header, status);
}

void setMeasSpan(CPSrun*, DTOListSrun* parameters, DriverSrun*, HeaderSrun& header, ParseStatusSrun& status) {
  SetBandwidthOf(BandwidthMethodType::Span, measurementSpan, "TDBW not available - BW Method is TimeDomainBW",
                 parameters, header, status);
}

}  // namespace Orvanta::RF::Pelvane::Measurements
