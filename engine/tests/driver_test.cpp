// The analysis driver with stand-in stages: its checks, failure table, stop request, scratch
// arena and the corrections it applies to the record.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "analysis_context.h"
#include "analysis_stages.h"
#include "engine_state.h"
#include "filter_block.h"
#include "run_control.h"
#include "scratch_arena.h"
#include "varnok.h"

namespace varnok {
namespace {

// These tests run vxaAnalyzeIQData with small fake stages in the engine's stage table, so that the
// driver's own work shows in the results. The fakes take the values they report from the global
// script and note there what they were called with. SetUp resets the engine, clears the script and
// installs the fakes; a test then adjusts the script or swaps a stage, runs an analysis and checks
// the status, the caller's arrays, the log and the context. The last test uses the scratch arena
// directly, without an analysis.
struct Record {
  std::vector<double> i;
  std::vector<double> q;
};

// A unit phasor turning 0.3 rad per sample, with 0.5 added to Q. It depends on n alone, so a test
// can build it again to check that an array is unchanged.
Record ramp(int n) {
  Record r{std::vector<double>(n), std::vector<double>(n)};
  for (int k = 0; k < n; ++k) {
    r.i[k] = std::cos(0.3 * k);
    r.q[k] = std::sin(0.3 * k) + 0.5;
  }
  return r;
}

// What the stand-in stages saw and what they report.
struct StageScript {
  // Indexed by the pass number, 0 or 1, like passFrequency; -1 makes that pass fail.
  int syncResult[2] = {0, 0};
  // In radians per symbol: the driver is expected to turn sample n back by n times this value over
  // the samples per symbol.
  double passFrequency[2] = {0.0, 0.0};
  double passPhase = 0.0;
  int lastSample = 0;
  double originI = 0.0;
  double originQ = 0.0;
  // Stays at -1 as long as the amplitude stage has not been called.
  int levelFirst = -1;
  int levelCount = -1;
  int passes = 0;
};

// Global because the stages are plain function pointers and cannot carry state of their own.
StageScript script;

// Hands its results over through the context, as the driver reads them there, and counts the call
// before it reports, so a failing pass is counted too. The phase is given in pass 1 only.
int fakeSync(int, int pass) {
  AnalysisContext& ctx = context();
  ++script.passes;
  ctx.frequencyError = script.passFrequency[pass];
  ctx.phaseOffset = pass == 1 ? script.passPhase : 0.0;
  ctx.timingOffset = 0.0;
  ctx.firstSample = 0;
  ctx.lastSample = script.lastSample;
  return script.syncResult[pass];
}

void fakeSample(double) {}

// An amplitude of 1.0 keeps any scale out of the expected samples; the range is noted for the test
// to check.
double fakeAmplitude(const double*, const double*, int first, int n) {
  script.levelFirst = first;
  script.levelCount = n;
  return 1.0;
}

void fakeOrigin(int, int) {
  context().originOffsetI = script.originI;
  context().originOffsetQ = script.originQ;
}

double noFrequency(const double*, const double*, int) {
  return 0.0;
}

class Driver : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::resetEngine();
    script = StageScript{};
    AnalysisStages& s = analysisStages();
    s.coarseFrequencySearch = noFrequency;
    s.synchronisationPass = fakeSync;
    s.sampleSymbols = fakeSample;
    s.symbolAmplitude = fakeAmplitude;
    s.originOffset = fakeOrigin;
  }

  // With a sampling interval of 1 s, a symbol rate of 1/sps gives sps samples per symbol. A failed
  // ASSERT here leaves only this helper, not the test that called it.
  static void setUpQpsk(double sps) {
    ASSERT_EQ(vxaSetModulationType("QPSK"), 0);
    ASSERT_EQ(vxaSetSamplingInterval(1.0), 0);
    ASSERT_EQ(vxaSetSymbolRate(1.0 / sps), 0);
  }

  testing::ErrorLogCapture log;
};

TEST_F(Driver, ParameterChecksFailWithTheirMessages) {
  struct Case {
    const char* name;
    void (*setUp)();
    int count;
    const char* message;
    int status;
  };
  // The first two rows set nothing and differ only in the count, so their messages show that the
  // length is checked before the parameters. In the last row a rate of 2 at an interval of 1 gives
  // half a sample per symbol.
  const Case cases[] = {
      {"too long", [] {}, 81921, "ERROR: Too long input data.\n", 1},
      {"nothing set", [] {}, 1000, "ERROR: Parameter setting error.\n", 0},
      {"no modulation",
       [] {
         vxaSetSamplingInterval(1.0);
         vxaSetSymbolRate(0.25);
       },
       1000, "ERROR: Parameter setting error.\n", 0},
      {"no rate",
       [] {
         vxaSetModulationType("QPSK");
         vxaSetSamplingInterval(1.0);
       },
       1000, "ERROR: Parameter setting error.\n", 0},
      {"interval longer than a symbol",
       [] {
         vxaSetModulationType("QPSK");
         vxaSetSamplingInterval(1.0);
         vxaSetSymbolRate(2.0);
       },
       1000, "ERROR: Too long sampling interval.\n", 0},
  };
  for (const Case& c : cases) {
    // Each row depends on settings being absent, so those of the row before must not survive.
    testing::resetEngine();
    c.setUp();
    // 7 is neither of the expected values, which proves that the call wrote the status.
    context().dataLengthStatus = 7;
    std::vector<double> i(c.count, 1.0), q(c.count, 2.0);
    EXPECT_EQ(vxaAnalyzeIQData(i.data(), q.data(), nullptr, nullptr, c.count), -1) << c.name;
    EXPECT_EQ(log.text(), c.message) << c.name;
    EXPECT_EQ(vxaGetDataLengthStatus(), c.status) << c.name;
    EXPECT_EQ(i, std::vector<double>(c.count, 1.0)) << c.name;
  }
}

TEST_F(Driver, OversamplingFactorFollowsSamplesPerSymbol) {
  // Failing the first pass ends the analysis early, yet after the oversampling factor has been
  // worked out.
  script.syncResult[0] = -1;
  // The factors match the whole part of 16 / sps, but at least 1: 16 / 3 = 5.33 gives 5, and 16 /
  // 20 = 0.8 is raised to 1.
  for (auto [sps, factor] : {std::pair{1.0, 16}, {3.0, 5}, {4.0, 4}, {16.0, 1}, {20.0, 1}}) {
    setUpQpsk(sps);
    Record r = ramp(400);
    EXPECT_EQ(vxaAnalyzeIQData(r.i.data(), r.q.data(), nullptr, nullptr, 400), -1) << sps;
    EXPECT_EQ(context().oversampling, factor) << sps;
    EXPECT_DOUBLE_EQ(context().samplesPerSymbol, sps);
  }
}

TEST_F(Driver, FailedStageLeavesTheCallersArraysAsTheyWere) {
  setUpQpsk(8.0);
  ASSERT_EQ(vxaSetMeasurementFilter("root nyquist", 0.35), 0);
  ASSERT_EQ(vxaSetFrequencyError(0.01), 0);
  script.passFrequency[0] = 0.02;
  // The first pass succeeds and the second fails, so the driver is stopped midway with a filter
  // and a frequency error already set. The count of 2 passes below confirms that it got that far.
  script.syncResult[1] = -1;
  const Record original = ramp(2000);
  Record r = original;
  Record ref{std::vector<double>(2000, 3.0), std::vector<double>(2000, 4.0)};
  EXPECT_EQ(vxaAnalyzeIQData(r.i.data(), r.q.data(), ref.i.data(), ref.q.data(), 2000), -1);
  EXPECT_EQ(r.i, original.i);
  EXPECT_EQ(r.q, original.q);
  EXPECT_EQ(ref.i, std::vector<double>(2000, 3.0));
  EXPECT_EQ(script.passes, 2);
  // The failure path must release the scratch blocks as well.
  EXPECT_EQ(scratch().liveBlocks(), 0);
}

// An empty slot has to give an ordinary failure with the record untouched, not a call through a
// null pointer.
TEST_F(Driver, MissingStageFailsTheAnalysis) {
  setUpQpsk(8.0);
  analysisStages().synchronisationPass = nullptr;
  Record r = ramp(500);
  EXPECT_EQ(vxaAnalyzeIQData(r.i.data(), r.q.data(), nullptr, nullptr, 500), -1);
  EXPECT_EQ(r.i, ramp(500).i);
}

TEST_F(Driver, SuccessfulAnalysisRemovesFrequencyPhaseAndOrigin) {
  const double sps = 8.0;
  setUpQpsk(sps);
  script.passFrequency[1] = 0.04;
  script.passPhase = -M_PI;
  // The last sample is 755; 755 / 8 is 94 whole symbols, and the one at sample 0 makes 95.
  script.lastSample = 94 * 8 + 3;  // 95 symbols on the grid
  script.originI = 0.25;
  script.originQ = -0.5;
  const int count = 800;
  const Record original = ramp(count);
  Record r = original;
  ASSERT_EQ(vxaAnalyzeIQData(r.i.data(), r.q.data(), nullptr, nullptr, count), 0);
  EXPECT_EQ(vxaGetDataLength(), 95);
  // The level is measured away from the ends: symbols 4 to 89 of 0 to 94, which leaves out four at
  // the start and five at the end.
  EXPECT_EQ(script.levelFirst, 4);
  EXPECT_EQ(script.levelCount, 86);
  double phase = 0.0;
  ASSERT_EQ(vxaGetPhaseOffset(&phase), 0);
  EXPECT_DOUBLE_EQ(phase, M_PI);  // -pi is reported as +pi
  double hz = 0.0;
  ASSERT_EQ(vxaGetFrequencyError(&hz), 0);
  // 0.04 rad per symbol over 8 samples of 1 s is 0.04 / (8 * 2 pi), about 0.0008 Hz.
  EXPECT_NEAR(hz, 0.04 / (sps * 2.0 * M_PI), 1e-15);
  for (int n = 0; n < count; n += 37) {
    // Phase and frequency are taken out first and the origin offset afterwards, in the turned
    // frame. Subtracting an origin of (0.25, -0.5) gives the -0.25 and +0.5 below. The phase of
    // -pi serves here as well, since it is the same rotation as the reported +pi.
    const std::complex<double> mixed =
        std::complex<double>(original.i[n], original.q[n]) * std::polar(1.0, -(-M_PI + n * 0.04 / sps));
    EXPECT_NEAR(r.i[n], mixed.real() - 0.25, 1e-9) << n;
    EXPECT_NEAR(r.q[n], mixed.imag() + 0.5, 1e-9) << n;
  }
  EXPECT_EQ(scratch().liveBlocks(), 0);
}

TEST_F(Driver, SecondAnalysisStartsFromTheMeasuredFrequencyError) {
  setUpQpsk(8.0);
  script.passFrequency[1] = 0.04;
  script.lastSample = 700;
  Record r = ramp(800);
  ASSERT_EQ(vxaAnalyzeIQData(r.i.data(), r.q.data(), nullptr, nullptr, 800), 0);
  EXPECT_DOUBLE_EQ(context().frequencyError, 0.04);
  // The script's value is what remains after the start value, so the second result is the sum,
  // 0.04 + 0.01 = 0.05. The fakes ignore the samples, so it does not matter that r has already
  // been corrected.
  script.passFrequency[1] = 0.01;
  ASSERT_EQ(vxaAnalyzeIQData(r.i.data(), r.q.data(), nullptr, nullptr, 800), 0);
  EXPECT_DOUBLE_EQ(context().frequencyError, 0.05);
}

// The fake pass reports a timing offset of 0, so the 0.5, in symbols, comes from the driver's
// handling of MSK.
TEST_F(Driver, MskSymbolInstantsLieHalfASymbolLater) {
  ASSERT_EQ(vxaSetModulationType("MSK"), 0);
  ASSERT_EQ(vxaSetSamplingInterval(1.0), 0);
  ASSERT_EQ(vxaSetSymbolRate(0.125), 0);
  script.lastSample = 700;
  Record r = ramp(800);
  ASSERT_EQ(vxaAnalyzeIQData(r.i.data(), r.q.data(), nullptr, nullptr, 800), 0);
  double offset = 0.0;
  ASSERT_EQ(vxaGetSymbolOffset(&offset), 0);
  EXPECT_DOUBLE_EQ(offset, 0.5);
  EXPECT_DOUBLE_EQ(context().firstSymbolInstant, 0.5);
}

TEST_F(Driver, CorrectOnlyRowAppliesTheCorrectionToAnyLength) {
  ASSERT_EQ(vxaSetModulationType("NONE"), 0);
  // A flat response of 0.5, about -6.02 dB. The correction divides by the response, so each sample
  // should come out doubled.
  std::vector<double> magnitude(64, 20.0 * std::log10(0.5));
  ASSERT_EQ(vxaSetCorrectionTable(magnitude.data(), nullptr, 64), 0);
  // More than the 81,921 samples that are refused as too long when nothing is set; with NONE the
  // length passes.
  const int count = 100000;
  const Record original = ramp(count);
  Record r = original;
  ASSERT_EQ(vxaAnalyzeIQData(r.i.data(), r.q.data(), nullptr, nullptr, count), 0);
  for (int n = 0; n < count; n += 101) {
    ASSERT_NEAR(r.i[n], 2.0 * original.i[n], 1e-12) << n;
    ASSERT_NEAR(r.q[n], 2.0 * original.q[n], 1e-12) << n;
  }
  // No symbols are decided in this mode, and -1 reports that.
  EXPECT_EQ(vxaGetDataLength(), -1);
}

// Atomic because the analysing thread sets it while the stopping thread watches it.
std::atomic<bool> stageEntered{false};

// The loop has no exit of its own; control can leave only through poll() once a stop has been
// requested.
double waitForStop(const double*, const double*, int) {
  stageEntered = true;
  for (;;) poll();
}

TEST_F(Driver, InterruptFromAnotherThreadStopsTheAnalysis) {
  setUpQpsk(8.0);
  analysisStages().coarseFrequencySearch = waitForStop;
  stageEntered = false;
  // With no analysis running there is nothing to stop, and the request is refused. It must not
  // linger and stop the analysis started below.
  EXPECT_EQ(vxaInterrupt(), -1);
  int interruptResult = 1;
  // Waits until the stage is running. An earlier request could be refused with -1, and the stage
  // would then wait for ever.
  std::thread stopper([&] {
    while (!stageEntered) std::this_thread::yield();
    interruptResult = vxaInterrupt();
  });
  const Record original = ramp(1000);
  Record r = original;
  EXPECT_EQ(vxaAnalyzeIQData(r.i.data(), r.q.data(), nullptr, nullptr, 1000), -1);
  // Joining first makes the plain int written by the other thread visible here without a data
  // race.
  stopper.join();
  EXPECT_EQ(interruptResult, 0);
  EXPECT_EQ(r.i, original.i);
  EXPECT_EQ(r.q, original.q);
  // A requested stop is not an error and logs nothing.
  EXPECT_EQ(log.text(), "");
  EXPECT_EQ(vxaInterrupt(), -1);
  EXPECT_FALSE(analysisActive());
  analysisStages().coarseFrequencySearch = noFrequency;
  EXPECT_EQ(vxaAnalyzeIQData(r.i.data(), r.q.data(), nullptr, nullptr, 1000), 0) << "usable after a stop";
}

double takeTooMuch(const double*, const double*, int) {
  ScratchScope scope;
  // With this block held, a request for the whole arena's size can no longer fit.
  scratch().take<double>(1000);
  scratch().take(kArenaBytes);
  return 0.0;
}

double takeTooMany(const double*, const double*, int) {
  ScratchScope scope;
  // The <= asks for one block more than the limit. The blocks are tiny so that their number, not
  // their size, is what gets refused.
  for (int k = 0; k <= kArenaMaxBlocks; ++k) scratch().take<double>(1);
  return 0.0;
}

TEST_F(Driver, RefusedScratchBlockFailsTheAnalysis) {
  struct Case {
    double (*stage)(const double*, const double*, int);
    const char* message;
  };
  for (const Case& c : {Case{takeTooMuch, "ERROR: Stack buffer overflow\n"},
                        Case{takeTooMany, "ERROR: Too many stack buffers\n"}}) {
    setUpQpsk(8.0);
    analysisStages().coarseFrequencySearch = c.stage;
    // A value the checks do not produce, so the 0 expected below shows that they ran before the
    // stage.
    context().dataLengthStatus = 5;
    Record r = ramp(1000);
    EXPECT_EQ(vxaAnalyzeIQData(r.i.data(), r.q.data(), nullptr, nullptr, 1000), -1) << c.message;
    EXPECT_EQ(log.text(), c.message);
    EXPECT_EQ(vxaGetDataLengthStatus(), 0) << "set by the checks before the stage";
    // The stage was cut off while it held blocks, so both the block count and the fill level must
    // be back at zero before the next round.
    EXPECT_EQ(scratch().liveBlocks(), 0);
    EXPECT_EQ(scratch().fillLevel(), 0u);
  }
}

TEST(ScratchArena, BlocksAreTakenAndReleasedLastInFirstOut) {
  testing::resetEngine();
  ScratchArena& arena = scratch();
  {
    ScratchScope outer;
    // Three doubles fill 24 bytes and the next block follows directly. Its 5 bytes are rounded up
    // to 8, which gives the fill level of 32.
    auto* a = arena.take<double>(3);
    auto* b = static_cast<unsigned char*>(arena.take(5));
    EXPECT_EQ(reinterpret_cast<unsigned char*>(a) + 24, b);
    EXPECT_EQ(arena.fillLevel(), 32u);
    {
      // Leaving the inner scope gives back only what was taken inside it, so the count falls from
      // 3 to the outer scope's 2.
      ScratchScope inner;
      arena.take<int>(7);
      EXPECT_EQ(arena.liveBlocks(), 3);
    }
    EXPECT_EQ(arena.liveBlocks(), 2);
    // The argument is a number of blocks, taken from the end: the 5-byte block goes and the level
    // drops from 32 to 24. The outer scope then releases only the block that is left.
    arena.release(1);
    EXPECT_EQ(arena.fillLevel(), 24u);
  }
  EXPECT_EQ(arena.liveBlocks(), 0);
  EXPECT_EQ(arena.fillLevel(), 0u);
}

}  // namespace
}  // namespace varnok
