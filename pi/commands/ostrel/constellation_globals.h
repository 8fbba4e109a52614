// What the constellation handlers share: the measurement identifier, the mnemonic maps of its
// settings, the lookup of the measurement and the handlers of their own.
#pragma once

#include <memory>

#include "symbol_displays.h"

namespace DigitalDemodAnalysis {

using Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::ConstellationMeasurementMarkerExtension;
using Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::IConstellationMeasurement;
using Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::IConstellationResults;

class ConstellationGlobals {
 public:
  static constexpr const char* MeasurementId = "constellation";
  // Keyword of the trace number in ":TRACe?:CONSte:MODE" and of the marker number.
  static constexpr int TraceKeyword = 0;
  static constexpr int MarkerKeyword = 2;

  static const EnumMappings MapConstellationDrawing;
  static const EnumMappings MapGPConstellationPhaseMultiplier;

  // The running "constellation" measurement; null when there is none (CABase has set 200
  // "Measurement not running") or when it is of another kind.
  static std::shared_ptr<IConstellationMeasurement> GetMeasurement(ParseStatusSrun& status);
};

// The root of the family's getters.
std::shared_ptr<IConstellationMeasurement> constellation(HandlerContext& c);

// The extended result `name` of the marker's view on the constellation, as one number; 200
// "Marker Information unavailable" when the view has no such result.
void qryMarkerYHelper(HandlerContext& c, const char* name);

// The modulation-quality results: for an FSK modulation the average deviations of the lowest and
// the highest symbol level (the invalid-value number without levels), else the error vector
// magnitude's RMS, peak and peak location.
template <auto Getter, ResultQuery Query>
void fetchConsteResults(HandlerContext& c);
void AnswerConstellationResults(IConstellationResults& results, HandlerContext& c);

template <auto Getter, ResultQuery Query>
void fetchConsteResults(HandlerContext& c) {
  const auto results = Getter(c);
  if (!results) return;
  if (!Orvanta::RF::Kestra::PiNativeWrapperdll::detail::WaitForRead<Query>(c.status)) return;
  AnswerConstellationResults(*results, c);
}

}  // namespace DigitalDemodAnalysis
