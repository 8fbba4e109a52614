// The phosphor spectrum family's own handlers, and the roots from which its table's getters find
// the objects a header works on. Handlers take the command's context, then the constants of their
// table row; roots and getters give null after reporting why.
#pragma once

#include <memory>

#include "lmsa_globals.h"
#include "solvane/handlers.h"

namespace Orvanta::RF::Pelvane::Measurements::LMSA {

using Kestra::PiNativeWrapperdll::CABase;
using Kestra::PiNativeWrapperdll::HandlerContext;
using Kestra::PiNativeWrapperdll::ResultQuery;
namespace Shared = Kestra::Shared;

// ---- Roots of the getters: the measurement, with the core's "Measurement not running" when it
// is not running, or with the text of the headers that name their own ----
std::shared_ptr<ILMSAMeasurement> lmsa(HandlerContext& c);
// 200 "Lumen measurement not available" (dwell time, span ratio, optimization, trace points, ...).
std::shared_ptr<ILMSAMeasurement> lumen(HandlerContext& c);
// 200 "Unable to access LMSA Measurement" (the bitmap's colours).
std::shared_ptr<ILMSAMeasurement> bitmapAccess(HandlerContext& c);
// 200 "Unable to access Measurement Parameters" (graticule).
std::shared_ptr<ILMSAMeasurement> viewMeasurement(HandlerContext& c);
// 200 "Unable to access trace parameters" (clearing the results).
std::shared_ptr<ILMSAMeasurement> traceListMeasurement(HandlerContext& c);
// The audio demodulation; 200 "Audio Demod Parameters are unavailable" when missing.
std::shared_ptr<IAudioDemodParameters> audio(HandlerContext& c);
// Trace 1 to 5 by the suffix of TRACe (4 the math trace, 5 the bitmap), or of the trace-file
// keyword; selectedTrace reports 200 "Measurement is not available" without the measurement.
std::shared_ptr<Shared::ITraceParameters> anyTrace(HandlerContext& c);
std::shared_ptr<Shared::ITraceParameters> fileTrace(HandlerContext& c);
std::shared_ptr<Shared::ITraceParameters> selectedTrace(HandlerContext& c);
// Line trace 1 to 3 by the suffix of TRACe; 200 "Trace not found" for any other number.
std::shared_ptr<ILMSATraceParameters> lineTrace(HandlerContext& c);

// ---- Getters of their own: ShowSavedTrace of the trace named by the trace-file keyword. A
// trace that cannot be saved has none: the set form then writes nothing and reports nothing, the
// query answers 200 "Trace n is not a savable trace" ----
std::shared_ptr<Shared::IBooleanParameter> savedTraceShownToWrite(HandlerContext& c);
std::shared_ptr<Shared::IBooleanParameter> savedTraceShownToRead(HandlerContext& c);

// ---- Markers: the marker's trace through MapTraceSelection (so it can sit on the bitmap,
// "BITMAP"); marker to centre writes the marker's frequency with the write's verdict ----
void setLMSAMarkerTrace(HandlerContext& c);
void queryLMSAMarkerTrace(HandlerContext& c);
void setLMSAMarkerCenter(HandlerContext& c);

// ---- Results: trace 1 to 4 as a block of float Y values, trace 5 the bitmap; the trace of
// the result keyword's suffix, or a constant one ----
void fetchTrace(HandlerContext& c, ResultQuery query);
void fetchTraceLegacy(HandlerContext& c, unsigned trace, ResultQuery query);
// The bitmap as one block, copied under the result's lock: in density mode its float cells,
// else its 16-bit hit counts, little-endian, row after row, without dimensions. The lock is
// released on every path; a bitmap whose size in bytes does not fit a block is 200 "Bitmap is
// too large to answer".
void OutputBitmapResult(ILMSABitmapResult& matrix, ParseStatusSrun& status, DTOListSrun* out);

// ---- Audio demodulation: the gain is read as an integer ----
void setAudioGain(HandlerContext& c);

}  // namespace Orvanta::RF::Pelvane::Measurements::LMSA
