// The phosphor spectrum family's maps and lookups.
#include "lmsa_globals.h"

namespace Orvanta::RF::Pelvane::Measurements::LMSA {

using Kestra::PiNativeWrapperdll::CABase;
namespace Shared = Kestra::Shared;

// Turns mnemonics and trace numbers into the application's own names and objects. GetMeasurement
// is the way in: it yields the typed measurement that the trace lookups take, while GetResult
// works on results the caller has already fetched. The lookups by trace number answer null without
// an error, so the caller chooses the text; the measurement and audio lookups report through the
// status. No object found is kept between calls, and the maps are the only static data defined
// here.
const EnumMappings LMSAGlobals::MapSignalPath{
    {"AUTO", "Auto"}, {"MINTime", "MinimizeSweep"}, {"MINNoise", "MinimizeNoise"}};
const EnumMappings LMSAGlobals::MapLMSATracePoints{
    {"P801", "Points801"}, {"P2401", "Points2401"}, {"P4001", "Points4001"}, {"P10401", "Points10401"}};
const EnumMappings LMSAGlobals::MapDotPersistenceType{{"VARiable", "Variable"}, {"INFinite", "Infinite"}};
const EnumMappings LMSAGlobals::MapAudioType{{"AM", "AM"}, {"FM", "FM"}};
// MR takes number 0, so MARK1 to MARK4 keep the number in their mnemonic.
const EnumMappings LMSAGlobals::MapAudioTune{
    {"MR", "Marker0"},    {"MARK1", "Marker1"},          {"MARK2", "Marker2"},       {"MARK3", "Marker3"},
    {"MARK4", "Marker4"}, {"SMARker", "SelectedMarker"}, {"FREQcontrol", "MeasFreq"}};
const EnumMappings LMSAGlobals::MapTraceProcessing{
    {"HOLD", "Hold"}, {"AVERage", "Average"}, {"NORMal", "None"}};
const EnumMappings LMSAGlobals::MapTraceDetection{
    {"AVERage", "Average"}, {"POSitive", "PositivePeak"}, {"NEGative", "NegativePeak"}};
const EnumMappings LMSAGlobals::MapMathTraceSelection{
    {"TRACE1", "Trace1"}, {"TRACE2", "Trace2"}, {"TRACE3", "Trace3"}};
// BITMAP leads to Trace5, matching Bitmap = 5 in LMSATrace; the math map above has no entry for
// trace 4 or 5.
const EnumMappings LMSAGlobals::MapTraceSelection{{"TRACE1", "Trace1"},
                                                  {"TRACE2", "Trace2"},
                                                  {"TRACE3", "Trace3"},
                                                  {"TRACE4", "Trace4"},
                                                  {"BITMAP", "Trace5"}};

std::shared_ptr<ILMSAMeasurement> LMSAGlobals::GetMeasurement(ParseStatusSrun& status) {
  return Kestra::PiNativeWrapperdll::MeasurementAs<ILMSAMeasurement>(
      status, MeasurementId, "Measurement lmsa is not a phosphor spectrum measurement");
}

// A missing trace list and a number outside 1 to 3 give the same silent null. Trace 4, for
// example, reaches the default case, and lineTrace then reports "Trace not found".
std::shared_ptr<ILMSATraceParameters> LMSAGlobals::GetLMSATraceParameters(ILMSAMeasurement& measurement,
                                                                          unsigned trace) {
  const auto traces = measurement.Parameters()->Traces();
  if (!traces) return nullptr;
  switch (trace) {
    case MaxTrace:
      return traces->MaxTrace();
    case MinTrace:
      return traces->MinTrace();
    case AvgTrace:
      return traces->AvgTrace();
    default:
      return nullptr;
  }
}

// Trace 5 is caught by the second test, while trace 2 passes both and is answered by the line
// lookup. A missing trace list also falls through and ends as null there.
std::shared_ptr<Shared::ITraceParameters> LMSAGlobals::GetTraceParameters(ILMSAMeasurement& measurement,
                                                                          unsigned trace) {
  const auto traces = measurement.Parameters()->Traces();
  if (traces && trace == MathTrace) return traces->MathTrace();
  if (traces && trace == Bitmap) return traces->BitmapTrace();
  return GetLMSATraceParameters(measurement, trace);
}

// There is no case for 5 because the bitmap is not a waveform result; AnswerTrace takes it from
// LMSAMatrix instead.
std::shared_ptr<Shared::IWaveformResult> LMSAGlobals::GetResult(ILMSAResults& results, unsigned trace) {
  switch (trace) {
    case MaxTrace:
      return results.MaxTrace();
    case MinTrace:
      return results.MinTrace();
    case AvgTrace:
      return results.AvgTrace();
    case MathTrace:
      return results.MathTrace();
    default:
      return nullptr;
  }
}

std::shared_ptr<Shared::IMarkerParameter> LMSAGlobals::GetMarkerParameter(ParseStatusSrun& status,
                                                                          int number) {
  return CABase::CA.GetMarkerParameter(status, number);
}

// A missing measurement is passed to Required as null, so the audio text is reported after the
// measurement's own error.
std::shared_ptr<IAudioDemodParameters> LMSAGlobals::GetAudioDemodParameters(ParseStatusSrun& status) {
  const auto measurement = GetMeasurement(status);
  return Required(measurement ? measurement->Parameters()->AudioDemod() : nullptr, status,
                  "Audio Demod Parameters are unavailable");
}

}  // namespace Orvanta::RF::Pelvane::Measurements::LMSA
