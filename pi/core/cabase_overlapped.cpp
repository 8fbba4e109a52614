// Overlapped commands as CABase hands them to the client, the stop waits, continuous acquisition
// and the read wait of READ queries.
#include "solvane/cabase.h"
#include "solvane/overlapped.h"
#include "srun/eeinfo.h"

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

void CABase::AddOLCmd(const std::shared_ptr<IOverlappedCommand>& command) {
  // Without a client the call throws before anything has changed. Only one command is pending at a
  // time, so the earlier wait is ended before m_olc takes the new command.
  if (!m_pOverlappedCmdWaitTarget) throw std::logic_error("No remote-control client is set");
  EndOverlappedWait();
  m_olc = command;
  m_pOverlappedCmdWaitTarget->StartWait(command);
}

void CABase::EndOverlappedWait() {
  if (!m_olc) return;
  // m_olc is emptied before EndWait runs, so a nested call finds nothing left to end.
  const auto command = std::exchange(m_olc, nullptr);
  if (m_pOverlappedCmdWaitTarget) m_pOverlappedCmdWaitTarget->EndWait(command);
}

std::shared_ptr<ResultsCompleteOverlappedCommand> CABase::StartResultsCompleteCommand() {
  auto command =
      std::make_shared<ResultsCompleteOverlappedCommand>([](const char* text) { TraceCommand(text); });
  AddOLCmd(command);
  return command;
}

void CABase::AbortOverlappedCommand(const std::shared_ptr<ResultsCompleteOverlappedCommand>& command) {
  command->AbortWait();
  // A later AddOLCmd may have replaced this command; the wait of the newer one must then go on.
  if (m_olc == command) EndOverlappedWait();
}

bool CABase::WaitForProducersStopped(Shared::IAnalysisParameters& parameters, long long limitMs,
                                     bool wasRunning) {
  // The lambda refers to the caller's parameters, which works because ClientInvoke hands back its
  // result and so has run it by then.
  return ClientInvoke([this, &parameters, limitMs, wasRunning] {
    return m_systemStopWaiter.WaitForStop(parameters, limitMs, wasRunning);
  });
}

bool CABase::WaitForQuiescentState(Shared::IAnalysisParameters& parameters, long long limitMs,
                                   bool wasRunning) {
  return WaitForProducersStopped(parameters, limitMs, wasRunning);
}

namespace {

bool ValueOf(const std::shared_ptr<Shared::IBooleanParameter>& parameter) {
  return parameter && parameter->Value();
}

void Assign(const std::shared_ptr<Shared::IBooleanParameter>& parameter, bool value) {
  if (parameter) parameter->SetValue(value);
}

}  // namespace

void CABase::SetInitContinuous(Shared::IAnalysisParameters& parameters,
                               const std::shared_ptr<Shared::IBooleanParameter>& freeRun, bool value,
                               ParseStatusSrun& status) {
  // The old state must be read before the set, since it selects the wait: off to on waits for the
  // producers beforehand, on to off waits for quiescence afterwards, and no change waits for
  // nothing.
  const bool wasOn = ValueOf(freeRun);
  if (!wasOn && value) WaitForProducersStopped(parameters, ProducersStoppedLimitMilliseconds, true);
  SetBooleanParameter(freeRun, value, status);
  if (wasOn && !value) WaitForQuiescentState(parameters, QuiescentLimitMilliseconds, true);
}

bool CABase::PerformRead(ParseStatusSrun& status) {
  const auto parameters = GetSelectedAnalysisParameters(status);
  if (!parameters) return false;
  // Read before Abort and FreeRun are written, because the wait below needs to know whether the
  // analysis was running before they took effect.
  const bool wasRunning = ValueOf(parameters->Run());
  Assign(parameters->Abort(), true);
  Assign(parameters->FreeRun(), false);
  WaitForQuiescentState(*parameters, QuiescentLimitMilliseconds, wasRunning);
  EndOverlappedWait();
  return ClientInvoke([this, &parameters, &status] { return ReadWait(parameters, status); });
}

// On the client's thread. A refused or failing acquisition start ends the wait with its error:
// nothing would complete it.
bool CABase::ReadWait(const std::shared_ptr<Shared::IAnalysisParameters>& parameters,
                      ParseStatusSrun& status) {
  // The flag is cleared and the handler attached before the wait and the acquisition start, so
  // that an early completion is neither missed nor wiped out.
  m_resultsComplete = false;
  const auto waiter = ResultsCompleteWait::Create(parameters, [](const char* text) { TraceCommand(text); });
  waiter->WaitComplete().Add([this](ResultsCompleteWait*) { m_resultsComplete = true; });
  // A waiter that does not start counts as a finished read, and Run is left untouched.
  if (!waiter->StartWait()) {
    waiter->Dispose();
    return true;
  }
  try {
    SetBooleanParameter(parameters->Run(), true, status);
  } catch (const std::exception& exception) {
    HandleException(status, exception);
  }
  if (!status.isSuccess()) {
    waiter->Dispose();
    return false;
  }
  const auto start = Now();
  while (!m_resultsComplete && !DoEventsTimeout(start, ReadLimitMilliseconds)) {
  }
  waiter->Dispose();
  // The flag decides, not the way the loop ended: a completion that arrives during the last round
  // of events still counts as success.
  if (!m_resultsComplete) status.setError(200, "Timeout waiting for measurement to complete");
  return m_resultsComplete;
}

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
