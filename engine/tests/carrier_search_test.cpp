// The timing and carrier searches in passes over bounded and growing numbers of symbols, and
// The timing and carrier searches in passes over bounded and growing numbers of symbols, the
// result stage that fits only the timing positions on its way down, and the OQPSK analyser's
// coarse rounds over its first symbols give the analyses that the exhaustive searches give: the
// same decided symbols, the frequency error within 1 Hz and the EVM within 1 % of its value, on
// the records of the analysis tests and on longer ones.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "analysis_stages.h"
#include "carrier_search.h"
#include "oqpsk_analyser.h"
#include "reference_regeneration.h"
#include "synchronisation.h"
#include "testing/engine/synthetic_records.h"
#include "varnok.h"

namespace varnok {
namespace {

using engine_testing::Complex;
using engine_testing::SyntheticRecord;

// Each case analyses its synthetic record twice through vxaAnalyzeIQData, first with the
// exhaustive functions in the engine's stage table and then with the pass-based ones, and compares
// the outcomes. A case carries the engine settings and a generator, from which analyse builds a
// fresh record, sets the engine up, swaps the table and copies the results into an Analysis. The
// stage table is shared by the whole engine, so analyse puts the pass-based set back before it
// returns. The exhaustive result is the yardstick; the symbols that were sent are not compared.
struct Analysis {
  int status = -1;
  int symbols = 0;
  double frequencyError = 0.0;
  double symbolOffset = 0.0;
  std::vector<Complex> measured;
  std::vector<Complex> reference;
};

// The one parameter goes to both the measurement and the reference filter. The name becomes part
// of the test's name, so it must be unique and hold only letters, digits and underscores.
struct Case {
  std::string name;
  const char* modulation;
  const char* measurementFilter;
  const char* referenceFilter;
  double parameter;
  double maximumFrequencyError;  // Hz; the analysis tests leave the engine's default
  // A generator and not a finished record, because an analysis writes its corrections into the
  // arrays it is given; the second run needs uncorrected input.
  std::function<SyntheticRecord()> record;
};

// The signatures are those of the four slots that install fills. A set must supply all four, since
// install copies every member.
struct Searches {
  double (*timing)(int symbols, int pass);
  double (*carrier)(int symbols, int pass);
  double (*result)();
  int (*oqpsk)(double* i, double* q, double* refI, double* refQ, int count);
};

// The initialisers go by position. The timing and carrier searches have the same signature, so
// exchanging them would still compile.
constexpr Searches kPasses{symbolTimingSearch, carrierSearch, resultStage, oqpskAnalyser};
constexpr Searches kExhaustive{exhaustiveSymbolTimingSearch, exhaustiveCarrierSearch, exhaustiveResultStage,
                               exhaustiveOqpskAnalyser};

void install(const Searches& searches) {
  analysisStages().timingSearch = searches.timing;
  analysisStages().carrierSearch = searches.carrier;
  analysisStages().resultStage = searches.result;
  analysisStages().oqpskAnalyser = searches.oqpsk;
}

// Returns only the status when the analysis fails; symbols then stays 0 and the vectors empty. The
// test therefore asserts both statuses before it uses the rest.
Analysis analyse(const Case& c, const Searches& searches) {
  SyntheticRecord record = c.record();
  const engine_testing::RecordFormat format;
  vxaSetModulationType(c.modulation);
  vxaSetSamplingInterval(format.sampleInterval());
  vxaSetSymbolRate(format.symbolRate);
  vxaSetMeasurementFilter(c.measurementFilter, c.parameter);
  vxaSetReferenceFilter(c.referenceFilter, c.parameter);
  vxaSetMaximumFrequencyError(c.maximumFrequencyError);
  // A successful analysis leaves its measured frequency error in the engine as the start of the
  // next one. Without this reset the second run of a case would begin at the carrier found by the
  // first, and the comparison would no longer be between equal starts.
  vxaSetFrequencyError(0.0);
  const int count = static_cast<int>(record.i.size());
  // In samples: the window starts after the lead symbols and is as long as the symbols that were
  // sent.
  vxaSetAnalysisWindow(format.leadSymbols * format.samplesPerSymbol,
                       static_cast<int>(record.symbols.size()) * format.samplesPerSymbol);
  std::vector<double> refI(count), refQ(count);
  install(searches);
  Analysis a;
  a.status = vxaAnalyzeIQData(record.i.data(), record.q.data(), refI.data(), refQ.data(), count);
  // Comes before the status check so that a failed analysis cannot leave the exhaustive set
  // installed for later tests.
  install(kPasses);
  if (a.status != 0) return a;
  a.symbols = vxaGetDataLength();
  vxaGetFrequencyError(&a.frequencyError);
  vxaGetSymbolOffset(&a.symbolOffset);
  // The symbol count sizes the four buffers, so it has to be read before the symbols are fetched.
  std::vector<double> mi(a.symbols), mq(a.symbols), ri(a.symbols), rq(a.symbols);
  vxaGetSymbolIQ(mi.data(), mq.data(), ri.data(), rq.data(), a.symbols);
  for (int k = 0; k < a.symbols; ++k) {
    a.measured.emplace_back(mi[k], mq[k]);
    a.reference.emplace_back(ri[k], rq[k]);
  }
  return a;
}

// Needs at least one value, as the sum is divided by the size.
double rms(const std::vector<Complex>& v) {
  double sum = 0.0;
  for (const Complex& x : v) sum += std::norm(x);
  return std::sqrt(sum / static_cast<double>(v.size()));
}

// The error is taken relative to the reference's own RMS, so a common scale on both vectors
// cancels and the two runs can be compared even if their amplitudes differ.
double evm(const Analysis& a) {
  double error = 0.0;
  for (int k = 0; k < a.symbols; ++k) error += std::norm(a.measured[k] - a.reference[k]);
  return std::sqrt(error / a.symbols) / rms(a.reference);
}

// Common ground for the generators; those for frequency modulation and offset QPSK overwrite some
// of these values after the call.
engine_testing::Impairments impairments(double frequency) {
  engine_testing::Impairments value;
  value.timingOffset = 3.3;
  value.frequencyOffset = frequency;
  value.phaseOffset = 0.4;
  value.snrDb = 30.0;
  return value;
}

std::function<SyntheticRecord()> linear(std::vector<Complex> constellation, int symbols, double frequency,
                                        double turn = 0.0) {
  // Captures by copy because the closure is kept in the Case and runs long after the arguments are
  // gone. The symbols are drawn with a fixed seed, so both runs of a case ask for the same
  // sequence.
  return [=] {
    auto sent = engine_testing::randomSymbols(constellation, symbols, 7);
    // A turn of 0 leaves the symbols as drawn; the PiOver4QPSK case passes a turn of pi/4.
    if (turn != 0.0) sent = engine_testing::rotatingSymbols(sent, turn);
    return engine_testing::linearRecord(sent, 0.35, {}, impairments(frequency));
  };
}

// Sends two-level symbols and replaces the common timing offset and SNR by 2.6 and 35 dB. The MSK
// case passes a bt of 0.0, the GMSK cases 0.5.
std::function<SyntheticRecord()> frequency(double bt, int symbols, double offset) {
  return [=] {
    engine_testing::Impairments value = impairments(offset);
    value.timingOffset = 2.6;
    value.snrDb = 35.0;
    return engine_testing::frequencyRecord(engine_testing::randomLevels(2, symbols, 11), 25e3, bt, {}, value);
  };
}

// An offset-QPSK record at the given timing offset and carrier, with an origin offset.
std::function<SyntheticRecord()> offsetQpsk(int symbols, double timing, double frequency, double snrDb,
                                            std::uint32_t seed) {
  return [=] {
    engine_testing::Impairments value = impairments(frequency);
    value.timingOffset = timing;
    value.phaseOffset = 0.2;
    value.snrDb = snrDb;
    value.origin = Complex(0.03, 0.02);
    const auto sent = engine_testing::randomSymbols(
        {Complex(1, 1), Complex(1, -1), Complex(-1, 1), Complex(-1, -1)}, symbols, seed);
    return engine_testing::offsetQpskRecord(sent, {}, value);
  };
}

class SearchPasses : public ::testing::TestWithParam<Case> {};

TEST_P(SearchPasses, GiveTheAnalysisOfTheExhaustiveSearch) {
  const Case& c = GetParam();
  const Analysis exhaustive = analyse(c, kExhaustive);
  const Analysis passes = analyse(c, kPasses);
  ASSERT_EQ(exhaustive.status, 0);
  ASSERT_EQ(passes.status, 0);
  // Must be fatal: the loop below indexes both reference vectors with one count.
  ASSERT_EQ(passes.symbols, exhaustive.symbols);
  EXPECT_DOUBLE_EQ(passes.symbolOffset, exhaustive.symbolOffset);
  EXPECT_NEAR(passes.frequencyError, exhaustive.frequencyError, 1.0);
  // The margin is relative to the exhaustive value: an EVM of 0.030 allows a difference of 0.0003.
  EXPECT_NEAR(evm(passes), evm(exhaustive), 0.01 * evm(exhaustive));
  // Takes out a difference in overall amplitude, so that the loop compares decisions only. With
  // RMS values of 1.02 and 1.00 the exhaustive points are multiplied by 1.02. No rotation is
  // removed, so a solution turned by a symmetry angle of the constellation counts as different.
  const double scale = rms(passes.reference) / rms(exhaustive.reference);
  int differing = 0;
  // Adds 1 for each point off by more than a thousandth of the RMS. Neighbouring 64QAM points lie
  // about 0.31 of the RMS apart, so a single wrong decision is well above the limit while rounding
  // stays below it.
  for (int k = 0; k < passes.symbols; ++k)
    differing +=
        std::abs(passes.reference[k] - exhaustive.reference[k] * scale) > 1e-3 * rms(passes.reference);
  EXPECT_EQ(differing, 0);
}

// Each carrier offset lies inside its case's maximum frequency error, for instance -1100 Hz within
// 2000 Hz, and both signs occur. The longer linear and GMSK records use a narrower limit than the
// short ones.
INSTANTIATE_TEST_SUITE_P(
    Engine, SearchPasses,
    ::testing::Values(
        Case{"QPSK", "QPSK", "root nyquist", "nyquist", 0.35, 30000.0,
             linear(engine_testing::pskConstellation(4, M_PI / 4), 600, 1234.0)},
        Case{"BPSK", "BPSK", "root nyquist", "nyquist", 0.35, 30000.0,
             linear(engine_testing::pskConstellation(2, 0.0), 600, 1234.0)},
        Case{"EightPSK", "8PSK", "root nyquist", "nyquist", 0.35, 30000.0,
             linear(engine_testing::pskConstellation(8, 0.0), 600, 1234.0)},
        Case{"PiOver4QPSK", "1/4PI_QPSK", "root nyquist", "nyquist", 0.35, 30000.0,
             linear(engine_testing::pskConstellation(4, M_PI / 4), 600, 1234.0, M_PI / 4)},
        Case{"SixteenQAM", "16QAM", "root nyquist", "nyquist", 0.35, 30000.0,
             linear(engine_testing::qamConstellation(2), 600, 1234.0)},
        Case{"SixtyFourQAM", "64QAM", "root nyquist", "nyquist", 0.35, 30000.0,
             linear(engine_testing::qamConstellation(4), 600, 1234.0)},
        Case{"MSK", "MSK", "", "", 0.0, 30000.0, frequency(0.0, 500, 1500.0)},
        Case{"GMSK", "GMSK", "", "gauss", 0.5, 30000.0, frequency(0.5, 500, 1500.0)},
        Case{"LongQPSK", "QPSK", "root nyquist", "nyquist", 0.35, 5000.0,
             linear(engine_testing::pskConstellation(4, M_PI / 4), 3000, 700.0)},
        Case{"LongEightPSK", "8PSK", "root nyquist", "nyquist", 0.35, 5000.0,
             linear(engine_testing::pskConstellation(8, 0.0), 3000, -900.0)},
        Case{"LongSixteenQAM", "16QAM", "root nyquist", "nyquist", 0.35, 2000.0,
             linear(engine_testing::qamConstellation(2), 2000, 700.0)},
        Case{"LongSixtyFourQAM", "64QAM", "root nyquist", "nyquist", 0.35, 2000.0,
             linear(engine_testing::qamConstellation(4), 2000, -1100.0)},
        Case{"LongGMSK", "GMSK", "", "gauss", 0.5, 5000.0, frequency(0.5, 3000, 800.0)},
        Case{"OQPSK", "OQPSK", "", "half sine", 0.0, 30000.0, offsetQpsk(600, 1.9, 2100.0, 35.0, 9)},
        // The timing and phase grid's first round finds another optimum over the first 2,048
        // symbols of this record than over all.
        Case{"LongOQPSK", "OQPSK", "", "half sine", 0.0, 30000.0, offsetQpsk(5000, 2.04, -2200.0, 27.0, 22)}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
}  // namespace varnok
