// Round trips of the host over loopback TCP: one *IDN? at a time, and a pipelined burst of
// 1,000 set commands followed by one query.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "host.h"
#include "hostdriver.h"
#include "loopbackclient.h"

namespace brellink {
namespace {

// The process's host serving loopback TCP for the life of the benchmark program.
class LoopbackHost {
 public:
  LoopbackHost() : listener_(ListenAddress{"127.0.0.1", 0}) {
    thread_ = std::thread([this] { Host::instance().serve(ServeSettings{}, &listener_, stop_); });
  }
  ~LoopbackHost() {
    stop_.raise();
    thread_.join();
  }
  int port() const { return listener_.port(); }

 private:
  Listener listener_;
  StopSignal stop_;
  std::thread thread_;
};

LoopbackHost& loopbackHost() {
  static LoopbackHost host;
  return host;
}

void SequentialIdentityQueries(benchmark::State& state) {
  testing::LoopbackClient client(loopbackHost().port());
  for (auto _ : state) benchmark::DoNotOptimize(client.ask("*IDN?"));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SequentialIdentityQueries)->UseRealTime();

constexpr int kBurstCommands = 1000;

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

// Plays the same burst from memory: what the processor alone takes for it.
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

}  // namespace
}  // namespace brellink
