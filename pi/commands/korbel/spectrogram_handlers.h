// The spectrogram family's own handlers, and the roots from which its table's getters find the
// objects a header works on. Handlers take the command's context, then the constants of their
// table row; roots and getters give null after reporting why.
#pragma once

#include <cstdint>
#include <memory>

#include "solvane/handlers.h"
#include "spectrogram_globals.h"

namespace Orvanta::RF::Pelvane::Measurements::Spectrogram {

using Kestra::PiNativeWrapperdll::HandlerContext;

// ---- Roots of the getters: the measurement, with the core's "Measurement not running" when it
// is not running, or with 200 "Unable to access Spectrogram Measurement" ----
std::shared_ptr<ISpectrogramMeasurement> sgram(HandlerContext& c);
std::shared_ptr<ISpectrogramMeasurement> sgramAccess(HandlerContext& c);

// ---- Markers ----
// The marker's frequency becomes the centre frequency, with the write's verdict.
void setMarkerSgramCenter(HandlerContext& c);
// Moves the marker to the number received (in time, else in frequency) and, when the marker has
// no value yet, waits up to SpectrogramGlobals::MarkerValueLimitMilliseconds on the current
// clock for its YValueChanged event. A move that fails is reported and not waited for.
void setMarkerSgramX(HandlerContext& c, bool time);
// The wait of a marker move: subscribes to the marker's YValueChanged, then looks at the marker's
// value and, while it has none, sleeps in poll steps on the current clock until the event came or
// `limitMilliseconds` have passed; an event that comes before the look ends the wait at once.
void WaitForMarkerValue(Shared::IMeasurementMarkerParameter& marker, std::int64_t limitMilliseconds);

// ---- Results: the selected line as one block of floats; a line that holds no data answers an
// empty block. A READ first waits for a new acquisition and answers nothing but the wait's error
// when that fails ----
void fetchSGRAM(HandlerContext& c);
void readSGRAM(HandlerContext& c);

// ---- Trace and settings ----
// The update time, refused with 200 "Function needs to be set to something other than Normal"
// while the trace processes nothing.
void setSpectrogramTraceTime(HandlerContext& c);
// The window type, refused with 200 "Can't set the window when in RBW mode" in RBW mode.
void setSpectrogramWindow(HandlerContext& c);
// Writes true to SetMaxSpan directly (the application's verdict is not reported); the maximum is
// the only span type.
void SetSpan(HandlerContext& c, SpanType);

}  // namespace Orvanta::RF::Pelvane::Measurements::Spectrogram
