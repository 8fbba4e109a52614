// The spectrum family's maps and lookups.
#include "specan_globals.h"

namespace Orvanta::RF::Pelvane::Measurements::Specan {

using Kestra::PiNativeWrapperdll::CABase;
namespace Shared = Kestra::Shared;

// A pair joins a command mnemonic, whose capitals mark the short form in SCPI notation, to the
// application's name for the value: CFSPan, short CFSP, stands for CenterSpan.
const EnumMappings SpecanGlobals::MapSpectrumXLabel{{"SSFReq", "StartStop"}, {"CFSPan", "CenterSpan"}};
const EnumMappings SpecanGlobals::MapTraceDetection{
    {"AVERage", "Average"}, {"POSitive", "PositivePeak"}, {"NEGative", "NegativePeak"},
    {"CPEak", "CISPRPk"},   {"CAVerage", "CISPRAvg"},     {"QUASipeak", "CISPRQuasiPeak"},
    {"SAMPle", "Sample"}};
const EnumMappings SpecanGlobals::MapTraceProcessing{
    {"MAXHold", "MaxHold"}, {"MINHold", "MinHold"}, {"AVERage", "Average"}, {"NONE", "None"}};
// There is no TRACE4 entry; 4 is the number under which GetTraceParameters finds the math trace.
const EnumMappings SpecanGlobals::MapMathTraceSelection{
    {"TRACE1", "Trace1"}, {"TRACE2", "Trace2"}, {"TRACE3", "Trace3"}, {"TRACE5", "Trace5"}};
// Only these point counts have a mnemonic, so a count in between cannot be named.
const EnumMappings SpecanGlobals::MapSpectrumTracePoints{{"P801", "Points801"},
                                                         {"P2401", "Points2401"},
                                                         {"P4001", "Points4001"},
                                                         {"P8001", "Points8001"},
                                                         {"P10401", "Points10401"}};
// The two names need not resemble each other: MINTime stands for MinimizeSweep. A new value
// therefore needs its own pair.
const EnumMappings SpecanGlobals::MapSpectrumOptimization{{"AUTO", "Auto"},
                                                          {"MAXDynrange", "MaximizeDynamicRange"},
                                                          {"MINNoise", "MinimizeNoise"},
                                                          {"MINTime", "MinimizeSweep"}};
// setSpecWindow gets as far as this map only when the RBW mode is off.
const EnumMappings SpecanGlobals::MapSpectrumWindow{{"UNIForm", "Uniform"}, {"BH4B", "BlackmanHarris_4B"},
                                                    {"FLATtop", "Flattop"}, {"HANNing", "Hanning"},
                                                    {"KAISer", "Kaiser"},   {"CISPr", "CISPR"},
                                                    {"MIL6db", "MIL6dB"}};

std::shared_ptr<ISpectrumAnalyzerMeasurement> SpecanGlobals::GetMeasurement(ParseStatusSrun& status) {
  return Kestra::PiNativeWrapperdll::MeasurementAs<ISpectrumAnalyzerMeasurement>(
      status, MeasurementId, "Measurement specan is not a spectrum measurement");
}

// Null comes back without a status, for a missing trace list as well as for a number outside 1 to
// 3. The caller picks the text: processedTrace turns 4 into "Trace 4 is not a processed trace".
std::shared_ptr<ISpectrumAnalyzerTraceParameters> SpecanGlobals::GetSpecTraceParameters(
    ISpectrumAnalyzerMeasurement& measurement, unsigned trace) {
  const auto traces = measurement.Parameters()->Traces();
  if (!traces) return nullptr;
  switch (trace) {
    case 1:
      return traces->Trace1();
    case 2:
      return traces->Trace2();
    case 3:
      return traces->Trace3();
    default:
      return nullptr;
  }
}

// Returns the more general trace interface, because traces 4 and 5 are not reached as processed
// traces.
std::shared_ptr<Shared::ITraceParameters> SpecanGlobals::GetTraceParameters(
    ISpectrumAnalyzerMeasurement& measurement, unsigned trace) {
  const auto traces = measurement.Parameters()->Traces();
  // Without a trace list both tests fail and the call below gives null too. With one, 4 and 5 are
  // answered here, 2 goes on to Trace2 and 6 ends as null.
  if (traces && trace == 4) return traces->Trace4();
  if (traces && trace == 5) return traces->Trace5();
  return GetSpecTraceParameters(measurement, trace);
}

std::shared_ptr<Shared::IWaveformResult> SpecanGlobals::GetResult(ISpectrumAnalyzerResults& results,
                                                                  unsigned trace) {
  // Unlike the settings lookups, one switch covers all five numbers, since the results share one
  // type. AnswerTrace checks the spectrogram window before it asks for 5, and reports a null
  // result itself.
  switch (trace) {
    case 1:
      return results.Trace1();
    case 2:
      return results.Trace2();
    case 3:
      return results.Trace3();
    case 4:
      return results.Trace4();
    case 5:
      return results.Trace5();
    default:
      return nullptr;
  }
}

std::shared_ptr<Shared::IMarkerParameter> SpecanGlobals::GetMarkerParameter(ParseStatusSrun& status,
                                                                            int number) {
  // Only the number is passed, no measurement, so setMarkerCenter first makes sure through specan
  // that the spectrum measurement is running.
  return CABase::CA.GetMarkerParameter(status, number);
}

}  // namespace Orvanta::RF::Pelvane::Measurements::Specan
