// The objects from which the demodulated signal getters start, each found anew for every command.
#include "signal_vs_time_family.h"

namespace DigitalDemodAnalysis {

// The four plain roots fix just the selector; errors land in the command's own status.
std::shared_ptr<ISignalVsTimeParameters> iqParameters(HandlerContext& c) {
  return SignalVsTimeGlobals::GetParameters(c.status, IQVsTime);
}
std::shared_ptr<ISignalVsTimeParameters> fdvParameters(HandlerContext& c) {
  return SignalVsTimeGlobals::GetParameters(c.status, FreqDevVsTime);
}
std::shared_ptr<ISignalVsTimeResults> iqResults(HandlerContext& c) {
  return SignalVsTimeGlobals::GetResults(c.status, IQVsTime);
}
std::shared_ptr<ISignalVsTimeResults> fdvResults(HandlerContext& c) {
  return SignalVsTimeGlobals::GetResults(c.status, FreqDevVsTime);
}
// A null from iqParameters stays null through the cast, with its error already set, so callers
// need a single null check.
std::shared_ptr<IIQVsTimeParameters> iqTraceParameters(HandlerContext& c) {
  return std::dynamic_pointer_cast<IIQVsTimeParameters>(iqParameters(c));
}
// The cast pointer shares ownership with the one from iqResults, which may therefore be a
// temporary.
std::shared_ptr<IIQVsTimeResults> iqTraceResults(HandlerContext& c) {
  return std::dynamic_pointer_cast<IIQVsTimeResults>(iqResults(c));
}

}  // namespace DigitalDemodAnalysis
