// The objects from which the phosphor spectrum getters start, each found anew for every command.
// A link of a lookup chain that the application does not give is reported as error 200 with a
// text that names it.
#include <string>

#include "lmsa_family.h"

namespace Orvanta::RF::Pelvane::Measurements::LMSA {

namespace {

// Resolves a command header to the object it works on and reports failed links through the status.
// Apart from audio, the roots start at lmsa; its wrappers differ only in the text Required reports
// after the lookup's own error. The trace roots pass the measurement and a keyword position to
// TraceOf, which reads the trace number from that keyword's suffix and adds nothing for a null
// measurement, since that was already reported. The saved-trace getters build on fileTrace.
std::shared_ptr<Shared::ITraceParameters> TraceOf(HandlerContext& c,
                                                  const std::shared_ptr<ILMSAMeasurement>& measurement,
                                                  int keyword) {
  const unsigned trace = KeywordSuffix(c.header, keyword);
  if (!measurement) return nullptr;
  return Required(LMSAGlobals::GetTraceParameters(*measurement, trace), c.status,
                  "Unable to access Trace Parameters");
}

// The cast decides whether a trace is savable. A null trace and one without
// ISavableTraceParameters both give null with no error, so the callers decide whether to report
// it.
std::shared_ptr<Shared::IBooleanParameter> ShowSavedTraceOf(Shared::ITraceParameters* trace) {
  auto* savable = dynamic_cast<Shared::ISavableTraceParameters*>(trace);
  return savable ? savable->ShowSavedTrace() : nullptr;
}

}  // namespace

std::shared_ptr<ILMSAMeasurement> lmsa(HandlerContext& c) {
  return LMSAGlobals::GetMeasurement(c.status);
}

std::shared_ptr<ILMSAMeasurement> lumen(HandlerContext& c) {
  return Required(lmsa(c), c.status, "Lumen measurement not available");
}

std::shared_ptr<ILMSAMeasurement> bitmapAccess(HandlerContext& c) {
  return Required(lmsa(c), c.status, "Unable to access LMSA Measurement");
}

std::shared_ptr<ILMSAMeasurement> viewMeasurement(HandlerContext& c) {
  return Required(lmsa(c), c.status, "Unable to access Measurement Parameters");
}

std::shared_ptr<ILMSAMeasurement> traceListMeasurement(HandlerContext& c) {
  return Required(lmsa(c), c.status, "Unable to access trace parameters");
}

std::shared_ptr<IAudioDemodParameters> audio(HandlerContext& c) {
  return LMSAGlobals::GetAudioDemodParameters(c.status);
}

std::shared_ptr<Shared::ITraceParameters> anyTrace(HandlerContext& c) {
  return TraceOf(c, lmsa(c), LMSAGlobals::TraceKeyword);
}

// Keywords count from 0, so in ":MMEMory:LMSA:LOAD:TRACe2" keyword 3 is TRACe and the trace number
// is 2.
std::shared_ptr<Shared::ITraceParameters> fileTrace(HandlerContext& c) {
  return TraceOf(c, lmsa(c), LMSAGlobals::FileTraceKeyword);
}

std::shared_ptr<Shared::ITraceParameters> selectedTrace(HandlerContext& c) {
  return TraceOf(c, Required(lmsa(c), c.status, "Measurement is not available"), LMSAGlobals::TraceKeyword);
}

// Accepts fewer numbers than anyTrace: ":TRACe4:LMSA" reaches the math trace there but is "Trace
// not found" here.
std::shared_ptr<ILMSATraceParameters> lineTrace(HandlerContext& c) {
  const unsigned trace = KeywordSuffix(c.header, LMSAGlobals::TraceKeyword);
  const auto measurement = lmsa(c);
  if (!measurement) return nullptr;
  return Required(LMSAGlobals::GetLMSATraceParameters(*measurement, trace), c.status, "Trace not found");
}

// The pointer returned by fileTrace lives until the end of the full expression, so the raw pointer
// stays valid throughout the call. A failed trace lookup has still reported its error.
std::shared_ptr<Shared::IBooleanParameter> savedTraceShownToWrite(HandlerContext& c) {
  return ShowSavedTraceOf(fileTrace(c).get());
}

std::shared_ptr<Shared::IBooleanParameter> savedTraceShownToRead(HandlerContext& c) {
  const auto trace = fileTrace(c);
  // Leaves early so that a trace that was not found keeps its own error and is not also reported
  // as unsavable.
  if (!trace) return nullptr;
  const std::string text = "Trace " + std::to_string(KeywordSuffix(c.header, LMSAGlobals::FileTraceKeyword)) +
                           " is not a savable trace";
  return Required(ShowSavedTraceOf(trace.get()), c.status, text.c_str());
}

}  // namespace Orvanta::RF::Pelvane::Measurements::LMSA
