// Scanning speed of program headers and numbers. The input is replayed from a fixed text by a
// driver that allocates nothing, so the figures are those of the runtime's scanners.
#include <benchmark/benchmark.h>

#include <cstring>

#include "srun/driver.h"
#include "srun/eeinfo.h"
#include "srun/headers.h"
#include "srun/numericdto.h"
#include "srun/secondarydriver.h"
#include "srun/suffixdto.h"

namespace {

// Delivers the characters of one text, then a message end at every further read.
class ReplayDriver : public DriverSrun {
 public:
  explicit ReplayDriver(const char* text) : text_(text), length_(static_cast<int>(std::strlen(text))) {}

  // Must run before each scan: it goes back to the first character and clears the held element, so
  // that every iteration starts from the same driver state.
  void rewind() {
    position_ = 0;
    held_ = DriverMsgSrun();
  }

  void deviceClear() override {}
  void beginMessage() override {}
  int characterQualifier() override { return 1; }
  void putCharacter(char) override {}
  void statusByteChanged(int, int) override {}
  void setResponsePending(int) override {}
  void readElementWaiting(DriverMsgSrun& out) override { readElement(out); }
  int readCharacters(char* buffer, int max, const unsigned char* classTable, int mask, bool takeAll,
                     DriverMsgSrun& out) override {
    // Unlike the replay driver of the command processor benchmark, this one copies no run of
    // characters itself; it hands the request to the shared helper with itself as the source.
    return SecondaryDriverSrun::readCharactersVia(*this, buffer, max, classTable, mask, takeAll, out);
  }
  void responseUnitEnded(int) override {}
  void readElement(DriverMsgSrun& out) override {
    out = position_ < length_ ? DriverMsgSrun(text_[position_++], 1) : DriverMsgSrun(EOIMsgSrun);
  }
  bool putBack(const DriverMsgSrun& element) override {
    // Only a character moved position_ forward, so only a character moves it back. With "1024",
    // four reads bring position_ to 4 and the fifth gives the message end; putting that end back
    // leaves 4, where stepping back would deliver the 4 again.
    if (element.isChar()) --position_;
    return true;
  }

 private:
  const char* text_;
  int length_;
  int position_ = 0;
};

// Driver, header and status are built once and reused, so the loop times the rewind and the scan
// but not their construction.
void scanHeaders(benchmark::State& state, const char* text) {
  ReplayDriver driver(text);
  HeaderSrun header;
  ParseStatusSrun status;
  for (auto _ : state) {
    driver.rewind();
    readHeader(header, driver, status);
    benchmark::DoNotOptimize(header.keywordCount());
  }
  // Tested once after the loop, which keeps the check out of the timed iterations; a failed status
  // marks the benchmark as an error instead of reporting a speed.
  if (!status.isSuccess()) state.SkipWithError("the header did not scan");
  state.SetItemsProcessed(state.iterations());
}

// Number is the data object type under test and needs parse, value and releaseAttached. The suffix
// is passed straight to parse and is null for the texts without a unit.
template <typename Number>
void parseNumbers(benchmark::State& state, const char* text, SuffixDTO* suffix) {
  ReplayDriver driver(text);
  Number number;
  ParseStatusSrun status;
  for (auto _ : state) {
    driver.rewind();
    number.parse(&driver, status, suffix);
    benchmark::DoNotOptimize(number.value());
    // The same object is parsed into again on the next pass, so this comes after value() has been
    // read, and its cost is part of the figure.
    number.releaseAttached();
  }
  if (!status.isSuccess()) state.SkipWithError("the number did not parse");
  state.SetItemsProcessed(state.iterations());
}

void BM_ReadHeaderShort(benchmark::State& state) {
  // The parameter after the header is never parsed as a number; the next rewind drops whatever the
  // header scan left unread.
  scanHeaders(state, "FREQ:CENT 1");
}
void BM_ReadHeaderLong(benchmark::State& state) {
  scanHeaders(state, ":SENSE:SPURIOUS:RANGE12:FILTER:SHAPE? ");
}
void BM_ReadHeaderCommon(benchmark::State& state) {
  scanHeaders(state, "*IDN?");
}

void BM_ParseNrfInteger(benchmark::State& state) {
  parseNumbers<NrfDTO>(state, "1024", nullptr);
}
void BM_ParseNrfExponent(benchmark::State& state) {
  parseNumbers<NrfDTO>(state, "-1.2345678E+06", nullptr);
}
void BM_ParseNumericKeyword(benchmark::State& state) {
  parseNumbers<NumericDTO>(state, "MAXIMUM", nullptr);
}
void BM_ParseNumericHex(benchmark::State& state) {
  parseNumbers<NumericDTO>(state, "#H7FFF", nullptr);
}

void BM_ParseNumberWithSuffix(benchmark::State& state) {
  // Built outside the timed loop and lent by pointer to every parse, so it has to outlive the call
  // below.
  SuffixDTO suffix("HZ", "DBM");
  parseNumbers<NumericDTO>(state, "2.5MHZ", &suffix);
}

void BM_FormatEngineering(benchmark::State& state) {
  char text[MaxNumberTextSrun];
  double value = 1234.5678;
  for (auto _ : state) {
    benchmark::DoNotOptimize(formatNumberSrun(value, EngineeringOutputSrun, 0, text, MaxNumberTextSrun));
    // Makes the compiler assume that memory is read here, so that the characters written to text
    // are not dropped as unused.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

// The function names registered here are the names that the results show and that
// --benchmark_filter matches.
BENCHMARK(BM_ReadHeaderShort);
BENCHMARK(BM_ReadHeaderLong);
BENCHMARK(BM_ReadHeaderCommon);
BENCHMARK(BM_ParseNrfInteger);
BENCHMARK(BM_ParseNrfExponent);
BENCHMARK(BM_ParseNumericKeyword);
BENCHMARK(BM_ParseNumericHex);
BENCHMARK(BM_ParseNumberWithSuffix);
BENCHMARK(BM_FormatEngineering);
