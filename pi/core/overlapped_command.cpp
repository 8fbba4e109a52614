// The results-complete overlapped command.
#include "host_bridge.h"
#include "solvane/cabase.h"
#include "solvane/overlapped.h"
#include "srun/eeinfo.h"

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

ResultsCompleteOverlappedCommand::ResultsCompleteOverlappedCommand(TraceFunc tracer)
    : m_tracer(std::move(tracer)) {}

ResultsCompleteOverlappedCommand::~ResultsCompleteOverlappedCommand() {
  if (m_waiter) m_waiter->Dispose();
}

void ResultsCompleteOverlappedCommand::StartWait() {
  ParseStatusSrun lookup;
  auto waiter = ResultsCompleteWait::Create(CABase::CA.GetSelectedAnalysisParameters(lookup), m_tracer);
  std::weak_ptr<ResultsCompleteOverlappedCommand> weak = weak_from_this();
  waiter->WaitComplete().Add([weak](ResultsCompleteWait*) {
    if (const auto self = weak.lock()) self->OnWaitComplete();
  });
  // Held across the start and the pending signal: a completion reported meanwhile waits here, so
  // the host never sees the completion before the pending state.
  std::lock_guard lock(m_lock);
  m_waiter = waiter;
  const bool awaiting = waiter->StartWait();
  DoneWaiting = !awaiting;
  if (awaiting) {
    gpibSetOperationPending(0);
  } else {
    m_waiter = nullptr;
  }
}

void ResultsCompleteOverlappedCommand::AbortWait() {
  EndPending();
}

void ResultsCompleteOverlappedCommand::OnWaitComplete() {
  EndPending();
}

// Whichever of completion and abort comes first ends the pending state; the other finds no
// waiter. The signal is sent under the lock, so once AbortWait has returned this command sends
// nothing more and cannot end a later command's pending state.
void ResultsCompleteOverlappedCommand::EndPending() {
  std::shared_ptr<ResultsCompleteWait> waiter;
  {
    std::lock_guard lock(m_lock);
    if (!m_waiter) return;
    waiter = std::move(m_waiter);
    gpibOpcOperationComplete(0);
  }
  waiter->Dispose();
}

bool ResultsCompleteOverlappedCommand::IsPending() const {
  std::lock_guard lock(m_lock);
  return m_waiter != nullptr;
}

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
