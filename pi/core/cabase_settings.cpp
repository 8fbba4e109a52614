// Settings the whole analysis shares: timing, measurement frequency, power units, the intensity
// colours, the time-axis limits, trace resets and the update ratio. The settings family is one
// table: each row names the application parameter, how it is read and written, and what the
// operations do when the selected analysis has no analyzer parameters.
#include <chrono>
#include <thread>

#include "kestra/clock.h"
#include "kestra/event_loop.h"
#include "kestra/traces.h"
#include "solvane/cabase.h"
#include "srun/eeinfo.h"

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

using Pelvane::IAnalysisTimingParameters;
using Pelvane::IPelvaneAnalysisParameters;

// How a setting is read, written and answered.
enum class SettingKind { Value, Automatic, Boolean, Enumeration };

// One row of the settings table. SetSetting and QuerySetting do all the work from such a row, so a
// new setting needs a row and a handler pair instead of code of its own.
struct CABase::SettingDescriptor {
  // Must fit what the getter returns: a numeric parameter for Value and Automatic, a boolean one
  // for Boolean, an enum one for Enumeration.
  SettingKind kind;
  // Fetches the application parameter anew for each operation from the analyzer parameters
  // selected at that time. The rows fill it with instances of the templates below; a null result
  // means that the parameter is absent.
  std::shared_ptr<Shared::IParameter> (*parameter)(IPelvaneAnalysisParameters&);
  // Must be set in Enumeration rows, where SetSetting and QuerySetting dereference it without a
  // test. The other kinds do not read it and leave it null.
  const EnumMappings* map;
  // Whether the set and the query report 200 "Invalid parameter" without analyzer parameters.
  bool setNeedsParameters;
  bool queryNeedsParameters;
};

namespace {

// The getter is a template argument, so each instance is an ordinary function that fits the
// table's pointer type. Without timing parameters it returns null, which a query answers with
// "Parameter not available" and not with "Invalid parameter".
template <std::shared_ptr<Shared::INumericParameter> (IAnalysisTimingParameters::*Member)()>
std::shared_ptr<Shared::IParameter> TimingNumber(IPelvaneAnalysisParameters& parameters) {
  const auto timing = parameters.AnalysisTiming();
  return timing ? ((*timing).*Member)() : nullptr;
}

// Does for enum getters what TimingNumber does for numeric ones; the return type is part of the
// member pointer's type, so one template cannot take both.
template <std::shared_ptr<Shared::IEnumParameterBase> (IAnalysisTimingParameters::*Member)()>
std::shared_ptr<Shared::IParameter> TimingEnum(IPelvaneAnalysisParameters& parameters) {
  const auto timing = parameters.AnalysisTiming();
  return timing ? ((*timing).*Member)() : nullptr;
}

// P has to be spelled out in each row because the getter's type depends on it. The result is
// widened to IParameter to give all kinds one signature, and As narrows it again.
template <class P, std::shared_ptr<P> (IPelvaneAnalysisParameters::*Member)()>
std::shared_ptr<Shared::IParameter> Analyzer(IPelvaneAnalysisParameters& parameters) {
  return (parameters.*Member)();
}

using S = CABase::SettingDescriptor;
using K = SettingKind;
using IP = IPelvaneAnalysisParameters;
using ITP = IAnalysisTimingParameters;
using Shared::IBooleanParameter;
using Shared::IEnumParameterBase;
using Shared::INumericParameter;

// With both flags false, neither the set nor the query adds an "Invalid parameter" error when
// there are no analyzer parameters.
const S kStartReference{K::Enumeration, TimingEnum<&ITP::StartReference>, &CABase::MapTimingReference, false,
                        false};
const S kPowerUnits{K::Enumeration, Analyzer<IEnumParameterBase, &IP::PowerUnits>, &CABase::MapPowerUnits,
                    false, false};
// Here only the set reports missing analyzer parameters; the query then ends without a response
// and adds no error of its own.
const S kFrequency{K::Value, Analyzer<INumericParameter, &IP::MeasurementFrequency>, nullptr, true, false};
const S kCenterLock{K::Boolean, Analyzer<IBooleanParameter, &IP::LockCenterFrequencyToMeasurementFrequency>,
                    nullptr, true, false};
const S kFrequencyStart{K::Value, Analyzer<INumericParameter, &IP::MeasurementStartFrequency>, nullptr, true,
                        true};
const S kFrequencyStop{K::Value, Analyzer<INumericParameter, &IP::MeasurementStopFrequency>, nullptr, true,
                       true};
const S kFrequencySpan{K::Value, Analyzer<INumericParameter, &IP::MeasurementBandwidth>, nullptr, true, true};
const S kFrequencyStep{K::Value, Analyzer<INumericParameter, &IP::MeasurementFrequencyStepSize>, nullptr,
                       true, true};
// Shares its parameter with kFrequencyStep. Only the kind differs, so this row works on the
// automatic flag and the other on the number. The rows for spectrum length, analysis length and
// analysis start are paired in the same way.
const S kFrequencyStepAuto{K::Automatic, Analyzer<INumericParameter, &IP::MeasurementFrequencyStepSize>,
                           nullptr, true, true};
const S kSpectrumMode{K::Enumeration, TimingEnum<&ITP::SpectrumMode>, &CABase::MapSpectrumTime, true, true};
const S kSpectrumStart{K::Value, TimingNumber<&ITP::SpectrumOffset>, nullptr, true, true};
const S kSpectrumLengthAuto{K::Automatic, TimingNumber<&ITP::SpectrumLengthRequested>, nullptr, true, true};
const S kSpectrumLength{K::Value, TimingNumber<&ITP::SpectrumLengthRequested>, nullptr, true, true};
// Used by a query alone, so the flag for the set has no effect in this row.
const S kSpectrumLengthActual{K::Value, TimingNumber<&ITP::SpectrumLengthActual>, nullptr, true, true};
const S kAnalysisLengthAuto{K::Automatic, TimingNumber<&ITP::LengthRequested>, nullptr, false, false};
const S kAnalysisLength{K::Value, TimingNumber<&ITP::LengthRequested>, nullptr, false, false};
const S kAnalysisStartAuto{K::Automatic, TimingNumber<&ITP::Offset>, nullptr, false, false};
const S kAnalysisStart{K::Value, TimingNumber<&ITP::Offset>, nullptr, false, false};
const S kAnalysisLengthActual{K::Value, TimingNumber<&ITP::LengthActual>, nullptr, false, false};

// Gives null for a null parameter and also for one of another type, so a row whose kind does not
// match its getter looks like a setting whose parameter is missing.
template <class P>
std::shared_ptr<P> As(const std::shared_ptr<Shared::IParameter>& parameter) {
  return std::dynamic_pointer_cast<P>(parameter);
}

}  // namespace

std::shared_ptr<Shared::IParameter> CABase::SettingParameter(const SettingDescriptor& setting,
                                                             bool needsParameters, bool& found,
                                                             ParseStatusSrun& status) {
  const auto parameters = GetSelectedPelvaneAnalysisParameters(status);
  // Tells the callers whether analyzer parameters exist, not whether the setting's own parameter
  // does; that one may still be null. It is assigned on every path that returns, so the callers
  // can leave their variable uninitialised.
  found = parameters != nullptr;
  if (!parameters) {
    if (needsParameters) status.setError(200, "Invalid parameter");
    return nullptr;
  }
  return setting.parameter(*parameters);
}

void CABase::SetSetting(const SettingDescriptor& setting, DTOListSrun* in, ParseStatusSrun& status) {
  bool found;
  const auto parameter = SettingParameter(setting, setting.setNeedsParameters, found, status);
  // The client's input is read only beyond this point, so it stays unread when there are no
  // analyzer parameters.
  if (!found) return;
  switch (setting.kind) {
    case SettingKind::Value:
      SetNumericParameter(As<INumericParameter>(parameter), in, status);
      break;
    case SettingKind::Automatic:
      // The flag is taken from the input here, while the Value case passes the whole list on and
      // leaves the reading to SetNumericParameter.
      SetNumericParameterAuto(As<INumericParameter>(parameter), InputBool(in), status);
      break;
    case SettingKind::Boolean:
      SetBooleanParameter(As<IBooleanParameter>(parameter), InputBool(in), status);
      break;
    case SettingKind::Enumeration:
      SetEnumParameter(As<IEnumParameterBase>(parameter), InputEnum(in), *setting.map, status);
      break;
  }
}

void CABase::QuerySetting(const SettingDescriptor& setting, DTOListSrun* out, ParseStatusSrun& status) {
  bool found;
  const auto parameter = SettingParameter(setting, setting.queryNeedsParameters, found, status);
  // No response is added in this case. A null parameter with found set goes on to the output
  // helper, which reports it as not available.
  if (!found) return;
  switch (setting.kind) {
    case SettingKind::Value:
      OutputNumericParameter(As<INumericParameter>(parameter), status, out);
      break;
    case SettingKind::Automatic:
      OutputNumericParameterAuto(As<INumericParameter>(parameter), status, out);
      break;
    case SettingKind::Boolean:
      OutputBooleanParameter(As<IBooleanParameter>(parameter), status, out);
      break;
    case SettingKind::Enumeration:
      OutputEnumParameter(As<IEnumParameterBase>(parameter), *setting.map, status, out);
      break;
  }
}

// Defines a set and query pair with the full handler signature, of which only one list and the
// status are used. Each expansion ends with a function body, so no semicolon follows a use.
#define SOLVANE_SETTING_HANDLERS(SetName, QueryName, descriptor)                                      \
  void CABase::SetName(CPSrun*, DTOListSrun* in, DriverSrun*, HeaderSrun&, ParseStatusSrun& status) { \
    SetSetting(descriptor, in, status);                                                               \
  }                                                                                                   \
  void CABase::QueryName(CPSrun*, DTOListSrun*, DTOListSrun* out, DriverSrun*, HeaderSrun&,           \
                         ParseStatusSrun& status) {                                                   \
    QuerySetting(descriptor, out, status);                                                            \
  }
#define SOLVANE_SHORT_SETTING_HANDLERS(SetName, QueryName, descriptor) \
  void CABase::SetName(DTOListSrun* in, ParseStatusSrun& status) {     \
    SetSetting(descriptor, in, status);                                \
  }                                                                    \
  void CABase::QueryName(DTOListSrun* out, ParseStatusSrun& status) {  \
    QuerySetting(descriptor, out, status);                             \
  }

// Each line ties two members of CABase to the same row, so a set and its query cannot end up on
// different parameters. Both names must be declared in the class with the signature that the macro
// produces.
SOLVANE_SETTING_HANDLERS(SetAnalysisStartReference, QueryAnalysisStartReference, kStartReference)
SOLVANE_SETTING_HANDLERS(SetPowerUnits, QueryPowerUnits, kPowerUnits)
SOLVANE_SETTING_HANDLERS(SetMeasurementFrequency, QueryMeasurementFrequency, kFrequency)
SOLVANE_SETTING_HANDLERS(SetFreqCenterLock, QryFreqCenterLock, kCenterLock)
SOLVANE_SHORT_SETTING_HANDLERS(SetMeasurementFreqStart, QueryMeasurementFreqStart, kFrequencyStart)
SOLVANE_SHORT_SETTING_HANDLERS(SetMeasurementFreqStop, QueryMeasurementFreqStop, kFrequencyStop)
SOLVANE_SHORT_SETTING_HANDLERS(SetMeasurementFreqSpan, QueryMeasurementFreqSpan, kFrequencySpan)
SOLVANE_SHORT_SETTING_HANDLERS(SetMeasurementFreqStep, QueryMeasurementFreqStep, kFrequencyStep)
SOLVANE_SHORT_SETTING_HANDLERS(SetMeasurementFreqStepAuto, QueryMeasurementFreqStepAuto, kFrequencyStepAuto)
SOLVANE_SETTING_HANDLERS(SetSpectrumTimeMode, QuerySpectrumTimeMode, kSpectrumMode)
SOLVANE_SETTING_HANDLERS(SetSpectrumStart, QuerySpectrumStart, kSpectrumStart)
SOLVANE_SETTING_HANDLERS(SetAutoSpectrumLength, QueryAutoSpectrumLength, kSpectrumLengthAuto)
SOLVANE_SETTING_HANDLERS(SetSpectrumLength, QuerySpectrumLength, kSpectrumLength)
SOLVANE_SETTING_HANDLERS(SetAutoAnalysisLength, QueryAutoAnalysisLength, kAnalysisLengthAuto)
SOLVANE_SETTING_HANDLERS(SetAnalysisLength, QueryAnalysisLength, kAnalysisLength)
SOLVANE_SETTING_HANDLERS(SetAnalysisStartAuto, QueryAnalysisStartAuto, kAnalysisStartAuto)
SOLVANE_SETTING_HANDLERS(SetAnalysisStart, QueryAnalysisStart, kAnalysisStart)

#undef SOLVANE_SETTING_HANDLERS
#undef SOLVANE_SHORT_SETTING_HANDLERS

void CABase::QuerySpectrumLengthActual(CPSrun*, DTOListSrun*, DTOListSrun* out, DriverSrun*, HeaderSrun&,
                                       ParseStatusSrun& status) {
  // Has no matching set. Without analyzer parameters this query reports "Invalid parameter",
  // whereas QueryAnalysisLengthActual adds no error, as their rows differ in the query flag.
  QuerySetting(kSpectrumLengthActual, out, status);
}

void CABase::QueryAnalysisLengthActual(CPSrun*, DTOListSrun*, DTOListSrun* out, DriverSrun*, HeaderSrun&,
                                       ParseStatusSrun& status) {
  QuerySetting(kAnalysisLengthActual, out, status);
}

// The intensity colour gradient of the system's global display settings.
std::shared_ptr<Shared::IEnumParameterBase> CABase::ColorGradient(ParseStatusSrun& status,
                                                                  const char* missingText) {
  const auto system = GetSystem(status);
  // The cast gives null both for a missing system and for one of another type. No error is added
  // for either, so status keeps what GetSystem left in it.
  auto* pelvane = dynamic_cast<Pelvane::IPelvaneSystem*>(system.get());
  if (!pelvane) return nullptr;
  const auto globals = pelvane->GlobalHIParameters();
  if (!globals) {
    status.setError(200, missingText);
    return nullptr;
  }
  const auto gradient = globals->IntensityColorGradient();
  // A null gradient is returned with the error already set, so callers need only test the pointer.
  if (!gradient) status.setError(200, missingText);
  return gradient;
}

void CABase::setColor(CPSrun*, DTOListSrun* in, DriverSrun*, HeaderSrun&, ParseStatusSrun& status) {
  const std::string mnemonic = InputEnum(in);
  if (const auto gradient = ColorGradient(status, "Unable to access Measurement")) {
    SetEnumParameter(gradient, mnemonic, MapColors, status);
  }
}

void CABase::queryColor(CPSrun*, DTOListSrun*, DTOListSrun* out, DriverSrun*, HeaderSrun&,
                        ParseStatusSrun& status) {
  if (const auto gradient = ColorGradient(status, "Unable to access Parameters")) {
    OutputEnumParameter(gradient, MapColors, status, out);
  }
}

void CABase::QryTimeLimit(std::shared_ptr<Shared::INumericParameter> (IPelvaneAnalysisParameters::*axis)(),
                          DTOListSrun* out, ParseStatusSrun& status, bool maximum) {
  // The lookup gets a status of its own, so that its error does not reach the client. Whether the
  // analyzer parameters or the axis parameter is missing, the answer is the same 113.
  ParseStatusSrun lookup;
  const auto parameters = GetSelectedPelvaneAnalysisParameters(lookup);
  const auto limits = parameters ? ((*parameters).*axis)() : nullptr;
  if (!limits) {
    status.setError(113, "Command not found");
    return;
  }
  if (OutputDouble(maximum ? limits->Maximum() : limits->Minimum(), status, out)) status.setSuccess();
}

void CABase::QryTimeScalingMaxMin(CPSrun*, DTOListSrun*, DTOListSrun* out, DriverSrun*, HeaderSrun&,
                                  ParseStatusSrun& status, bool maximum) {
  QryTimeLimit(&IPelvaneAnalysisParameters::TimeAxisScale, out, status, maximum);
}

void CABase::QryTimeOffsetMaxMin(CPSrun*, DTOListSrun*, DTOListSrun* out, DriverSrun*, HeaderSrun&,
                                 ParseStatusSrun& status, bool maximum) {
  QryTimeLimit(&IPelvaneAnalysisParameters::TimeAxisOffset, out, status, maximum);
}

void CABase::ResetTraces(Shared::ITraceParametersCollection& traces) {
  for (const auto& trace : traces.Traces()) {
    // Traces of another type, or without a reset parameter, are passed over without an error; the
    // others are reset by writing true.
    auto* processed = dynamic_cast<Shared::IProcessedTraceParameters*>(trace.get());
    const auto reset = processed ? processed->ResetProcessing() : nullptr;
    if (reset) reset->SetValue(true);
  }
}

void CABase::UpdateRatio(bool phosphor, ParseStatusSrun& status, DTOListSrun* out) {
  // The count is a member because the event handler below raises it. It has to be zero before the
  // handler is attached, or an earlier query would add to this rate.
  m_numOfMessages = 0;
  const auto parameters = GetSelectedAnalysisParameters(status);
  if (!parameters) return;
  const auto collections = parameters->ResultsConsumedParameters();
  if (!collections) {
    status.setError(200, "Unable to access parameters");
    return;
  }
  const auto clock = Shared::Clock::Current();
  const auto start = clock->NowMilliseconds();
  const std::size_t index = phosphor ? 1 : 0;
  // Phosphor uses the second collection, everything else the first. If the list is too short the
  // pointer is null, the counting is skipped and the answer is 0.
  const auto collection = index < collections->size() ? (*collections)[index] : nullptr;
  if (collection && collection->ProducerAvailable()) {
    const auto token = collection->ResultsComplete().Add(
        [this](Shared::IResultsCollectionParameter*) { ++m_numOfMessages; });
    // Holds up the caller for the whole interval, 2 seconds for phosphor and 5 otherwise, while
    // completions are counted. The handler refers to this object and is removed as soon as the
    // interval ends.
    clock->Sleep(phosphor ? 2000 : 5000);
    collection->ResultsComplete().Remove(token);
  }
  // The rate uses the time that really passed, not the nominal sleep. For example, 100 completions
  // in 5000 ms give 100 / 5.0 = 20 per second.
  const auto elapsedSeconds = static_cast<double>(clock->NowMilliseconds() - start) / 1000.0;
  Shared::Application::DoEvents();
  // Nothing counted is a rate of 0, also over an interval too short for the clock to see.
  if (m_numOfMessages == 0) {
    OutputDouble(0.0, status, out);
  } else if (elapsedSeconds > 0) {
    OutputDouble(m_numOfMessages / elapsedSeconds, status, out);
  } else {
    status.setError(200, "Unable to calculate ratio- division by 0");
  }
}

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
