// The signal-vs-time family's map and lookups.
#include "signal_vs_time_globals.h"

namespace Orvanta::RF::Pelvane::Measurements::SignalVsTime {

using Kestra::PiNativeWrapperdll::CABase;
using Kestra::PiNativeWrapperdll::Required;

// One variable serves the lookups of all three displays. GetMeasurement sets it through SetMeasId
// just before passing it on, so a value holds only until the next lookup, whichever display that
// one names.
const char* SignalVsTimeGlobals::MeasurementId = "";
const EnumMappings SignalVsTimeGlobals::MapPhaseWrap{{"MODulopi", "ModuloPi"}, {"CONTinuous", "Continuous"}};

namespace {

// A missing measurement gets a report here in addition to the lookup's own, whereas ResultsOf
// leaves it at what the lookup has set.
template <SignalVsTimeMeas V>
std::shared_ptr<ISignalVsTimeParameters> ParametersOf(ParseStatusSrun& status) {
  const auto measurement = SignalVsTimeGlobals::GetMeasurement<V>(status);
  if (!measurement) {
    status.setError(200, SignalVsTimeGlobals::MeasurementUnavailable);
    return nullptr;
  }
  // The explicit type argument lets the display's own parameters pointer convert to the interface
  // common to the displays.
  return Required<ISignalVsTimeParameters>(measurement->Parameters(), status,
                                           SignalVsTimeGlobals::ParametersUnavailable);
}

template <SignalVsTimeMeas V>
std::shared_ptr<ISignalVsTimeResults> ResultsOf(ParseStatusSrun& status) {
  const auto measurement = SignalVsTimeGlobals::GetMeasurement<V>(status);
  if (!measurement) return nullptr;
  return Required<ISignalVsTimeResults>(measurement->Results(), status,
                                        SignalVsTimeGlobals::ParametersUnavailable);
}

}  // namespace

void SignalVsTimeGlobals::SetMeasId(SignalVsTimeMeas display) {
  // The enumerator is the array index, so SignalVsTimeMeas, MeasurementIds and the tuple behind
  // MeasurementOf must keep one order: IQVsTime is 1 and picks "iqVsTime". There is no range
  // check.
  MeasurementId = MeasurementIds[display];
}

std::shared_ptr<IPelvaneAnalysisParameters> SignalVsTimeGlobals::GetAnalysisParameters(
    ParseStatusSrun& status) {
  // A failed cast gives null without touching the status; analysisToWrite adds the error text.
  return std::dynamic_pointer_cast<IPelvaneAnalysisParameters>(
      CABase::CA.GetSelectedAnalysisParameters(status));
}

std::shared_ptr<IPelvaneAnalysisParameters> SignalVsTimeGlobals::TimeAxisOwner(
    const std::shared_ptr<Kestra::Shared::IAnalysisParameters>& analysis, ParseStatusSrun& status) {
  if (!analysis) return nullptr;
  // With a missing analysis already turned away, null from the cast can only mean another kind, so
  // NoTimeAxis names the true reason.
  return Required(std::dynamic_pointer_cast<IPelvaneAnalysisParameters>(analysis), status, NoTimeAxis);
}

std::shared_ptr<ISignalVsTimeParameters> SignalVsTimeGlobals::GetMeasurementParameters(
    SignalVsTimeMeas display, ParseStatusSrun& status) {
  // The interface type depends on the display, so the run-time value has to be turned into a
  // template argument case by case.
  switch (display) {
    case PhaseVsTime:
      return ParametersOf<PhaseVsTime>(status);
    case IQVsTime:
      return ParametersOf<IQVsTime>(status);
    case FrequencyVsTime:
      return ParametersOf<FrequencyVsTime>(status);
  }
  return nullptr;
}

std::shared_ptr<ISignalVsTimeResults> SignalVsTimeGlobals::GetMeasurementResults(SignalVsTimeMeas display,
                                                                                 ParseStatusSrun& status) {
  switch (display) {
    case PhaseVsTime:
      return ResultsOf<PhaseVsTime>(status);
    case IQVsTime:
      return ResultsOf<IQVsTime>(status);
    case FrequencyVsTime:
      return ResultsOf<FrequencyVsTime>(status);
  }
  return nullptr;
}

std::shared_ptr<IIQVsTimeMeasurement> SignalVsTimeGlobals::GetIQmeas(ParseStatusSrun& status) {
  return GetMeasurement<IQVsTime>(status);
}

std::shared_ptr<IPhaseVsTimeMeasurement> SignalVsTimeGlobals::GetPhasemeas(ParseStatusSrun& status) {
  return GetMeasurement<PhaseVsTime>(status);
}

}  // namespace Orvanta::RF::Pelvane::Measurements::SignalVsTime
