// Analysis windows (analysis chains) and measurement windows: opening, deleting and selecting
// them, each by a request to the application and a wait with a fixed limit until it shows.
#include <algorithm>
#include <cctype>

#include "kestra/measurement_view.h"
#include "solvane/cabase.h"
#include "srun/eeinfo.h"

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

using Shared::Identifier;

namespace {

// Requests changes to analysis chains and measurement windows, then polls until the application
// shows them or a limit runs out. Chain changes are followed through the pending flag; window
// changes run through ClientInvoke, where an event handler or the chain's current view shows the
// outcome. A lookup that answers null ends the command with the status as it stands. Several steps
// use a local status, so that their errors reach the client only when copied or replaced on
// purpose.
constexpr long long kChainAddLimitMilliseconds = 10000;
constexpr long long kChainRemoveLimitMilliseconds = 120000;
constexpr long long kMeasurementWindowLimitMilliseconds = 60000;
constexpr long long kPrimaryWindowLimitMilliseconds = 10000;
// Compared with a mapped window name as a whole, so the bar and the index are part of the match.
constexpr const char* kTimeOverviewWindow = "timeoverview|0";

// Waits on the calling thread until the chains have carried out every requested change.
bool WaitForChains(Shared::IAnalysisChains& chains, long long limitMs) {
  // With nothing pending the loop body is skipped and the answer is true at once. The flag is read
  // again after the loop, so a change that completes just as the limit runs out still counts as
  // done.
  const auto start = CABase::Now();
  while (chains.PendingChanges() && !CABase::DoEventsTimeout(start, limitMs)) {
  }
  return !chains.PendingChanges();
}

}  // namespace

void CABase::SelectWindow(const std::string& analysisType, DTOListSrun* in, ParseStatusSrun& status) {
  const int index = InputInteger(in);
  // The selection reports into its own status; both its return value and that status must be good
  // before the command succeeds. Otherwise its code and secondary text are carried over to the
  // client.
  ParseStatusSrun selection;
  if (SetSelectedAnalysis(selection, analysisType, index) && selection.isSuccess()) {
    status.setSuccess();
  } else {
    status.setError(selection.errorCode(), selection.secondaryString());
  }
}

void CABase::SelectWindowQuery(const std::string& analysisType, DTOListSrun* out, ParseStatusSrun& status) {
  const auto analysis = GetSelectedAnalysis(status);
  if (!analysis) return;
  // The index is answered only when the selected analysis is of the type the query asks about; a
  // selection of another type is an error, not an empty answer.
  if (analysis->Info().AnalysisType != analysisType) {
    status.setError(200, "Analysis type not selected");
    return;
  }
  if (OutputInteger(analysis->Index(), status, out)) status.setSuccess();
}

void CABase::SelectAllWindowQuery(DTOListSrun* out, ParseStatusSrun& status) {
  const auto system = GetSystem(status);
  if (!system) return;
  // Each analysis adds two responses, name then index, so two open analyses give four. With no
  // analyses the answer is empty and still a success.
  for (const auto& analysis : system->Analyses().InstantiatedAnalyses()) {
    const auto name = m_applicationNameMappings.GetKey(analysis->Info().AnalysisType, true);
    // A type without a mapped name is answered as an empty string, which keeps the name and index
    // pairs aligned. A refused append ends the query before success is set, and the responses
    // already appended stay.
    if (!OutputString(name.value_or(""), status, out) || !OutputInteger(analysis->Index(), status, out))
      return;
  }
  status.setSuccess();
}

void CABase::SelectActiveWindowQuery(DTOListSrun* out, ParseStatusSrun& status) {
  const auto analysis = GetSelectedAnalysis(status);
  if (!analysis) return;
  const auto name = m_applicationNameMappings.GetKey(analysis->Info().AnalysisType, true);
  if (OutputString(name.value_or(""), status, out) && OutputInteger(analysis->Index(), status, out)) {
    status.setSuccess();
  }
}

void CABase::DisplayNewWindow(const std::string& analysisType, const std::optional<std::string>& sourceType,
                              ParseStatusSrun& status) {
  const auto system = GetSystem(status);
  if (!system) return;
  // Both types are checked before anything is requested, so a refusal leaves the chains unchanged.
  // The source type is optional and is checked only when given.
  if (!IsAnalysisTypeAvailable(analysisType) || (sourceType && !IsSourceTypeAvailable(*sourceType))) {
    status.setError(200, "Application type not available");
    return;
  }
  std::optional<Shared::AcquisitionSourceInformation> source;
  if (sourceType) source.emplace(Identifier::NewIdentifier(), *sourceType);
  auto& chains = system->AnalysisChains();
  // The identifier is made here and passed with the request, because it is the key by which the
  // new chain is found once the wait is over.
  const Identifier newAnalysis = Identifier::NewIdentifier();
  chains.RequestAddAnalysisChain(newAnalysis, analysisType, std::nullopt, source);
  if (!WaitForChains(chains, kChainAddLimitMilliseconds)) {
    status.setError(200, "Timeout waiting for Application Window to be added/removed");
    return;
  }
  const auto chain = chains.GetAnalysisChain(newAnalysis);
  // No longer pending does not mean added: the chain is looked up again, and its absence is
  // reported separately from a timeout.
  if (!chain) {
    status.setError(200, "Application not found");
    return;
  }
  // The new window is selected for the commands that follow. The outcome of this selection is not
  // passed on; the command succeeds because the chain exists.
  ParseStatusSrun selection;
  SetSelectedAnalysis(selection, analysisType, chain->Index());
  status.setSuccess();
}

void CABase::DisplayWindowDelete(const std::string& analysisType, int index, ParseStatusSrun& status) {
  const auto system = GetSystem(status);
  if (!system) return;
  // Type and index find the instance, but the removal is requested by its identifier, so the
  // lookup has to come first.
  const auto analysis = system->Analyses().GetAnalysisInstance(analysisType, index);
  if (!analysis) {
    status.setError(200, "Application window not found");
    return;
  }
  auto& chains = system->AnalysisChains();
  chains.RequestRemoveAnalysisChain(analysis->ID());
  if (!WaitForChains(chains, kChainRemoveLimitMilliseconds)) {
    status.setError(200, "Timeout waiting for Application Window to be added");
    return;
  }
  // After the removal the selection is set again with no type named and index 0. Its status is
  // dropped, so the command reports the deletion alone.
  ParseStatusSrun selection;
  SetSelectedAnalysis(selection, std::nullopt, 0);
  status.setSuccess();
}

void CABase::DisplayWindowDelete(const std::string& analysisType, DTOListSrun* in, ParseStatusSrun& status) {
  DisplayWindowDelete(analysisType, InputInteger(in), status);
}

// On the client's thread: requests the window's addition or removal and waits until the chain
// shows the wanted state. True when the window is present at the end.
bool CABase::ChangeMeasurementWindow(const std::shared_ptr<Shared::IAnalysisChainParameter>& chain,
                                     const std::string& windowName, bool add) {
  // The flag starts at the opposite of the wanted state, so the loop below cannot end before the
  // handler has seen the window appear or disappear. On a timeout without such an event it keeps
  // this value: false for an addition, true for a removal.
  m_measurementIsAvailable = !add;
  // The handler is attached before the request, so a change that completes quickly is not missed.
  // It holds its own copy of the window name but writes to this object's flag, which is why it is
  // removed again after the wait.
  const auto token =
      chain->PendingChangesCompleteChanged().Add([this, windowName](Shared::IAnalysisChainParameter* c) {
        const auto views = c->MeasurementViews();
        m_measurementIsAvailable = std::find(views.begin(), views.end(), windowName) != views.end();
      });
  if (add) {
    chain->RequestAddMeasurementView(windowName, false);
  } else {
    chain->RequestRemoveMeasurementView(windowName, false);
  }
  const auto start = Now();
  // A completed change that does not bring the wanted state does not end the wait; the loop goes
  // on until a later one does or 60 seconds have passed.
  while (m_measurementIsAvailable != add && !DoEventsTimeout(start, kMeasurementWindowLimitMilliseconds)) {
  }
  // Detach on the timeout path too, or the handler would stay on the chain and keep writing the
  // flag during later requests.
  chain->PendingChangesCompleteChanged().Remove(token);
  return m_measurementIsAvailable;
}

std::optional<std::string> CABase::MappedWindow(const EnumMappings& map, DTOListSrun* in,
                                                ParseStatusSrun& status) {
  // An empty result means the error is already on the status, so callers return without setting
  // one of their own.
  auto window = map.Map.GetItem(InputEnum(in));
  if (!window) status.setError(200, "Measurement not supported");
  return window;
}

void CABase::DisplayNewMeasWindow(const EnumMappings& map, DTOListSrun* in, ParseStatusSrun& status) {
  // The mnemonic is resolved before the chain, so an unsupported measurement is reported as such
  // even when no application is selected.
  const auto window = MappedWindow(map, in, status);
  if (!window) return;
  const auto chain = SelectedChain(status);
  if (!chain) return;
  if (IsMeasurementOpen(chain, *window)) {
    status.setError(200, "Measurement already running");
    return;
  }
  // The result tells whether the window is present at the end, so false here means that the
  // addition did not show in time.
  if (!ClientInvoke([&] { return ChangeMeasurementWindow(chain, *window, true); })) {
    status.setError(200, "Timeout waiting for measurement to be added");
    return;
  }
  status.setSuccess();
}

void CABase::DeleteMeasWindow(const EnumMappings& map, DTOListSrun* in, ParseStatusSrun& status) {
  const auto window = MappedWindow(map, in, status);
  if (!window) return;
  const auto chain = SelectedChain(status);
  if (!chain) return;
  if (!IsMeasurementOpen(chain, *window)) {
    status.setError(200, "Measurement not running");
    return;
  }
  // The test is the reverse of the one for adding: true means the window is still present, so the
  // removal did not show in time.
  if (ClientInvoke([&] { return ChangeMeasurementWindow(chain, *window, false); })) {
    status.setError(200, "Timeout waiting for measurement to be deleted");
    return;
  }
  status.setSuccess();
}

void CABase::SelectMeasWindow(const EnumMappings& map, DTOListSrun* in, ParseStatusSrun& status) {
  const auto window = MappedWindow(map, in, status);
  if (!window) return;
  // Refused by name before any chain is looked up, so this answer does not depend on whether the
  // window is open.
  if (*window == kTimeOverviewWindow) {
    status.setError(200, "Time Overview cannot be Primary measurement.");
    return;
  }
  SelectMeasWindowHelper(*window, status);
}

// On the client's thread: makes the window primary and waits until the chain shows it. A
// request that the application refuses is reported with its verdict.
bool CABase::SelectMeasWindowHelper(const std::string& windowName, ParseStatusSrun& status) {
  const auto chain = GetSelectedAnalysisChain(status);
  if (!chain) return false;
  if (!IsMeasurementOpen(chain, windowName)) {
    status.setError(200, "Measurement not running");
    return false;
  }
  // The measurement lookup has its own status, because a missing measurement is handled inside the
  // call below and must not leave an error on the command.
  ParseStatusSrun lookup;
  const auto measurement =
      GetMeasurement(lookup, Shared::MeasurementViewParser::MeasurementIdentifier(windowName));
  // Filled inside the invoked function and read after it, which keeps a refusal apart from a
  // timeout; the boolean result is false for both.
  std::optional<Shared::SetVal> refused;
  const bool primary = ClientInvoke([&] {
    if (!measurement || measurement->IsOverview())
      return chain->RequestedPrimaryMeasurementView() == windowName;
    const auto token = chain->PrimaryMeasurementViewChanged().Add([](Shared::IAnalysisChainParameter*) {});
    const Shared::SetVal verdict = chain->RequestSetPrimaryMeasurementView(windowName);
    // Only these two verdicts count as a refusal and skip the wait. After any other verdict the
    // chain's primary view decides.
    if (verdict == Shared::SetVal::Invalid || verdict == Shared::SetVal::ChangeDisabled) refused = verdict;
    const auto start = Now();
    while (!refused && chain->PrimaryMeasurementView() != windowName &&
           !DoEventsTimeout(start, kPrimaryWindowLimitMilliseconds)) {
    }
    chain->PrimaryMeasurementViewChanged().Remove(token);
    return chain->PrimaryMeasurementView() == windowName;
  });
  // Tested before the timeout, since a refused request usually leaves the primary view unchanged
  // as well and would otherwise be reported as a timeout.
  if (refused) {
    ParameterSetResultHandler(*refused, status);
    return false;
  }
  if (!primary) {
    status.setError(200, "Timeout waiting for measurement to be selected");
    return false;
  }
  status.setSuccess();
  return true;
}

void CABase::SelectMeasWindowQuery(const EnumMappings& map, DTOListSrun* out, ParseStatusSrun& status) {
  const auto chain = GetSelectedAnalysisChain(status);
  if (!chain) return;
  // The window name is mapped back to its mnemonic; a primary view that the map does not know is
  // answered with an error.
  const auto mnemonic = map.Map.GetKey(chain->PrimaryMeasurementView(), true);
  if (!mnemonic) {
    status.setError(200, "Analysis selected is not running");
    return;
  }
  if (OutputEnumDto(mnemonic->c_str(), status, out)) status.setSuccess();
}

// Windows without a mnemonic or without a running measurement are skipped.
void CABase::OptimizeMeasWindowQuery(DTOListSrun* out, ParseStatusSrun& status) {
  const auto chain = GetSelectedAnalysisChain(status);
  if (!chain) return;
  const auto windows = chain->MeasurementViews();
  if (windows.empty()) {
    status.setError(200, "No Measurement running");
    return;
  }
  for (const auto& window : windows) {
    const auto mnemonic = MapMeasurements.Map.GetKey(window, true);
    // The size test protects the subtraction below, which would wrap around for a name shorter
    // than two characters.
    if (!mnemonic || window.size() < 2) continue;
    ParseStatusSrun lookup;
    // Cuts the last two characters, the bar and a one-digit index, to get the measurement's
    // identifier: "timeoverview|0" has 14 characters and leaves "timeoverview".
    const auto measurement = GetMeasurement(lookup, window.substr(0, window.size() - 2));
    if (!measurement || !measurement->Optimized() || measurement->IsOverview()) continue;
    std::string upper = *mnemonic;
    // The cast to unsigned char is needed because std::toupper is undefined for negative values
    // other than EOF.
    for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!OutputString(upper, status, out)) return;
  }
  // Reached even when every window was skipped, so an empty answer is a success here, unlike a
  // chain without windows.
  status.setSuccess();
}

// The selected analysis's chain; none sets "No application is selected".
std::shared_ptr<Shared::IAnalysisChainParameter> CABase::SelectedChain(ParseStatusSrun& status) {
  // The lookup's own error stays in this local status, so the callers report one fixed message
  // whatever the cause.
  ParseStatusSrun lookup;
  auto chain = GetSelectedAnalysisChain(lookup);
  if (!chain) status.setError(200, "No application is selected");
  return chain;
}

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
