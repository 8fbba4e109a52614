// What the signal quality handlers share: the measurement's identifier and its lookup.
#pragma once

#include <memory>

#include "digital_demod_globals.h"
#include "measurements/signal_quality.h"

namespace DigitalDemodAnalysis {

using Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::IFSKSymbolDeviationCollection;
using Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::ISignalQualityMeasurement;

class SignalQualityGlobals {
 public:
  static constexpr const char* MeasurementId = "signalquality";

  // The running signal quality measurement; null when there is none (CABase has reported 200
  // "Measurement not running") or it is of another kind.
  static std::shared_ptr<ISignalQualityMeasurement> GetMeasurement(ParseStatusSrun& status);
};

}  // namespace DigitalDemodAnalysis
