// The reset of the amplitude-vs-time display's results: every trace restarts its processing.
#include "amp_vs_time_family.h"

namespace Orvanta::RF::Pelvane::Measurements {

void clearAVTResults(HandlerContext& c) {
  if (const auto all = traces(c)) Kestra::PiNativeWrapperdll::CABase::ResetTraces(*all);
}

}  // namespace Orvanta::RF::Pelvane::Measurements
