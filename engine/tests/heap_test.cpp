// An analysis allocates nothing from the heap: every operator new of this test program is
// counted while the engine sets up and runs its real stages (alloc_testing). Its working
// memory, the most it holds of the scratch arena at once, stays within four times the record.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "alloc_testing/allocation_counter.h"
#include "reference_synthesis.h"
#include "scratch_arena.h"
#include "testing/engine/synthetic_records.h"
#include "varnok.h"

namespace varnok {
namespace {

using engine_testing::Complex;
using engine_testing::SyntheticRecord;

constexpr int kSymbols = 300;

struct Family {
  const char* modulation;
  const char* measurementFilter;
  const char* referenceFilter;
  double parameter;
  std::function<SyntheticRecord()> record;
};

engine_testing::Impairments impairments() {
  engine_testing::Impairments value;
  value.timingOffset = 1.3;
  value.frequencyOffset = 900.0;
  value.phaseOffset = 0.2;
  value.snrDb = 30.0;
  return value;
}

std::function<SyntheticRecord()> linear(std::vector<Complex> constellation) {
  return [constellation] {
    return engine_testing::linearRecord(engine_testing::randomSymbols(constellation, kSymbols, 5), 0.35, {},
                                        impairments());
  };
}

std::function<SyntheticRecord()> frequency(int levels, double deviation, double bt) {
  return [=] {
    return engine_testing::frequencyRecord(engine_testing::randomLevels(levels, kSymbols, 5), deviation, bt,
                                           {}, impairments());
  };
}

class EngineHeap : public ::testing::TestWithParam<Family> {};

TEST_P(EngineHeap, SetUpAndAnalysisAllocateNothingAndWorkWithinFourRecords) {
  const Family& family = GetParam();
  SyntheticRecord record = family.record();
  const int count = static_cast<int>(record.i.size());
  std::vector<double> refI(count), refQ(count), magnitude(256, 1.0), pulse(16, 0.5);
  std::vector<double> outI(2000), outQ(2000), symbols(4 * kSymbols);
  const engine_testing::RecordFormat format;
  const std::size_t recordBytes = 2 * sizeof(double) * static_cast<std::size_t>(count);
  scratch().clearHighestFill();
  alloc_testing::AllocationWatch watch;
  ASSERT_EQ(vxaSetModulationType(family.modulation), 0);
  ASSERT_EQ(vxaSetSamplingInterval(format.sampleInterval()), 0);
  ASSERT_EQ(vxaSetSymbolRate(format.symbolRate), 0);
  ASSERT_EQ(vxaSetMeasurementUserDefinedFilter(pulse.data(), nullptr, 4.0, 16), 0);
  ASSERT_EQ(vxaSetReferenceUserDefinedFilter(pulse.data(), nullptr, 4.0, 16), 0);
  vxaSetMeasurementFilter(family.measurementFilter, family.parameter);
  vxaSetReferenceFilter(family.referenceFilter, family.parameter);
  ASSERT_EQ(vxaSetCorrectionTable(magnitude.data(), nullptr, 256), 0);
  vxaSetAnalysisWindow(0, count);
  vxaSetFrequencyError(0.0);
  vxaSetBurstDetectionMode(0, 0.0);
  ASSERT_EQ(vxaAnalyzeIQData(record.i.data(), record.q.data(), refI.data(), refQ.data(), count), 0);
  ASSERT_GT(vxaGetSymbolIQ(symbols.data(), symbols.data() + kSymbols, symbols.data() + 2 * kSymbols,
                           symbols.data() + 3 * kSymbols, kSymbols),
            250);
  ASSERT_EQ(synthesiseAtInstants(refI.data(), refQ.data(), 0.0, 2, 600, outI.data(), outQ.data(), 2000),
            2000);
  EXPECT_EQ(watch.count(), 0);
  EXPECT_LE(scratch().highestFill(), 4 * recordBytes) << "of a record of " << recordBytes << " bytes";
}

INSTANTIATE_TEST_SUITE_P(
    Engine, EngineHeap,
    ::testing::Values(Family{"QPSK", "root nyquist", "nyquist", 0.35,
                             linear(engine_testing::pskConstellation(4, 0.785398))},
                      Family{"16QAM", "root nyquist", "nyquist", 0.35,
                             linear(engine_testing::qamConstellation(2))},
                      Family{"ASK", "root nyquist", "", 0.35, linear({Complex(0.4, 0.0), Complex(1.0, 0.0)})},
                      Family{"MSK", "", "", 0.0, frequency(2, 25e3, 0.0)},
                      Family{"GMSK", "", "gauss", 0.5, frequency(2, 25e3, 0.5)},
                      Family{"4FSK", "gauss", "", 1.0, frequency(4, 60e3, 0.0)},
                      Family{"OQPSK", "", "half sine", 0.0,
                             [] {
                               return engine_testing::offsetQpskRecord(
                                   engine_testing::randomSymbols(
                                       {Complex(1, 1), Complex(-1, -1), Complex(1, -1)}, kSymbols, 5),
                                   {}, impairments());
                             }}),
    [](const ::testing::TestParamInfo<Family>& info) {
      std::string name = info.param.modulation;
      return name[0] >= '0' && name[0] <= '9' ? "M" + name : name;
    });

}  // namespace
}  // namespace varnok
