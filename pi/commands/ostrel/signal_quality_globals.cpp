/*
 * Looks the measurement up by its identifier and casts it, so another kind gives null.
 */
#include "signal_quality_globals.h"

namespace DigitalDemodAnalysis {

std::shared_ptr<ISignalQualityMeasurement> SignalQualityGlobals::GetMeasurement(ParseStatusSrun& status) {
  return std::dynamic_pointer_cast<ISignalQualityMeasurement>(
      CABase::CA.GetMeasurement(status, MeasurementId));
}

}  // namespace DigitalDemodAnalysis
