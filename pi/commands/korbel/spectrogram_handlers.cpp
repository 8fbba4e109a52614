// The spectrogram headers with behaviour of their own: marker to centre, the marker move that
// waits for the marker's value, the selected line as result, the update time, the window type and
// the maximum span; and the roots of the table's getters.
#include "kestra/clock.h"
#include "spectrogram_family.h"

namespace Orvanta::RF::Pelvane::Measurements::Spectrogram {

using Kestra::PiNativeWrapperdll::ResultQuery;

namespace {

int MarkerNumber(HandlerContext& c) {
  return static_cast<int>(KeywordSuffix(c.header, SpectrogramGlobals::MarkerKeyword));
}

// OnYChangedEvent subscribed to a marker's YValueChanged for the life of this object, with the
// flag cleared before the subscription.
class YChangedSubscription {
 public:
  // The flag is cleared before the handler is added. In the reverse order, an event raised between
  // the two steps would be wiped out and the wait would run to its limit.
  explicit YChangedSubscription(Shared::IMeasurementMarkerParameter& marker) : marker_(marker) {
    SpectrogramGlobals::m_yDone.store(false, std::memory_order_release);
    // The lambda captures nothing and touches only the static flag, so it does not depend on this
    // object still existing when it runs.
    token_ = marker_.YValueChanged().Add(
        [](Shared::IMeasurementMarkerParameter* sender) { SpectrogramGlobals::OnYChangedEvent(sender); });
  }
  // Only a reference to the marker is held, so the marker must outlive this object.
  ~YChangedSubscription() { marker_.YValueChanged().Remove(token_); }
  YChangedSubscription(const YChangedSubscription&) = delete;
  YChangedSubscription& operator=(const YChangedSubscription&) = delete;

 private:
  Shared::IMeasurementMarkerParameter& marker_;
  Shared::EventToken token_;
};

bool HasValue(const Shared::IMeasurementMarkerParameter& marker) {
  Shared::WaveformValue value;
  marker.GetValue(value);
  // An yMaximum equal to InvalidValue marks a marker without a value. Both sides are converted to
  // double so that they are compared in one type.
  return static_cast<double>(value.yMaximum) != static_cast<double>(Shared::WaveformValue::InvalidValue);
}

// Sleeps in poll steps on the current clock until the event came or the limit has passed.
void WaitForYChange(std::int64_t limitMilliseconds) {
  const auto clock = Shared::Clock::Current();
  const std::int64_t start = clock->NowMilliseconds();
  // The flag is tested before the time, so an event that has already come costs no sleep. Time is
  // checked only between sleeps, so the wait can overrun the limit by about one poll step; a limit
  // of 0 never sleeps.
  while (!SpectrogramGlobals::m_yDone.load(std::memory_order_acquire) &&
         clock->NowMilliseconds() - start < limitMilliseconds)
    clock->Sleep(CABase::PollMilliseconds);
}

// The selected line; a READ first waits for complete results of a new acquisition.
template <ResultQuery Query>
void AnswerSelectedLine(HandlerContext& c) {
  const auto measurement = sgram(c);
  if (!measurement) return;
  const auto selected =
      Required(measurement->Parameters()->SelectedLineNumber(), c.status, "Selected line is not available");
  const auto trace =
      Required(measurement->Results()->Trace(), c.status, "Spectrogram trace result is not available");
  if (!selected || !trace) return;
  // The wait comes after the null checks, so a READ that lacks the setting or the trace ends
  // before it waits for an acquisition.
  if (!Kestra::PiNativeWrapperdll::detail::WaitForRead<Query>(c.status)) return;
  // The selected line's value is read only now, after the wait, so a READ uses the setting as it
  // stands once the new results are there.
  const auto line = trace->GetLine(SpectrogramGlobals::LineNumber(selected->Value()));
  // No line under that number is not treated as an error: the answer is a block of length zero.
  if (!line) {
    CABase::CA.OutputBlock(nullptr, 0, c.status, c.responses);
    return;
  }
  ImplicitXWaveform waveform;
  line->GetWaveform(waveform);
  CABase::CA.OutputWaveform(waveform, c.status, c.responses);
}

}  // namespace

std::shared_ptr<ISpectrogramMeasurement> sgram(HandlerContext& c) {
  return SpectrogramGlobals::GetMeasurement(c.status);
}

std::shared_ptr<ISpectrogramMeasurement> sgramAccess(HandlerContext& c) {
  return Required(sgram(c), c.status, "Unable to access Spectrogram Measurement");
}

void setMarkerSgramCenter(HandlerContext& c) {
  // The measurement is only checked for presence here; the marker is then looked up by its number
  // alone.
  if (!sgramAccess(c)) return;
  const auto marker = SpectrogramGlobals::GetMarkerParameter(c.status, MarkerNumber(c));
  if (!marker) return;
  if (const auto center = centerFrequency(c))
    CABase::CA.SetNumericParameter(center, CABase::GetMarkerXValue(*marker, Shared::MarkerX::Frequency),
                                   c.status);
}

void setMarkerSgramX(HandlerContext& c, bool time) {
  const double x = CABase::CA.InputDouble(c.parameters);
  if (!sgramAccess(c)) return;
  const int number = MarkerNumber(c);
  const auto marker = SpectrogramGlobals::GetMeasurementMarkerParameter(c.status, number);
  if (!marker) {
    c.status.setError(200, "Internal marker error.");
    return;
  }
  // The move comes before the subscription in WaitForMarkerValue. An event raised during the move
  // is therefore not seen, but the look at the marker's value there covers that case.
  CABase::CA.SetMarkerXValue(SpectrogramGlobals::MeasurementId,
                             time ? Shared::MarkerX::Time : Shared::MarkerX::Frequency, number, x, c.status);
  // Without this return, a refused move would wait up to the limit and setSuccess would then
  // overwrite its error.
  if (!c.status.isSuccess()) return;
  WaitForMarkerValue(*marker, SpectrogramGlobals::MarkerValueLimitMilliseconds);
  // The wait returns no verdict, so the command ends in success even when the limit passes without
  // a value.
  c.status.setSuccess();
}

void WaitForMarkerValue(Shared::IMeasurementMarkerParameter& marker, std::int64_t limitMilliseconds) {
  // Subscribing before the look leaves no gap: a value that arrives after the look still sets the
  // flag. The object needs a name, since an unnamed temporary would unsubscribe at the end of this
  // statement.
  const YChangedSubscription subscription(marker);
  if (!HasValue(marker)) WaitForYChange(limitMilliseconds);
}

void fetchSGRAM(HandlerContext& c) {
  AnswerSelectedLine<ResultQuery::Fetch>(c);
}

void readSGRAM(HandlerContext& c) {
  AnswerSelectedLine<ResultQuery::Read>(c);
}

void setSpectrogramTraceTime(HandlerContext& c) {
  const auto processing = traceFunction(c);
  if (!processing) return;
  // Without a trace function the update time is refused before the setting is fetched, so nothing
  // is written.
  if (processing->ValueString() == kNoTraceProcessing) {
    c.status.setError(200, "Function needs to be set to something other than Normal");
    return;
  }
  if (const auto time = updateTime(c)) CABase::CA.SetNumericParameter(time, c.parameters, c.status);
}

void setSpectrogramWindow(HandlerContext& c) {
  const std::string mnemonic = CABase::CA.InputEnum(c.parameters);
  const auto mode = rbwModeOfWindow(c);
  if (!mode) return;
  // A true value means RBW mode; the window type is then neither fetched nor written.
  if (mode->Value()) {
    c.status.setError(200, "Can't set the window when in RBW mode");
    return;
  }
  if (const auto window = windowType(c))
    CABase::CA.SetEnumParameter(window, mnemonic, SpectrogramGlobals::MapSGRAMWindow, c.status);
}

void SetSpan(HandlerContext& c, SpanType) {
  if (const auto setting = maxSpan(c)) setting->SetValue(true);
}

}  // namespace Orvanta::RF::Pelvane::Measurements::Spectrogram
