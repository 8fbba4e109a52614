// What the eye and trellis diagram handlers share: the measurement identifiers, the keyword of
// the marker number and the roots of the family's getters.
#pragma once

#include <memory>

#include "symbol_displays.h"

namespace DigitalDemodAnalysis {

using Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::IIQDiagramMeasurement;
using Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::ITrellisDiagramMeasurement;

class DiagramGlobals {
 public:
  static constexpr const char* EyeDiagramId = "eyeDiagram";
  static constexpr const char* TrellisDiagramId = "trellisDiagram";
  static constexpr int MarkerKeyword = 2;
};

// The running eye or trellis diagram; 200 "Unable to get measurement" when it does not run.
inline std::shared_ptr<IIQDiagramMeasurement> eyeDiagram(HandlerContext& c) {
  return DisplayMeasurement<IIQDiagramMeasurement>(c, DiagramGlobals::EyeDiagramId);
}
inline std::shared_ptr<ITrellisDiagramMeasurement> trellisDiagram(HandlerContext& c) {
  return DisplayMeasurement<ITrellisDiagramMeasurement>(c, DiagramGlobals::TrellisDiagramId);
}

}  // namespace DigitalDemodAnalysis
