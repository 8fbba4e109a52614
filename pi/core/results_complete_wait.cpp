// The results-complete waiter of an analysis.
#include <algorithm>

#include "kestra/stop_waiter.h"
#include "kestra/system.h"
#include "solvane/overlapped.h"

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

using Shared::IResultsCollectionParameter;

std::shared_ptr<ResultsCompleteWait> ResultsCompleteWait::Create(
    std::shared_ptr<Shared::IAnalysisParameters> parameters, TraceFunc tracer) {
  return std::shared_ptr<ResultsCompleteWait>(
      new ResultsCompleteWait(std::move(parameters), std::move(tracer)));
}

ResultsCompleteWait::ResultsCompleteWait(std::shared_ptr<Shared::IAnalysisParameters> parameters,
                                         TraceFunc tracer)
    : m_tracer(std::move(tracer)) {
  if (!parameters) return;
  m_parameters = std::move(parameters);
  m_results = m_parameters->ResultsConsumedParameters();
}

ResultsCompleteWait::~ResultsCompleteWait() {
  Dispose();
}

namespace {

bool IsFreeRunning(Shared::IAnalysisParameters& parameters) {
  const auto freeRun = parameters.FreeRun();
  return freeRun && freeRun->Value();
}

std::unique_ptr<Shared::ITransaction> BeginTransaction() {
  const auto system = Shared::KestraSystem::System();
  return system ? system->RAZI().BeginTransaction() : nullptr;
}

}  // namespace

bool ResultsCompleteWait::StartWait() {
  if (!m_results) return false;
  bool subscribedAny;
  {
    std::lock_guard lock(m_lock);
    m_waitingForResultCollection.clear();
    m_freeRun = IsFreeRunning(*m_parameters);
    // The transaction keeps completions back until every subscription is made.
    const auto transaction = BeginTransaction();
    std::weak_ptr<ResultsCompleteWait> weak = weak_from_this();
    try {
      for (const auto& collection : *m_results) {
        if (!collection || !collection->ProducerAvailable()) continue;
        const auto token =
            collection->CompleteResultsConsumed().Add([weak](IResultsCollectionParameter* sender) {
              if (const auto self = weak.lock()) self->OnCollectionComplete(sender);
            });
        m_subscribed.push_back(Subscription{collection, token});
        m_waitingForResultCollection.push_back(collection.get());
      }
    } catch (...) {
      // A collection that fails while being subscribed ends the subscriptions; those made stay.
    }
    subscribedAny = !m_subscribed.empty();
    if (!subscribedAny) m_waitComplete = true;
  }
  // Outside the transaction and the lock: the application must be free to stop the analysis.
  if (!subscribedAny && !m_freeRun) WaitForStop();
  return subscribedAny;
}

void ResultsCompleteWait::OnCollectionComplete(IResultsCollectionParameter* collection) {
  {
    std::lock_guard lock(m_lock);
    const auto entry =
        std::find(m_waitingForResultCollection.begin(), m_waitingForResultCollection.end(), collection);
    if (entry != m_waitingForResultCollection.end()) m_waitingForResultCollection.erase(entry);
    if (!m_waitingForResultCollection.empty() || m_waitComplete || m_ending || m_disposed) return;
    m_ending = true;
  }
  for (const auto& subscription : TakeSubscriptions()) {
    subscription.collection->CompleteResultsConsumed().Remove(subscription.token);
  }
  // The collection may report while the application holds its own locks: the stop wait and the
  // end of the wait run on the delegator's thread instead.
  Shared::ClientContext::Initialize(Shared::ClientType::RemoteControl);
  Shared::ClientContext::Client().Delegator().BlindInvoke([self = shared_from_this()] { self->Finish(); });
}

// A wait disposed meanwhile (its command was aborted) ends without waiting: the analysis may
// already run for the next command.
void ResultsCompleteWait::Finish() {
  if (IsDisposed()) return;
  // Free-running when the wait began or now: a single acquisition of a continuous analysis
  // restores its continuous mode after the wait began, and such an analysis never stops.
  if (!m_freeRun && !IsFreeRunning(*m_parameters)) WaitForStop();
  if (IsDisposed()) return;
  m_waitCompleteEvent.Raise(this);
  m_waitComplete = true;
}

void ResultsCompleteWait::WaitForStop() {
  Shared::StopWaiter stopWaiter;
  stopWaiter.WaitForStop(*m_parameters, StopLimitMilliseconds);
}

std::vector<ResultsCompleteWait::Subscription> ResultsCompleteWait::TakeSubscriptions() {
  std::lock_guard lock(m_lock);
  return std::exchange(m_subscribed, {});
}

void ResultsCompleteWait::Dispose() {
  {
    std::lock_guard lock(m_lock);
    m_disposed = true;
  }
  for (const auto& subscription : TakeSubscriptions()) {
    subscription.collection->CompleteResultsConsumed().Remove(subscription.token);
  }
}

bool ResultsCompleteWait::IsDisposed() const {
  std::lock_guard lock(m_lock);
  return m_disposed;
}

bool ResultsCompleteWait::IsComplete() const {
  return m_waitComplete;
}

Shared::Event<ResultsCompleteWait*>& ResultsCompleteWait::WaitComplete() {
  return m_waitCompleteEvent;
}

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
