// The handler vocabulary of every command set: the context a handler gets, the lookups that
// report a missing object as a clear error, and the handler shapes that most headers share, as
// templates over a getter. A family's table names the shapes as handlers; only handlers that do
// something of their own are written by hand.
//
// A handler takes the context of its command, then the constants of its table row:
//     void handler(HandlerContext& c, constants...);
// A getter finds the application object a header works on and reports where it finds none:
//     std::shared_ptr<Object> getter(HandlerContext& c);
// It returns null after setting the error it wants the controller to read (or none), and the
// shape then returns without touching the application.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>

#include "solvane/cabase.h"
#include "srun/eeinfo.h"
#include "srun/headers.h"

class CPSrun;
class DriverSrun;
class DTOListSrun;

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

// What the wrapper of one command passes to its handler. `responses` is null for a set command;
// a verifier gets only the header and the status.
struct HandlerContext {
  CPSrun* processor;
  DTOListSrun* parameters;
  DTOListSrun* responses;
  DriverSrun* driver;
  HeaderSrun& header;
  ParseStatusSrun& status;
};

// ---- Lookups ----

// Reports 200 `text` when `object` is null, so that a missing link of a lookup chain is a clear
// error instead of a null dereference; gives `object` back.
template <class T>
std::shared_ptr<T> Required(std::shared_ptr<T> object, ParseStatusSrun& status, const char* text) {
  if (!object) status.setError(200, text);
  return object;
}

// The member that `access` (a member function pointer or a callable) reads of `owner`; null
// when there is no owner (whose getter has reported why), 200 `text` when the owner has none.
template <class Owner, class Access>
auto MemberOf(const std::shared_ptr<Owner>& owner, Access access, ParseStatusSrun& status, const char* text)
    -> decltype(std::invoke(access, *owner)) {
  if (!owner) return nullptr;
  return Required(std::invoke(access, *owner), status, text);
}

// The numeric suffix of keyword `index` of the header (0 at the root, optional keywords counted;
// 1 when the controller sent the keyword without digits); throws when the header has no such
// keyword.
inline unsigned KeywordSuffix(HeaderSrun& header, int index) {
  if (index < 0 || index >= header.keywordCount())
    throw std::out_of_range("Header has no keyword " + std::to_string(index));
  return static_cast<unsigned>(header.keyword(index)->suffix());
}

// ---- Operations of CABase that take the status and the parameter or response list ----
template <void (CABase::*Operation)(ParseStatusSrun&)>
void StatusOperation(HandlerContext& c) {
  (CABase::CA.*Operation)(c.status);
}
template <void (CABase::*Operation)(DTOListSrun*, ParseStatusSrun&)>
void ParameterOperation(HandlerContext& c) {
  (CABase::CA.*Operation)(c.parameters, c.status);
}
template <void (CABase::*Operation)(DTOListSrun*, ParseStatusSrun&)>
void ResponseOperation(HandlerContext& c) {
  (CABase::CA.*Operation)(c.responses, c.status);
}

// ---- Settings: the set form writes through CABase's set-result mapping, the query form answers
// the current value ----

// A number: MINimum and MAXimum write the parameter's bounds (CABase::SetNumericParameter).
template <auto Getter>
void SetNumeric(HandlerContext& c) {
  if (auto parameter = Getter(c)) CABase::CA.SetNumericParameter(parameter, c.parameters, c.status);
}
template <auto Getter>
void QueryNumeric(HandlerContext& c) {
  if (auto parameter = Getter(c)) CABase::CA.OutputNumericParameter(parameter, c.status, c.responses);
}

// The automatic state of a number.
template <auto Getter>
void SetAuto(HandlerContext& c) {
  const bool automatic = CABase::CA.InputBool(c.parameters);
  if (auto parameter = Getter(c)) CABase::CA.SetNumericParameterAuto(parameter, automatic, c.status);
}
template <auto Getter>
void QueryAuto(HandlerContext& c) {
  if (auto parameter = Getter(c)) CABase::CA.OutputNumericParameterAuto(parameter, c.status, c.responses);
}

// An on/off setting.
template <auto Getter>
void SetBoolean(HandlerContext& c) {
  const bool value = CABase::CA.InputBool(c.parameters);
  if (auto parameter = Getter(c)) CABase::CA.SetBooleanParameter(parameter, value, c.status);
}
template <auto Getter>
void QueryBoolean(HandlerContext& c) {
  if (auto parameter = Getter(c)) CABase::CA.OutputBooleanParameter(parameter, c.status, c.responses);
}

// A text setting.
template <auto Getter>
void SetString(HandlerContext& c) {
  const std::string text = CABase::CA.InputString(c.parameters);
  if (auto parameter = Getter(c)) CABase::CA.SetStringParameter(parameter, text, c.status);
}
template <auto Getter>
void QueryString(HandlerContext& c) {
  if (auto parameter = Getter(c)) CABase::CA.OutputStringParameter(parameter, c.status, c.responses);
}

// An enumerated setting, its mnemonics mapped to application values by Map.
template <auto Getter, const EnumMappings& Map>
void SetEnum(HandlerContext& c) {
  const std::string mnemonic = CABase::CA.InputEnum(c.parameters);
  if (auto parameter = Getter(c)) CABase::CA.SetEnumParameter(parameter, mnemonic, Map, c.status);
}
template <auto Getter, const EnumMappings& Map>
void QueryEnum(HandlerContext& c) {
  if (auto parameter = Getter(c)) CABase::CA.OutputEnumParameter(parameter, Map, c.status, c.responses);
}

// ---- Actions: a command without parameters that triggers the application by writing true to a
// boolean parameter (rescale, reset, restart processing) ----
template <auto Getter>
void Trigger(HandlerContext& c) {
  if (auto parameter = Getter(c)) CABase::CA.SetBooleanParameter(parameter, true, c.status);
}
// Several such actions in turn (a rescale of every axis): each is carried out, and the status
// tells the first that failed, so that a refused first write is not hidden by a later success.
template <auto First, auto... Rest>
void TriggerInTurn(HandlerContext& c) {
  Trigger<First>(c);
  if constexpr (sizeof...(Rest) > 0) {
    if (c.status.isSuccess()) return TriggerInTurn<Rest...>(c);
    ParseStatusSrun afterFailure;
    HandlerContext rest{c.processor, c.parameters, c.responses, c.driver, c.header, afterFailure};
    TriggerInTurn<Rest...>(rest);
  }
}

// ---- Results: FETCh answers the latest result; READ first waits until the analysis delivered
// complete results (CABase's read wait), then answers as FETCh does. Every getter runs before
// the wait, so that a missing object is reported at once; a READ whose wait fails answers
// nothing but the wait's error ----

// Whether a result query waits for complete results first.
enum class ResultQuery { Fetch, Read };

namespace detail {
// CABase as a type that depends on the template arguments, so that the read wait is looked up
// when a READ shape is instantiated.
template <ResultQuery>
struct DeferredCABase {
  using type = CABase;
};

// False when a READ found no complete results (the status holds why): nothing is answered then.
template <ResultQuery Query>
bool WaitForRead(ParseStatusSrun& status) {
  if constexpr (Query == ResultQuery::Read) {
    return DeferredCABase<Query>::type::CA.PerformRead(status);
  } else {
    return true;
  }
}
}  // namespace detail

// A scalar result (an IScalarResult): its value, or the invalid-value number when it is not valid.
template <auto Getter, ResultQuery Query = ResultQuery::Fetch>
void AnswerScalar(HandlerContext& c) {
  auto result = Getter(c);
  if (!result) return;
  if (!detail::WaitForRead<Query>(c.status)) return;
  CABase::CA.OutputScalarResult(*result, c.status, c.responses);
}

// The plain values of one or more scalar results, as NRf numbers in the order of the getters.
// Nothing is answered unless every result is there.
template <ResultQuery Query, auto... Getters>
void AnswerValues(HandlerContext& c) {
  const auto results = std::make_tuple(Getters(c)...);
  const bool complete =
      std::apply([](const auto&... result) { return (static_cast<bool>(result) && ...); }, results);
  if (!complete) return;
  if (!detail::WaitForRead<Query>(c.status)) return;
  std::apply(
      [&](const auto&... result) { (CABase::CA.OutputDouble(result->Value(), c.status, c.responses), ...); },
      results);
}

// Several scalar results in the order of the getters, each as AnswerScalar answers it (invalid
// values as the invalid-value number). Nothing is answered unless every result is there.
template <ResultQuery Query, auto... Getters>
void AnswerScalars(HandlerContext& c) {
  const auto results = std::make_tuple(Getters(c)...);
  const bool complete =
      std::apply([](const auto&... result) { return (static_cast<bool>(result) && ...); }, results);
  if (!complete) return;
  if (!detail::WaitForRead<Query>(c.status)) return;
  std::apply(
      [&](const auto&... result) { (CABase::CA.OutputScalarResult(*result, c.status, c.responses), ...); },
      results);
}

// A waveform result (an IWaveformResult) as one block of floats with the fields of Property
// (X 4, Y maximum 1, Y minimum 2).
template <auto Getter, int Property = Shared::YMaximum, ResultQuery Query = ResultQuery::Fetch>
void AnswerWaveform(HandlerContext& c) {
  auto result = Getter(c);
  if (!result) return;
  if (!detail::WaitForRead<Query>(c.status)) return;
  CABase::CA.OutputWaveformResult(*result, Property, c.status, c.responses);
}

// ---- Markers of a display (":CALCulate:<display>:MARKer?..."): the marker number (0 the
// reference marker) is the suffix of keyword Keyword, the display is the measurement named by
// the row's constant ----
template <void (CABase::*Search)(const std::string&, int, ParseStatusSrun&), int Keyword = 2>
void MarkerSearch(HandlerContext& c, const char* measurement) {
  (CABase::CA.*Search)(measurement, static_cast<int>(KeywordSuffix(c.header, Keyword)), c.status);
}
template <int Keyword = 2>
void SetMarkerTrace(HandlerContext& c, const char* measurement) {
  CABase::CA.SetMarkerTrace(measurement, static_cast<int>(KeywordSuffix(c.header, Keyword)), c.parameters,
                            c.status);
}
template <int Keyword = 2>
void QueryMarkerTrace(HandlerContext& c, const char* measurement) {
  CABase::CA.QueryMarkerTrace(measurement, static_cast<int>(KeywordSuffix(c.header, Keyword)), c.responses,
                              c.status);
}
template <Shared::IXDomainDescription Domain, int Keyword = 2>
void SetMarkerX(HandlerContext& c, const char* measurement) {
  const double x = CABase::CA.InputDouble(c.parameters);
  CABase::CA.SetMarkerXValue(measurement, Domain, static_cast<int>(KeywordSuffix(c.header, Keyword)), x,
                             c.status);
}
template <Shared::IXDomainDescription Domain, int Keyword = 2>
void QueryMarkerX(HandlerContext& c, const char* measurement) {
  CABase::CA.QueryMarkerXValue(measurement, Domain, static_cast<int>(KeywordSuffix(c.header, Keyword)),
                               c.responses, c.status);
}
// `Property`: Shared::YMaximum or YMinimum.
template <int Property = Shared::YMaximum, int Keyword = 2>
void QueryMarkerY(HandlerContext& c, const char* measurement) {
  CABase::CA.QueryMarkerYValue(measurement, static_cast<int>(KeywordSuffix(c.header, Keyword)), Property,
                               c.responses, c.status);
}
template <Shared::IXDomainDescription Domain, int Keyword = 2>
void QueryMarkerDeltaX(HandlerContext& c, const char* measurement) {
  CABase::CA.GetMarkerDeltaX(measurement, Domain, static_cast<int>(KeywordSuffix(c.header, Keyword)),
                             c.responses, c.status);
}
template <int Keyword = 2>
void QueryMarkerDeltaY(HandlerContext& c, const char* measurement) {
  CABase::CA.GetMarkerDeltaY(measurement, static_cast<int>(KeywordSuffix(c.header, Keyword)), c.responses,
                             c.status);
}

// ---- Trace files of a display's window (named by the row's constant): the file name, then the
// trace that Getter finds, for CABase::SaveTrace or CABase::LoadTrace ----
template <void (CABase::*Operation)(const std::string&, const std::string&, Shared::ITraceParameters&,
                                    ParseStatusSrun&),
          auto Getter>
void TraceFile(HandlerContext& c, const char* window) {
  // The text lies in the core's shared input buffer until the next input call: copy it first.
  const std::string fileName = CABase::CA.InputString(c.parameters);
  if (const auto trace = Getter(c)) (CABase::CA.*Operation)(window, fileName, *trace, c.status);
}

// ---- Measurement windows of the selected analysis chain, named by the mnemonics of Map (each
// mapped to a window "<identifier>|0"): open, close or make primary the window of the mnemonic
// received (CABase::DisplayNewMeasWindow, DeleteMeasWindow, SelectMeasWindow), or answer the
// mnemonic of the primary window ----
template <void (CABase::*Operation)(const EnumMappings&, DTOListSrun*, ParseStatusSrun&),
          const EnumMappings& Map>
void MeasurementWindow(HandlerContext& c) {
  (CABase::CA.*Operation)(Map, c.parameters, c.status);
}
template <const EnumMappings& Map>
void PrimaryMeasurementWindow(HandlerContext& c) {
  CABase::CA.SelectMeasWindowQuery(Map, c.responses, c.status);
}

// ---- Restarts the processing of every trace of the collection that Getter finds
// (CABase::ResetTraces) ----
template <auto Getter>
void ResetTraces(HandlerContext& c) {
  const auto traces = Getter(c);
  if (!traces) return;
  CABase::ResetTraces(*traces);
  c.status.setSuccess();
}

// ---- The running measurement `id` of the selected analysis as the interface T: null when there
// is none (CABase has set 200 "Measurement not running") or when it is of another kind (200
// `otherKind`) ----
template <class T>
std::shared_ptr<T> MeasurementAs(ParseStatusSrun& status, const char* id, const char* otherKind) {
  const auto measurement = CABase::CA.GetMeasurement(status, id);
  if (!measurement) return nullptr;
  auto typed = std::dynamic_pointer_cast<T>(measurement);
  if (!typed) status.setError(200, otherKind);
  return typed;
}

// ---- Header-suffix verifier: the suffix of keyword Index (0 at the root, optional keywords
// counted) must lie in Minimum..Maximum, else 130 "Invalid header suffix". A family names it
// under its own name with a 'verifier' line of its table ----
template <int Index, unsigned Minimum, unsigned Maximum>
void VerifySuffix(HandlerContext& c) {
  CABase::VerifyHeader(Index, Minimum, Maximum, c.header, c.status);
}

// ---- The placeholder of a header whose behaviour is not built yet: a clear error 200, never a
// silent success ----
inline constexpr const char* NotImplementedText = "Not implemented";
inline void NotImplemented(HandlerContext& c) {
  c.status.setError(200, NotImplementedText);
}

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
