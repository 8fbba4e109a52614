// What the CCDF handlers share: the measurement they serve, its window, the map of its time
// types and its lookup.
#pragma once

#include <memory>

#include "ristel/ccdf.h"
#include "solvane/handlers.h"
#include "solvane/mnemonic_maps.h"
#include "srun/eeinfo.h"

namespace Orvanta::RF::Pelvane::GPRFAnalysis::CCDF {

class CCDFGlobals {
 public:
  static constexpr const char* MeasurementId = "ccdf";
  static constexpr const char* Window = "ccdf|0";
  // Keyword of the trace number in ":TRACe<n>:CCDF..." and in ":MMEMory:CCDF:...:TRACe<n>".
  static constexpr int TraceKeyword = 0;
  static constexpr int FileTraceKeyword = 3;

  static const Kestra::PiNativeWrapperdll::EnumMappings MapCCDFMeasTimeMethodType;

  // The running CCDF measurement; null when there is none (CABase has set 200 "Measurement not
  // running") or when the object found is of another kind.
  static std::shared_ptr<CCDF::ICCDFMeasurement> GetMeasurement(ParseStatusSrun& status);
};

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis::CCDF
