// Overlapped commands: an acquisition or re-analysis started by remote control returns at once,
// and the host's operation-complete handshake follows the analysis until every result collection
// that has a producer has reported its complete results consumed and (unless the analysis runs
// freely) the analysis has stopped.
//
// ResultsCompleteWait observes the collections of one analysis; ResultsCompleteOverlappedCommand
// is the overlapped command built on it, which tells the host that the operation is pending and,
// exactly once, that it has completed (or was aborted).
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "kestra/analysis.h"
#include "kestra/client.h"
#include "kestra/event.h"
#include "kestra/results.h"
#include "solvane/api.h"

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

// Trace hook of the waits; the core passes CABase::TraceCommand.
using TraceFunc = std::function<void(const char*)>;

// Waits for the complete results of every collection of an analysis that has a producer.
// Collections report on application threads; the last report ends the wait on the client
// context's delegator thread (where the stop wait runs, so that no stop wait holds a lock that
// the application held while reporting), raising WaitComplete once.
class SOLVANE_API ResultsCompleteWait final : public Shared::RemotableObject,
                                              public std::enable_shared_from_this<ResultsCompleteWait> {
 public:
  // Limit of the stop wait that ends a wait, in milliseconds.
  static constexpr long long StopLimitMilliseconds = 10000000;

  // Null parameters give a waiter without results, whose StartWait answers false.
  static std::shared_ptr<ResultsCompleteWait> Create(std::shared_ptr<Shared::IAnalysisParameters> parameters,
                                                     TraceFunc tracer);
  ~ResultsCompleteWait() override;
  ResultsCompleteWait(const ResultsCompleteWait&) = delete;
  ResultsCompleteWait& operator=(const ResultsCompleteWait&) = delete;

  // Subscribes to every collection with a producer and answers whether any was subscribed. With
  // none, it waits for a single-shot analysis to stop and is complete at once.
  bool StartWait();
  // Unsubscribes from every collection; a wait that has not ended will not raise WaitComplete.
  void Dispose();
  bool IsComplete() const;
  Shared::Event<ResultsCompleteWait*>& WaitComplete();

 private:
  struct Subscription {
    std::shared_ptr<Shared::IResultsCollectionParameter> collection;
    Shared::EventToken token;
  };

  ResultsCompleteWait(std::shared_ptr<Shared::IAnalysisParameters> parameters, TraceFunc tracer);
  void OnCollectionComplete(Shared::IResultsCollectionParameter* collection);
  void Finish();
  void WaitForStop();
  bool IsDisposed() const;
  std::vector<Subscription> TakeSubscriptions();

  mutable std::mutex m_lock;
  std::vector<Shared::IResultsCollectionParameter*> m_waitingForResultCollection;
  std::optional<Shared::ResultsCollections> m_results;
  std::shared_ptr<Shared::IAnalysisParameters> m_parameters;
  bool m_freeRun = false;
  bool m_ending = false;
  bool m_disposed = false;
  std::atomic<bool> m_waitComplete{false};
  TraceFunc m_tracer;
  std::vector<Subscription> m_subscribed;
  Shared::Event<ResultsCompleteWait*> m_waitCompleteEvent;
};

// The overlapped command of an acquisition: pending from StartWait (when anything is awaited)
// until the last collection reports or the wait is aborted, whichever comes first; the host is
// told of the end exactly once.
class SOLVANE_API ResultsCompleteOverlappedCommand final
    : public IOverlappedCommand,
      public std::enable_shared_from_this<ResultsCompleteOverlappedCommand> {
 public:
  explicit ResultsCompleteOverlappedCommand(TraceFunc tracer);
  ~ResultsCompleteOverlappedCommand() override;

  // Waits on the selected analysis. When anything is awaited it signals operation pending to the
  // host before any completion can be reported; otherwise DoneWaiting becomes true.
  void StartWait() override;
  // Ends a pending wait: signals operation complete and drops the waiter. Nothing when done.
  void AbortWait() override;
  bool IsPending() const;

  // True when nothing had to be awaited.
  std::atomic<bool> DoneWaiting{false};

 private:
  void OnWaitComplete();
  void EndPending();

  mutable std::mutex m_lock;
  std::shared_ptr<ResultsCompleteWait> m_waiter;
  TraceFunc m_tracer;
};

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
