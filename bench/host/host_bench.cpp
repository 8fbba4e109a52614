// Round trips of the host over loopback TCP: one *IDN? at a time against the floor of a minimal
// blocking line server measured in the same run (client and servers on one core, and on two),
// beside the same line server polling as the host does, and a pipelined burst of 1,000 set
// commands followed by one query.
#include <benchmark/benchmark.h>
#include <pthread.h>
#include <sched.h>
#include <time.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "commoncommands.h"
#include "host.h"
#include "hostdriver.h"
#include "line_server.h"
#include "loopbackclient.h"

namespace brellink {
namespace {

constexpr int kBurstCommands = 1000;

// Plays the burst of 1,000 sets and a query from memory: what the processor alone takes for it.
// It is registered before the loopback benchmarks, so it runs before the loopback host exists and
// never shares the processor with a server thread still ending a connection.
class BurstLink final : public DriverLink {
 public:
  explicit BurstLink(const std::vector<std::string>& messages) : messages_(messages) {}
  bool nextMessage(std::string& bytes) override {
    if (next_ == messages_.size()) return false;
    bytes = messages_[next_++];
    return true;
  }
  void send(std::string_view response) override { benchmark::DoNotOptimize(response.data()); }

 private:
  const std::vector<std::string>& messages_;
  std::size_t next_ = 0;
};

void BurstThroughTheProcessorAlone(benchmark::State& state) {
  std::vector<std::string> messages;
  for (int i = 0; i < kBurstCommands; ++i) messages.push_back("*ESE " + std::to_string(i % 256) + "\n");
  messages.push_back("*ESE?\n");
  for (auto _ : state) {
    BurstLink link(messages);
    HostDriver driver(link);
    Host::instance().process(driver);
  }
  state.SetItemsProcessed(state.iterations() * (kBurstCommands + 1));
}
BENCHMARK(BurstThroughTheProcessorAlone)->UseRealTime();

// The process's host serving loopback TCP for the life of the benchmark program.
class LoopbackHost {
 public:
  // The host is made before the thread that serves with it, so that it outlives this object
  // (statics end in the reverse order of their making) and the thread is joined before it ends.
  LoopbackHost() : host_(Host::instance()), listener_(ListenAddress{"127.0.0.1", 0}) {
    thread_ = std::thread([this] { host_.serve(ServeSettings{}, &listener_, stop_); });
  }
  ~LoopbackHost() {
    stop_.raise();
    thread_.join();
  }
  int port() const { return listener_.port(); }
  std::thread& thread() { return thread_; }

 private:
  Host& host_;
  Listener listener_;
  StopSignal stop_;
  std::thread thread_;
};

LoopbackHost& loopbackHost() {
  static LoopbackHost host;
  return host;
}

// The processors the program may run on, as it started (before any thread was pinned).
const std::vector<int>& allowedProcessors() {
  static const std::vector<int> processors = [] {
    cpu_set_t set;
    CPU_ZERO(&set);
    sched_getaffinity(0, sizeof set, &set);
    std::vector<int> allowed;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
      if (CPU_ISSET(cpu, &set)) allowed.push_back(cpu);
    return allowed;
  }();
  return processors;
}

void pin(pthread_t thread, int cpu) {
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(cpu, &set);
  pthread_setaffinity_np(thread, sizeof set, &set);
}

void unpin(pthread_t thread) {
  cpu_set_t set;
  CPU_ZERO(&set);
  for (int cpu : allowedProcessors()) CPU_SET(cpu, &set);
  pthread_setaffinity_np(thread, sizeof set, &set);
}

constexpr int kRoundTripsPerBatch = 200;

// The processor time a thread has used so far.
double threadSeconds(std::thread& thread) {
  clockid_t clock;
  pthread_getcpuclockid(thread.native_handle(), &clock);
  timespec used{};
  clock_gettime(clock, &used);
  return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) * 1e-9;
}

double secondsForRoundTrips(testing::LoopbackClient& client) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kRoundTripsPerBatch; ++i) benchmark::DoNotOptimize(client.ask("*IDN?"));
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// *IDN? round trips of a server and of the line server in alternate batches, so that both see
// the same machine. range(0) is the number of cores: 1 puts the client and both servers on one
// core, 2 the client on one and the servers on another. "<name>/floor" is the server's rate over
// the line server's; "<name> cpu/trip" and "floor cpu/trip" are the processor time each server
// thread used per round trip, waiting included (a server that polls before it sleeps pays for it
// here).
void roundTripsAgainstTheFloor(benchmark::State& state, const std::string& name, std::thread& server,
                               int port) {
  const std::vector<int>& processors = allowedProcessors();
  const bool twoCores = state.range(0) == 2;
  if (twoCores && processors.size() < 2) {
    state.SkipWithError("one processor only");
    return;
  }
  const int clientCpu = processors[0];
  const int serverCpu = twoCores ? processors[1] : processors[0];
  bench::LineServer floor(std::string(identity()) + "\n");
  pin(pthread_self(), clientCpu);
  pin(server.native_handle(), serverCpu);
  pin(floor.thread().native_handle(), serverCpu);
  double serverSeconds = 0.0;
  double floorSeconds = 0.0;
  double serverCpuSeconds = -threadSeconds(server);
  double floorCpuSeconds = -threadSeconds(floor.thread());
  {
    testing::LoopbackClient serverClient(port);
    testing::LoopbackClient floorClient(floor.port());
    for (auto _ : state) {
      serverSeconds += secondsForRoundTrips(serverClient);
      floorSeconds += secondsForRoundTrips(floorClient);
    }
    serverCpuSeconds += threadSeconds(server);
    floorCpuSeconds += threadSeconds(floor.thread());
  }
  unpin(pthread_self());
  unpin(server.native_handle());
  const double trips = static_cast<double>(state.iterations()) * kRoundTripsPerBatch;
  state.counters[name + " cpu/trip"] = serverCpuSeconds / trips;
  state.counters["floor cpu/trip"] = floorCpuSeconds / trips;
  state.counters[name + "/s"] = trips / serverSeconds;
  state.counters["floor/s"] = trips / floorSeconds;
  state.counters[name + "/floor"] = floorSeconds / serverSeconds;
}

void IdentityRoundTripsAgainstTheFloor(benchmark::State& state) {
  roundTripsAgainstTheFloor(state, "host", loopbackHost().thread(), loopbackHost().port());
}
BENCHMARK(IdentityRoundTripsAgainstTheFloor)->Arg(1)->Arg(2)->UseRealTime();

// The same against a line server that waits for input as the host does but does no other work:
// its ratio is the most that waiting so can gain over the floor on this machine.
void PollingLineServerAgainstTheFloor(benchmark::State& state) {
  bench::LineServer polling(std::string(identity()) + "\n", bench::Waiting::Polling);
  roundTripsAgainstTheFloor(state, "polling", polling.thread(), polling.port());
}
BENCHMARK(PollingLineServerAgainstTheFloor)->Arg(1)->Arg(2)->UseRealTime();

void BurstOfSetCommandsThenOneQuery(benchmark::State& state) {
  testing::LoopbackClient client(loopbackHost().port());
  std::string burst;
  for (int i = 0; i < kBurstCommands; ++i) burst += "*ESE " + std::to_string(i % 256) + "\n";
  for (auto _ : state) {
    client.send(burst);
    benchmark::DoNotOptimize(client.ask("*ESE?"));
  }
  state.SetItemsProcessed(state.iterations() * (kBurstCommands + 1));
}
BENCHMARK(BurstOfSetCommandsThenOneQuery)->UseRealTime();

}  // namespace
}  // namespace brellink
