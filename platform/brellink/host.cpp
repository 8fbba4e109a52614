/*
 * Owns the command tree, the status handler and the processor, and ties them to a server for as
 * long as serve runs. Registrations fill the tree first; creating the processor closes it to more.
 * Reports and operation changes are posted as tasks, so the status and operation state are touched
 * where the queue is run, not in the caller. While serving, session_ and loop_ point to objects on
 * the stack of serve.
 */
#include "host.h"

#include <cstdio>

#include "commoncommands.h"
#include "srun/cp.h"
#include "srun/eeinfo.h"
#include "srun/parsetree.h"
#include "srun/pterror.h"

namespace brellink {

namespace {

constexpr int kOperationCompleteBit = 0;
constexpr int kCommonCommandsPackage = 0;

void logRegistrationError(int package, const PTErrorSrun& error) {
  char codeText[128];
  error.codeText(codeText, sizeof codeText);
  std::fprintf(stderr, "brellink: registration of package %d failed: %d %s%s\n", package, error.code(),
               codeText, error.text());
}

}  // namespace

// Power-on state of the common commands: the event status enable starts cleared, as *ESE
// takes it (0 to 255).
Host::Host() {
  status_.setEnable(StandardEventRegisterSrun, 0, &idleDriver_);
}

Host::~Host() = default;

Host& Host::instance() {
  static Host host;
  return host;
}

// The common commands enter the tree as package 0 before any other registration; addGrammar
// numbers its packages from 1.
ParseTreeSrun& Host::tree() {
  if (!tree_) {
    tree_ = std::make_unique<ParseTreeSrun>();
    PTErrorSrun error;
    registerCommonCommands(tree_.get(), kCommonCommandsPackage, &error);
    if (error.hasError()) logRegistrationError(kCommonCommandsPackage, error);
  }
  return *tree_;
}

// A registration that reports an error still uses up its package number and still answers true;
// false means the function was not called.
bool Host::addGrammar(PiGrammarFunction registration) {
  if (processor_ || registration == nullptr) return false;
  const int package = nextPackage_++;
  PTErrorSrun error;
  registration(&tree(), package, &error);
  if (error.hasError()) logRegistrationError(package, error);
  return true;
}

// The processor is made once and kept for later calls, but the header setting is applied each
// time.
void Host::createProcessor(bool responseHeaders) {
  if (!processor_) processor_ = std::make_unique<CPSrun>(&tree(), 0, &status_, nullptr, false, 0);
  processor_->setHeadersInResponses(responseHeaders);
}

void Host::ProcessorRunner::run(DriverSrun& driver) {
  host_.processor_->processInput(&driver, 0);
}

void Host::serve(const ServeSettings& settings, Listener* listener, StopSignal& stop) {
  createProcessor(settings.responseHeaders);
  ProcessorRunner runner(*this);
  serve(settings, listener, runner, stop);
}

void Host::process(DriverSrun& driver) {
  createProcessor(false);
  processor_->processInput(&driver, 0);
}

void Host::reportError(int code, std::string_view text) {
  // The text is copied because the caller's buffer may be gone when the task runs. The driver is
  // likewise looked up at that time, not when the report is made.
  tasks_.post([this, code, copy = std::string(text)] {
    EEInfoSrun record;
    record.setEvent(code, copy.c_str(), nullptr);
    status_.report(record, &activeDriver());
  });
}

void Host::setOperationPending() {
  tasks_.post([this] { operations_.setPending(); });
}

void Host::setOperationComplete() {
  tasks_.post([this] { applyCompletion(); });
}

void Host::applyCompletion() {
  if (operations_.complete())
    status_.setCondition(StandardEventRegisterSrun, kOperationCompleteBit, &activeDriver());
}

DriverSrun& Host::activeDriver() {
  return session_ != nullptr ? session_->activeDriver() : idleDriver_;
}

// With no loop running there is nothing to wait on: the queued tasks run once and the answer is
// whatever state they leave.
bool Host::waitForNoOperationPending() {
  if (loop_ == nullptr) {
    tasks_.runPending();
    return !operations_.pending();
  }
  const int hangUpFd = session_ != nullptr ? session_->hangUpFd() : -1;
  return loop_->waitUntil([this] { return !operations_.pending(); }, hangUpFd) == Wake::Ready;
}

void Host::serve(const ServeSettings& settings, Listener* listener, MessageRunner& runner, StopSignal& stop) {
  ServerLoop loop(tasks_, stop);
  HostSession session(runner, status_, operations_, tasks_, idleDriver_, settings.link.maxMessageBytes);
  Server server(session, loop, settings.link);
  loop_ = &loop;
  session_ = &session;
  // Tasks queued before serving run once session_ is set, and their events are released before the
  // first controller is served.
  tasks_.runPending();
  session.releaseEvents();
  if (settings.useStdio) {
    server.serveStdio(settings.stdinFd, settings.stdoutFd);
  } else {
    server.serveTcp(*listener);
  }
  // Both objects end with this call; clearing the pointers sends activeDriver back to the idle
  // driver.
  session_ = nullptr;
  loop_ = nullptr;
}

}  // namespace brellink
