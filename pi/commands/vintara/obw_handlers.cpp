// The occupied-bandwidth family's roots and its handlers of their own: marker to centre and the
// reset of both display axes.
#include "obw_family.h"

namespace Orvanta::RF::Pelvane::GPRFAnalysis::OBW {

using Kestra::PiNativeWrapperdll::CABase;
using Kestra::PiNativeWrapperdll::KeywordSuffix;
using Kestra::PiNativeWrapperdll::MemberOf;
using Kestra::PiNativeWrapperdll::Required;

std::shared_ptr<OBW::IOBWMeasurement> obwMeasurement(HandlerContext& c) {
  return OBWGlobals::GetMeasurement(c.status);
}

std::shared_ptr<OBW::IOBWParameters> obwParameters(HandlerContext& c) {
  return OBWGlobals::GetParameters(c.status);
}

std::shared_ptr<OBW::IOBWResults> obwResults(HandlerContext& c) {
  return MemberOf(OBWGlobals::GetMeasurement(c.status), &OBW::IOBWMeasurement::Results, c.status,
                  "Unable to access result");
}

// Finds the parameters, the marker and the frequency in turn; the first one missing ends the
// command before anything is written.
void setMarkerCenter(HandlerContext& c) {
  const auto parameters = OBWGlobals::GetParameters(c.status);
  if (!parameters) return;
  // Keywords count from 0, so in ":CALCulate:OBWidth:MARKer3" keyword 2 is MARKer and the number
  // is 3.
  const int number = static_cast<int>(KeywordSuffix(c.header, OBWGlobals::MarkerKeyword));
  const auto marker = CABase::CA.GetMarkerParameter(c.status, number);
  if (!marker) return;
  const auto frequency =
      Required(parameters->MeasurementFrequency(), c.status, "Measurement frequency is not available");
  if (frequency)
    CABase::CA.SetNumericParameter(
        frequency, CABase::GetMarkerXValue(*marker, Kestra::Shared::IXDomainDescription::Frequency),
        c.status);
}

void resetScale(HandlerContext& c) {
  using Scale = OBW::IOBWScaleParameters;
  const auto scale = MemberOf(OBWGlobals::GetParameters(c.status), &OBW::IOBWParameters::Scale, c.status,
                              "Scale is not available");
  if (!scale) return;
  // Member pointers let one body serve both axes, and their order in the list is the order of the
  // resets. A missing frequency reset also ends the loop, so the vertical axis then stays as it
  // was.
  for (const auto reset : {&Scale::FrequencyResetScale, &Scale::VerticalResetScale}) {
    const auto parameter = Required(((*scale).*reset)(), c.status, "Scale reset is not available");
    if (!parameter) return;
    CABase::CA.SetBooleanParameter(parameter, true, c.status);
    // The write leaves its verdict in the status, so it has to be tested before the next pass;
    // otherwise the vertical write could replace the error of the frequency write.
    if (!c.status.isSuccess()) return;
  }
}

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis::OBW
