// Whole program messages through the command processor over the test command set. The input
// is replayed from a fixed text by a driver that allocates nothing and discards the responses,
// so the figures are those of the processor, the tree and the data objects. The counter
// "allocations/unit" shows the heap allocations per unit: only the data objects that the
// command set's factories and handlers create.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include "srun/cp.h"
#include "srun/driver.h"
#include "srun/secondarydriver.h"
#include "srun/statushand.h"
#include "srun_testing/commandfixture.h"

namespace {

std::atomic<long long> allocations{0};

// Delivers one message text a given number of times, then the end of the input.
class ReplayDriver : public DriverSrun {
 public:
  ReplayDriver(const char* text, int repeats)
      : text_(text), length_(static_cast<int>(std::strlen(text))), repeats_(repeats) {}

  void deviceClear() override {}
  void beginMessage() override {}
  int characterQualifier() override { return 1; }
  void putCharacter(char) override {}
  void putBuf(const char* text, int length) override { DriverSrun::putBuf(text, length); }
  void putBufCopy(const char* text, int length) override { DriverSrun::putBufCopy(text, length); }
  void statusByteChanged(int, int) override {}
  void setResponsePending(int) override {}
  void readElementWaiting(DriverMsgSrun& out) override { readElement(out); }
  // Copies a run of the mask's classes straight from the text, as a host driver would.
  int readCharacters(char* buffer, int max, const unsigned char* classTable, int mask, bool takeAll,
                     DriverMsgSrun& out) override {
    int stored = 0;
    while (stored < max && position_ < length_) {
      const char ch = text_[position_];
      if (!takeAll && (classTable[static_cast<unsigned char>(ch)] & mask) == 0) break;
      buffer[stored++] = ch;
      ++position_;
    }
    if (stored == max) {
      out = DriverMsgSrun();
      return stored;
    }
    if (position_ < length_) {
      out = DriverMsgSrun(text_[position_++], 1);
      return stored;
    }
    return stored + SecondaryDriverSrun::readCharactersVia(*this, buffer + stored, max - stored, classTable,
                                                           mask, takeAll, out);
  }
  void responseUnitEnded(int) override {}
  void readElement(DriverMsgSrun& out) override {
    if (position_ == length_ && repeat_ + 1 < repeats_) {
      position_ = 0;
      ++repeat_;
    }
    out = position_ < length_ ? DriverMsgSrun(text_[position_++], 1) : DriverMsgSrun(EOFMsgSrun);
  }
  bool putBack(const DriverMsgSrun& element) override {
    if (element.isChar()) --position_;
    return true;
  }

 private:
  const char* text_;
  int length_;
  int repeats_;
  int repeat_ = 0;
  int position_ = 0;
};

constexpr int kMessagesPerRun = 1000;

void runMessages(benchmark::State& state, const char* message, int unitsPerMessage) {
  CommandFixtureSrun fixture;
  CPSrun processor(&fixture.tree(), 0, nullptr, nullptr, false, 0);
  processor.setHeadersInResponses(false);
  long long allocated = 0;
  for (auto _ : state) {
    ReplayDriver driver(message, kMessagesPerRun);
    const long long before = allocations.load(std::memory_order_relaxed);
    processor.processInput(&driver, 0);
    allocated += allocations.load(std::memory_order_relaxed) - before;
    processor.errorSystem()->clear(&driver);
  }
  const double units = static_cast<double>(state.iterations()) * kMessagesPerRun * unitsPerMessage;
  state.SetItemsProcessed(static_cast<long long>(units));
  state.counters["messages/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kMessagesPerRun,
                                                    benchmark::Counter::kIsRate);
  state.counters["allocations/unit"] = static_cast<double>(allocated) / units;
}

// A number with a unit: two data objects (number and suffix) per unit.
void BM_NumericSetWithUnit(benchmark::State& state) {
  runMessages(state, "FREQ:CENT 2.5MHZ\n", 1);
}
BENCHMARK(BM_NumericSetWithUnit);

// A query: one response object per unit.
void BM_Query(benchmark::State& state) {
  runMessages(state, "FREQ:CENT?\n", 1);
}
BENCHMARK(BM_Query);

void BM_FiveUnitMessage(benchmark::State& state) {
  runMessages(state, "FREQ:CENT 1GHZ;SPAN 10MHZ;:COUN:INCR;:FREQ:CENT?;:COUN?\n", 5);
}
BENCHMARK(BM_FiveUnitMessage);

// Units without data objects: actions and empty set-path units.
void BM_Action(benchmark::State& state) {
  runMessages(state, "COUN:INCR\n", 1);
}
BENCHMARK(BM_Action);

}  // namespace

// Counts every heap allocation of the process. Kept out of line so that the compiler does not
// pair the malloc and free inside with the new and delete expressions of their callers.
[[gnu::noinline]] void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* block = std::malloc(size != 0 ? size : 1)) return block;
  throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size != 0 ? size : 1);
}
[[gnu::noinline]] void operator delete(void* block) noexcept {
  std::free(block);
}
[[gnu::noinline]] void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}
[[gnu::noinline]] void operator delete(void* block, const std::nothrow_t&) noexcept {
  std::free(block);
}
