// The handler shapes that most headers of every command set share, as templates over a getter.
// A family's table names them as handlers; only handlers that do something of their own are
// written by hand.
//
// A getter finds the application object a header works on and reports where it finds none:
//     std::shared_ptr<Parameter> Getter(HeaderSrun& header, ParseStatusSrun& status);
// It returns null after setting the error it wants the controller to read (or none), and the
// shape then returns without touching the application. The header is passed so that a getter can
// choose a trace or marker by a keyword's numeric suffix.
#pragma once

#include <memory>
#include <string>

#include "solvane/cabase.h"
#include "srun/eeinfo.h"
#include "srun/headers.h"

class CPSrun;
class DriverSrun;
class DTOListSrun;
class ParseStatusSrun;

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

// ---- Settings: the set form writes through CABase's set-result mapping, the query form answers
// the current value ----

// A number: MINimum and MAXimum write the parameter's bounds (CABase::SetNumericParameter).
template <auto Getter>
void SetNumeric(CPSrun*, DTOListSrun* parameters, DriverSrun*, HeaderSrun& header, ParseStatusSrun& status) {
  if (auto parameter = Getter(header, status)) CABase::CA.SetNumericParameter(parameter, parameters, status);
}
template <auto Getter>
void QueryNumeric(CPSrun*, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun& header,
                  ParseStatusSrun& status) {
  if (auto parameter = Getter(header, status))
    CABase::CA.OutputNumericParameter(parameter, status, responses);
}

// The automatic state of a number.
template <auto Getter>
void SetAuto(CPSrun*, DTOListSrun* parameters, DriverSrun*, HeaderSrun& header, ParseStatusSrun& status) {
  const bool automatic = CABase::CA.InputBool(parameters);
  if (auto parameter = Getter(header, status))
    CABase::CA.SetNumericParameterAuto(parameter, automatic, status);
}
template <auto Getter>
void QueryAuto(CPSrun*, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun& header,
               ParseStatusSrun& status) {
  if (auto parameter = Getter(header, status))
    CABase::CA.OutputNumericParameterAuto(parameter, status, responses);
}

// An on/off setting.
template <auto Getter>
void SetBoolean(CPSrun*, DTOListSrun* parameters, DriverSrun*, HeaderSrun& header, ParseStatusSrun& status) {
  const bool value = CABase::CA.InputBool(parameters);
  if (auto parameter = Getter(header, status)) CABase::CA.SetBooleanParameter(parameter, value, status);
}
template <auto Getter>
void QueryBoolean(CPSrun*, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun& header,
                  ParseStatusSrun& status) {
  if (auto parameter = Getter(header, status))
    CABase::CA.OutputBooleanParameter(parameter, status, responses);
}

// An enumerated setting, its mnemonics mapped to application values by Map.
template <auto Getter, const EnumMappings& Map>
void SetEnum(CPSrun*, DTOListSrun* parameters, DriverSrun*, HeaderSrun& header, ParseStatusSrun& status) {
  const std::string mnemonic = CABase::CA.InputEnum(parameters);
  if (auto parameter = Getter(header, status)) CABase::CA.SetEnumParameter(parameter, mnemonic, Map, status);
}
template <auto Getter, const EnumMappings& Map>
void QueryEnum(CPSrun*, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun& header,
               ParseStatusSrun& status) {
  if (auto parameter = Getter(header, status))
    CABase::CA.OutputEnumParameter(parameter, Map, status, responses);
}

// ---- Actions: a command without parameters that triggers the application by writing true to a
// boolean parameter (rescale, reset, restart processing) ----
template <auto Getter>
void Trigger(CPSrun*, DTOListSrun*, DriverSrun*, HeaderSrun& header, ParseStatusSrun& status) {
  if (auto parameter = Getter(header, status)) CABase::CA.SetBooleanParameter(parameter, true, status);
}

// ---- Results: FETCh answers the latest result; READ first waits until the analysis delivered
// complete results (CABase's read wait), then answers as FETCh does ----

// Whether a result query waits for complete results first.
enum class ResultQuery { Fetch, Read };

namespace detail {
// CABase as a type that depends on the template arguments, so that the read wait is looked up
// when a READ shape is instantiated.
template <auto>
struct DeferredCABase {
  using type = CABase;
};

// False when a READ found no complete results (the status holds why): nothing is answered then.
template <ResultQuery Query, auto Getter>
bool WaitForRead(ParseStatusSrun& status) {
  if constexpr (Query == ResultQuery::Read) {
    return DeferredCABase<Getter>::type::CA.PerformRead(status);
  } else {
    return true;
  }
}
}  // namespace detail

// A scalar result (an IScalarResult): its value, or the invalid-value number when it is not valid.
template <auto Getter, ResultQuery Query = ResultQuery::Fetch>
void AnswerScalar(CPSrun*, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun& header,
                  ParseStatusSrun& status) {
  auto result = Getter(header, status);
  if (!result) return;
  if (!detail::WaitForRead<Query, Getter>(status)) return;
  CABase::CA.OutputScalarResult(*result, status, responses);
}

// A waveform result (an IWaveformResult) as one block of floats with the fields of Property
// (X 4, Y maximum 1, Y minimum 2).
template <auto Getter, int Property = Shared::YMaximum, ResultQuery Query = ResultQuery::Fetch>
void AnswerWaveform(CPSrun*, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun& header,
                    ParseStatusSrun& status) {
  auto result = Getter(header, status);
  if (!result) return;
  if (!detail::WaitForRead<Query, Getter>(status)) return;
  CABase::CA.OutputWaveformResult(*result, Property, status, responses);
}

// ---- Header-suffix verifier: the suffix of keyword Index (0 at the root, optional keywords
// counted) must lie in Minimum..Maximum, else 130 "Invalid header suffix" ----
template <int Index, unsigned Minimum, unsigned Maximum>
void VerifySuffix(HeaderSrun& header, ParseStatusSrun& status) {
  CABase::VerifyHeader(Index, Minimum, Maximum, header, status);
}

// ---- The placeholder of a header whose behaviour is not built yet: a clear error 200, never a
// silent success ----
inline constexpr const char* NotImplementedText = "Not implemented";
inline void NotImplemented(CPSrun*, DTOListSrun*, DriverSrun*, HeaderSrun&, ParseStatusSrun& status) {
  status.setError(200, NotImplementedText);
}
inline void NotImplemented(CPSrun*, DTOListSrun*, DTOListSrun*, DriverSrun*, HeaderSrun&,
                           ParseStatusSrun& status) {
  status.setError(200, NotImplementedText);
}

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
