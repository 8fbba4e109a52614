// End-to-end analyses through the C interface of records made by an independent generator:
// known symbols, timing, frequency, phase and origin offsets and noise at a known level.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <string>
#include <vector>

#include "testing/engine/synthetic_records.h"
#include "varnok.h"

namespace {

using engine_testing::Complex;
using engine_testing::Impairments;
using engine_testing::RecordFormat;
using engine_testing::SyntheticRecord;

struct Setup {
  const char* modulation;
  const char* measurementFilter;
  double measurementParameter;
  const char* referenceFilter;
  double referenceParameter;
};

struct Results {
  int status = -1;
  double frequencyError = 0.0;
  double phaseOffset = 0.0;
  double amplitude = 0.0;
  double symbolOffset = 0.0;
  double originI = 0.0;
  double originQ = 0.0;
  int symbols = 0;
  std::vector<Complex> measured;
  std::vector<Complex> reference;
  std::vector<double> refI;
  std::vector<double> refQ;
  std::vector<double> i;
  std::vector<double> q;
};

Results analyse(const Setup& setup, const RecordFormat& format, SyntheticRecord record,
                double heldFrequency = 0.0) {
  const bool withReference = true;
  EXPECT_EQ(vxaSetModulationType(setup.modulation), 0);
  EXPECT_EQ(vxaSetSamplingInterval(format.sampleInterval()), 0);
  EXPECT_EQ(vxaSetSymbolRate(format.symbolRate), 0);
  // An empty name is no filter: the setter clears it and answers -1.
  EXPECT_EQ(vxaSetMeasurementFilter(setup.measurementFilter, setup.measurementParameter),
            *setup.measurementFilter ? 0 : -1);
  EXPECT_EQ(vxaSetReferenceFilter(setup.referenceFilter, setup.referenceParameter),
            *setup.referenceFilter ? 0 : -1);
  vxaSetFrequencyError(heldFrequency);
  // The window holds the symbols, not the guards of noise around them.
  const int sps = format.samplesPerSymbol;
  vxaSetAnalysisWindow(format.leadSymbols * sps, static_cast<int>(record.symbols.size()) * sps);
  Results r;
  const int count = static_cast<int>(record.i.size());
  r.refI.assign(count, 0.0);
  r.refQ.assign(count, 0.0);
  r.status = vxaAnalyzeIQData(record.i.data(), record.q.data(), withReference ? r.refI.data() : nullptr,
                              withReference ? r.refQ.data() : nullptr, count);
  r.i = record.i;
  r.q = record.q;
  if (r.status != 0) return r;
  vxaGetFrequencyError(&r.frequencyError);
  vxaGetPhaseOffset(&r.phaseOffset);
  vxaGetSymbolAmplitude(&r.amplitude);
  vxaGetSymbolOffset(&r.symbolOffset);
  vxaGetOriginOffset(&r.originI, &r.originQ);
  r.symbols = vxaGetDataLength();
  std::vector<double> mi(r.symbols), mq(r.symbols), ri(r.symbols), rq(r.symbols);
  vxaGetSymbolIQ(mi.data(), mq.data(), ri.data(), rq.data(), r.symbols);
  for (int k = 0; k < r.symbols; ++k) {
    r.measured.emplace_back(mi[k], mq[k]);
    r.reference.emplace_back(ri[k], rq[k]);
  }
  return r;
}

double evm(const Results& r) {
  double error = 0.0;
  double power = 0.0;
  for (int k = 0; k < r.symbols; ++k) {
    error += std::norm(r.measured[k] - r.reference[k]);
    power += std::norm(r.reference[k]);
  }
  return std::sqrt(error / power);
}

// Index of the sent symbol that the first analysed symbol is.
int firstSentSymbol(const Results& r, const SyntheticRecord& record, const RecordFormat& format) {
  return static_cast<int>(std::lround(r.symbolOffset - record.firstInstant / format.samplesPerSymbol));
}

// The decided reference symbols equal the sent ones turned by one of the symmetric rotations.
void expectSymbolsMatch(const Results& r, const SyntheticRecord& record, const RecordFormat& format,
                        int symmetry) {
  const int first = firstSentSymbol(r, record, format);
  ASSERT_GE(first, 0);
  ASSERT_LE(first + r.symbols, static_cast<int>(record.symbols.size()));
  int bestMatches = 0;
  for (int turn = 0; turn < symmetry; ++turn) {
    const Complex rotation = std::polar(1.0, 2.0 * M_PI * turn / symmetry);
    const double scale = std::abs(r.reference[0]) / std::abs(record.symbols[first]);
    int matches = 0;
    for (int k = 0; k < r.symbols; ++k) {
      const Complex expected = record.symbols[first + k] * rotation * scale;
      matches += std::abs(r.reference[k] - expected) < 0.2 * scale;
    }
    bestMatches = std::max(bestMatches, matches);
  }
  EXPECT_EQ(bestMatches, r.symbols);
}

double originDb(double i, double q, double amplitude) {
  return 20.0 * std::log10(std::hypot(i, q) / amplitude);
}

struct LinearCase {
  std::string name;
  const char* modulation;
  std::vector<Complex> constellation;
  int symmetry;
  double rotationPerSymbol;
  Complex origin;  // relative to the largest constellation point
};

const Complex kPskOrigin{0.05, -0.03};
const Complex kQamOrigin{0.02, -0.012};

class LinearFamilies : public ::testing::TestWithParam<LinearCase> {};

TEST_P(LinearFamilies, RecoverSymbolsFrequencyEvmAndOrigin) {
  const LinearCase& c = GetParam();
  RecordFormat format;
  Impairments impairments;
  impairments.timingOffset = 3.3;
  impairments.frequencyOffset = 1234.0;
  impairments.phaseOffset = 0.4;
  impairments.snrDb = 30.0;
  auto symbols = engine_testing::randomSymbols(c.constellation, 600, 7);
  if (c.rotationPerSymbol != 0.0) symbols = engine_testing::rotatingSymbols(symbols, c.rotationPerSymbol);
  double peak = 0.0;
  for (const Complex& s : c.constellation) peak = std::max(peak, std::abs(s));
  impairments.origin = c.origin * peak / static_cast<double>(format.samplesPerSymbol);
  const SyntheticRecord record = engine_testing::linearRecord(symbols, 0.35, format, impairments);
  const Results r = analyse({c.modulation, "root nyquist", 0.35, "nyquist", 0.35}, format, record);
  ASSERT_EQ(r.status, 0);
  EXPECT_GT(r.symbols, 500);
  expectSymbolsMatch(r, record, format, c.symmetry);
  EXPECT_NEAR(r.frequencyError, impairments.frequencyOffset, 3.0);
  const double sector = 2.0 * M_PI / c.symmetry;
  EXPECT_NEAR(std::remainder(r.phaseOffset - impairments.phaseOffset, sector), 0.0, 0.02);
  EXPECT_NEAR(evm(r), std::pow(10.0, -impairments.snrDb / 20.0),
              0.1 * std::pow(10.0, -impairments.snrDb / 20.0));
  const double sentDb =
      originDb(impairments.origin.real(), impairments.origin.imag(), peak / format.samplesPerSymbol);
  EXPECT_NEAR(originDb(r.originI, r.originQ, r.amplitude), sentDb, 0.3);
}

INSTANTIATE_TEST_SUITE_P(
    Engine, LinearFamilies,
    ::testing::Values(
        LinearCase{"QPSK", "QPSK", engine_testing::pskConstellation(4, M_PI / 4), 4, 0.0, kPskOrigin},
        LinearCase{"BPSK", "BPSK", engine_testing::pskConstellation(2, 0.0), 2, 0.0, kPskOrigin},
        LinearCase{"EightPSK", "8PSK", engine_testing::pskConstellation(8, 0.0), 8, 0.0, kPskOrigin},
        LinearCase{"PiOver4QPSK", "1/4PI_QPSK", engine_testing::pskConstellation(4, M_PI / 4), 8, M_PI / 4,
                   kPskOrigin},
        LinearCase{"SixteenQAM", "16QAM", engine_testing::qamConstellation(2), 4, 0.0, kQamOrigin},
        LinearCase{"SixtyFourQAM", "64QAM", engine_testing::qamConstellation(4), 4, 0.0, kQamOrigin}),
    [](const ::testing::TestParamInfo<LinearCase>& info) { return info.param.name; });

}  // namespace

namespace {

struct FrequencyCase {
  std::string name;
  const char* modulation;
  int levels;
  double deviation;  // Hz
  double bt;         // Gaussian bandwidth-time of the frequency pulse, 0 for none
  const char* referenceFilter;
  double referenceParameter;
  const char* measurementFilter;
  double measurementParameter;
};

class FrequencyFamilies : public ::testing::TestWithParam<FrequencyCase> {};

// MSK and GMSK are decided differentially against the reference phase trajectory; FSK levels
// are decided on the deviation grid (FSK with a measurement filter on its frequency).
TEST_P(FrequencyFamilies, RecoverSymbolsAndFrequency) {
  const FrequencyCase& c = GetParam();
  RecordFormat format;
  Impairments impairments;
  impairments.timingOffset = 2.6;
  impairments.frequencyOffset = 1500.0;
  impairments.phaseOffset = -0.7;
  impairments.snrDb = 35.0;
  const auto levels = engine_testing::randomLevels(c.levels, 500, 11);
  const SyntheticRecord record =
      engine_testing::frequencyRecord(levels, c.deviation, c.bt, format, impairments);
  const Results r = analyse(
      {c.modulation, c.measurementFilter, c.measurementParameter, c.referenceFilter, c.referenceParameter},
      format, record);
  ASSERT_EQ(r.status, 0);
  EXPECT_GT(r.symbols, 450);
  const bool fsk = std::string(c.modulation).find("FSK") != std::string::npos;
  // The FSK centre comes from the per-sample frequency, whose noise the measurement filter
  // only partly removes.
  EXPECT_NEAR(r.frequencyError, impairments.frequencyOffset, fsk ? 10.0 : 3.0);
  const int first =
      static_cast<int>(std::lround(r.symbolOffset - record.firstInstant / format.samplesPerSymbol));
  ASSERT_GE(first, 0);
  int matches = 0;
  int compared = 0;
  for (int k = 1; k + 1 < r.symbols && first + k < static_cast<int>(levels.size()); ++k) {
    ++compared;
    if (fsk) {
      const double sent = c.deviation * levels[first + k] / (c.levels - 1);
      matches += std::fabs(r.measured[k].real() - sent) < c.deviation / (c.levels - 1);
    } else {
      // From the middle of one symbol to the middle of the next the phase turns by a quarter of
      // the sum of the two levels times pi/2 each.
      const double turn = std::arg(r.reference[k + 1] * std::conj(r.reference[k]));
      const double sent = (levels[first + k] + levels[first + k + 1]) * M_PI / 4.0;
      matches += std::fabs(std::remainder(turn - sent, 2.0 * M_PI)) < M_PI / 4.0;
    }
  }
  EXPECT_EQ(matches, compared);
  if (fsk) {
    double symbolFrequency = 0.0;
    vxaGetSymbolFrequency(&symbolFrequency);
    EXPECT_NEAR(symbolFrequency, c.deviation, 0.05 * c.deviation);
  } else {
    EXPECT_LT(evm(r), 0.06);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Engine, FrequencyFamilies,
    ::testing::Values(FrequencyCase{"MSK", "MSK", 2, 100e3 / 4, 0.0, "", 0.0, "", 0.0},
                      FrequencyCase{"GMSK", "GMSK", 2, 100e3 / 4, 0.5, "gauss", 0.5, "", 0.0},
                      FrequencyCase{"GFSK", "GFSK", 2, 40e3, 0.5, "gauss", 0.5, "gauss", 0.5},
                      FrequencyCase{"FourFSK", "4FSK", 4, 60e3, 0.0, "", 0.0, "gauss", 1.0}),
    [](const ::testing::TestParamInfo<FrequencyCase>& info) { return info.param.name; });

TEST(AskFamily, FindsTheHighAndLowLevelsAndTheFrequency) {
  RecordFormat format;
  format.leadSymbols = format.trailSymbols = 0;  // the levels' phase is read over the whole record
  Impairments impairments;
  impairments.timingOffset = 1.7;
  impairments.frequencyOffset = 800.0;
  impairments.snrDb = 40.0;
  const auto symbols = engine_testing::randomSymbols({Complex(0.4, 0.0), Complex(1.0, 0.0)}, 400, 5);
  const SyntheticRecord record = engine_testing::linearRecord(symbols, 0.35, format, impairments);
  const Results r = analyse({"ASK", "root nyquist", 0.35, "", 0.0}, format, record);
  ASSERT_EQ(r.status, 0);
  const double scale = 1.0 / format.samplesPerSymbol;
  EXPECT_NEAR(r.amplitude, scale, 0.02 * scale);
  double range[2] = {};
  ASSERT_EQ(vxaGetSymbolAmplitudeRange(range), 0);
  EXPECT_NEAR(range[0], 0.4 * scale, 0.02 * scale);
  EXPECT_NEAR(r.frequencyError, impairments.frequencyOffset, 5.0);
  double symbolFrequency = 0.0;
  vxaGetSymbolFrequency(&symbolFrequency);
  EXPECT_EQ(symbolFrequency, r.amplitude);
}

// The ASK stage adds its residual to the frequency already removed, and neither ASK nor FSK
// keeps the origin offset of an earlier analysis of another family.
TEST(AskFamily, ReportsTheWholeFrequencyErrorAndNoStaleOrigin) {
  RecordFormat format;
  Impairments qpskImpairments;
  qpskImpairments.origin = Complex(0.01, 0.005);
  const auto qpsk = engine_testing::randomSymbols(engine_testing::pskConstellation(4, M_PI / 4), 300, 2);
  const Results first = analyse({"QPSK", "root nyquist", 0.35, "nyquist", 0.35}, format,
                                engine_testing::linearRecord(qpsk, 0.35, format, qpskImpairments));
  ASSERT_EQ(first.status, 0);
  ASSERT_GT(std::hypot(first.originI, first.originQ), 0.005);
  format.leadSymbols = format.trailSymbols = 0;
  Impairments impairments;
  impairments.frequencyOffset = 800.0;
  impairments.snrDb = 40.0;
  const auto symbols = engine_testing::randomSymbols({Complex(0.4, 0.0), Complex(1.0, 0.0)}, 400, 5);
  const Results r = analyse({"ASK", "root nyquist", 0.35, "", 0.0}, format,
                            engine_testing::linearRecord(symbols, 0.35, format, impairments), 500.0);
  ASSERT_EQ(r.status, 0);
  EXPECT_NEAR(r.frequencyError, impairments.frequencyOffset, 5.0);
  EXPECT_EQ(r.originI, 0.0);
  EXPECT_EQ(r.originQ, 0.0);
}

// Deviations are reported for the odd levels of the modulation only: level -5 of 4FSK is not
// a level, though (4 - 5) / 2 rounds to the index of level -3.
TEST(FskFamily, ReportsDeviationsForItsOwnLevelsOnly) {
  RecordFormat format;
  const auto levels = engine_testing::randomLevels(4, 300, 4);
  const Results r = analyse({"4FSK", "gauss", 1.0, "", 0.0}, format,
                            engine_testing::frequencyRecord(levels, 60e3, 0.0, format, Impairments{}));
  ASSERT_EQ(r.status, 0);
  double low = 0.0, high = 0.0, mean = 0.0;
  ASSERT_EQ(vxaGetFrequencyDeviation(3, &low, &high, &mean), 0);
  EXPECT_NEAR(mean, 60e3, 600.0);
  ASSERT_EQ(vxaGetFrequencyDeviation(-3, &low, &high, &mean), 0);
  EXPECT_NEAR(mean, -60e3, 600.0);
  ASSERT_EQ(vxaGetFrequencyDeviation(-1, &low, &high, &mean), 0);
  EXPECT_NEAR(mean, -20e3, 600.0);
  EXPECT_EQ(vxaGetFrequencyDeviation(-5, &low, &high, &mean), -1);
  EXPECT_EQ(vxaGetFrequencyDeviation(5, &low, &high, &mean), -1);
  EXPECT_EQ(vxaGetFrequencyDeviation(2, &low, &high, &mean), -1);
}

class OqpskAnalyser : public ::testing::Test {
 protected:
  void SetUp() override { vxaSetBurstDetectionMode(0, 0.0); }
};

// The analyser's own timing, carrier and decisions on a half-sine offset-QPSK record.
TEST_F(OqpskAnalyser, RecoversSymbolsFrequencyAndOrigin) {
  RecordFormat format;
  Impairments impairments;
  impairments.timingOffset = 1.9;
  impairments.frequencyOffset = 2100.0;
  impairments.phaseOffset = 0.3;
  impairments.origin = Complex(0.03, 0.02);
  impairments.snrDb = 35.0;
  const auto symbols =
      engine_testing::randomSymbols({Complex(1, 1), Complex(1, -1), Complex(-1, 1), Complex(-1, -1)}, 600, 9);
  const SyntheticRecord record = engine_testing::offsetQpskRecord(symbols, format, impairments);
  const Results r = analyse({"OQPSK", "", 0.0, "half sine", 0.0}, format, record);
  ASSERT_EQ(r.status, 0);
  EXPECT_GT(r.symbols, 580);
  // Asked for the most symbols there can be, the analyser hands out only its own.
  std::vector<double> all(81920, 7.0);
  EXPECT_EQ(vxaGetSymbolIQ(all.data(), nullptr, nullptr, nullptr, 81920), r.symbols);
  EXPECT_EQ(all[r.symbols], 7.0);
  EXPECT_NEAR(r.frequencyError, impairments.frequencyOffset, 3.0);
  const int first = firstSentSymbol(r, record, format);
  ASSERT_GE(first, 0);
  // Offset QPSK is decided component by component: I and Q keep or swap roles under the
  // symmetric turns, so compare the signs up to one of the four.
  int bestMatches = 0;
  for (int turn = 0; turn < 4; ++turn) {
    int matches = 0;
    for (int k = 0; k + 1 < r.symbols && first + k + 1 < static_cast<int>(symbols.size()); ++k) {
      const Complex sent = symbols[first + k] * std::polar(1.0, M_PI / 2 * turn);
      const Complex decided = r.reference[k];
      matches += (decided.real() > 0) == (sent.real() > 0) && (decided.imag() > 0) == (sent.imag() > 0);
    }
    bestMatches = std::max(bestMatches, matches);
  }
  EXPECT_GE(bestMatches, r.symbols - 2);
  double origin[2] = {r.originI, r.originQ};
  EXPECT_NEAR(originDb(origin[0], origin[1], r.amplitude), originDb(0.03, 0.02, std::sqrt(2.0)), 0.5);
}

TEST_F(OqpskAnalyser, NeedsAWindowAndABurstInsideIt) {
  RecordFormat format;
  const auto symbols = engine_testing::randomSymbols({Complex(1, 1), Complex(-1, -1)}, 200, 3);
  const SyntheticRecord record = engine_testing::offsetQpskRecord(symbols, format, Impairments{});
  std::vector<double> i = record.i, q = record.q;
  const int count = static_cast<int>(i.size());
  ASSERT_EQ(vxaSetModulationType("OQPSK"), 0);
  ASSERT_EQ(vxaSetSamplingInterval(format.sampleInterval()), 0);
  ASSERT_EQ(vxaSetSymbolRate(format.symbolRate), 0);
  ASSERT_EQ(vxaSetReferenceFilter("half sine", 0.0), 0);
  vxaSetAnalysisWindow(0, 0);
  EXPECT_EQ(vxaAnalyzeIQData(i.data(), q.data(), nullptr, nullptr, count), -1);
  EXPECT_EQ(vxaGetDataLengthStatus(), -1);
  // The burst starts at sample 32, before a window starting at 100: no burst wholly inside.
  vxaSetBurstDetectionMode(1, 0.3);
  vxaSetAnalysisWindow(100, count - 200);
  EXPECT_EQ(vxaAnalyzeIQData(i.data(), q.data(), nullptr, nullptr, count), 10);
  EXPECT_EQ(vxaGetBurstDetectionResult(), 10);
  // A negative window start counts from the record's start; detection off clears the result.
  vxaSetBurstDetectionMode(0, 0.0);
  vxaSetAnalysisWindow(-50, count + 50);
  EXPECT_EQ(vxaAnalyzeIQData(i.data(), q.data(), nullptr, nullptr, count), 0);
  EXPECT_EQ(vxaGetBurstDetectionResult(), 0);
  double offset = -1.0;
  ASSERT_EQ(vxaGetSymbolOffset(&offset), 0);
  EXPECT_GE(offset, 0.0);
}

}  // namespace

namespace {

// Records that carry no modulation (noise, silence, a lone tone, a few samples) end every
// analysis cleanly with 0, -1 or 10.
TEST(AnyModulation, EndsCleanlyOnRecordsWithoutASignal) {
  const char* rows[] = {"QPSK",  "8PSK",  "1/4PI_QPSK", "BPSK",   "1/2PI_BPSK", "OQPSK", "16QAM",
                        "32QAM", "64QAM", "128QAM",     "256QAM", "MSK",        "GMSK",  "GFSK",
                        "FSK",   "4FSK",  "8FSK",       "16FSK",  "ASK"};
  RecordFormat format;
  std::vector<std::vector<double>> records;
  std::mt19937 generator(3);
  std::normal_distribution<double> noise(0.0, 1.0);
  for (const int count : {2048, 40, 0}) {
    std::vector<double> r(count);
    for (double& v : r) v = noise(generator);
    records.push_back(r);
    records.emplace_back(count, 0.0);
    std::vector<double> tone(count);
    for (int n = 0; n < count; ++n) tone[n] = std::cos(0.01 * n);
    records.push_back(tone);
  }
  for (const char* row : rows) {
    ASSERT_EQ(vxaSetModulationType(row), 0);
    vxaSetSamplingInterval(format.sampleInterval());
    vxaSetSymbolRate(format.symbolRate);
    vxaSetReferenceFilter("nyquist", 0.35);
    vxaSetMeasurementFilter("root nyquist", 0.35);
    for (const auto& record : records) {
      std::vector<double> i = record;
      std::vector<double> q(record.rbegin(), record.rend());
      std::vector<double> refI(record.size()), refQ(record.size());
      const int count = static_cast<int>(record.size());
      vxaSetAnalysisWindow(0, count);
      vxaSetFrequencyError(0.0);
      const int result = vxaAnalyzeIQData(i.data(), q.data(), refI.data(), refQ.data(), count);
      EXPECT_TRUE(result == 0 || result == -1 || result == 10) << row << " " << count << " " << result;
      for (double v : i) ASSERT_TRUE(std::isfinite(v)) << row << " " << count;
    }
  }
}

}  // namespace

namespace {

// The FSK symbol-rate search measures the record's own rate; the next analysis, with the rate
// the caller set, designs its filters for that rate again.
TEST(FskFamily, AMeasuredSymbolRateStaysWithItsAnalysis) {
  RecordFormat nominal;
  const auto levels = engine_testing::randomLevels(2, 400, 8);
  SyntheticRecord fsk = engine_testing::frequencyRecord(levels, 40e3, 0.5, nominal, Impairments{});
  const int count = static_cast<int>(fsk.i.size());
  // Read with a sampling interval 1 % short, the record's symbols come 1 % faster than set.
  ASSERT_EQ(vxaSetModulationType("GFSK"), 0);
  ASSERT_EQ(vxaSetSamplingInterval(nominal.sampleInterval() * 100.0 / 101.0), 0);
  ASSERT_EQ(vxaSetSymbolRate(nominal.symbolRate), 0);
  vxaSetReferenceFilter("gauss", 0.5);
  vxaSetMeasurementFilter("gauss", 0.5);
  vxaSetAnalysisWindow(0, count);
  vxaSetFrequencyError(0.0);
  ASSERT_EQ(vxaSetSymbolTimingSearch(0.05), 0);
  ASSERT_EQ(vxaAnalyzeIQData(fsk.i.data(), fsk.q.data(), nullptr, nullptr, count), 0);
  ASSERT_EQ(vxaSetSymbolTimingSearch(0.0), 0);
  double period = 0.0;
  vxaGetSymbolTiming(&period);
  ASSERT_NEAR(1.0 / period, nominal.symbolRate * 101.0 / 100.0, 300.0);
  // A QPSK record at the rate set before, without setting the rate again.
  const auto symbols = engine_testing::randomSymbols(engine_testing::pskConstellation(4, M_PI / 4), 400, 6);
  SyntheticRecord qpsk = engine_testing::linearRecord(symbols, 0.35, nominal, Impairments{});
  const int qpskCount = static_cast<int>(qpsk.i.size());
  ASSERT_EQ(vxaSetModulationType("QPSK"), 0);
  ASSERT_EQ(vxaSetSamplingInterval(nominal.sampleInterval()), 0);
  vxaSetMeasurementFilter("root nyquist", 0.35);
  vxaSetReferenceFilter("nyquist", 0.35);
  vxaSetAnalysisWindow(nominal.leadSymbols * nominal.samplesPerSymbol, 400 * nominal.samplesPerSymbol);
  std::vector<double> refI(qpskCount), refQ(qpskCount);
  ASSERT_EQ(vxaAnalyzeIQData(qpsk.i.data(), qpsk.q.data(), refI.data(), refQ.data(), qpskCount), 0);
  vxaGetSymbolTiming(&period);
  EXPECT_DOUBLE_EQ(period, 1.0 / nominal.symbolRate);
  std::vector<double> mi(400), mq(400), ri(400), rq(400);
  const int n = vxaGetSymbolIQ(mi.data(), mq.data(), ri.data(), rq.data(), 400);
  double error = 0.0, power = 0.0;
  for (int k = 0; k < n; ++k) {
    error += (mi[k] - ri[k]) * (mi[k] - ri[k]) + (mq[k] - rq[k]) * (mq[k] - rq[k]);
    power += ri[k] * ri[k] + rq[k] * rq[k];
  }
  EXPECT_LT(std::sqrt(error / power), 0.005);
}

}  // namespace
