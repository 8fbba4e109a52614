// What the phosphor spectrum handlers share: the measurement identifier, the trace numbers, the
// mnemonic maps and the lookups of the measurement, its traces, results, markers and audio
// demodulation.
#pragma once

#include <memory>

#include "measurements/lmsa.h"
#include "solvane/cabase.h"
#include "solvane/handlers.h"
#include "solvane/mnemonic_maps.h"
#include "srun/eeinfo.h"
#include "srun/headers.h"

namespace Orvanta::RF::Pelvane::Measurements::LMSA {

using Kestra::PiNativeWrapperdll::EnumMappings;
using Kestra::PiNativeWrapperdll::KeywordSuffix;
using Kestra::PiNativeWrapperdll::Required;

// The trace numbers of the display.
enum LMSATrace : unsigned { MaxTrace = 1, MinTrace = 2, AvgTrace = 3, MathTrace = 4, Bitmap = 5 };

class LMSAGlobals {
 public:
  static constexpr const char* MeasurementId = "lmsa";
  static constexpr const char* WindowName = "lmsa|0";
  // Keyword of the trace number in the trace headers (":TRACe?:LMSA..."), in the trace-file
  // headers (":MMEMory:LMSA:LOAD:TRACe?") and in the result header (":FETCh:LMSA:RESults:TRACe5"),
  // and of the marker number (":CALCulate:LMSA:MARKer?...").
  static constexpr int TraceKeyword = 0;
  static constexpr int FileTraceKeyword = 3;
  static constexpr int ResultKeyword = 3;
  static constexpr int MarkerKeyword = 2;

  static const EnumMappings MapSignalPath;
  static const EnumMappings MapLMSATracePoints;
  static const EnumMappings MapDotPersistenceType;
  static const EnumMappings MapAudioType;
  static const EnumMappings MapAudioTune;
  static const EnumMappings MapTraceProcessing;
  static const EnumMappings MapTraceDetection;
  static const EnumMappings MapMathTraceSelection;
  static const EnumMappings MapTraceSelection;

  // The running "lmsa" measurement of the selected analysis. Null when there is none (CABase has
  // set 200 "Measurement not running") or when the object found is of another kind (200
  // "Measurement lmsa is not a phosphor spectrum measurement").
  static std::shared_ptr<ILMSAMeasurement> GetMeasurement(ParseStatusSrun& status);
  // Line trace 1 (maximum), 2 (minimum) or 3 (average); null for any other number.
  static std::shared_ptr<ILMSATraceParameters> GetLMSATraceParameters(ILMSAMeasurement& measurement,
                                                                      unsigned trace);
  // The math trace for 4, the bitmap trace for 5, otherwise GetLMSATraceParameters.
  static std::shared_ptr<Kestra::Shared::ITraceParameters> GetTraceParameters(ILMSAMeasurement& measurement,
                                                                              unsigned trace);
  // Result trace 1 to 4; null for any other number.
  static std::shared_ptr<Kestra::Shared::IWaveformResult> GetResult(ILMSAResults& results, unsigned trace);
  // The analysis's marker `number`; 200 "Invalid marker number" when it has none.
  static std::shared_ptr<Kestra::Shared::IMarkerParameter> GetMarkerParameter(ParseStatusSrun& status,
                                                                              int number);
  // The measurement's audio demodulation; 200 "Audio Demod Parameters are unavailable" when the
  // measurement (or its audio demodulation) is missing.
  static std::shared_ptr<IAudioDemodParameters> GetAudioDemodParameters(ParseStatusSrun& status);
};

}  // namespace Orvanta::RF::Pelvane::Measurements::LMSA
