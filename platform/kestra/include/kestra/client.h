// The remote-control client: what the application offers the remote-control side to run work on
// the application's thread, and the client context with its single-threaded delegator.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "kestra/api.h"
#include "kestra/event_loop.h"

namespace Orvanta::RF::Kestra::Shared {

// Base of the objects that the application and the remote-control side hand to each other.
class KESTRA_API RemotableObject {
 public:
  virtual ~RemotableObject();
};

// Runs queued calls one at a time on the delegator's one thread.
class KESTRA_API STADelegator {
 public:
  explicit STADelegator(std::string threadName);
  ~STADelegator();
  // Queues `call` and returns at once.
  void BlindInvoke(std::function<void()> call);
  // Runs `call` on the delegator's thread and waits for it (inline when already there).
  void Invoke(const std::function<void()>& call);
  EventLoopThread& Loop();

 private:
  EventLoopThread loop_;
};

enum class ClientType : int {
  Local = 0,
  RemoteControl = 1,
};

class KESTRA_API ClientID {
 public:
  ClientID(ClientType type, int id);
  ClientType Type() const;
  int ID() const;
  STADelegator& Delegator();

 private:
  ClientType type_;
  int id_;
  STADelegator delegator_;
};

// The process's client identity. Initialize may be called any number of times: the first call
// creates the client and its delegator, later calls change nothing.
class KESTRA_API ClientContext {
 public:
  static void Initialize(ClientType type);
  // The client made by Initialize; throws std::logic_error before it.
  static ClientID& Client();
  static bool IsInitialized();
  // Stops the delegator's thread and forgets the client (the next Initialize makes a new one).
  static void Shutdown();
};

}  // namespace Orvanta::RF::Kestra::Shared

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

// What the application's remote-control client offers the remote-control side.
class KESTRA_API IPIClient {
 public:
  virtual ~IPIClient();
  // Runs `call` on the client's thread and returns when it has run; an exception of `call` is
  // rethrown here.
  virtual void InvokeCall(const std::function<void()>& call) = 0;
  // Queues `call` on the client's thread and returns at once.
  virtual void BlindInvoke(std::function<void()> call) = 0;
  virtual int ID() const = 0;

  // Invoke with a result: runs `callable` on the client's thread and answers what it returned.
  template <class F>
  std::invoke_result_t<F&> Invoke(F&& callable) {
    using Result = std::invoke_result_t<F&>;
    if constexpr (std::is_void_v<Result>) {
      InvokeCall([&] { callable(); });
    } else {
      std::optional<Result> result;
      InvokeCall([&] { result.emplace(callable()); });
      return std::move(*result);
    }
  }
};

class KESTRA_API IOverlappedCommand {
 public:
  virtual ~IOverlappedCommand();
  virtual void StartWait() = 0;
  virtual void AbortWait() = 0;
};

// The client as target of overlapped commands: it starts a command's wait and ends it.
class KESTRA_API IOverlappedCmdWaitTarget {
 public:
  virtual ~IOverlappedCmdWaitTarget();
  virtual void StartWait(const std::shared_ptr<IOverlappedCommand>& command) = 0;
  virtual void EndWait(const std::shared_ptr<IOverlappedCommand>& command) = 0;
};

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
