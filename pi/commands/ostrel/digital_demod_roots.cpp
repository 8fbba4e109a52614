// The objects from which the digital demodulation getters start, each found anew for every
// command. Where a header names a text of its own for a missing analysis, that text replaces the
// lookup's "DDEM measurement not running" (the last error on a status is the one the controller
// reads).
#include "digital_demod_family.h"

namespace DigitalDemodAnalysis {

namespace {

std::shared_ptr<IGPDigitalDemodParameters> SharedParametersOr(HandlerContext& c, const char* text) {
  auto parameters = GPDemodGlobals::GetGPDDAnalysis(c.status);
  if (!parameters) c.status.setError(200, text);
  return parameters;
}

}  // namespace

std::shared_ptr<IGPDigitalDemodParameters> gpdd(HandlerContext& c) {
  return GPDemodGlobals::GetGPDDAnalysis(c.status);
}
std::shared_ptr<IGPDigitalDemodParameters> gpddAnalysisNotRunning(HandlerContext& c) {
  return SharedParametersOr(c, "GPDD Analysis is not running");
}
std::shared_ptr<IGPDigitalDemodParameters> gpddNotAvailable(HandlerContext& c) {
  return SharedParametersOr(c, "Analysis is not available");
}
std::shared_ptr<IGPDigitalDemodParameters> gpddNotRunning(HandlerContext& c) {
  return SharedParametersOr(c, "Analysis is not running");
}
std::shared_ptr<IGPDigitalDemodParameters> gpddMeasurementNotRunning(HandlerContext& c) {
  return SharedParametersOr(c, "Measurement is not running");
}
std::shared_ptr<IGPDigitalDemodParameters> gpddNoAccess(HandlerContext& c) {
  return SharedParametersOr(c, "Unable to access parameters");
}

std::shared_ptr<ISymbolTableMeasurement> stable(HandlerContext& c) {
  return GPDemodGlobals::GetSTABLEMeasurement(c.status);
}

std::shared_ptr<ISymbolTableResults> stableSyncResults(HandlerContext& c) {
  const auto measurement = GPDemodGlobals::GetSTABLEMeasurement(c.status);
  const auto results = measurement ? measurement->Results() : nullptr;
  return Required(results, c.status, "Error accessing Symbol Table results.");
}

}  // namespace DigitalDemodAnalysis
