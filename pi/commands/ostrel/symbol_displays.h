// What the families of the symbol displays (constellation, eye and trellis diagrams, error versus
// time) share: the layout of their point blocks and the lookup of a display's measurement.
#pragma once

#include <memory>

#include "digital_demod_globals.h"
#include "measurements/demod_displays.h"

namespace DigitalDemodAnalysis {

// The fields of a symbol display's block: the Y maximum then the Y minimum of each point (the
// in-phase and quadrature values of a constellation point, the highest and lowest value at a
// place of a diagram).
inline constexpr int MaximumThenMinimum = Shared::YMaximum | Shared::YMinimum;

// The running measurement `id` as the display interface T; 200 "Unable to get measurement" in
// place of the core's text when it does not run or is of another kind.
template <class T>
std::shared_ptr<T> DisplayMeasurement(HandlerContext& c, const char* id) {
  auto measurement = std::dynamic_pointer_cast<T>(CABase::CA.GetMeasurement(c.status, id));
  if (!measurement) c.status.setError(200, "Unable to get measurement");
  return measurement;
}

}  // namespace DigitalDemodAnalysis
