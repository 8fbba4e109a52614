// CABase: the one road from every command handler, of the core or of a plug-in, to the
// application. Its single instance CABase::CA holds the application's system, the remote-control
// client that runs work on the application's thread and the analysis that commands address; it
// reads handler parameters out of the parsed list, answers queries into the response list, and
// turns the application's verdict on every parameter write into the SCPI outcome.
//
// Handlers call it on the host's server thread, one at a time. Errors go onto the status record
// the handler passes in; failures that a handler cannot go on from are thrown, and the handler's
// wrapper turns them into error 200 through HandleException.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kestra/analysis.h"
#include "kestra/analysis_chains.h"
#include "kestra/client.h"
#include "kestra/event.h"
#include "kestra/markers.h"
#include "kestra/parameters.h"
#include "kestra/pelvane.h"
#include "kestra/results.h"
#include "kestra/status_conditions.h"
#include "kestra/stop_waiter.h"
#include "kestra/system.h"
#include "kestra/traces.h"
#include "solvane/api.h"
#include "solvane/mnemonic_maps.h"

class CPSrun;
class DTOListSrun;
class DriverSrun;
class HeaderSrun;
class ParseStatusSrun;

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

class ResultsCompleteOverlappedCommand;

// A parameter that a handler cannot use: a numeric keyword (MINimum, MAXimum, DEFault, UP, DOWN)
// where no value can stand for it, or a parameter entry missing from the list.
class SOLVANE_API ParameterInputError : public std::runtime_error {
 public:
  explicit ParameterInputError(const std::string& message);
  ~ParameterInputError() override;
};

// One member of an application enumeration, for GetEnumFromString.
template <class E>
struct EnumMember {
  const char* name;
  E value;
};

class SOLVANE_API CABase : public Shared::RemotableObject {
 public:
  static CABase CA;

  // The core's mnemonic maps.
  static const EnumMappings MapTraceSelection;
  static const EnumMappings MapMarkerMode;
  static const EnumMappings MapTimingReference;
  static const EnumMappings MapPowerUnits;
  static const EnumMappings MapSpectrumTime;
  static const EnumMappings MapColors;
  static const EnumMappings MapMeasurements;

  // Poll period of every wait, and the limit of the wait for an analysis to become active.
  static constexpr std::int64_t PollMilliseconds = 15;
  static constexpr std::int64_t ActivationLimitMilliseconds = 5000;
  // Capacity of the shared text buffer at construction.
  static constexpr int InitialBufferSize = 1024;

  CABase();
  ~CABase() override;
  CABase(const CABase&) = delete;
  CABase& operator=(const CABase&) = delete;

  // ---- Set-up and life (called by the application) ----
  // `target` is the application's remote-control client: wait target and IPIClient at once.
  void SetClient(const std::shared_ptr<IOverlappedCmdWaitTarget>& target);
  // Null after a system was set means the application goes away: the selection and the
  // subscriptions' state are dropped and the shutting-down flag is set. Otherwise it clears the flag.
  void SetSystem(const std::shared_ptr<Shared::IKestraSystem>& system);
  void AppShuttingDown();
  bool IsAppShuttingDown() const;
  // Watches the analysis chains (and, unless skipAddressWatch, the GPIB primary address). Throws
  // std::runtime_error("Server not running") without a system.
  void SubscribeToEvents(bool skipAddressWatch);
  void UnsubscribeFromEvents(bool skipAddressWatch);

  // ---- Application access (called by handlers) ----
  std::shared_ptr<Shared::IKestraSystem> GetSystem();
  std::shared_ptr<Shared::IKestraSystem> GetSystem(ParseStatusSrun& status);
  // The analysis a remote command selected while it exists, else the application's active one.
  std::shared_ptr<Shared::IAnalysis> GetSelectedAnalysis();
  std::shared_ptr<Shared::IAnalysis> GetSelectedAnalysis(ParseStatusSrun& status);
  // Selects the analysis of that type and index and makes it active; a null type only clears.
  std::shared_ptr<Shared::IAnalysis> SetSelectedAnalysis(ParseStatusSrun& status,
                                                         const std::optional<std::string>& analysisType,
                                                         int index);
  // Asks the application to make the analysis active and waits (limit 5000 ms) until it is.
  bool SetActiveAnalysis(const Shared::Identifier& analysis, ParseStatusSrun& status);
  std::shared_ptr<Shared::IAnalysisParameters> GetSelectedAnalysisParameters(ParseStatusSrun& status);
  std::shared_ptr<Pelvane::IPelvaneAnalysisParameters> GetSelectedPelvaneAnalysisParameters(
      ParseStatusSrun& status);
  std::shared_ptr<Shared::IAnalysisChainParameter> GetSelectedAnalysisChain(ParseStatusSrun& status);
  std::shared_ptr<Shared::IMeasurement> GetMeasurement(ParseStatusSrun& status,
                                                       const std::string& measurementId);
  std::optional<std::vector<std::shared_ptr<Shared::IMeasurement>>> GetMeasurements(ParseStatusSrun& status);
  static bool IsMeasurementOpen(const std::shared_ptr<Shared::IAnalysisChainParameter>& chain,
                                std::string_view windowName);
  bool IsMeasurementOpen(std::string_view windowName, ParseStatusSrun& status);
  bool IsAnalysisTypeAvailable(std::string_view analysisType);
  bool IsSourceTypeAvailable(std::string_view sourceType);
  // Runs `callable` on the client's (application's) thread, waits for it and answers its result.
  // Throws std::logic_error before SetClient.
  template <class F>
  auto ClientInvoke(F&& callable) {
    return Client().Invoke(std::forward<F>(callable));
  }
  void SystemReset(ParseStatusSrun& status);
  // SCPI name of an analysis type; the first mapping of a name wins.
  void AddApplicationNameMapping(const std::string& scpiName, const std::string& analysisType);
  const StringMapping& ApplicationNameMappings() const;
  static void TraceCommand(const char* text);
  static void TraceCommand(const HeaderSrun& header);
  // One poll step of a wait: runs what is queued to the calling thread, sleeps 15 ms on the
  // current clock, and answers whether more than limitMs have passed since `start`.
  static bool DoEventsTimeout(std::int64_t start, std::int64_t limitMs);
  // The current clock's time, the `start` of a wait.
  static std::int64_t Now();

  // ---- Overlapped commands, operation complete and read waits ----
  // Limits of the quiescent wait, of the wait for stopped producers before continuous
  // acquisition starts, and of the read wait, in milliseconds.
  static constexpr long long QuiescentLimitMilliseconds = 10000000;
  static constexpr long long ProducersStoppedLimitMilliseconds = 1000000;
  static constexpr long long ReadLimitMilliseconds = 604800000;

  // Ends the previous command's wait, makes `command` current and has the client start its wait.
  void AddOLCmd(const std::shared_ptr<IOverlappedCommand>& command);
  void EndOverlappedWait();
  // A results-complete command on the selected analysis, made current (pending when it awaits
  // anything).
  std::shared_ptr<ResultsCompleteOverlappedCommand> StartResultsCompleteCommand();
  // Ends `command`'s pending state at once (its start was refused) and forgets it when current.
  void AbortOverlappedCommand(const std::shared_ptr<ResultsCompleteOverlappedCommand>& command);
  // Stop waits on the client's thread; true when the analysis stopped within the limit.
  bool WaitForProducersStopped(Shared::IAnalysisParameters& parameters, long long limitMs, bool wasRunning);
  bool WaitForQuiescentState(Shared::IAnalysisParameters& parameters, long long limitMs, bool wasRunning);
  void SetInitContinuous(Shared::IAnalysisParameters& parameters,
                         const std::shared_ptr<Shared::IBooleanParameter>& freeRun, bool value,
                         ParseStatusSrun& status);
  // The first step of every READ query: a single acquisition of the selected analysis, waited
  // for on the client's thread until its results are complete.
  bool PerformRead(ParseStatusSrun& status);

  // ---- Status conditions as SCPI events ----
  // The selected analysis's filtered view of its current conditions, or null.
  std::unique_ptr<Shared::IFilteredStatusConditions> GetSelectedAnalysisStatusConditionsFilter();
  // Query handler shape plus the measurement: answers the measurement's current conditions as
  // pairs of event number and message, or 0 and "No events to report".
  void MeasurementStatusQuery(CPSrun* processor, DTOListSrun* in, DTOListSrun* out, DriverSrun* driver,
                              HeaderSrun& header, ParseStatusSrun& status, const char* measurementId);

  // ---- Analysis and measurement windows ----
  // Application windows: the analyses of a type, by index among the windows of that type.
  void SelectWindow(const std::string& analysisType, DTOListSrun* in, ParseStatusSrun& status);
  void SelectWindowQuery(const std::string& analysisType, DTOListSrun* out, ParseStatusSrun& status);
  void SelectAllWindowQuery(DTOListSrun* out, ParseStatusSrun& status);
  void SelectActiveWindowQuery(DTOListSrun* out, ParseStatusSrun& status);
  void DisplayNewWindow(const std::string& analysisType, const std::optional<std::string>& sourceType,
                        ParseStatusSrun& status);
  void DisplayWindowDelete(const std::string& analysisType, int index, ParseStatusSrun& status);
  void DisplayWindowDelete(const std::string& analysisType, DTOListSrun* in, ParseStatusSrun& status);
  // Measurement windows, named by a mnemonic of `map` read from the parameter list.
  void DisplayNewMeasWindow(const EnumMappings& map, DTOListSrun* in, ParseStatusSrun& status);
  void DeleteMeasWindow(const EnumMappings& map, DTOListSrun* in, ParseStatusSrun& status);
  void SelectMeasWindow(const EnumMappings& map, DTOListSrun* in, ParseStatusSrun& status);
  // Makes the open window primary and waits until it is; false with the error otherwise.
  bool SelectMeasWindowHelper(const std::string& windowName, ParseStatusSrun& status);
  void SelectMeasWindowQuery(const EnumMappings& map, DTOListSrun* out, ParseStatusSrun& status);
  void OptimizeMeasWindowQuery(DTOListSrun* out, ParseStatusSrun& status);

  // ---- Shared analysis settings of the selected analysis (analyzer parameters) ----
  // Handler shapes, so that grammar tables bind them directly.
  void SetAnalysisStartReference(CPSrun*, DTOListSrun* in, DriverSrun*, HeaderSrun&, ParseStatusSrun& status);
  void QueryAnalysisStartReference(CPSrun*, DTOListSrun* in, DTOListSrun* out, DriverSrun*, HeaderSrun&,
                                   ParseStatusSrun& status);
  void SetPowerUnits(CPSrun*, DTOListSrun* in, DriverSrun*, HeaderSrun&, ParseStatusSrun& status);
  void QueryPowerUnits(CPSrun*, DTOListSrun* in, DTOListSrun* out, DriverSrun*, HeaderSrun&,
                       ParseStatusSrun& status);
  void SetMeasurementFrequency(CPSrun*, DTOListSrun* in, DriverSrun*, HeaderSrun&, ParseStatusSrun& status);
  void QueryMeasurementFrequency(CPSrun*, DTOListSrun* in, DTOListSrun* out, DriverSrun*, HeaderSrun&,
                                 ParseStatusSrun& status);
  void SetFreqCenterLock(CPSrun*, DTOListSrun* in, DriverSrun*, HeaderSrun&, ParseStatusSrun& status);
  void QryFreqCenterLock(CPSrun*, DTOListSrun* in, DTOListSrun* out, DriverSrun*, HeaderSrun&,
                         ParseStatusSrun& status);
  void SetSpectrumTimeMode(CPSrun*, DTOListSrun* in, DriverSrun*, HeaderSrun&, ParseStatusSrun& status);
  void QuerySpectrumTimeMode(CPSrun*, DTOListSrun* in, DTOListSrun* out, DriverSrun*, HeaderSrun&,
                             ParseStatusSrun& status);
  void SetSpectrumStart(CPSrun*, DTOListSrun* in, DriverSrun*, HeaderSrun&, ParseStatusSrun& status);
  void QuerySpectrumStart(CPSrun*, DTOListSrun* in, DTOListSrun* out, DriverSrun*, HeaderSrun&,
                          ParseStatusSrun& status);
  void SetAutoSpectrumLength(CPSrun*, DTOListSrun* in, DriverSrun*, HeaderSrun&, ParseStatusSrun& status);
  void QueryAutoSpectrumLength(CPSrun*, DTOListSrun* in, DTOListSrun* out, DriverSrun*, HeaderSrun&,
                               ParseStatusSrun& status);
  void SetSpectrumLength(CPSrun*, DTOListSrun* in, DriverSrun*, HeaderSrun&, ParseStatusSrun& status);
  void QuerySpectrumLength(CPSrun*, DTOListSrun* in, DTOListSrun* out, DriverSrun*, HeaderSrun&,
                           ParseStatusSrun& status);
  void SetAutoAnalysisLength(CPSrun*, DTOListSrun* in, DriverSrun*, HeaderSrun&, ParseStatusSrun& status);
  void QueryAutoAnalysisLength(CPSrun*, DTOListSrun* in, DTOListSrun* out, DriverSrun*, HeaderSrun&,
                               ParseStatusSrun& status);
  void SetAnalysisLength(CPSrun*, DTOListSrun* in, DriverSrun*, HeaderSrun&, ParseStatusSrun& status);
  void QueryAnalysisLength(CPSrun*, DTOListSrun* in, DTOListSrun* out, DriverSrun*, HeaderSrun&,
                           ParseStatusSrun& status);
  void SetAnalysisStartAuto(CPSrun*, DTOListSrun* in, DriverSrun*, HeaderSrun&, ParseStatusSrun& status);
  void QueryAnalysisStartAuto(CPSrun*, DTOListSrun* in, DTOListSrun* out, DriverSrun*, HeaderSrun&,
                              ParseStatusSrun& status);
  void SetAnalysisStart(CPSrun*, DTOListSrun* in, DriverSrun*, HeaderSrun&, ParseStatusSrun& status);
  void QueryAnalysisStart(CPSrun*, DTOListSrun* in, DTOListSrun* out, DriverSrun*, HeaderSrun&,
                          ParseStatusSrun& status);
  void QuerySpectrumLengthActual(CPSrun*, DTOListSrun* in, DTOListSrun* out, DriverSrun*, HeaderSrun&,
                                 ParseStatusSrun& status);
  void QueryAnalysisLengthActual(CPSrun*, DTOListSrun* in, DTOListSrun* out, DriverSrun*, HeaderSrun&,
                                 ParseStatusSrun& status);
  // The measurement-frequency range, for the measurement display command set's own handlers.
  void SetMeasurementFreqStart(DTOListSrun* in, ParseStatusSrun& status);
  void QueryMeasurementFreqStart(DTOListSrun* out, ParseStatusSrun& status);
  void SetMeasurementFreqStop(DTOListSrun* in, ParseStatusSrun& status);
  void QueryMeasurementFreqStop(DTOListSrun* out, ParseStatusSrun& status);
  void SetMeasurementFreqSpan(DTOListSrun* in, ParseStatusSrun& status);
  void QueryMeasurementFreqSpan(DTOListSrun* out, ParseStatusSrun& status);
  void SetMeasurementFreqStep(DTOListSrun* in, ParseStatusSrun& status);
  void QueryMeasurementFreqStep(DTOListSrun* out, ParseStatusSrun& status);
  void SetMeasurementFreqStepAuto(DTOListSrun* in, ParseStatusSrun& status);
  void QueryMeasurementFreqStepAuto(DTOListSrun* out, ParseStatusSrun& status);
  // The intensity colour gradient of the system's display settings.
  void setColor(CPSrun*, DTOListSrun* in, DriverSrun*, HeaderSrun&, ParseStatusSrun& status);
  void queryColor(CPSrun*, DTOListSrun* in, DTOListSrun* out, DriverSrun*, HeaderSrun&,
                  ParseStatusSrun& status);
  // Limits of the time-axis scale and offset; 113 "Command not found" without analyzer parameters.
  void QryTimeScalingMaxMin(CPSrun*, DTOListSrun* in, DTOListSrun* out, DriverSrun*, HeaderSrun&,
                            ParseStatusSrun& status, bool maximum);
  void QryTimeOffsetMaxMin(CPSrun*, DTOListSrun* in, DTOListSrun* out, DriverSrun*, HeaderSrun&,
                           ParseStatusSrun& status, bool maximum);
  // Restarts the processing (averaging) of every processed trace of the collection.
  static void ResetTraces(Shared::ITraceParametersCollection& traces);
  // Complete result sets per second of the first collection over 5000 ms, or of the second
  // (phosphor) over 2000 ms.
  void UpdateRatio(bool phosphor, ParseStatusSrun& status, DTOListSrun* out);
  struct SettingDescriptor;

  // ---- Markers of the selected analysis (numbers 0, the reference marker, to Count - 1) ----
  std::shared_ptr<Shared::IMarkers> GetMarkers(ParseStatusSrun& status);
  std::shared_ptr<Shared::IMarkerParameter> GetMarkerParameter(ParseStatusSrun& status, int number);
  std::shared_ptr<Shared::IMeasurementMarkerParameter> GetMeasurementMarkerParameter(
      ParseStatusSrun& status, int number, const std::string& measurementId);
  static double GetMarkerXValue(Shared::IMeasurementMarkerParameter& view,
                                Shared::IXDomainDescription xDomain);
  static double GetMarkerXValue(Shared::IMarkerParameter& marker, Shared::IXDomainDescription xDomain);
  void SetAllMarkersDisabled(ParseStatusSrun& status);
  void MarkerAdd(ParseStatusSrun& status);
  void MarkerDelete(ParseStatusSrun& status);
  void SetMarkerMode(const char* mnemonic, ParseStatusSrun& status);
  void QueryMarkerMode(DTOListSrun* out, ParseStatusSrun& status);
  void SetPeakThreshold(DTOListSrun* in, ParseStatusSrun& status);
  void SetPeakExcursion(DTOListSrun* in, ParseStatusSrun& status);
  void QueryPeakThreshold(DTOListSrun* out, ParseStatusSrun& status);
  void QueryPeakExcursion(DTOListSrun* out, ParseStatusSrun& status);
  void SetMarkerSignalDensityThreshold(DTOListSrun* in, ParseStatusSrun& status);
  void SetMarkerSignalDensityExcursion(DTOListSrun* in, ParseStatusSrun& status);
  void SetMarkerSignalDensitySmoothing(DTOListSrun* in, ParseStatusSrun& status);
  void QryMarkerSignalDensityThreshold(DTOListSrun* out, ParseStatusSrun& status);
  void QryMarkerSignalDensityExcursion(DTOListSrun* out, ParseStatusSrun& status);
  void QryMarkerSignalDensitySmoothing(DTOListSrun* out, ParseStatusSrun& status);
  void SetMarkerTrace(const std::string& measurementId, int number, const EnumMappings& map, DTOListSrun* in,
                      ParseStatusSrun& status);
  void SetMarkerTrace(const std::string& measurementId, int number, DTOListSrun* in, ParseStatusSrun& status);
  void QueryMarkerTrace(const std::string& measurementId, int number, const EnumMappings& map,
                        DTOListSrun* out, ParseStatusSrun& status);
  void QueryMarkerTrace(const std::string& measurementId, int number, DTOListSrun* out,
                        ParseStatusSrun& status);
  void SetMarkerMaximum(const std::string& measurementId, int number, ParseStatusSrun& status);
  void SetMarkerPeakLeft(const std::string& measurementId, int number, ParseStatusSrun& status);
  void SetMarkerPeakRight(const std::string& measurementId, int number, ParseStatusSrun& status);
  void SetMarkerPeakHigher(const std::string& measurementId, int number, ParseStatusSrun& status);
  void SetMarkerPeakLower(const std::string& measurementId, int number, ParseStatusSrun& status);
  void SetMarkerXValue(const std::string& measurementId, Shared::IXDomainDescription xDomain, int number,
                       double x, ParseStatusSrun& status);
  void QueryMarkerXValue(const std::string& measurementId, Shared::IXDomainDescription xDomain, int number,
                         DTOListSrun* out, ParseStatusSrun& status);
  // `property`: Shared::YMaximum or YMinimum (X answers through QueryMarkerXValue).
  void QueryMarkerYValue(const std::string& measurementId, int number, int property, DTOListSrun* out,
                         ParseStatusSrun& status);
  void GetMarkerDeltaY(const std::string& measurementId, int number, DTOListSrun* out,
                       ParseStatusSrun& status);
  void GetMarkerDeltaX(const std::string& measurementId, Shared::IXDomainDescription xDomain, int number,
                       DTOListSrun* out, ParseStatusSrun& status);
  struct MarkerCriterion;

  // ---- Files through the application ----
  // The application's full name for `fileName`: null without a system, empty text (error 200
  // with the reason) when the application cannot build one.
  std::optional<std::string> GetFileName(const std::string& fileName, ParseStatusSrun& status,
                                         const std::string& extension);
  // The same for a measurement's file with the application's default save action set; the
  // extension is the file name's own unless `defaultExtension`.
  std::optional<std::string> GetFileName(const std::string& measurementId, const std::string& fileName,
                                         ParseStatusSrun& status, int saveAction,
                                         bool defaultExtension = true);
  void SaveTrace(const std::string& windowName, const std::string& fileName, Shared::ITraceParameters& trace,
                 ParseStatusSrun& status);
  void LoadTrace(const std::string& windowName, const std::string& fileName, Shared::ITraceParameters& trace,
                 ParseStatusSrun& status);
  // On the client's thread; a failure is error 200 with `message` and the application's reason.
  void Save(const std::string& fileName, Shared::SaveSubset subset, ParseStatusSrun& status,
            const std::string& message);
  void Restore(const std::string& fileName, Shared::SaveSubset subset, ParseStatusSrun& status,
               const std::string& message);
  void SaveData(const std::string& fileName, bool flag, Shared::DataFormat format, ParseStatusSrun& status,
                const std::string& message);
  void RestoreData(const std::string& fileName, bool flag, Shared::DataFormat format, ParseStatusSrun& status,
                   const std::string& message);
  void Export(const std::string& fileName, Shared::SaveSubset subset, Shared::ExportFormat format,
              ParseStatusSrun& status, const std::string& message);

  // ---- Parameter input ----
  // Numbers. A numeric keyword has no value here and throws ParameterInputError; the form with a
  // parameter takes its minimum for MINimum and its maximum for MAXimum.
  double InputDouble(DTOListSrun* list, int index = 0);
  double InputDouble(DTOListSrun* list, const Shared::INumericParameter& limits, int index = 0);
  // The number rounded half away from zero, saturated to the int range.
  int InputInteger(DTOListSrun* list, int index = 0);
  bool InputBool(DTOListSrun* list, int index = 0);
  // The received mnemonic (upper case) in the shared buffer, valid until the next text input.
  const char* InputEnum(DTOListSrun* list, int index = 0);
  // A copy of the received text in the shared buffer, valid until the next text input.
  const char* InputString(DTOListSrun* list, int index = 0);
  // The first min(array size, maximum) numbers, truncated toward zero and saturated.
  void InputIntegerArray(DTOListSrun* list, int* destination, int maximum, int& count, int index = 0);
  // The first min(block length, maximum) bytes; length 0 when the block holds none.
  void InputBlock(DTOListSrun* list, char* destination, int maximum, int& length, int index = 0);
  int BufferSize() const;

  // ---- Response output: each appends one response object; false (object destroyed, the
  // list's error on the status) when the list refuses it ----
  bool OutputDouble(double value, ParseStatusSrun& status, DTOListSrun* out);
  bool OutputInteger(int value, ParseStatusSrun& status, DTOListSrun* out);
  bool OutputScalarResult(const Shared::IScalarResult& result, ParseStatusSrun& status, DTOListSrun* out);
  bool OutputBool(bool value, ParseStatusSrun& status, DTOListSrun* out);
  // A null text answers an empty string.
  bool OutputString(const std::optional<std::string>& text, ParseStatusSrun& status, DTOListSrun* out);
  // Refers to `text` without copying it: it must stay valid until the response has been written.
  bool OutputArbitraryAscii(ParseStatusSrun& status, DTOListSrun* out, const char* text);
  bool OutputFloatArray(const float* values, int count, ParseStatusSrun& status, DTOListSrun* out);
  // A definite-length block holding its own copy of the bytes.
  bool OutputBlock(const void* data, int byteCount, ParseStatusSrun& status, DTOListSrun* out);
  // A refused append becomes 200 "Invalid enumeration value".
  bool OutputEnumDto(const char* mnemonic, ParseStatusSrun& status, DTOListSrun* out);
  // The short form of the mnemonic mapped to the application value; an unmapped value is error 200.
  bool OutputEnum(std::string_view valueName, const EnumMappings& map, ParseStatusSrun& status,
                  DTOListSrun* out);
  bool OutputNumericParameter(const std::shared_ptr<Shared::INumericSetting>& setting,
                              ParseStatusSrun& status, DTOListSrun* out);
  bool OutputNumericParameterAuto(const std::shared_ptr<Shared::INumericParameter>& parameter,
                                  ParseStatusSrun& status, DTOListSrun* out);
  bool OutputBooleanParameter(const std::shared_ptr<Shared::IBooleanParameter>& parameter,
                              ParseStatusSrun& status, DTOListSrun* out);
  bool OutputStringParameter(const std::shared_ptr<Shared::IStringParameter>& parameter,
                             ParseStatusSrun& status, DTOListSrun* out);
  bool OutputEnumParameter(const std::shared_ptr<Shared::IEnumParameterBase>& parameter,
                           const EnumMappings& map, ParseStatusSrun& status, DTOListSrun* out);
  // One block of 4-byte floats, per point X (bit 4), Y maximum (bit 1), Y minimum (bit 2).
  bool OutputWaveformResult(const Shared::IWaveformResult& result, int property, ParseStatusSrun& status,
                            DTOListSrun* out);
  bool OutputWaveform(const Shared::IWaveform& waveform, ParseStatusSrun& status, DTOListSrun* out,
                      int property = Shared::YMaximum);

  // ---- Parameter writes and error reporting: each leaves the status set ----
  void SetNumericParameter(const std::shared_ptr<Shared::INumericSetting>& parameter, double value,
                           ParseStatusSrun& status);
  // Writes the list's number to the parameter: MINimum and MAXimum write the parameter's bounds;
  // DEFault, UP and DOWN are refused with error 200 and nothing is written.
  void SetNumericParameter(const std::shared_ptr<Shared::INumericParameter>& parameter, DTOListSrun* list,
                           ParseStatusSrun& status, int index = 0);
  void SetNumericParameterAuto(const std::shared_ptr<Shared::INumericParameter>& parameter, bool automatic,
                               ParseStatusSrun& status);
  void SetBooleanParameter(const std::shared_ptr<Shared::IBooleanParameter>& parameter, bool value,
                           ParseStatusSrun& status);
  void SetStringParameter(const std::shared_ptr<Shared::IStringParameter>& parameter, const std::string& text,
                          ParseStatusSrun& status);
  // An unmapped mnemonic is 200 "Invalid enumeration value" and nothing is written.
  void SetEnumParameter(const std::shared_ptr<Shared::IEnumParameterBase>& parameter,
                        std::string_view mnemonic, const EnumMappings& map, ParseStatusSrun& status);
  // invalid → 222 "Data not valid"; out of range → 222 "Data Out of Range"; disabled → 200
  // "Parameter change is disabled"; anything else → success.
  static void ParameterSetResultHandler(Shared::SetVal setResult, ParseStatusSrun& status);
  // The suffix of keyword `keywordIndex` (0 = first) must lie in minimum..maximum, else 130.
  static void VerifyHeader(int keywordIndex, unsigned minimum, unsigned maximum, HeaderSrun& header,
                           ParseStatusSrun& status);
  static void VerifyHeader(int keywordIndex, unsigned maximum, HeaderSrun& header, ParseStatusSrun& status);
  // Error 200 with the first 199 characters of the exception's message.
  static void HandleException(ParseStatusSrun& status, const std::exception& exception);
  static void HandleException(ParseStatusSrun& status, const std::exception_ptr& exception);

  // ---- Mnemonic maps ----
  // The member whose name the map gives for `mnemonic`; throws std::invalid_argument when the
  // mnemonic has no key or its value names no member.
  template <class E, std::size_t N>
  static E GetEnumFromString(const EnumMember<E> (&members)[N], const EnumMappings& map,
                             std::string_view mnemonic) {
    const std::string name = MappedValueName(map, mnemonic);
    for (const auto& member : members) {
      if (name == member.name) return member.value;
    }
    throw std::invalid_argument("Invalid enumeration value " + name);
  }
  static std::optional<std::string> GetStringFromEnum(const EnumMappings& map, std::string_view valueName);

 private:
  IPIClient& Client();
  std::shared_ptr<Shared::IKestraSystem> RunningSystem() const;
  static std::string MappedValueName(const EnumMappings& map, std::string_view mnemonic);
  std::shared_ptr<Shared::IAnalysis> Selection() const;
  void Select(std::shared_ptr<Shared::IAnalysis> analysis);
  void OnAnalysisAdded(const Shared::ClientNotifyArgs& arguments);
  void WatchAddress(const std::shared_ptr<Shared::IKestraSystem>& system);
  void StopWatchingAddresses();
  char* BufferFor(int length);
  struct AnalysisSpecificStuff;
  struct StatusConditionAdded {
    Shared::Identifier AnalysisId;
    std::shared_ptr<Shared::IStatusCondition> Condition;
  };
  void OnAnalysisRemoved(const Shared::ClientNotifyArgs& arguments);
  void AddAnalysisRecord(const std::shared_ptr<Shared::IAnalysis>& analysis);
  void ForgetAnalysisRecords();
  void OnStatusCondition(Shared::IStatusConditionsManager* manager,
                         const std::shared_ptr<Shared::IStatusCondition>& condition, bool added);
  void FlushAddedConditions();
  void FlushRemovedConditions();
  void AddErrorToEventQueue(const Shared::PIErrorInformation& information);
  bool ChangeMeasurementWindow(const std::shared_ptr<Shared::IAnalysisChainParameter>& chain,
                               const std::string& windowName, bool add);
  std::optional<std::string> MappedWindow(const EnumMappings& map, DTOListSrun* in, ParseStatusSrun& status);
  std::shared_ptr<Shared::IAnalysisChainParameter> SelectedChain(ParseStatusSrun& status);
  std::shared_ptr<Shared::IParameter> SettingParameter(const SettingDescriptor& setting, bool needsParameters,
                                                       bool& found, ParseStatusSrun& status);
  void SetSetting(const SettingDescriptor& setting, DTOListSrun* in, ParseStatusSrun& status);
  void QuerySetting(const SettingDescriptor& setting, DTOListSrun* out, ParseStatusSrun& status);
  std::shared_ptr<Shared::IEnumParameterBase> ColorGradient(ParseStatusSrun& status, const char* missingText);
  void QryTimeLimit(std::shared_ptr<Shared::INumericParameter> (Pelvane::IPelvaneAnalysisParameters::*axis)(),
                    DTOListSrun* out, ParseStatusSrun& status, bool maximum);
  void SetMarkerCriterion(const MarkerCriterion& criterion, DTOListSrun* in, ParseStatusSrun& status);
  void QueryMarkerCriterion(const MarkerCriterion& criterion, DTOListSrun* out, ParseStatusSrun& status);
  std::shared_ptr<Shared::IMeasurementMarkerParameter> EnabledMarkerView(const std::string& measurementId,
                                                                         int number, const char* notEnabled,
                                                                         ParseStatusSrun& status);
  void PeakSearch(const std::string& measurementId, int number, Shared::SearchMode mode,
                  ParseStatusSrun& status);
  void AnswerMarkerValue(const std::string& measurementId, Shared::IXDomainDescription xDomain, int number,
                         int property, bool delta, DTOListSrun* out, ParseStatusSrun& status);
  bool ReadWait(const std::shared_ptr<Shared::IAnalysisParameters>& parameters, ParseStatusSrun& status);

  struct AddressWatch {
    std::shared_ptr<Shared::INumericParameter> parameter;
    Shared::EventToken token;
  };

  std::shared_ptr<Shared::IKestraSystem> m_pSystem;
  std::shared_ptr<Shared::IAnalysis> m_pSelectedAnalysis;
  std::shared_ptr<IOverlappedCmdWaitTarget> m_pOverlappedCmdWaitTarget;
  std::shared_ptr<IPIClient> m_PIClient;
  std::atomic<bool> m_appShuttingDown{false};
  std::vector<char> m_buffer;
  StringMapping m_applicationNameMappings;
  std::vector<AddressWatch> m_subscribedAddress;
  std::atomic<Shared::STADelegator*> m_delegator{nullptr};
  std::optional<Shared::EventToken> m_chainAddedToken, m_chainRemovedToken;
  // Per-analysis records and the queued conditions, which application threads change.
  std::mutex m_analysisStuffLock;
  std::unordered_map<Shared::Identifier, std::shared_ptr<AnalysisSpecificStuff>> m_analysisStuff;
  std::mutex m_addedStatusConditionsLock, m_removedStatusConditionsLock;
  std::vector<StatusConditionAdded> m_addedStatusConditions, m_removedStatusConditions;
  std::shared_ptr<IOverlappedCommand> m_olc;
  std::atomic<bool> m_resultsComplete{false};
  Shared::StopWaiter m_systemStopWaiter;
  std::atomic<bool> m_measurementIsAvailable{false};
  std::atomic<int> m_numOfMessages{0};
  // Guards the system, which the delegator's thread reads while reporting conditions.
  mutable std::mutex m_systemLock;
  // Guards the selection, which analysis-added events change from application threads.
  mutable std::mutex m_selectionLock;
};

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
