/*
 * Finds the parameters and results of the two demodulated signal displays. Both getters go through
 * MeasurementOf, which turns the selector into an identifier and casts the running measurement to
 * the common interface. The first step that fails leaves its error in the status and ends the path
 * with null.
 */
#include "signal_vs_time_globals.h"

namespace DigitalDemodAnalysis {

namespace {

using Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::ISignalVsTimeMeasurement;

std::shared_ptr<ISignalVsTimeMeasurement> MeasurementOf(ParseStatusSrun& status, int which) {
  const char* id = SignalVsTimeGlobals::SetMeasId(which);
  // An unknown selector skips the lookup, so CABase is not asked for a null identifier; the null
  // still reaches Required and is reported.
  const auto measurement =
      id ? std::dynamic_pointer_cast<ISignalVsTimeMeasurement>(CABase::CA.GetMeasurement(status, id))
         : nullptr;
  return Required(measurement, status, "Unable to get measurement");
}

}  // namespace

const char* SignalVsTimeGlobals::SetMeasId(int which) {
  switch (which) {
    case IQVsTime:
      return IQVsTimeId;
    case FreqDevVsTime:
      return FreqDevVsTimeId;
    default:
      return nullptr;
  }
}

std::shared_ptr<ISignalVsTimeParameters> SignalVsTimeGlobals::GetParameters(ParseStatusSrun& status,
                                                                            int which) {
  const auto measurement = MeasurementOf(status, which);
  return measurement ? Required(measurement->Parameters(), status, "Unable to get measurement parameters")
                     : nullptr;
}

std::shared_ptr<ISignalVsTimeResults> SignalVsTimeGlobals::GetResults(ParseStatusSrun& status, int which) {
  const auto measurement = MeasurementOf(status, which);
  return measurement ? Required(measurement->Results(), status, "Unable to get measurement results")
                     : nullptr;
}

}  // namespace DigitalDemodAnalysis
