// What the whole RF analysis command set shares: the measurement names of its window commands.
#pragma once

#include "solvane/mnemonic_maps.h"

namespace Orvanta::RF::Pelvane::GPRFAnalysis {

class GPRFGlobals {
 public:
  // The SCPI name of the application's RF analysis (analysis type "GPRF").
  static constexpr const char* ApplicationName = "GPRF";
  static constexpr const char* AnalysisType = "GPRF";

  // Measurement names to the windows ("<identifier>|0") of the six RF measurements.
  static const Kestra::PiNativeWrapperdll::EnumMappings MapMeasurements;
};

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis
