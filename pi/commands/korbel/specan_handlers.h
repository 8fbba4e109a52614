// The spectrum family's own handlers, and the roots from which its table's getters find the
// objects a header works on. Handlers take the command's context, then the constants of their
// table row; roots and getters give null after reporting why.
#pragma once

#include <memory>

#include "solvane/handlers.h"
#include "specan_globals.h"

namespace Orvanta::RF::Pelvane::Measurements::Specan {

using Kestra::PiNativeWrapperdll::CABase;
using Kestra::PiNativeWrapperdll::HandlerContext;
namespace Shared = Kestra::Shared;

// ---- Roots of the getters: the measurement, with the core's "Measurement not running" when it
// is not running, or with the text of the headers that name their own ----
std::shared_ptr<ISpectrumAnalyzerMeasurement> specan(HandlerContext& c);
// 200 "Unable to access Spectrum Measurement" (frequency and vertical scales).
std::shared_ptr<ISpectrumAnalyzerMeasurement> scaleMeasurement(HandlerContext& c);
// 200 "Unable to access Specan Measurement" (autoscale and scale reset).
std::shared_ptr<ISpectrumAnalyzerMeasurement> actionMeasurement(HandlerContext& c);
// 200 "Unable to access Measurement Parameters" (axis label, graticule, legend, log scale).
std::shared_ptr<ISpectrumAnalyzerMeasurement> viewMeasurement(HandlerContext& c);
// 200 "Unable to access trace parameters" (clearing the results).
std::shared_ptr<ISpectrumAnalyzerMeasurement> traceListMeasurement(HandlerContext& c);
// Trace 1 to 5 by the suffix of TRACe (4 the math trace, 5 the spectrogram's), or of the
// trace-file keyword.
std::shared_ptr<Shared::ITraceParameters> anyTrace(HandlerContext& c);
std::shared_ptr<Shared::ITraceParameters> fileTrace(HandlerContext& c);
// Processed trace 1 to 3 by the suffix of TRACe; 200 "Trace n is not a processed trace" else.
std::shared_ptr<ISpectrumAnalyzerTraceParameters> processedTrace(HandlerContext& c);

// ---- Getters of their own: ShowSavedTrace of the trace named by the trace-file keyword. A
// trace that cannot be saved has none: the set form then writes nothing and reports nothing, the
// query answers 200 "Trace n is not a savable trace" ----
std::shared_ptr<Shared::IBooleanParameter> savedTraceShownToWrite(HandlerContext& c);
std::shared_ptr<Shared::IBooleanParameter> savedTraceShownToRead(HandlerContext& c);

// ---- Markers: the marker's frequency becomes the centre frequency, with the write's verdict ----
void setMarkerCenter(HandlerContext& c);

// ---- Results: the trace block of the TRACe suffix; trace 5 needs the spectrogram window ----
void fetchSpectrum(HandlerContext& c);
void readSpectrum(HandlerContext& c);

// ---- Traces ----
// Restarts the processing of trace 1 to 3; any other number is 200 "Trace average cannot be reset".
void resetSpecTraceAverageCount(HandlerContext& c);
// Makes the trace of the TRACe suffix the active one; trace 5 only while the spectrogram runs.
void setCurrentSelectedTrace(HandlerContext& c);

// ---- Measurement settings ----
// The window type, refused with 200 "Can't set the window when in RBW mode" in RBW mode.
void setSpecWindow(HandlerContext& c);
// Writes true to SetMaxSpan directly (the application's verdict is not reported).
void setMaxSpan(HandlerContext& c);
void clearSpecResults(HandlerContext& c);

}  // namespace Orvanta::RF::Pelvane::Measurements::Specan
