// Acquisition control handlers of the basic command set.
#include "acquisition_handlers.h"

#include "kestra/reanalysis.h"
#include "kestra/trace.h"
#include "solvane/cabase.h"
#include "solvane/overlapped.h"
#include "srun/eeinfo.h"

using Orvanta::RF::Kestra::PiNativeWrapperdll::CABase;
using Orvanta::RF::Kestra::PiNativeWrapperdll::ResultsCompleteOverlappedCommand;
namespace Shared = Orvanta::RF::Kestra::Shared;

namespace {

// The handlers begin by looking up the selected analysis, and a null result ends them early.
// Single acquisition and reanalysis share one path: AbortAndWait brings the analysis to rest,
// StartResultsCompleteCommand creates the pending command, and StartAcquisition runs the start and
// settles the status. That order ties the command to the new run rather than to the one just
// aborted. Pausing and stopping a reanalysis use the same wait with the same limit, but create no
// command.
constexpr long long kQuiescentLimit = CABase::QuiescentLimitMilliseconds;

// A missing parameter counts as off, so a getter's result can be passed in without a null check.
bool IsOn(const std::shared_ptr<Shared::IBooleanParameter>& parameter) {
  return parameter && parameter->Value();
}

// A missing parameter is skipped without an error. Where the client has to hear of a failed write,
// the handlers use CABase::SetBooleanParameter, which takes a status.
void Assign(const std::shared_ptr<Shared::IBooleanParameter>& parameter, bool value) {
  if (parameter) parameter->SetValue(value);
}

void Trace(const char* text) {
  Shared::Trace::GPIBCommands().Trace(std::string(text));
}

// The result points into `parameters` and owns nothing, so the caller must hold its shared pointer
// to the parameters for as long as it uses the interface.
Shared::IReAnalyze* GetReanalysis(Shared::IAnalysisParameters& parameters, ParseStatusSrun& status) {
  auto* reanalysis = dynamic_cast<Shared::IReAnalyze*>(&parameters);
  if (!reanalysis) status.setError(200, "AcqHistory not supported.");
  return reanalysis;
}

// Stops the analysis (Abort) and waits until it is quiescent.
void AbortAndWait(Shared::IAnalysisParameters& parameters) {
  // Run is read before Abort is set: read afterwards, it could already be off, and the wait would
  // not learn that an acquisition had been under way.
  const bool running = IsOn(parameters.Run());
  Assign(parameters.Abort(), true);
  CABase::CA.WaitForQuiescentState(parameters, kQuiescentLimit, running);
}

// Starts the acquisition of a pending overlapped command. A start that the application refuses
// or that fails ends the command's pending state and reports the failure, so that *OPC? never
// waits for an acquisition that does not run.
template <class Start>
void StartAcquisition(const std::shared_ptr<ResultsCompleteOverlappedCommand>& command,
                      ParseStatusSrun& status, Start&& start) {
  // The command's wait can be over before the start is reached. Nothing is started then, and the
  // handler still succeeds.
  if (command->DoneWaiting) {
    status.setSuccess();
    return;
  }
  // The start reports into a status of its own, so its outcome alone decides between success and
  // the cleanup below.
  ParseStatusSrun started;
  try {
    start(started);
  } catch (const std::exception& exception) {
    // A throwing start is recorded in `started` and so takes the same cleanup path as a refused
    // one.
    CABase::HandleException(started, exception);
  }
  if (started.isSuccess()) {
    status.setSuccess();
    return;
  }
  CABase::CA.AbortOverlappedCommand(command);
  status.setError(started.errorCode(), started.secondaryString(), started.ternaryString());
}

}  // namespace

void setInitCont(HandlerContext& c) {
  // The argument is read before the analysis is looked up, so it is converted even when nothing is
  // selected.
  const bool value = CABase::CA.InputBool(c.parameters);
  const auto analysis = CABase::CA.GetSelectedAnalysisParameters(c.status);
  if (analysis) CABase::CA.SetInitContinuous(*analysis, analysis->FreeRun(), value, c.status);
}

void qryInitCont(HandlerContext& c) {
  const auto analysis = CABase::CA.GetSelectedAnalysisParameters(c.status);
  if (analysis) CABase::CA.OutputBooleanParameter(analysis->FreeRun(), c.status, c.responses);
}

// A continuous analysis is made single-shot for the abort and the wait, then restored, so that a
// single acquisition leaves it continuous and running again.
void setInitImmediate(HandlerContext& c, bool resume) {
  const auto analysis = CABase::CA.GetSelectedAnalysisParameters(c.status);
  if (!analysis) return;
  Trace("setInitImmediate");
  const bool wasFreeRunning = IsOn(analysis->FreeRun());
  // True only if the analysis was both continuous and running. A continuous but stopped analysis
  // gets FreeRun back without Run being set in the restore step; a single-shot one skips the
  // restore altogether.
  const bool runBefore = wasFreeRunning && IsOn(analysis->Run());
  if (wasFreeRunning) Assign(analysis->FreeRun(), false);
  AbortAndWait(*analysis);
  const auto command = CABase::CA.StartResultsCompleteCommand();
  if (wasFreeRunning) {
    Assign(analysis->FreeRun(), true);
    if (runBefore) Assign(analysis->Run(), true);
  }
  // StartAcquisition calls the lambda before it returns, so capturing the locals by reference is
  // sound.
  StartAcquisition(command, c.status, [&](ParseStatusSrun& started) {
    CABase::CA.SetBooleanParameter(resume ? analysis->Resume() : analysis->Run(), true, started);
  });
}

// The abort ends the pending overlapped command as well: its acquisition will not complete, so
// *OPC? and *WAI must not wait for it.
void abortCmd(HandlerContext& c) {
  const auto analysis = CABase::CA.GetSelectedAnalysisParameters(c.status);
  if (!analysis) return;
  // Unlike setInitImmediate, this does not wait for the quiescent state, so the analysis may still
  // be winding down when the command succeeds.
  Assign(analysis->Abort(), true);
  CABase::CA.EndOverlappedWait();
  c.status.setSuccess();
}

void setUpdateSettings(HandlerContext& c) {
  const auto analysis = CABase::CA.GetSelectedAnalysisParameters(c.status);
  if (analysis) CABase::CA.SetBooleanParameter(analysis->RefreshHardwareSettings(), true, c.status);
}

void Reanalyze(HandlerContext& c, int selection) {
  const auto analysis = CABase::CA.GetSelectedAnalysisParameters(c.status);
  if (!analysis) return;
  auto* reanalysis = GetReanalysis(*analysis, c.status);
  if (!reanalysis) return;
  Trace("reanalyze");
  // A live acquisition is refused here, not aborted as in setInitImmediate. The test precedes
  // AbortAndWait so that a refusal leaves the acquisition untouched.
  if (IsOn(analysis->Run())) {
    c.status.setError(200, "System needs to be stopped");
    return;
  }
  AbortAndWait(*analysis);
  const auto command = CABase::CA.StartResultsCompleteCommand();
  StartAcquisition(command, c.status, [&](ParseStatusSrun& started) {
    reanalysis->ReAnalyze(static_cast<Shared::ReanalysisSelection>(selection));
    // ReAnalyze reports nothing through the status, so success is set by hand; a failure arrives
    // as an exception, which StartAcquisition catches.
    started.setSuccess();
  });
}

void setReanalyzePause(HandlerContext& c) {
  const auto analysis = CABase::CA.GetSelectedAnalysisParameters(c.status);
  auto* reanalysis = analysis ? GetReanalysis(*analysis, c.status) : nullptr;
  if (!reanalysis) return;
  const bool value = CABase::CA.InputBool(c.parameters);
  Trace("reanalyzePause");
  // Only pausing needs a reanalysis in progress; a value of false passes this test in any state.
  if (value && !IsOn(reanalysis->Reanalysing())) {
    c.status.setError(200, "Not reanlysing, so cant pause");
    return;
  }
  ParseStatusSrun write;
  CABase::CA.SetBooleanParameter(reanalysis->Paused(), value, write);
  // A pause is followed by a wait for the analysis to come to rest. Clearing the pause lets work
  // go on, so there is nothing to wait for.
  if (value) CABase::CA.WaitForQuiescentState(*analysis, kQuiescentLimit, IsOn(analysis->Run()));
  c.status.setSuccess();
}

void qryReanalyzePause(HandlerContext& c) {
  const auto analysis = CABase::CA.GetSelectedAnalysisParameters(c.status);
  auto* reanalysis = analysis ? GetReanalysis(*analysis, c.status) : nullptr;
  if (reanalysis) CABase::CA.OutputBooleanParameter(reanalysis->Paused(), c.status, c.responses);
}

void ReanalyzeStop(HandlerContext& c) {
  const auto analysis = CABase::CA.GetSelectedAnalysisParameters(c.status);
  auto* reanalysis = analysis ? GetReanalysis(*analysis, c.status) : nullptr;
  if (!reanalysis) return;
  Trace("reanalyzeStop");
  if (IsOn(analysis->Run())) {
    c.status.setError(200, "System is running, so cant stop reanalysis");
    return;
  }
  ParseStatusSrun write;
  // Stop is written before the wait, so that the wait covers the reanalysis winding down.
  CABase::CA.SetBooleanParameter(reanalysis->Stop(), true, write);
  CABase::CA.WaitForQuiescentState(*analysis, kQuiescentLimit, IsOn(analysis->Run()));
  c.status.setSuccess();
}

void ReanalyzeDeleteData(HandlerContext& c) {
  const auto analysis = CABase::CA.GetSelectedAnalysisParameters(c.status);
  if (!analysis) return;
  // This goes through the history provider and not IReAnalyze, so an analysis without reanalysis
  // can still have its history cleared.
  const auto history = analysis->AcquisitionHistoryProvider();
  if (!history) {
    c.status.setError(200, "Acquisition history not supported");
    return;
  }
  history->Clear();
}
