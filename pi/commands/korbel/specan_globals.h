// What the spectrum handlers share: the measurement identifier, the mnemonic maps and the lookups
// of the measurement and its traces.
#pragma once

#include <memory>

#include "measurements/spectrum_analyzer.h"
#include "solvane/cabase.h"
#include "solvane/handlers.h"
#include "solvane/mnemonic_maps.h"
#include "srun/eeinfo.h"
#include "srun/headers.h"

namespace Orvanta::RF::Pelvane::Measurements::Specan {

using Kestra::PiNativeWrapperdll::EnumMappings;
using Kestra::PiNativeWrapperdll::KeywordSuffix;
using Kestra::PiNativeWrapperdll::Required;

class SpecanGlobals {
 public:
  static constexpr const char* MeasurementId = "specan";
  static constexpr const char* WindowName = "specan|0";
  // The spectrogram, which feeds trace 5, and its window.
  static constexpr const char* SpectrogramId = "spectrogram";
  static constexpr const char* SpectrogramWindowName = "spectrogram|0";
  // Keyword of the trace number in the trace headers (":TRACe?:SPECtrum..."), in the trace-file
  // headers (":MMEMory:SPECtrum:LOAD:TRACe?"), and of the marker number
  // (":CALCulate:SPECtrum:MARKer?...") and of the result trace (":FETCh:SPECtrum:TRACe5").
  static constexpr int TraceKeyword = 0;
  static constexpr int FileTraceKeyword = 3;
  static constexpr int MarkerKeyword = 2;
  static constexpr int ResultKeyword = 2;

  static const EnumMappings MapSpectrumXLabel;
  static const EnumMappings MapTraceDetection;
  static const EnumMappings MapTraceProcessing;
  static const EnumMappings MapMathTraceSelection;
  static const EnumMappings MapSpectrumTracePoints;
  static const EnumMappings MapSpectrumOptimization;
  static const EnumMappings MapSpectrumWindow;

  // The running "specan" measurement of the selected analysis. Null when there is none (CABase
  // has set 200 "Measurement not running") or when the object found is of another kind (200
  // "Measurement specan is not a spectrum measurement").
  static std::shared_ptr<ISpectrumAnalyzerMeasurement> GetMeasurement(ParseStatusSrun& status);
  // Processed trace 1, 2 or 3; null for any other number.
  static std::shared_ptr<ISpectrumAnalyzerTraceParameters> GetSpecTraceParameters(
      ISpectrumAnalyzerMeasurement& measurement, unsigned trace);
  // The math trace for 4, the fifth trace for 5, otherwise GetSpecTraceParameters.
  static std::shared_ptr<Kestra::Shared::ITraceParameters> GetTraceParameters(
      ISpectrumAnalyzerMeasurement& measurement, unsigned trace);
  // Result trace 1 to 5; null for any other number.
  static std::shared_ptr<Kestra::Shared::IWaveformResult> GetResult(ISpectrumAnalyzerResults& results,
                                                                    unsigned trace);
  static std::shared_ptr<Kestra::Shared::IMarkerParameter> GetMarkerParameter(ParseStatusSrun& status,
                                                                              int number);
};

}  // namespace Orvanta::RF::Pelvane::Measurements::Specan
