// What the signal-vs-time handlers share: the three displays, their identifiers and windows, the
// mnemonic maps and the lookups of the displays' measurements, settings and results.
#pragma once

#include <memory>
#include <tuple>

#include "amp_vs_time_globals.h"
#include "kestra/pelvane.h"
#include "measurements/signal_vs_time.h"
#include "solvane/cabase.h"
#include "solvane/handlers.h"
#include "solvane/mnemonic_maps.h"
#include "srun/eeinfo.h"

namespace Orvanta::RF::Pelvane::Measurements::SignalVsTime {

using Kestra::PiNativeWrapperdll::EnumMappings;

// The display a wrapper acts on, matching the second keyword of its header.
enum SignalVsTimeMeas : int { PhaseVsTime = 0, IQVsTime = 1, FrequencyVsTime = 2 };

// The traces of IQ vs time.
enum TraceType : int { TraceI = 0, TraceQ = 1 };

// The measurement interface of each display.
template <SignalVsTimeMeas V>
using MeasurementOf =
    std::tuple_element_t<V,
                         std::tuple<IPhaseVsTimeMeasurement, IIQVsTimeMeasurement, ISignalVsTimeMeasurement>>;

class SignalVsTimeGlobals {
 public:
  static constexpr const char* MeasurementIds[] = {"phaseVsTime", "iqVsTime", "frequencyVsTime"};
  static constexpr const char* WindowNames[] = {"phaseVsTime|0", "iqVsTime|0", "frequencyVsTime|0"};
  // Keyword of the marker number (":CALCulate:PHVTime:MARKer?...").
  static constexpr int MarkerKeyword = 2;
  // The X domain of the displays' markers.
  static constexpr auto TimeDomain = Kestra::Shared::IXDomainDescription::Time;
  // What the trace blocks answer of each point: its Y maximum.
  static constexpr int BlockProperty = Kestra::Shared::YMaximum;

  // The texts of the errors the handlers report themselves.
  static constexpr char MeasurementUnavailable[] = "Unable to access Measurement";
  static constexpr char ParametersUnavailable[] = "Unable to access Measurement Parameters";
  // The application's own text, spelling kept, of a trace setting's write.
  static constexpr char TraceNotFound[] = "Unble to get measurement parameters";
  static constexpr char TraceListUnavailable[] = "Unable to access trace parameters";
  static constexpr char ResultsUnavailable[] = "Unable to access Measurement Results";
  static constexpr char NoMeasurement[] = "Unable to get measurement";
  static constexpr char NotRunning[] = "Measurement is not running";
  static constexpr char RescaleNotRunning[] = "Re-scale measurement is not running";
  static constexpr char AnalysisUnavailable[] = "Analysis is not available";
  static constexpr char NoTimeAxis[] = "The selected analysis has no time axis";

  // The identifier of the display that the latest lookup selected.
  static const char* MeasurementId;

  // The phase display's Y axis; the trace maps are those of the amplitude-vs-time display.
  static const EnumMappings MapPhaseWrap;
  static constexpr const EnumMappings& MapTraceProcessing = AmpVsTimeGlobals::MapTraceProcessing;
  static constexpr const EnumMappings& MapTraceDetection = AmpVsTimeGlobals::MapTraceDetection;
  static constexpr const EnumMappings& MapMaxTracePoints = AmpVsTimeGlobals::MapMaxTracePoints;

  static void SetMeasId(SignalVsTimeMeas display);

  // The selected analysis's parameters of the analyzer kind, or null (no error of its own; the
  // core has reported a missing selected analysis).
  static std::shared_ptr<IPelvaneAnalysisParameters> GetAnalysisParameters(ParseStatusSrun& status);
  // `analysis` of the analyzer kind, whose time axis the displays share: null when there is none
  // (whoever found none has reported why) and 200 "The selected analysis has no time axis" when
  // it is of another kind.
  static std::shared_ptr<IPelvaneAnalysisParameters> TimeAxisOwner(
      const std::shared_ptr<Kestra::Shared::IAnalysisParameters>& analysis, ParseStatusSrun& status);
  // The display's settings: 200 "Unable to access Measurement" when it is not running (after the
  // core's "Measurement not running"), 200 "Unable to access Measurement Parameters" when it has
  // none.
  static std::shared_ptr<ISignalVsTimeParameters> GetMeasurementParameters(SignalVsTimeMeas display,
                                                                           ParseStatusSrun& status);
  // The display's results: the core's "Measurement not running" when it is not running, 200
  // "Unable to access Measurement Parameters" when it has none.
  static std::shared_ptr<ISignalVsTimeResults> GetMeasurementResults(SignalVsTimeMeas display,
                                                                     ParseStatusSrun& status);
  // The IQ and the phase display, or null with the core's "Measurement not running".
  static std::shared_ptr<IIQVsTimeMeasurement> GetIQmeas(ParseStatusSrun& status);
  static std::shared_ptr<IPhaseVsTimeMeasurement> GetPhasemeas(ParseStatusSrun& status);

  // The running measurement of the display as its interface; null when there is none (the core
  // has reported it) or when it is of another kind (200 "Unable to access Measurement").
  template <SignalVsTimeMeas V>
  static std::shared_ptr<MeasurementOf<V>> GetMeasurement(ParseStatusSrun& status) {
    SetMeasId(V);
    return Kestra::PiNativeWrapperdll::MeasurementAs<MeasurementOf<V>>(status, MeasurementId,
                                                                       MeasurementUnavailable);
  }
};

}  // namespace Orvanta::RF::Pelvane::Measurements::SignalVsTime
