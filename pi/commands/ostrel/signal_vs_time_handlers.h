// The demodulated signal family's roots, from which its table's getters find the objects a
// header works on (null after reporting why), and its trace answer shape.
#pragma once

#include <memory>

#include "digital_demod_handlers.h"
#include "signal_vs_time_globals.h"
#include "solvane/handlers.h"

namespace DigitalDemodAnalysis {

// The parameters and results of the I and Q display and of the frequency deviation display.
std::shared_ptr<ISignalVsTimeParameters> iqParameters(HandlerContext& c);
std::shared_ptr<ISignalVsTimeParameters> fdvParameters(HandlerContext& c);
std::shared_ptr<ISignalVsTimeResults> iqResults(HandlerContext& c);
std::shared_ptr<ISignalVsTimeResults> fdvResults(HandlerContext& c);
// The I and Q display's parameters and results with their two traces; null without an error
// when the display's objects have no traces.
std::shared_ptr<IIQVsTimeParameters> iqTraceParameters(HandlerContext& c);
std::shared_ptr<IIQVsTimeResults> iqTraceResults(HandlerContext& c);

// A trace as one block of 4-byte floats, one per point (its Y maximum).
template <ResultQuery Query, auto Getter>
void AnswerTrace(HandlerContext& c) {
  Orvanta::RF::Kestra::PiNativeWrapperdll::AnswerWaveform<Getter, Shared::YMaximum, Query>(c);
}

}  // namespace DigitalDemodAnalysis
