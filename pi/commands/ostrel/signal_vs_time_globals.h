// What the demodulated signal handlers share: the two displays' measurement identifiers and the
// lookups of their parameters and results.
#pragma once

#include <memory>

#include "digital_demod_globals.h"
#include "measurements/demodulated_signal.h"

namespace DigitalDemodAnalysis {

using Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::IIQVsTimeParameters;
using Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::IIQVsTimeResults;
using Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::ISignalVsTimeParameters;
using Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::ISignalVsTimeResults;

// The displays: 0 I and Q versus time, 1 frequency deviation versus time.
enum SignalVsTimeEnum { IQVsTime = 0, FreqDevVsTime = 1 };

class SignalVsTimeGlobals {
 public:
  static constexpr const char* IQVsTimeId = "gpddIqVsTime";
  static constexpr const char* FreqDevVsTimeId = "freqDevVsTime";
  // Keyword of the marker number in ":CALCulate:<display>:MARKer?...".
  static constexpr int MarkerKeyword = 2;

  // The measurement identifier of a display; null for any other selector.
  static const char* SetMeasId(int which);
  // The parameters or results of the display's running measurement; 200 "Unable to get
  // measurement" and null when it does not run or is of another kind, 200 "Unable to get
  // measurement parameters" ("... results") when it has none.
  static std::shared_ptr<ISignalVsTimeParameters> GetParameters(ParseStatusSrun& status, int which);
  static std::shared_ptr<ISignalVsTimeResults> GetResults(ParseStatusSrun& status, int which);
};

}  // namespace DigitalDemodAnalysis
