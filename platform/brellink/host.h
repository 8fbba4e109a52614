// The host of the programmatic interface: the command tree and its registrations, the status
// handler, the operation-complete handshake, and the server thread that runs every handler.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "brellink/brellink.h"
#include "hostdriver.h"
#include "hostsession.h"
#include "operationstate.h"
#include "server.h"
#include "serverloop.h"
#include "srun/statushand.h"
#include "tasks.h"

class CPSrun;
class ParseTreeSrun;

namespace brellink {

struct ServeSettings {
  LinkSettings link;
  bool useStdio = false;
  bool responseHeaders = false;
  ListenAddress listen{"127.0.0.1", 5025};
  int stdinFd = 0;
  int stdoutFd = 1;
};

class Host {
 public:
  Host();
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // The one host of the process, behind the exports.
  static Host& instance();

  // Calls the registration function back with the command tree (made, with the common
  // commands, on first use), a package number of its own and an error record; a registration
  // error is logged on standard error. False once the command processor exists: it would not
  // see later commands.
  bool addGrammar(PiGrammarFunction registration);

  // Any thread: queued and applied on the server thread.
  void reportError(int code, std::string_view text);
  void setOperationPending();
  void setOperationComplete();
  TaskQueue& tasks() { return tasks_; }

  // Creates the command processor over the registered commands and serves with it on the
  // calling thread, which becomes the server thread, until a stop or the end of standard
  // input. listener is used when not serving standard input.
  void serve(const ServeSettings& settings, Listener* listener, StopSignal& stop);
  // Runs the messages of a driver through the command processor on the calling thread, with no
  // transport (what the benchmarks compare the links with).
  void process(DriverSrun& driver);
  // Serves with another runner of the program messages.
  void serve(const ServeSettings& settings, Listener* listener, MessageRunner& runner, StopSignal& stop);

  // Server thread: what the common commands work on.
  StatusHandlerSrun& status() { return status_; }
  OperationState& operations() { return operations_; }
  DriverSrun& activeDriver();
  // Runs queued tasks until no operation is pending; false when the wait was broken off
  // (stop requested, or the controller closed the link).
  bool waitForNoOperationPending();

 private:
  // Stands in for a driver while no controller is connected.
  class IdleLink final : public DriverLink {
   public:
    bool nextMessage(std::string&) override { return false; }
    void send(std::string_view) override {}
  };

  // Runs the program messages through the command processor.
  class ProcessorRunner final : public MessageRunner {
   public:
    explicit ProcessorRunner(Host& host) : host_(host) {}
    void run(DriverSrun& driver) override;

   private:
    Host& host_;
  };

  void applyCompletion();
  void createProcessor(bool responseHeaders);
  ParseTreeSrun& tree();

  TaskQueue tasks_;
  StatusHandlerSrun status_;
  OperationState operations_;
  IdleLink idleLink_;
  HostDriver idleDriver_{idleLink_};
  HostSession* session_ = nullptr;
  ServerLoop* loop_ = nullptr;
  std::unique_ptr<ParseTreeSrun> tree_;
  int nextPackage_ = 1;
  std::unique_ptr<CPSrun> processor_;
};

}  // namespace brellink
