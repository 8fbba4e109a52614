// The event loop thread: a queue of calls served by one thread.
#include "kestra/event_loop.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <future>
#include <mutex>
#include <stdexcept>

#include "kestra/threads.h"

namespace Orvanta::RF::Kestra::Shared {

namespace {
// Runs posted calls one after another on a single owned thread. Post adds a call to a queue
// guarded by the state's mutex and wakes the thread, which takes calls through Next until the loop
// stops and the queue is empty. Invoke builds on Post to wait for the result, and RunPending lets
// a call already on the loop serve others that are queued behind it. This thread-local pointer is
// set by the loop's own thread before it serves calls, so Current answers null on threads that are
// not loops.
thread_local EventLoopThread* currentLoop = nullptr;
}

struct EventLoopThread::State {
  std::string name;
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::function<void()>> queue;
  bool stopping = false;
  std::thread thread;

  // Takes the next call; waits for one unless `wait` is false. Empty when there is none (or the
  // loop stops and the queue is drained).
  std::function<void()> Next(bool wait) {
    std::unique_lock lock(mutex);
    if (wait) wake.wait(lock, [&] { return stopping || !queue.empty(); });
    // Checked before `stopping` has any say, so calls queued before the stop are still handed out.
    // The empty function returned here is what ends the thread's while loop.
    if (queue.empty()) return {};
    auto call = std::move(queue.front());
    queue.pop_front();
    return call;
  }
};

EventLoopThread::EventLoopThread(std::string name) : state_(std::make_unique<State>()) {
  state_->name = std::move(name);
  std::promise<void> started;
  auto ready = started.get_future();
  state_->thread = std::thread([this, &started] {
    currentLoop = this;
    ThreadName::SetCurrent(state_->name);
    ManagedThreads::Threads().AddCurrentThread();
    started.set_value();
    while (auto call = state_->Next(true)) call();
  });
  // Waits until the thread has set its name and registered itself. The lambda holds `started` by
  // reference, so the constructor must not return before the promise is fulfilled.
  ready.wait();
}

EventLoopThread::~EventLoopThread() {
  {
    std::lock_guard lock(state_->mutex);
    state_->stopping = true;
  }
  // Notifies after the lock is released, then joins. The thread first runs what is still queued,
  // so destruction lasts as long as those calls do.
  state_->wake.notify_all();
  if (state_->thread.joinable()) state_->thread.join();
}

void EventLoopThread::Post(std::function<void()> call) {
  {
    std::lock_guard lock(state_->mutex);
    // Once the loop is stopping, a late call is refused with an exception instead of being queued
    // where nothing might run it.
    if (state_->stopping) throw std::runtime_error("The thread \"" + state_->name + "\" has stopped");
    state_->queue.push_back(std::move(call));
  }
  state_->wake.notify_one();
}

void EventLoopThread::Invoke(const std::function<void()>& call) {
  // On the loop's own thread the call runs directly. Posting it and waiting would block the one
  // thread that could serve it.
  if (IsCurrent()) {
    call();
    return;
  }
  std::promise<void> done;
  auto finished = done.get_future();
  // Capturing by reference is possible because finished.get() below blocks until the call has
  // ended. An exception from the call travels through the promise and is thrown again in the
  // caller.
  Post([&call, &done] {
    try {
      call();
      done.set_value();
    } catch (...) {
      done.set_exception(std::current_exception());
    }
  });
  finished.get();
}

std::size_t EventLoopThread::RunPending() {
  if (!IsCurrent()) return 0;
  std::size_t queued;
  {
    std::lock_guard lock(state_->mutex);
    // Fixes the number of calls at entry, so calls posted while these run wait for a later round
    // and a call that posts itself again cannot keep this loop going.
    queued = state_->queue.size();
  }
  std::size_t ran = 0;
  for (; ran < queued; ++ran) {
    auto call = state_->Next(false);
    // A nested RunPending may have emptied the queue. With three queued, if the first call runs
    // the other two itself, the outer loop finds nothing here and returns 1.
    if (!call) break;
    call();
  }
  return ran;
}

bool EventLoopThread::IsCurrent() const {
  return std::this_thread::get_id() == state_->thread.get_id();
}

std::thread::id EventLoopThread::ThreadId() const {
  return state_->thread.get_id();
}

const std::string& EventLoopThread::Name() const {
  return state_->name;
}

EventLoopThread* EventLoopThread::Current() {
  return currentLoop;
}

void Application::DoEvents() {
  if (auto* loop = EventLoopThread::Current()) loop->RunPending();
}

}  // namespace Orvanta::RF::Kestra::Shared
