// Parameter writes and error reporting: every write of an application parameter goes through one
// mapping of the application's verdict; header-suffix checks; exceptions of handlers.
#include <algorithm>

#include "solvane/cabase.h"
#include "srun/eeinfo.h"
#include "srun/headers.h"

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

using Shared::SetVal;

namespace {

// Turns parameter writes into status errors by one scheme: a missing parameter is error 200, and
// the verdict of a write that was made goes through ParameterSetResultHandler. Inputs that need
// converting, such as a number from the list or a mnemonic, are converted first, and a failure
// there ends the command before the write. The header checks and the exception handlers report on
// the same status.
constexpr const char* kParameterNotAvailable = "Parameter not available";
// Longer exception texts are cut, so a message of 250 characters keeps its first 199.
constexpr std::size_t kMaxExceptionText = 199;

// Writes through the parameter when it exists, then maps the verdict.
template <class Parameter, class Write>
void WriteParameter(const std::shared_ptr<Parameter>& parameter, ParseStatusSrun& status, Write write) {
  // Tested before the callable runs, so the lambdas passed in can use the parameter without a null
  // check.
  if (!parameter) {
    status.setError(200, kParameterNotAvailable);
    return;
  }
  CABase::ParameterSetResultHandler(write(*parameter), status);
}

}  // namespace

void CABase::ParameterSetResultHandler(SetVal setResult, ParseStatusSrun& status) {
  switch (setResult) {
    case SetVal::Invalid:
      status.setError(222, "Data not valid");
      break;
    // Both ends of the range give the same error, so the client cannot tell from it which limit
    // was passed.
    case SetVal::BelowMinimum:
    case SetVal::AboveMaximum:
      status.setError(222, "Data Out of Range");
      break;
    case SetVal::ChangeDisabled:
      status.setError(200, "Parameter change is disabled");
      break;
    // Any verdict not listed above counts as success, so a new refusing verdict needs its own case
    // here.
    default:
      status.setSuccess();
      break;
  }
}

void CABase::SetNumericParameter(const std::shared_ptr<Shared::INumericSetting>& parameter, double value,
                                 ParseStatusSrun& status) {
  WriteParameter(parameter, status, [value](Shared::INumericSetting& p) { return p.SetValue(value); });
}

void CABase::SetNumericParameter(const std::shared_ptr<Shared::INumericParameter>& parameter,
                                 DTOListSrun* list, ParseStatusSrun& status, int index) {
  // The null test cannot be left to WriteParameter, because InputDouble below already needs the
  // parameter to read the value.
  if (!parameter) {
    status.setError(200, kParameterNotAvailable);
    return;
  }
  double value = 0.0;
  try {
    value = InputDouble(list, *parameter, index);
  } catch (const ParameterInputError& refused) {
    HandleException(status, refused);
    return;
  }
  ParameterSetResultHandler(parameter->SetValue(value), status);
}

void CABase::SetNumericParameterAuto(const std::shared_ptr<Shared::INumericParameter>& parameter,
                                     bool automatic, ParseStatusSrun& status) {
  WriteParameter(parameter, status,
                 [automatic](Shared::INumericParameter& p) { return p.SetAuto(automatic); });
}

void CABase::SetBooleanParameter(const std::shared_ptr<Shared::IBooleanParameter>& parameter, bool value,
                                 ParseStatusSrun& status) {
  WriteParameter(parameter, status, [value](Shared::IBooleanParameter& p) { return p.SetValue(value); });
}

void CABase::SetStringParameter(const std::shared_ptr<Shared::IStringParameter>& parameter,
                                const std::string& text, ParseStatusSrun& status) {
  WriteParameter(parameter, status, [&text](Shared::IStringParameter& p) { return p.SetValue(text); });
}

void CABase::SetEnumParameter(const std::shared_ptr<Shared::IEnumParameterBase>& parameter,
                              std::string_view mnemonic, const EnumMappings& map, ParseStatusSrun& status) {
  // The mnemonic is translated before the parameter is tested, so an unknown one gives "Invalid
  // enumeration value" even when the parameter is missing.
  const auto valueName = map.Map.GetItem(mnemonic);
  if (!valueName) {
    status.setError(200, "Invalid enumeration value");
    return;
  }
  WriteParameter(parameter, status,
                 [&valueName](Shared::IEnumParameterBase& p) { return p.SetValueString(*valueName); });
}

void CABase::VerifyHeader(int keywordIndex, unsigned minimum, unsigned maximum, HeaderSrun& header,
                          ParseStatusSrun& status) {
  // The index is checked before the keyword is fetched; one outside 0 to kMaxKeywords - 1 ends in
  // the same error as a bad suffix.
  const bool known = keywordIndex >= 0 && keywordIndex < HeaderSrun::kMaxKeywords;
  const unsigned suffix = known ? header.IthKeyword(keywordIndex)->suffix() : 0;
  // Both limits are inclusive: with 1 and 4, suffix 4 passes while 0 and 5 give error 130.
  if (known && suffix >= minimum && suffix <= maximum) {
    status.setSuccess();
  } else {
    status.setError(130, "Invalid header suffix");
  }
}

void CABase::VerifyHeader(int keywordIndex, unsigned maximum, HeaderSrun& header, ParseStatusSrun& status) {
  VerifyHeader(keywordIndex, 0, maximum, header, status);
}

void CABase::HandleException(ParseStatusSrun& status, const std::exception& exception) {
  const std::string_view message = exception.what();
  // The cut is copied into a string because a string_view is not terminated at its end, and
  // setError is given a C string.
  const std::string text(message.substr(0, std::min(message.size(), kMaxExceptionText)));
  status.setError(200, text.c_str());
}

void CABase::HandleException(ParseStatusSrun& status, const std::exception_ptr& exception) {
  // Rethrowing a null exception_ptr is undefined, so it is answered before the try block.
  if (!exception) {
    status.setError(200, "Unknown exception");
    return;
  }
  try {
    // Rethrowing is the way to reach the held exception's type; one not derived from
    // std::exception has no text to report and ends as unknown.
    std::rethrow_exception(exception);
  } catch (const std::exception& thrown) {
    HandleException(status, thrown);
  } catch (...) {
    status.setError(200, "Unknown exception");
  }
}

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
