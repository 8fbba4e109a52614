// The client context: one client identity per process with its delegator thread.
#include <mutex>
#include <stdexcept>

#include "kestra/client.h"

namespace Orvanta::RF::Kestra::Shared {

// Keeps at most one client identity for the whole process, together with the event loop thread
// that carries its calls. Initialize creates it, Client hands out a reference and Shutdown
// destroys it, with one mutex guarding the shared pointer to it. Client throws before Initialize,
// and a reference from it must not be used after Shutdown.
STADelegator::STADelegator(std::string threadName) : loop_(std::move(threadName)) {}
STADelegator::~STADelegator() = default;

void STADelegator::BlindInvoke(std::function<void()> call) {
  loop_.Post(std::move(call));
}

void STADelegator::Invoke(const std::function<void()>& call) {
  loop_.Invoke(call);
}

EventLoopThread& STADelegator::Loop() {
  return loop_;
}

ClientID::ClientID(ClientType type, int id) : type_(type), id_(id), delegator_("ClientDelegator") {}

ClientType ClientID::Type() const {
  return type_;
}

int ClientID::ID() const {
  return id_;
}

STADelegator& ClientID::Delegator() {
  return delegator_;
}

namespace {

struct ContextState {
  std::mutex mutex;
  std::unique_ptr<ClientID> client;
  int lastId = 0;
};

ContextState& Context() {
  static ContextState state;
  return state;
}

}  // namespace

void ClientContext::Initialize(ClientType type) {
  auto& context = Context();
  std::lock_guard lock(context.mutex);
  // A second call changes nothing, even with another type. lastId outlives Shutdown, so the client
  // after number 1 gets 2.
  if (!context.client) context.client = std::make_unique<ClientID>(type, ++context.lastId);
}

ClientID& ClientContext::Client() {
  auto& context = Context();
  std::lock_guard lock(context.mutex);
  if (!context.client) throw std::logic_error("The client context is not initialized");
  return *context.client;
}

bool ClientContext::IsInitialized() {
  auto& context = Context();
  std::lock_guard lock(context.mutex);
  return context.client != nullptr;
}

void ClientContext::Shutdown() {
  // Declared outside the lock's scope, so the client and its loop are destroyed after the mutex is
  // released.
  std::unique_ptr<ClientID> client;
  {
    auto& context = Context();
    std::lock_guard lock(context.mutex);
    client = std::move(context.client);
  }
}

}  // namespace Orvanta::RF::Kestra::Shared
