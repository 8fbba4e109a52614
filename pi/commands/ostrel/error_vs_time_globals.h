// What the error-versus-time handlers share: the selector of the three measurements, their
// identifiers, the keyword of the marker number and the roots of the family's getters.
#pragma once

#include <memory>

#include "symbol_displays.h"

namespace DigitalDemodAnalysis {

using Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::IErrorVsTimeMeasurement;

// The error shown: the error vector magnitude, the phase error or the magnitude error.
enum EvsTimeEnum : int { EVM = 0, PhaseError = 1, MagnitudeError = 2 };

class ErrorVsTimeGlobals {
 public:
  static constexpr const char* EvmId = "evmVsTime";
  static constexpr const char* PhaseErrorId = "phaseErrorVsTime";
  static constexpr const char* MagnitudeErrorId = "magnitudeErrorVsTime";
  static constexpr int MarkerKeyword = 2;

  // The measurement identifier of a selector; null for any other selector.
  static constexpr const char* SetMeasId(int which) {
    switch (which) {
      case EVM:
        return EvmId;
      case PhaseError:
        return PhaseErrorId;
      case MagnitudeError:
        return MagnitudeErrorId;
      default:
        return nullptr;
    }
  }
};

// The running measurement of the selector; 200 "Unable to get measurement" when it does not run.
template <int Which>
std::shared_ptr<IErrorVsTimeMeasurement> errorVsTime(HandlerContext& c) {
  return DisplayMeasurement<IErrorVsTimeMeasurement>(c, ErrorVsTimeGlobals::SetMeasId(Which));
}
// The same for the graticule, whose text is 200 "Unable to access Measurement Parameters".
template <int Which>
std::shared_ptr<IErrorVsTimeMeasurement> errorVsTimeForGraticule(HandlerContext& c) {
  auto measurement = errorVsTime<Which>(c);
  if (!measurement) c.status.setError(200, "Unable to access Measurement Parameters");
  return measurement;
}

}  // namespace DigitalDemodAnalysis
