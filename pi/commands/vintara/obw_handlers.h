// The occupied-bandwidth family's own handlers, and the roots from which its table's getters find
// the objects a header works on. Roots and getters give null after reporting why (or leaving
// CABase's report).
#pragma once

#include <memory>

#include "obw_globals.h"
#include "solvane/handlers.h"

namespace Orvanta::RF::Pelvane::GPRFAnalysis::OBW {

using Kestra::PiNativeWrapperdll::HandlerContext;
using Kestra::PiNativeWrapperdll::ResultQuery;

// ---- Roots of the getters ----
// The measurement, CABase's report standing when it is missing.
std::shared_ptr<OBW::IOBWMeasurement> obwMeasurement(HandlerContext& c);
// Its parameters (OBWGlobals::GetParameters).
std::shared_ptr<OBW::IOBWParameters> obwParameters(HandlerContext& c);
// Its results; 200 "Unable to access result" when it has none.
std::shared_ptr<OBW::IOBWResults> obwResults(HandlerContext& c);

// ---- Handlers ----
// The measurement frequency becomes the X value of the header's marker, with the write's verdict.
void setMarkerCenter(HandlerContext& c);
// Resets the frequency axis, then the vertical one; a refused first reset is reported and the
// second is not made.
void resetScale(HandlerContext& c);

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis::OBW
