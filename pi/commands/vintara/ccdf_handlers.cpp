// The CCDF family's own handlers: the summary figures and curves, the read-outs of the active
// trace and the total time that applies to one time type only.
#include <cstdio>
#include <iterator>
#include <optional>
#include <string_view>

#include "ccdf_family.h"

namespace Orvanta::RF::Pelvane::GPRFAnalysis::CCDF {

using Kestra::PiNativeWrapperdll::CABase;
using Kestra::PiNativeWrapperdll::MemberOf;
namespace Shared = Kestra::Shared;

namespace {

using CCDF::ICCDFResults;
using CCDF::MeasurementTimeMethodType;

// A summary figure and the unit type it is read in.
struct Figure {
  // A plain function pointer is enough because the table's lambdas capture nothing, which also
  // lets the table be constexpr.
  std::shared_ptr<Shared::IScalarResult> (*result)(ICCDFResults&);
  int unitType;
};
// The order of the entries is the order of the reply: fetchResultTrace puts entry i into value i.
// Average power comes first in dBm, then its percentage, then seven figures in decibels. Moving or
// inserting an entry changes what a client reads at each position.
constexpr Figure kFigures[] = {
    {[](ICCDFResults& r) { return r.AveragePower(); }, CCDF::kUnitDbm},
    {[](ICCDFResults& r) { return r.AveragePercent(); }, CCDF::kUnitPercent},
    {[](ICCDFResults& r) { return r.PeakToAverage(); }, CCDF::kUnitDecibel},
    {[](ICCDFResults& r) { return r.Tabular10Percent(); }, CCDF::kUnitDecibel},
    {[](ICCDFResults& r) { return r.Tabular1Percent(); }, CCDF::kUnitDecibel},
    {[](ICCDFResults& r) { return r.Tabular0Point1Percent(); }, CCDF::kUnitDecibel},
    {[](ICCDFResults& r) { return r.Tabular0Point01Percent(); }, CCDF::kUnitDecibel},
    {[](ICCDFResults& r) { return r.Tabular0Point001Percent(); }, CCDF::kUnitDecibel},
    {[](ICCDFResults& r) { return r.Tabular0Point0001Percent(); }, CCDF::kUnitDecibel},
};
// Taken from the table, so the arrays and loops in fetchResultTrace follow when an entry is added.
constexpr int kFigureCount = static_cast<int>(std::size(kFigures));

// Whether the time type is `type`; false after reporting when the time type cannot be read.
bool TimeTypeIs(HandlerContext& c, CCDF::ICCDFParameters& parameters, MeasurementTimeMethodType type) {
  const auto method =
      Required(parameters.MeasTimeMethodType(), c.status, "Measurement time type is not available");
  // The type is compared by name, with the enumerator's value as index, so the name table must
  // keep the order of the enumeration.
  return method && method->ValueString() == CCDF::kMeasurementTimeMethodNames[static_cast<int>(type)];
}

// A READ starts an acquisition only under the single time type: the others accumulate without
// end or over a time of their own.
bool ReadAllowed(HandlerContext& c, CCDF::ICCDFMeasurement& measurement, ResultQuery query) {
  // A FETCh starts no acquisition, so it is allowed under every time type and the parameters are
  // not even looked up.
  if (query == ResultQuery::Fetch) return true;
  const auto parameters = Required(measurement.Parameters(), c.status, MeasurementParametersMissing);
  if (!parameters) return false;
  if (TimeTypeIs(c, *parameters, MeasurementTimeMethodType::Single)) return true;
  // This error is also set when the time type could not be read, since TimeTypeIs gives false in
  // both cases.
  c.status.setError(200, "available only under Single(use Analysis Length) method");
  return false;
}

// False (after reporting the wait's error) when a READ found no complete results.
bool ReadFirst(HandlerContext& c, ResultQuery query) {
  // The short circuit keeps a FETCh from ever reaching PerformRead.
  return query == ResultQuery::Fetch || CABase::CA.PerformRead(c.status);
}

// Whether the trace of the header's suffix is the active one; false after reporting otherwise.
bool HeaderTraceIsActive(HandlerContext& c, CCDF::ICCDFParameters& parameters) {
  const unsigned number = KeywordSuffix(c.header, CCDFGlobals::TraceKeyword);
  // TraceNumbered refuses a suffix outside 1 to 3 and gives null, which MemberOf takes as it is,
  // so the single null test below covers a bad suffix too.
  const auto active = MemberOf(TraceNumbered(c, parameters, number), &Shared::ITraceParameters::Active,
                               c.status, "Trace selection is not available");
  if (!active) return false;
  if (active->Value()) return true;
  // The secondary text starts with the number from the header, for example "2 , Specify first via
  // ...", and completes the message that ends in "TRACE". snprintf keeps it within the buffer.
  char secondary[200];
  std::snprintf(secondary, sizeof secondary, "%d , Specify first via :DISP:CCDF:SEL:FIRS|SEC|THIR ",
                static_cast<int>(number));
  c.status.setError(200, "current selected trace is not TRACE", secondary);
  return false;
}

}  // namespace

std::shared_ptr<CCDF::ICCDFMeasurement> ccdfMeasurement(HandlerContext& c) {
  return CCDFGlobals::GetMeasurement(c.status);
}

std::shared_ptr<CCDF::ICCDFTraceParameters> TraceNumbered(HandlerContext& c,
                                                          CCDF::ICCDFParameters& parameters, unsigned trace) {
  using Traces = CCDF::ICCDFTraces;
  // Entry 0 belongs to trace 1, hence the index trace - 1 below.
  static constexpr std::shared_ptr<CCDF::ICCDFTraceParameters> (*kTraces[])(Traces&) = {
      [](Traces& t) { return t.Trace1(); }, [](Traces& t) { return t.Trace2(); },
      [](Traces& t) { return t.Trace3(); }};
  const auto traces = Required(parameters.Traces(), c.status, "Traces are not available");
  if (!traces) return nullptr;
  // This has to come before the table is indexed: 0 would wrap round to a huge index and 4 would
  // read past the last entry.
  if (trace < 1 || trace > std::size(kTraces)) {
    c.status.setError(200, "Invalid trace number");
    return nullptr;
  }
  return Required(kTraces[trace - 1](*traces), c.status, "Trace is not available");
}

std::shared_ptr<Shared::INumericParameter> totalTimeWhileTotal(HandlerContext& c) {
  const auto parameters = ccdfParametersOr<MeasurementResultsMissing>(c);
  if (!parameters) return nullptr;
  // The total time is handed out only under the TOTal type; under any other, the caller gets null
  // and this error instead of the parameter.
  if (!TimeTypeIs(c, *parameters, MeasurementTimeMethodType::TotalTime)) {
    c.status.setError(200, "Measurement Time type should be TOTal");
    return nullptr;
  }
  return Required(parameters->TotalTime(), c.status, "Total time is not available");
}

std::shared_ptr<Shared::INumericParameter> activeReadoutX(HandlerContext& c) {
  const auto parameters = ccdfParametersOr<MeasurementResultsMissing>(c);
  // ReadoutX is taken from the measurement's parameters, not from a trace, so the header's trace
  // number has no effect on which value is found. The check makes sure that the number names the
  // active trace.
  if (!parameters || !HeaderTraceIsActive(c, *parameters)) return nullptr;
  return Required(parameters->ReadoutX(), c.status, "X read-out is not available");
}

std::shared_ptr<Shared::IScalarResult> activeReadoutY(HandlerContext& c) {
  // The measurement itself is kept here because two of its parts are needed: the parameters tell
  // which trace is active, the results hold the Y value.
  const auto measurement = ccdfMeasurementOr<MeasurementResultsMissing>(c);
  const auto parameters =
      measurement ? Required(measurement->Parameters(), c.status, MeasurementParametersMissing) : nullptr;
  if (!parameters || !HeaderTraceIsActive(c, *parameters)) return nullptr;
  const auto results =
      MemberOf(measurement, &CCDF::ICCDFMeasurement::Results, c.status, MeasurementResultsMissing);
  return MemberOf(results, &ICCDFResults::ReadoutY, c.status, "Y read-out is not available");
}

void fetchResultTrace(HandlerContext& c, ResultQuery query) {
  const auto measurement = ccdfMeasurementOr<MeasurementResultsMissing>(c);
  // The time type is checked before anything else is looked up, so a READ refused for its type
  // reports only that.
  if (!measurement || !ReadAllowed(c, *measurement, query)) return;
  const auto results =
      MemberOf(measurement, &CCDF::ICCDFMeasurement::Results, c.status, MeasurementResultsMissing);
  const auto valid = MemberOf(results, &ICCDFResults::ResultsAreValid, c.status, MeasurementResultsMissing);
  if (!valid) return;
  std::shared_ptr<Shared::IScalarResult> figures[kFigureCount];
  // Every figure is collected before the READ starts, so a missing one ends the command without an
  // acquisition and without a partial answer.
  for (int i = 0; i < kFigureCount; ++i) {
    figures[i] = Required(kFigures[i].result(*results), c.status, MeasurementResultsMissing);
    if (!figures[i]) return;
  }
  if (!ReadFirst(c, query)) return;
  // Validity is read only after the wait, so that for a READ it describes the new acquisition and
  // not the state before it.
  if (!valid->Value()) {
    c.status.setError(200, "data is empty");
    return;
  }
  float values[kFigureCount];
  // The values too are read after the wait, each in the unit its table entry names, and go out
  // together as one array.
  for (int i = 0; i < kFigureCount; ++i)
    values[i] = static_cast<float>(figures[i]->GetValue(kFigures[i].unitType));
  CABase::CA.OutputFloatArray(values, kFigureCount, c.status, c.responses);
}

// `trace` must be 1 to 3: it is used directly as an index into kCurves, without the range check
// that TraceNumbered makes.
void fetchCCDFTrace(HandlerContext& c, unsigned trace, ResultQuery query, int property) {
  static constexpr std::shared_ptr<Shared::IWaveformResult> (*kCurves[])(ICCDFResults&) = {
      [](ICCDFResults& r) { return r.Trace1(); }, [](ICCDFResults& r) { return r.Trace2(); },
      [](ICCDFResults& r) { return r.Trace3(); }};
  const auto measurement = ccdfMeasurementOr<MeasurementResultsMissing>(c);
  if (!measurement || !ReadAllowed(c, *measurement, query)) return;
  const auto results =
      MemberOf(measurement, &CCDF::ICCDFMeasurement::Results, c.status, MeasurementResultsMissing);
  if (!results) return;
  const auto curve = Required(kCurves[trace - 1](*results), c.status, MeasurementResultsMissing);
  if (!curve) return;
  const auto percent = Required(results->TracePercent(), c.status, MeasurementResultsMissing);
  // Both the curve and the percent result must be there before a READ may start its acquisition.
  if (!percent || !ReadFirst(c, query)) return;
  // The chosen curve is written into the percent result, and the reply is made from that result.
  // The copy has to follow the wait, or a READ would answer the curve from before its acquisition.
  // No valid time span goes with the values.
  percent->SetValue(curve->GetValue(), Shared::AcquisitionTimeSpan::InvalidTimeSpan());
  CABase::CA.OutputWaveformResult(*percent, property, c.status, c.responses);
}

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis::CCDF
