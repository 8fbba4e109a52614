// An analysis allocates nothing from the heap: every operator new of this test program is
// counted while the engine runs (alloc_testing).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "alloc_testing/allocation_counter.h"
#include "analysis_context.h"
#include "analysis_stages.h"
#include "engine_state.h"
#include "reference_synthesis.h"
#include "scratch_arena.h"
#include "varnok.h"

namespace varnok {
namespace {

int syncOverWholeRecord(int count, int) {
  AnalysisContext& ctx = context();
  ctx.lastSample = count - 1;
  ScratchScope scope;
  scratch().take<double>(count);
  return 0;
}

double unitAmplitude(const double*, const double*, int, int) {
  return 1.0;
}
void noSampling(double) {}
void noOrigin(int, int) {}
double noFrequency(const double*, const double*, int) {
  return 0.0;
}

TEST(EngineHeap, SetUpAndAnalysisAllocateNothing) {
  testing::resetEngine();
  AnalysisStages& stages = analysisStages();
  stages.coarseFrequencySearch = noFrequency;
  stages.synchronisationPass = syncOverWholeRecord;
  stages.sampleSymbols = noSampling;
  stages.symbolAmplitude = unitAmplitude;
  stages.originOffset = noOrigin;
  const int count = 5000;
  std::vector<double> i(count), q(count), magnitude(256, 1.0), pulse(16, 0.5);
  for (int n = 0; n < count; ++n) {
    i[n] = std::cos(0.2 * n);
    q[n] = std::sin(0.2 * n);
  }
  std::vector<double> outI(2000), outQ(2000);
  alloc_testing::AllocationWatch watch;
  ASSERT_EQ(vxaSetModulationType("QPSK"), 0);
  ASSERT_EQ(vxaSetSamplingInterval(1.0), 0);
  ASSERT_EQ(vxaSetSymbolRate(1.0 / 3.0), 0);
  ASSERT_EQ(vxaSetMeasurementUserDefinedFilter(pulse.data(), nullptr, 4.0, 16), 0);
  ASSERT_EQ(vxaSetMeasurementFilter("user", 0.0), 0);
  ASSERT_EQ(vxaSetReferenceFilter("root nyquist", 0.35), 0);
  ASSERT_EQ(vxaSetCorrectionTable(magnitude.data(), nullptr, 256), 0);
  ASSERT_EQ(vxaAnalyzeIQData(i.data(), q.data(), nullptr, nullptr, count), 0);
  ASSERT_EQ(synthesiseAtInstants(i.data(), q.data(), 0.0, 2, 600, outI.data(), outQ.data(), 2000), 2000);
  EXPECT_EQ(watch.count(), 0);
}

}  // namespace
}  // namespace varnok
