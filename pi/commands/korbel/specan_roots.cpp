// The objects from which the spectrum getters start, each found anew for every command. A link
// of a lookup chain that the application does not give is reported as error 200 with a text that
// names it.
#include <string>

#include "specan_family.h"

namespace Orvanta::RF::Pelvane::Measurements::Specan {

namespace {

// The keyword index decides which part of the header carries the trace number: 0 for the trace
// headers, 3 for the trace-file headers.
std::shared_ptr<Shared::ITraceParameters> TraceOfKeyword(HandlerContext& c, int keyword) {
  const unsigned trace = KeywordSuffix(c.header, keyword);
  const auto measurement = specan(c);
  // Leaving here keeps the lookup's own error instead of the trace text below.
  if (!measurement) return nullptr;
  // GetTraceParameters sets no status of its own, so a number such as 6 is reported only by this
  // text.
  return Required(SpecanGlobals::GetTraceParameters(*measurement, trace), c.status,
                  "Unable to access Trace Parameters");
}

std::shared_ptr<Shared::IBooleanParameter> ShowSavedTraceOf(Shared::ITraceParameters* trace) {
  // The cast accepts null, so callers may pass a trace that was not found. Null then stands for a
  // missing trace, one that cannot be saved, or an absent setting.
  auto* savable = dynamic_cast<Shared::ISavableTraceParameters*>(trace);
  return savable ? savable->ShowSavedTrace() : nullptr;
}

}  // namespace

std::shared_ptr<ISpectrumAnalyzerMeasurement> specan(HandlerContext& c) {
  return SpecanGlobals::GetMeasurement(c.status);
}

std::shared_ptr<ISpectrumAnalyzerMeasurement> scaleMeasurement(HandlerContext& c) {
  // This root and the three below differ only in the text that Required sets when specan gives
  // null.
  return Required(specan(c), c.status, "Unable to access Spectrum Measurement");
}

std::shared_ptr<ISpectrumAnalyzerMeasurement> actionMeasurement(HandlerContext& c) {
  return Required(specan(c), c.status, "Unable to access Specan Measurement");
}

std::shared_ptr<ISpectrumAnalyzerMeasurement> viewMeasurement(HandlerContext& c) {
  return Required(specan(c), c.status, "Unable to access Measurement Parameters");
}

std::shared_ptr<ISpectrumAnalyzerMeasurement> traceListMeasurement(HandlerContext& c) {
  return Required(specan(c), c.status, "Unable to access trace parameters");
}

std::shared_ptr<Shared::ITraceParameters> anyTrace(HandlerContext& c) {
  return TraceOfKeyword(c, SpecanGlobals::TraceKeyword);
}

std::shared_ptr<Shared::ITraceParameters> fileTrace(HandlerContext& c) {
  return TraceOfKeyword(c, SpecanGlobals::FileTraceKeyword);
}

std::shared_ptr<ISpectrumAnalyzerTraceParameters> processedTrace(HandlerContext& c) {
  const unsigned trace = KeywordSuffix(c.header, SpecanGlobals::TraceKeyword);
  const auto measurement = specan(c);
  if (!measurement) return nullptr;
  // The text is held in a named string so that the pointer from c_str stays valid throughout the
  // call to Required.
  const std::string text = "Trace " + std::to_string(trace) + " is not a processed trace";
  return Required(SpecanGlobals::GetSpecTraceParameters(*measurement, trace), c.status, text.c_str());
}

std::shared_ptr<Shared::IBooleanParameter> savedTraceShownToWrite(HandlerContext& c) {
  // The temporary shared pointer lives until the end of the full expression, so the raw pointer is
  // valid during the call. Nothing is reported here beyond what fileTrace has set.
  return ShowSavedTraceOf(fileTrace(c).get());
}

std::shared_ptr<Shared::IBooleanParameter> savedTraceShownToRead(HandlerContext& c) {
  const auto trace = fileTrace(c);
  // A trace that was not found has been reported by fileTrace; going on would call it not savable
  // instead.
  if (!trace) return nullptr;
  const std::string text = "Trace " +
                           std::to_string(KeywordSuffix(c.header, SpecanGlobals::FileTraceKeyword)) +
                           " is not a savable trace";
  return Required(ShowSavedTraceOf(trace.get()), c.status, text.c_str());
}

}  // namespace Orvanta::RF::Pelvane::Measurements::Specan
