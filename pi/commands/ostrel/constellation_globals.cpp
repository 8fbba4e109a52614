// The constellation family's maps, lookup and handlers of their own.
#include "constellation_globals.h"

#include "srun/eeinfo.h"

namespace DigitalDemodAnalysis {

using Orvanta::RF::Kestra::PiNativeWrapperdll::KeywordSuffix;
using Orvanta::RF::Kestra::PiNativeWrapperdll::MeasurementAs;

// Finds the running constellation measurement and turns its marker readings and modulation results
// into response numbers. Getters start at constellation(), which hands the command's status to
// GetMeasurement. The fetchConsteResults template takes the results from its getter, waits for the
// read and then calls AnswerConstellationResults. The marker helper goes another way and asks
// CABase for the marker's view by measurement identifier. The maps pair mnemonics with application
// names, which may differ, as SYMBols and Points do.
const EnumMappings ConstellationGlobals::MapConstellationDrawing{{"VECTors", "Vectors"},
                                                                 {"SYMBols", "Points"}};
const EnumMappings ConstellationGlobals::MapGPConstellationPhaseMultiplier{
    {"P1", "X1"}, {"P2", "X2"}, {"P4", "X4"}, {"P8", "X8"}, {"P16", "X16"}, {"P32", "X32"}};

std::shared_ptr<IConstellationMeasurement> ConstellationGlobals::GetMeasurement(ParseStatusSrun& status) {
  return MeasurementAs<IConstellationMeasurement>(
      status, MeasurementId, "Measurement constellation is not a constellation measurement");
}

std::shared_ptr<IConstellationMeasurement> constellation(HandlerContext& c) {
  return ConstellationGlobals::GetMeasurement(c.status);
}

void qryMarkerYHelper(HandlerContext& c, const char* name) {
  constexpr const char* unavailable = "Marker Information unavailable";
  // Keywords count from 0, so MarkerKeyword 2 is the third keyword of the header.
  const int marker = static_cast<int>(KeywordSuffix(c.header, ConstellationGlobals::MarkerKeyword));
  const auto view =
      CABase::CA.GetMeasurementMarkerParameter(c.status, marker, ConstellationGlobals::MeasurementId);
  if (!view) {
    // The lookup has reported a missing marker; a marker without a view on the constellation
    // has no values to give either.
    if (c.status.isSuccess()) c.status.setError(200, unavailable);
    return;
  }
  const auto extension = Required(view->Extension(), c.status, unavailable);
  // A missing extension is passed on as a null result, so both cases end in the same error text
  // and no output.
  const auto result =
      Required(extension ? extension->GetExtendedResult(name) : nullptr, c.status, unavailable);
  if (result) CABase::CA.OutputDouble(result->Value(), c.status, c.responses);
}

namespace {

double AverageOf(
    const std::shared_ptr<Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::IFSKSymbolDeviation>& level) {
  const auto average = level ? level->Avg() : nullptr;
  return average ? average->Value() : Shared::WaveformValue::InvalidValue;
}

}  // namespace

void AnswerConstellationResults(IConstellationResults& results, HandlerContext& c) {
  constexpr const char* missing = "Unable to access Measurement Results";
  const auto modulation = Required(results.ModulationType(), c.status, missing);
  if (!modulation) return;
  // The modulation decides the length of the answer: two numbers for FSK, three otherwise.
  if (results.IsFSK(modulation->Value())) {
    const auto levels = Required(results.FSKSymbolDeviationCollection(), c.status, missing);
    if (!levels) return;
    const std::size_t count = levels->Count();
    const double lowest = count > 0 ? AverageOf(levels->Item(0)) : Shared::WaveformValue::InvalidValue;
    // The count is unsigned, so count - 1 would wrap around on an empty collection. Four levels
    // read items 0 and 3, one level gives the same average twice, and none gives the invalid value
    // twice, so the answer keeps its two numbers. The values are not compared: lowest and highest
    // rest on the collection's order.
    const double highest =
        count > 0 ? AverageOf(levels->Item(count - 1)) : Shared::WaveformValue::InvalidValue;
    CABase::CA.OutputDouble(lowest, c.status, c.responses);
    CABase::CA.OutputDouble(highest, c.status, c.responses);
    return;
  }
  const auto rms = Required(results.RMS(), c.status, missing);
  const auto peak = Required(results.Peak(), c.status, missing);
  const auto location = Required(results.PeakLocation(), c.status, missing);
  // The three results are fetched and checked before the first output, so a missing one leaves no
  // partial answer.
  if (!rms || !peak || !location) return;
  for (const auto& value : {rms, peak, location})
    CABase::CA.OutputDouble(value->Value(), c.status, c.responses);
}

}  // namespace DigitalDemodAnalysis
