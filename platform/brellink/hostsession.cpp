#include "hostsession.h"

#include "srun/eeinfo.h"
#include "srun/statushand.h"

namespace brellink {

namespace {

constexpr ErrorCodeSrun kTooMuchData = 223;

}  // namespace

// Feeds one connection's messages to its driver and sends the driver's responses.
class HostSession::Link final : public DriverLink {
 public:
  Link(HostSession& session, Connection& connection, MessageSource& messages)
      : session_(session),
        connection_(connection),
        messages_(messages),
        whileIdle_([this] { session_.releaseEvents(); }) {}

  // At the end of each message the reports queued meanwhile are applied, then events released.
  bool nextMessage(std::string& bytes) override {
    applyReports();
    FramedMessage message;
    while (!connection_.broken() && messages_.next(message, whileIdle_) == Arrival::Message) {
      if (!message.oversized) {
        bytes = std::move(message.bytes);
        return true;
      }
      refuseOversized();
    }
    return false;
  }

  void send(std::string_view response) override { connection_.writeAll(response); }

  // A query of a later unit sees what the units before it reported, as a later message does.
  void responseBegins() override { applyReports(); }

 private:
  void applyReports() {
    session_.tasks_.runPending();
    session_.releaseEvents();
  }

  void refuseOversized() {
    oversizedText_ = "Program message longer than " + std::to_string(session_.maxMessageBytes_) + " bytes";
    EEInfoSrun record;
    record.setEvent(kTooMuchData, oversizedText_.c_str(), nullptr);
    session_.status_.report(record, &session_.activeDriver());
    session_.releaseEvents();
  }

  HostSession& session_;
  Connection& connection_;
  MessageSource& messages_;
  const std::function<void()> whileIdle_;
  std::string oversizedText_;
};

HostSession::HostSession(MessageRunner& runner, StatusHandlerSrun& status, OperationState& operations,
                         TaskQueue& tasks, DriverSrun& idleDriver, std::size_t maxMessageBytes)
    : runner_(runner),
      status_(status),
      operations_(operations),
      tasks_(tasks),
      maxMessageBytes_(maxMessageBytes),
      idleDriver_(idleDriver) {}

void HostSession::serve(Connection& connection, MessageSource& messages, int hangUpFd) {
  Link link(*this, connection, messages);
  HostDriver driver(link);
  active_ = &driver;
  hangUpFd_ = hangUpFd;
  runner_.run(driver);
  driver.flushResponse();
  tasks_.runPending();
  operations_.forget();
  releaseEvents();
  active_ = nullptr;
  hangUpFd_ = -1;
}

void HostSession::idle() {
  releaseEvents();
}

void HostSession::releaseEvents() {
  status_.releaseEvents();
}

}  // namespace brellink
