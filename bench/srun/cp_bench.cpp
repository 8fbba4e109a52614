// Whole program messages through the command processor over the test command set. The input
// is replayed from a fixed text by a driver that allocates nothing and discards the responses,
// so the figures are those of the processor, the tree and the data objects. The counter
// "allocations/unit" shows the heap allocations per unit: only the data objects that the
// command set's factories and handlers create. The large-tree benchmark runs the same message
// over the test command set placed behind 1,729 more headers shaped like an instrument's tree
// and prints its cost against the small tree's. The full-tree benchmarks place the test command
// set beside the real tree of 1,756 headers, loaded as quorva loads it (the core's basic set, then
// every plug-in of the Subsystems folder), and run the same messages in both trees.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "brellink/brellink.h"
#include "solvane/pi_native_wrapper.h"
#include "solvane_testing/recording_tree.h"
#include "srun/cp.h"
#include "srun/driver.h"
#include "srun/iab.h"
#include "srun/pterror.h"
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
    repeatAtEnd();
    out = position_ < length_ ? DriverMsgSrun(text_[position_++], 1) : DriverMsgSrun(EOFMsgSrun);
  }
  bool putBack(const DriverMsgSrun& element) override {
    position_ -= withdrawInput();
    if (element.isChar()) --position_;
    return true;
  }
  // The rest of the text, or the next repetition, is in memory: the base reads it without a
  // call per character.
  void offerBufferedInput() override {
    repeatAtEnd();
    if (position_ == length_) return;
    offerInput(text_ + position_, length_ - position_, 1);
    position_ = length_;
  }

 private:
  void repeatAtEnd() {
    if (position_ == length_ && repeat_ + 1 < repeats_) {
      position_ = 0;
      ++repeat_;
    }
  }

  const char* text_;
  int length_;
  int repeats_;
  int repeat_ = 0;
  int position_ = 0;
};

constexpr int kMessagesPerRun = 1000;

void runOnce(CPSrun& processor, const char* message) {
  ReplayDriver driver(message, kMessagesPerRun);
  processor.processInput(&driver, 0);
  processor.errorSystem()->clear(&driver);
}

void runMessages(benchmark::State& state, const char* message, int unitsPerMessage) {
  CommandFixtureSrun fixture;
  CPSrun processor(&fixture.tree(), 0, nullptr, nullptr, false, 0);
  processor.setHeadersInResponses(false);
  long long allocated = 0;
  for (auto _ : state) {
    const long long before = allocations.load(std::memory_order_relaxed);
    runOnce(processor, message);
    allocated += allocations.load(std::memory_order_relaxed) - before;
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

// A string answer, as *IDN? gives.
void BM_StringQuery(benchmark::State& state) {
  runMessages(state, "*IDN?\n", 1);
}
BENCHMARK(BM_StringQuery);

void doNothing(CPSrun*, DTOListSrun*, DriverSrun*, HeaderSrun&, ParseStatusSrun&) {}

const GrammarWordSrun kActionTable[] = {
    GrammarWordSrun{0x50000} | (GrammarWordSrun{1} << GrammarSetHandlerBit), grammarWordSrun(&doNothing)};

// Four letters after Q, distinct in their first four characters: "QAAB", "QAAC" ...
std::string syntheticKeyword(int number, const char* tail) {
  std::string text = "Q";
  for (int digit = 0, rest = number; digit < 3; ++digit, rest /= 26) text.insert(1, 1, char('A' + rest % 26));
  return text + tail;
}

void addAction(ParseTreeSrun& tree, const std::string& header) {
  PTErrorSrun error;
  tree.addCommand(header.c_str(), kActionTable, CRRInheritSrun, 2, &error);
  if (error.hasError()) std::abort();
}

// 1,729 headers that, with the test command set's 27, make a tree of 1,756 shaped like an
// instrument's: 300 siblings of FREQuency under the optional [:SENSe], 200 siblings before
// CENTer, 40 subsystems with an optional keyword and 30 suffixed headers under it, 29 more
// root commands.
void fillLargeTree(ParseTreeSrun& tree) {
  int next = 0;
  for (int i = 0; i < 300; ++i) addAction(tree, "[:SENSe]:" + syntheticKeyword(next++, "ing"));
  for (int i = 0; i < 200; ++i) addAction(tree, "[:SENSe]:FREQuency:" + syntheticKeyword(next++, "al"));
  for (int subsystem = 0; subsystem < 40; ++subsystem) {
    const std::string root = ":" + syntheticKeyword(next++, "em") + "[:QOPTional]:";
    for (int i = 0; i < 30; ++i) addAction(tree, root + syntheticKeyword(next++, "ure") + "8");
  }
  for (int i = 0; i < 29; ++i) addAction(tree, ":" + syntheticKeyword(next++, "ive"));
}

double secondsFor(CPSrun& processor, const char* message) {
  const auto start = std::chrono::steady_clock::now();
  runOnce(processor, message);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A message in the small tree and in another one, alternately, so that both see the same
// machine: "<name>/small" is the cost ratio, "<name>_units/s" the other tree's rate.
void compareWithSmallTree(benchmark::State& state, CommandFixtureSrun& other, const std::string& name,
                          const char* message, int unitsPerMessage) {
  CommandFixtureSrun small;
  CPSrun smallProcessor(&small.tree(), 0, nullptr, nullptr, false, 0);
  smallProcessor.setHeadersInResponses(false);
  CPSrun otherProcessor(&other.tree(), 0, nullptr, nullptr, false, 0);
  otherProcessor.setHeadersInResponses(false);
  double smallSeconds = 0.0;
  double otherSeconds = 0.0;
  for (auto _ : state) {
    smallSeconds += secondsFor(smallProcessor, message);
    otherSeconds += secondsFor(otherProcessor, message);
  }
  const double units = static_cast<double>(state.iterations()) * kMessagesPerRun * unitsPerMessage;
  state.counters["small_ns/unit"] = smallSeconds * 1e9 / units;
  state.counters[name + "_ns/unit"] = otherSeconds * 1e9 / units;
  state.counters[name + "/small"] = otherSeconds / smallSeconds;
  state.counters[name + "_units/s"] = units / otherSeconds;
}

void BM_NumericSetWithUnitLargeTreeVsSmall(benchmark::State& state) {
  CommandFixtureSrun large(fillLargeTree);
  compareWithSmallTree(state, large, "large", "FREQ:CENT 2.5MHZ\n", 1);
}
BENCHMARK(BM_NumericSetWithUnitLargeTreeVsSmall);

// The tree the real command sets register into while it is filled, and a tree of their own
// that counts their headers.
ParseTreeSrun* treeBeingFilled = nullptr;
std::size_t realHeaders = 0;
solvane_testing::RecordingTree* realTree = nullptr;

void fillRealTree(ParseTreeSrun& tree) {
  solvane_testing::RecordingTree counted;
  treeBeingFilled = &tree;
  realTree = &counted;
  Orvanta::RF::Kestra::PiNativeWrapperdll::PiNativeWrapper::LoadGrammars();
  realHeaders = counted.registered.size();
  treeBeingFilled = nullptr;
  realTree = nullptr;
}

// The three messages in the small tree and in the full one.
void fullTreeVsSmall(benchmark::State& state, const char* message, int unitsPerMessage) {
  CommandFixtureSrun full(fillRealTree);
  if (realHeaders != 1756) {
    state.SkipWithError(("the real tree has " + std::to_string(realHeaders) + " headers, not 1756").c_str());
    return;
  }
  compareWithSmallTree(state, full, "full", message, unitsPerMessage);
}

void BM_FullTreeVsSmall_NumericSetWithUnit(benchmark::State& state) {
  fullTreeVsSmall(state, "FREQ:CENT 2.5MHZ\n", 1);
}
BENCHMARK(BM_FullTreeVsSmall_NumericSetWithUnit);

void BM_FullTreeVsSmall_Query(benchmark::State& state) {
  fullTreeVsSmall(state, "FREQ:CENT?\n", 1);
}
BENCHMARK(BM_FullTreeVsSmall_Query);

void BM_FullTreeVsSmall_FiveUnitMessage(benchmark::State& state) {
  fullTreeVsSmall(state, "FREQ:CENT 1GHZ;SPAN 10MHZ;:COUN:INCR;:FREQ:CENT?;:COUN?\n", 5);
}
BENCHMARK(BM_FullTreeVsSmall_FiveUnitMessage);

}  // namespace

// Takes the host's place while the real tree is filled: each command family registers at once
// into the benchmark's tree.
extern "C" bool PiGrammarAdd(PiGrammarFunction registration) {
  if (treeBeingFilled == nullptr) return false;
  PTErrorSrun error;
  registration(treeBeingFilled, 2, &error);
  PTErrorSrun counted;
  registration(realTree, 2, &counted);
  if (error.hasError() || counted.hasError()) std::abort();
  return true;
}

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
