// Application access: the system, the selected analysis and its activation, and the lookups of
// parameters, chains and running measurements that every handler starts with.
#include <algorithm>

#include "kestra/clock.h"
#include "kestra/event_loop.h"
#include "solvane/cabase.h"
#include "srun/eeinfo.h"

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

using Shared::IAnalysis;
using Shared::Identifier;

// Resolves what a command acts on: first the running system, then the selected analysis, then its
// parameters, chain or measurements. The variants taking a status add an error 200 to the plain
// lookup when the result is null. The selection is shared state that GetSelectedAnalysis checks
// against the system and stores again on each call, so the lookups built on it follow analyses
// that open and close. Activation is confirmed by polling, with Now and DoEventsTimeout as the
// clock.
std::shared_ptr<Shared::IKestraSystem> CABase::GetSystem() {
  Shared::ClientContext::Initialize(Shared::ClientType::RemoteControl);
  return RunningSystem();
}

std::shared_ptr<Shared::IKestraSystem> CABase::GetSystem(ParseStatusSrun& status) {
  auto system = GetSystem();
  if (!system) status.setError(200, "Server application is not running");
  return system;
}

std::shared_ptr<IAnalysis> CABase::GetSelectedAnalysis() {
  const auto system = GetSystem();
  std::shared_ptr<IAnalysis> selection = Selection();
  if (!system) {
    selection = nullptr;
  } else if (selection) {
    // The stored selection is looked up again by its ID, so an analysis the application no longer
    // knows becomes null and is not used stale.
    selection = system->Analyses().GetAnalysisInstance(selection->ID());
  }
  // Falls back to the active analysis. If A was selected but has closed and B is active, B is
  // returned and stored as the new selection.
  if (!selection && system) {
    const Identifier active = system->AnalysisChains().ActiveAnalysis();
    if (!active.IsEmpty()) selection = system->Analyses().GetAnalysisInstance(active);
  }
  // A null outcome is stored as well, so a selection that could not be resolved is dropped.
  Select(selection);
  return selection;
}

std::shared_ptr<IAnalysis> CABase::GetSelectedAnalysis(ParseStatusSrun& status) {
  auto analysis = GetSelectedAnalysis();
  if (!analysis) status.setError(200, "No selected application");
  return analysis;
}

std::shared_ptr<IAnalysis> CABase::SetSelectedAnalysis(ParseStatusSrun& status,
                                                       const std::optional<std::string>& analysisType,
                                                       int index) {
  // The old selection is cleared first, so an early return or an unknown application leaves
  // nothing selected; the next GetSelectedAnalysis then falls back to the active analysis.
  Select(nullptr);
  const auto system = GetSystem(status);
  // A missing analysis type returns null without an error of its own; a missing system has been
  // reported by GetSystem.
  if (!analysisType || !system) return nullptr;
  auto analysis = system->Analyses().GetAnalysisInstance(*analysisType, index);
  Select(analysis);
  if (!analysis) {
    status.setError(200, "Application not found");
  } else if (!SetActiveAnalysis(analysis->ID(), status)) {
    status.setError(200, "Application could not be made active");
  }
  return analysis;
}

bool CABase::SetActiveAnalysis(const Identifier& analysis, ParseStatusSrun& status) {
  const auto system = GetSystem(status);
  if (!system) return false;
  auto& chains = system->AnalysisChains();
  chains.SetActiveAnalysis(analysis);
  const bool active = ClientInvoke([&chains, &analysis] {
    // The handler is empty because the loop below detects the change by polling; the subscription
    // lasts just as long as the wait.
    const auto token = chains.ActiveAnalysisChanged().Add([](const Shared::ClientNotifyArgs&) {});
    const auto start = Now();
    // The comparison comes first, so an analysis that is already active ends the loop without a
    // sleep. The body is empty because DoEventsTimeout does the event handling and the pause.
    while (!(chains.ActiveAnalysis() == analysis) && !DoEventsTimeout(start, ActivationLimitMilliseconds)) {
    }
    chains.ActiveAnalysisChanged().Remove(token);
    // The state is compared once more, not inferred from the timeout, so an activation that lands
    // during the last poll still counts.
    return chains.ActiveAnalysis() == analysis;
  });
  if (!active) status.setError(200, "Timeout waiting for application to become active");
  return active;
}

std::shared_ptr<Shared::IAnalysisParameters> CABase::GetSelectedAnalysisParameters(ParseStatusSrun& status) {
  const auto analysis = GetSelectedAnalysis(status);
  // An analysis without system parameters gives null with no error set here.
  return analysis ? analysis->SystemParameters() : nullptr;
}

std::shared_ptr<Pelvane::IPelvaneAnalysisParameters> CABase::GetSelectedPelvaneAnalysisParameters(
    ParseStatusSrun& status) {
  // Parameters of another kind also give null without an error, so callers that need one must set
  // it themselves.
  return std::dynamic_pointer_cast<Pelvane::IPelvaneAnalysisParameters>(
      GetSelectedAnalysisParameters(status));
}

std::shared_ptr<Shared::IAnalysisChainParameter> CABase::GetSelectedAnalysisChain(ParseStatusSrun& status) {
  const auto analysis = GetSelectedAnalysis(status);
  // The plain GetSystem is enough: without a system there is no selected analysis either, and the
  // line above has then reported that.
  const auto system = GetSystem();
  if (!analysis || !system) return nullptr;
  return system->AnalysisChains().GetAnalysisChain(analysis->ID());
}

std::shared_ptr<Shared::IMeasurement> CABase::GetMeasurement(ParseStatusSrun& status,
                                                             const std::string& measurementId) {
  const auto analysis = GetSelectedAnalysis(status);
  if (!analysis) return nullptr;
  auto* internal = dynamic_cast<Shared::IAnalysisInternal*>(analysis.get());
  // An analysis without the internal interface is treated like one whose measurement is not
  // running, and gives the same error.
  auto measurement = internal ? internal->GetMeasurement(measurementId) : nullptr;
  if (!measurement) status.setError(200, "Measurement not running");
  return measurement;
}

std::optional<std::vector<std::shared_ptr<Shared::IMeasurement>>> CABase::GetMeasurements(
    ParseStatusSrun& status) {
  const auto analysis = GetSelectedAnalysis(status);
  if (!analysis) return std::nullopt;
  auto* internal = dynamic_cast<Shared::IAnalysisInternal*>(analysis.get());
  auto measurements = internal ? internal->Measurements() : std::nullopt;
  // Only an absent list is an error. An empty one is a valid answer, meaning that no measurement
  // is running.
  if (!measurements) status.setError(200, "Cant get running measurements");
  return measurements;
}

bool CABase::IsMeasurementOpen(const std::shared_ptr<Shared::IAnalysisChainParameter>& chain,
                               std::string_view windowName) {
  if (!chain) return false;
  const auto views = chain->MeasurementViews();
  // The name must match a view exactly, including case.
  return std::find(views.begin(), views.end(), windowName) != views.end();
}

bool CABase::IsMeasurementOpen(std::string_view windowName, ParseStatusSrun& status) {
  const auto analysis = GetSelectedAnalysis();
  const auto system = GetSystem();
  const auto chain = analysis && system ? system->AnalysisChains().GetAnalysisChain(analysis->ID()) : nullptr;
  // A false with an error means there was no chain to search, while a false without one means the
  // window is not open.
  if (!chain) {
    status.setError(200, "No application is selected");
    return false;
  }
  return IsMeasurementOpen(chain, windowName);
}

bool CABase::IsAnalysisTypeAvailable(std::string_view analysisType) {
  const auto system = GetSystem();
  // Without a system the answer is a plain false with no error, as in IsSourceTypeAvailable.
  if (!system) return false;
  const auto available = system->Analyses().AvailableAnalyses();
  return std::any_of(
      available.begin(), available.end(),
      [analysisType](const Shared::AnalysisInformation& info) { return info.AnalysisType == analysisType; });
}

bool CABase::IsSourceTypeAvailable(std::string_view sourceType) {
  const auto system = GetSystem();
  if (!system) return false;
  const auto available = system->Sources().AvailableSources();
  return std::find(available.begin(), available.end(), sourceType) != available.end();
}

void CABase::SystemReset(ParseStatusSrun& status) {
  const auto system = GetSystem();
  ClientInvoke([&system] {
    // A missing system is skipped, and the reset still reports success.
    if (system) system->Preset();
  });
  status.setSuccess();
}

void CABase::AddApplicationNameMapping(const std::string& scpiName, const std::string& analysisType) {
  // The first mapping of a name wins. A repeated registration is ignored, so a command set can add
  // its mapping more than once.
  if (!m_applicationNameMappings.ContainsKey(scpiName)) m_applicationNameMappings.Add(scpiName, analysisType);
}

const StringMapping& CABase::ApplicationNameMappings() const {
  return m_applicationNameMappings;
}

void CABase::TraceCommand(const char*) {}

void CABase::TraceCommand(const HeaderSrun&) {}

std::int64_t CABase::Now() {
  return Shared::Clock::Current()->NowMilliseconds();
}

// Handles waiting events, sleeps for one poll interval, then tests the time, so a call always
// costs at least one poll. `start` must come from Now(), which reads the same clock. The limit
// itself is still in time: with a limit of 100, an elapsed 100 gives false and 101 gives true.
bool CABase::DoEventsTimeout(std::int64_t start, std::int64_t limitMs) {
  Shared::Application::DoEvents();
  const auto clock = Shared::Clock::Current();
  clock->Sleep(PollMilliseconds);
  return clock->NowMilliseconds() - start > limitMs;
}

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
