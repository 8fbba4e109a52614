// The measurement bandwidth of the amplitude-vs-time display: the time-domain bandwidth and the
// span are each written only while the bandwidth method selects them.
#include "amp_vs_time_family.h"

namespace Orvanta::RF::Pelvane::Measurements {

using Kestra::PiNativeWrapperdll::CABase;

namespace {

// Writes the setting that Getter finds when the bandwidth method is `method`; otherwise reports
// `refusal` and writes nothing.
template <auto Getter>
void SetBandwidthOf(HandlerContext& c, BandwidthMethodType method, const char* refusal) {
  const auto methodSetting = bandwidthMethod(c);
  if (!methodSetting) return;
  if (methodSetting->ValueString() != kBandwidthMethodNames[static_cast<int>(method)]) {
    c.status.setError(200, refusal);
    return;
  }
  if (const auto setting = Getter(c)) CABase::CA.SetNumericParameter(setting, c.parameters, c.status);
}

}  // namespace

void setMeasBandwidth(HandlerContext& c) {
  SetBandwidthOf<timeDomainBandwidth>(c, BandwidthMethodType::TimeDomainBW,
                                      "TDBW not available - BW Method is Span");
}

void setMeasSpan(HandlerContext& c) {
  SetBandwidthOf<measurementSpan>(c, BandwidthMethodType::Span,
                                  "TDBW not available - BW Method is TimeDomainBW");
}

}  // namespace Orvanta::RF::Pelvane::Measurements
