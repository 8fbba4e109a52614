// The results of IQ vs time, whose traces are answered one by one.
#include "signal_vs_time_family.h"

namespace Orvanta::RF::Pelvane::Measurements::SignalVsTime {

std::shared_ptr<IIQVsTimeResults> iqResults(HandlerContext& c) {
  const auto measurement = SignalVsTimeGlobals::GetIQmeas(c.status);
  return Required(measurement ? measurement->Results() : nullptr, c.status,
                  SignalVsTimeGlobals::ResultsUnavailable);
}

}  // namespace Orvanta::RF::Pelvane::Measurements::SignalVsTime
