// The spectrum headers with behaviour of their own: marker to centre, the trace blocks, the
// average reset, the trace selection, the window type and the direct writes.
#include "specan_family.h"

namespace Orvanta::RF::Pelvane::Measurements::Specan {

using Kestra::PiNativeWrapperdll::ResultQuery;

namespace {

// The trace block of the TRACe suffix. A FETCh without the measurement reports 200 "Measurement
// not available", a READ leaves the core's "Measurement not running"; a READ whose wait for
// complete results fails answers nothing but the wait's error.
template <ResultQuery Query>
void AnswerTrace(HandlerContext& c) {
  const auto measurement = specan(c);
  if (!measurement) {
    if constexpr (Query == ResultQuery::Fetch) c.status.setError(200, "Measurement not available");
    return;
  }
  const unsigned trace = KeywordSuffix(c.header, SpecanGlobals::ResultKeyword);
  if (trace == 5 && !CABase::CA.IsMeasurementOpen(SpecanGlobals::SpectrogramWindowName, c.status)) {
    c.status.setError(200, "Spectrogram measurement is not open.");
    return;
  }
  const auto result = SpecanGlobals::GetResult(*measurement->Results(), trace);
  if (!result) {
    c.status.setError(200, "Trace cannot be found");
    return;
  }
  if (!Kestra::PiNativeWrapperdll::detail::WaitForRead<Query>(c.status)) return;
  CABase::CA.OutputWaveformResult(*result, Shared::YMaximum, c.status, c.responses);
}

}  // namespace

void setMarkerCenter(HandlerContext& c) {
  if (!specan(c)) return;
  const auto marker =
      SpecanGlobals::GetMarkerParameter(c.status, KeywordSuffix(c.header, SpecanGlobals::MarkerKeyword));
  if (!marker) return;
  if (const auto center = centerFrequency(c))
    CABase::CA.SetNumericParameter(
        center, CABase::GetMarkerXValue(*marker, Shared::IXDomainDescription::Frequency), c.status);
}

void fetchSpectrum(HandlerContext& c) {
  AnswerTrace<ResultQuery::Fetch>(c);
}

void readSpectrum(HandlerContext& c) {
  AnswerTrace<ResultQuery::Read>(c);
}

void resetSpecTraceAverageCount(HandlerContext& c) {
  const auto measurement = specan(c);
  const unsigned trace = KeywordSuffix(c.header, SpecanGlobals::TraceKeyword);
  const auto processed = measurement ? SpecanGlobals::GetSpecTraceParameters(*measurement, trace) : nullptr;
  if (!processed) {
    c.status.setError(200, "Trace average cannot be reset");
    return;
  }
  const auto reset =
      Required(processed->ResetProcessing(), c.status, "Trace processing reset is not available");
  if (reset) CABase::CA.SetBooleanParameter(reset, true, c.status);
}

void setCurrentSelectedTrace(HandlerContext& c) {
  if (!specan(c)) return;
  const unsigned trace = KeywordSuffix(c.header, SpecanGlobals::TraceKeyword);
  if (trace == 5 && !CABase::CA.GetMeasurement(c.status, SpecanGlobals::SpectrogramId)) return;
  if (const auto active = traceActive(c)) CABase::CA.SetBooleanParameter(active, true, c.status);
}

void setSpecWindow(HandlerContext& c) {
  const std::string mnemonic = CABase::CA.InputEnum(c.parameters);
  const auto mode = rbwMode(c);
  if (!mode) return;
  if (mode->Value()) {
    c.status.setError(200, "Can't set the window when in RBW mode");
    return;
  }
  if (const auto window = windowType(c))
    CABase::CA.SetEnumParameter(window, mnemonic, SpecanGlobals::MapSpectrumWindow, c.status);
}

void setMaxSpan(HandlerContext& c) {
  if (const auto setting = maxSpan(c)) setting->SetValue(true);
}

void clearSpecResults(HandlerContext& c) {
  if (const auto all = traces(c)) CABase::ResetTraces(*all);
}

}  // namespace Orvanta::RF::Pelvane::Measurements::Specan
