// Trace files of the amplitude-vs-time display, saved and loaded through the window "magVsTime|0",
// and the results' reset.
#include "amp_vs_time_handlers.h"

#include <string>

namespace Orvanta::RF::Pelvane::Measurements {

using Kestra::PiNativeWrapperdll::CABase;
namespace Shared = Kestra::Shared;

namespace {

using TraceFileOperation = void (CABase::*)(const std::string&, const std::string&, Shared::ITraceParameters&,
                                            ParseStatusSrun&);

void WithTraceFile(TraceFileOperation operation, DTOListSrun* parameters, HeaderSrun& header,
                   ParseStatusSrun& status) {
  // The text lies in the core's shared input buffer until the next input call: copy it first.
  const std::string fileName = CABase::CA.InputString(parameters);
  const auto trace =
      AmpVsTimeGlobals::GetTraceParameters(KeywordSuffix(header, AmpVsTimeGlobals::FileTraceKeyword), status);
  if (trace) (CABase::CA.*operation)(AmpVsTimeGlobals::WindowName, fileName, *trace, status);
}

}  // namespace

void loadAVT(HandlerContext& c) {
  WithTraceFile(&CABase::LoadTrace, c.parameters, c.header, c.status);
}

void saveAVT(HandlerContext& c) {
  WithTraceFile(&CABase::SaveTrace, c.parameters, c.header, c.status);
}

void clearAVTResults(HandlerContext& c) {
  const auto measurement = AmpVsTimeGlobals::GetMeasurement(c.status);
  const auto traces = measurement ? measurement->Parameters()->GenericTraces() : nullptr;
  if (!traces) {
    c.status.setError(200, "Unable to access trace parameters");
    return;
  }
  CABase::ResetTraces(*traces);
}

}  // namespace Orvanta::RF::Pelvane::Measurements
