// Status conditions as SCPI events: the per-analysis records that watch each analysis's status
// manager, the queues that carry conditions from application threads to the delegator's one
// thread, the report to the host's event queue, and the per-measurement status query.
#include <any>
#include <climits>

#include "host_bridge.h"
#include "solvane/cabase.h"
#include "srun/eeinfo.h"

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

using Shared::IStatusCondition;
using Shared::IStatusConditionsManager;

// Watches one analysis's status manager while the analysis exists.
struct CABase::AnalysisSpecificStuff {
  // Null when the analysis has no system parameters or these have no manager; the record then
  // exists but watches nothing.
  std::shared_ptr<IStatusConditionsManager> StatusMgr;
  // Shares ownership, so the analysis lives at least as long as its record.
  std::shared_ptr<Shared::IAnalysis> m_a;
  std::optional<Shared::EventToken> token;

  // The handler keeps a reference to parent, so the record and its subscription must be gone
  // before the CABase is.
  AnalysisSpecificStuff(std::shared_ptr<Shared::IAnalysis> analysis, CABase& parent)
      : m_a(std::move(analysis)) {
    const auto parameters = m_a->SystemParameters();
    StatusMgr = parameters ? parameters->StatusManager() : nullptr;
    if (!StatusMgr) return;
    token = StatusMgr->StatusConditionChanged().Add(
        [&parent](IStatusConditionsManager* manager, const std::shared_ptr<IStatusCondition>& condition,
                  bool added) { parent.OnStatusCondition(manager, condition, added); });
  }
  ~AnalysisSpecificStuff() {
    if (StatusMgr && token) StatusMgr->StatusConditionChanged().Remove(*token);
  }
  // A copy would remove the same token a second time.
  AnalysisSpecificStuff(const AnalysisSpecificStuff&) = delete;
  AnalysisSpecificStuff& operator=(const AnalysisSpecificStuff&) = delete;
};

void CABase::AddAnalysisRecord(const std::shared_ptr<Shared::IAnalysis>& analysis) {
  std::lock_guard lock(m_analysisStuffLock);
  // A second record for the same analysis would report each condition twice. The test and the
  // insertion share one lock, so two callers cannot both pass it.
  if (m_analysisStuff.contains(analysis->ID())) return;
  m_analysisStuff.emplace(analysis->ID(), std::make_shared<AnalysisSpecificStuff>(analysis, *this));
}

void CABase::OnAnalysisRemoved(const Shared::ClientNotifyArgs& arguments) {
  // The pointer form of any_cast gives null for an argument of another type instead of throwing.
  const auto* id = std::any_cast<Shared::Identifier>(&arguments.Argument);
  if (!id) return;
  // Declared outside the locked scope so that the destructor, which unsubscribes, runs after the
  // lock is released. A copy held by GetSelectedAnalysisStatusConditionsFilter can delay that
  // further.
  std::shared_ptr<AnalysisSpecificStuff> record;
  {
    std::lock_guard lock(m_analysisStuffLock);
    const auto entry = m_analysisStuff.find(*id);
    if (entry == m_analysisStuff.end()) return;
    record = std::move(entry->second);
    m_analysisStuff.erase(entry);
  }
}

// The records go first, which ends their subscriptions, and only then are the queues emptied;
// otherwise a watched analysis could refill a queue just cleared. Each lock is released before the
// next is taken.
void CABase::ForgetAnalysisRecords() {
  {
    std::lock_guard lock(m_analysisStuffLock);
    m_analysisStuff.clear();
  }
  {
    std::lock_guard lock(m_addedStatusConditionsLock);
    m_addedStatusConditions.clear();
  }
  std::lock_guard lock(m_removedStatusConditionsLock);
  m_removedStatusConditions.clear();
}

void CABase::OnStatusCondition(IStatusConditionsManager* manager,
                               const std::shared_ptr<IStatusCondition>& condition, bool added) {
  if (m_appShuttingDown) return;
  Shared::STADelegator* delegator = m_delegator;
  if (!delegator) return;
  auto& list = added ? m_addedStatusConditions : m_removedStatusConditions;
  {
    // Released before the delegator is called, because the flush takes the same lock.
    std::lock_guard lock(added ? m_addedStatusConditionsLock : m_removedStatusConditionsLock);
    list.push_back(StatusConditionAdded{manager->AnalysisID(), condition});
  }
  if (added) {
    // Each condition asks for a flush of its own, but the first one to run reports everything
    // queued so far. A later one may find the list empty and then does nothing.
    delegator->BlindInvoke([this] { FlushAddedConditions(); });
  } else {
    delegator->BlindInvoke([this] { FlushRemovedConditions(); });
  }
}

// On the delegator's thread; reports under the list's lock, so events keep the order in which
// the conditions arrived.
void CABase::FlushAddedConditions() {
  std::lock_guard lock(m_addedStatusConditionsLock);
  for (const auto& entry : m_addedStatusConditions) {
    const auto information = entry.Condition ? entry.Condition->ErrorInformation() : nullptr;
    if (information) AddErrorToEventQueue(*information);
  }
  m_addedStatusConditions.clear();
}

// A removed condition has no effect on the event queue.
void CABase::FlushRemovedConditions() {
  std::lock_guard lock(m_removedStatusConditionsLock);
  m_removedStatusConditions.clear();
}

namespace {

// While calibrating without debugging, the application's calibration messages stay out of the
// event queue.
bool DroppedWhileCalibrating(int errorNumber) {
  // For example, 1001 and 1999 still get through, while 1002 and 2000 are dropped.
  return errorNumber == 1000 || errorNumber == 1002 || errorNumber == 1003 || errorNumber >= 2000;
}

bool Calibrating(Shared::IKestraSystem& system) {
  if (!system.Options().CalibrationEnabled()) return false;
  // If no system is running, debugging counts as off and the result is true.
  const auto running = Shared::KestraSystem::System();
  return !(running && running->Options().DebuggingEnabled());
}

}  // namespace

void CABase::AddErrorToEventQueue(const Shared::PIErrorInformation& information) {
  const auto system = RunningSystem();
  if (!system) return;
  if (Calibrating(*system) && DroppedWhileCalibrating(information.ErrorNumber)) return;
  if (!information.EventQueue) return;
  gpibAddEvent(information.EventQueueErrorNumber, information.Description, information.SecondaryDescription);
}

std::unique_ptr<Shared::IFilteredStatusConditions> CABase::GetSelectedAnalysisStatusConditionsFilter() {
  const auto analysis = GetSelectedAnalysis();
  if (!analysis) return nullptr;
  std::shared_ptr<AnalysisSpecificStuff> record;
  {
    // Only the shared pointer is copied under the lock. The copy keeps the record alive while its
    // manager is asked for the filter after the release.
    std::lock_guard lock(m_analysisStuffLock);
    const auto entry = m_analysisStuff.find(analysis->ID());
    if (entry != m_analysisStuff.end()) record = entry->second;
  }
  return record && record->StatusMgr ? record->StatusMgr->GetFilteredConditionsInterface() : nullptr;
}

namespace {

int EventNumberOf(const IStatusCondition& condition) {
  const auto information = condition.ErrorInformation();
  if (!information) return 10000;
  // Errors that do not go to the event queue are shifted by 10000, so error 1002 is answered as
  // 11002. A condition without error information gives plain 10000.
  return information->EventQueue ? information->EventQueueErrorNumber : information->ErrorNumber + 10000;
}

}  // namespace

void CABase::MeasurementStatusQuery(CPSrun*, DTOListSrun*, DTOListSrun* out, DriverSrun*, HeaderSrun&,
                                    ParseStatusSrun& status, const char* measurementId) {
  const auto chain = GetSelectedAnalysisChain(status);
  if (!chain) return;
  const std::string measurement = measurementId ? measurementId : "";
  // The test for an open measurement takes the name with "|0" appended, while the filter below
  // takes the bare name.
  if (!IsMeasurementOpen(chain, measurement + "|0")) {
    status.setError(200, "Measurement not running");
    return;
  }
  const auto filter = GetSelectedAnalysisStatusConditionsFilter();
  if (!filter) {
    status.setError(200, "Status conditions are unavailable");
    return;
  }
  filter->SetGroupFilter(-INT_MAX, INT_MAX);
  filter->SetMeasurementFilter(measurement);
  const auto conditions = filter->CurrentConditions();
  if (conditions.empty()) {
    // The empty case has the same form as a real event, a number followed by a text, so a client
    // can read both alike.
    if (OutputInteger(0, status, out) && OutputString("No events to report", status, out))
      status.setSuccess();
    return;
  }
  for (const auto& condition : conditions) {
    const auto message = condition ? condition->Message() : std::nullopt;
    // A condition without a message is left out entirely, so a number is not sent without its
    // text.
    if (!message) continue;
    // A refused output ends the query with its error in status; pairs added earlier stay in the
    // list.
    if (!OutputInteger(EventNumberOf(*condition), status, out) || !OutputString(message, status, out)) return;
  }
  status.setSuccess();
}

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
