// Scalar FETCh and READ of the amplitude-vs-time display.
#include "amp_vs_time_handlers.h"

#include <array>

namespace Orvanta::RF::Pelvane::Measurements {

using Kestra::PiNativeWrapperdll::CABase;
namespace Shared = Kestra::Shared;

namespace {

using ScalarMember = std::shared_ptr<Shared::IScalarResult> (IMagnitudeVsTimeResults::*)();

// In ResultEnumAVT order: maximum, its location, minimum, its location, average.
constexpr std::array<ScalarMember, 5> kScalars{
    &IMagnitudeVsTimeResults::Max, &IMagnitudeVsTimeResults::MaxLocation, &IMagnitudeVsTimeResults::Min,
    &IMagnitudeVsTimeResults::MinLocation, &IMagnitudeVsTimeResults::Average};

}  // namespace

void readHelper(CPSrun*, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun&,
                ParseStatusSrun& status, int result, bool read) {
  const auto measurement = AmpVsTimeGlobals::GetMeasurement(status);
  if (!measurement) {
    status.setError(200, "Unable to get measurement");
    return;
  }
  if (read) CABase::CA.PerformRead(status);
  const auto results = measurement->Results();
  std::array<double, kScalars.size()> values{};
  for (std::size_t i = 0; i < kScalars.size(); ++i) {
    const auto scalar = Required(((*results).*kScalars[i])(), status, "Unable to access Measurement Results");
    if (!scalar) return;
    values[i] = scalar->Value();
  }
  if (result == AllResults) {
    for (const double value : values) CABase::CA.OutputDouble(value, status, responses);
  } else if (result >= 0 && result < AllResults) {
    CABase::CA.OutputDouble(values[static_cast<std::size_t>(result)], status, responses);
  }
}

void readHelper(CPSrun* processor, DTOListSrun* parameters, DTOListSrun* responses, DriverSrun* driver,
                HeaderSrun& header, ParseStatusSrun& status, int, int result, bool read) {
  readHelper(processor, parameters, responses, driver, header, status, result, read);
}

}  // namespace Orvanta::RF::Pelvane::Measurements
