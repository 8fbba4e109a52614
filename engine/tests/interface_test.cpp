// The C interface as the application sees it: the exported functions of libVarnok.so.
#include <dlfcn.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "varnok.h"

namespace {

struct Export {
  const char* name;
  void* address;
};

#define VARNOK_EXPORT(function)                     \
  Export {                                          \
#function, reinterpret_cast < void*>(&function) \
  }

const Export kExports[] = {
    VARNOK_EXPORT(vxaSetModulationType),
    VARNOK_EXPORT(vxaSetSamplingInterval),
    VARNOK_EXPORT(vxaSetSymbolRate),
    VARNOK_EXPORT(vxaSetFrequencyError),
    VARNOK_EXPORT(vxaSetMaximumFrequencyError),
    VARNOK_EXPORT(vxaSetAnalysisWindow),
    VARNOK_EXPORT(vxaSetAnalyzeLength),
    VARNOK_EXPORT(vxaSetMeasurementFilter),
    VARNOK_EXPORT(vxaSetReferenceFilter),
    VARNOK_EXPORT(vxaSetMeasurementUserDefinedFilter),
    VARNOK_EXPORT(vxaSetReferenceUserDefinedFilter),
    VARNOK_EXPORT(vxaSetCorrectionTable),
    VARNOK_EXPORT(vxaSetModulationDepth),
    VARNOK_EXPORT(vxaSetFrequencyDeviation),
    VARNOK_EXPORT(vxaSetCpmModulationIndex),
    VARNOK_EXPORT(vxaSetSymbolTimingSearch),
    VARNOK_EXPORT(vxaSetBurstDetectionMode),
    VARNOK_EXPORT(vxaSetSymbolPosition),
    VARNOK_EXPORT(vxaAnalyzeIQData),
    VARNOK_EXPORT(vxaInterrupt),
    VARNOK_EXPORT(vxaGetSymbolOffset),
    VARNOK_EXPORT(vxaGetFrequencyError),
    VARNOK_EXPORT(vxaGetPhaseOffset),
    VARNOK_EXPORT(vxaGetSymbolAmplitude),
    VARNOK_EXPORT(vxaGetSymbolAmplitudeRange),
    VARNOK_EXPORT(vxaGetSymbolFrequency),
    VARNOK_EXPORT(vxaGetDataLength),
    VARNOK_EXPORT(vxaGetOriginOffset),
    VARNOK_EXPORT(vxaGetSymbolIQ),
    VARNOK_EXPORT(vxaGetFrequencyDeviation),
    VARNOK_EXPORT(vxaGetCpmModulationIndex),
    VARNOK_EXPORT(vxaGetCPModSymbolOffset),
    VARNOK_EXPORT(vxaGetSymbolTiming),
    VARNOK_EXPORT(vxaGetDataLengthStatus),
    VARNOK_EXPORT(vxaGetBurstDetectionResult),
};

TEST(EngineInterface, ExportsTheThirtyFiveFunctionsUnderTheirCNames) {
  ASSERT_EQ(std::size(kExports), 35u);
  for (const Export& e : kExports) {
    Dl_info info{};
    ASSERT_NE(dladdr(e.address, &info), 0) << e.name;
    void* library = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr) << e.name;
    EXPECT_EQ(dlsym(library, e.name), e.address) << e.name;
    EXPECT_NE(std::string(info.dli_fname).find("libVarnok.so"), std::string::npos) << e.name;
    dlclose(library);
  }
}

// Captures the error log of this test process.
class LogFile {
 public:
  LogFile() {
    const char* folder = std::getenv("TMPDIR");
    path_ = std::string(folder && *folder ? folder : "/tmp") + "/varnok-api-" + std::to_string(::getpid()) +
            ".txt";
    ::unlink(path_.c_str());
    ::setenv("VARNOK_ERROR_LOG", path_.c_str(), 1);
  }
  ~LogFile() {
    ::unsetenv("VARNOK_ERROR_LOG");
    ::unlink(path_.c_str());
  }
  std::string text() const {
    std::ifstream file(path_);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

TEST(EngineInterface, BeforeAnyAnalysisResultsAreGuarded) {
  double value = 7.0;
  EXPECT_EQ(vxaGetDataLength(), -1);
  EXPECT_EQ(vxaGetSymbolOffset(&value), -1);
  EXPECT_EQ(vxaGetPhaseOffset(&value), -1);
  EXPECT_EQ(vxaGetFrequencyError(&value), -1);
  EXPECT_EQ(vxaGetSymbolAmplitude(&value), 0);
  EXPECT_EQ(value, 0.0);
  double range[2];
  EXPECT_EQ(vxaGetSymbolAmplitudeRange(range), -1);
  EXPECT_EQ(vxaGetBurstDetectionResult(), 0);
  EXPECT_EQ(vxaInterrupt(), -1);
  double a = 1.0, b = 1.0;
  EXPECT_EQ(vxaGetCpmModulationIndex(&a, &b), 0);
  EXPECT_EQ(a + b, 0.0);
  a = b = 1.0;
  EXPECT_EQ(vxaGetCPModSymbolOffset(&a, &b), 0);
  EXPECT_EQ(a + b, 0.0);
  EXPECT_EQ(vxaGetSymbolIQ(nullptr, nullptr, nullptr, nullptr, 0), 0);
}

TEST(EngineInterface, NullOutputsAreRefused) {
  EXPECT_EQ(vxaGetSymbolAmplitude(nullptr), -1);
  EXPECT_EQ(vxaGetSymbolFrequency(nullptr), -1);
  EXPECT_EQ(vxaGetSymbolTiming(nullptr), -1);
  EXPECT_EQ(vxaGetSymbolAmplitudeRange(nullptr), -1);
  double value = 0.0;
  EXPECT_EQ(vxaGetOriginOffset(&value, nullptr), -1);
  EXPECT_EQ(vxaGetCpmModulationIndex(nullptr, &value), -1);
  std::vector<double> i(100, 0.0);
  EXPECT_EQ(vxaAnalyzeIQData(nullptr, i.data(), nullptr, nullptr, 100), -1);
  EXPECT_EQ(vxaAnalyzeIQData(i.data(), nullptr, nullptr, nullptr, 100), -1);
  EXPECT_EQ(vxaAnalyzeIQData(i.data(), i.data(), nullptr, nullptr, -1), -1);
}

TEST(EngineInterface, FailingAnalysesReportTheirReasonInTheLog) {
  LogFile log;
  std::vector<double> i(81921, 0.5), q(81921, 0.25);
  EXPECT_EQ(vxaAnalyzeIQData(i.data(), q.data(), nullptr, nullptr, 81921), -1);
  EXPECT_EQ(vxaGetDataLengthStatus(), 1);
  EXPECT_EQ(log.text(), "ERROR: Too long input data.\n");
  EXPECT_EQ(vxaAnalyzeIQData(i.data(), q.data(), nullptr, nullptr, 1000), -1);
  EXPECT_EQ(vxaGetDataLengthStatus(), 0);
  EXPECT_EQ(log.text(), "ERROR: Parameter setting error.\n");
  ASSERT_EQ(vxaSetModulationType("8PSK"), 0);
  ASSERT_EQ(vxaSetSamplingInterval(1e-3), 0);
  ASSERT_EQ(vxaSetSymbolRate(2000.0), 0);
  EXPECT_EQ(vxaAnalyzeIQData(i.data(), q.data(), nullptr, nullptr, 1000), -1);
  EXPECT_EQ(log.text(), "ERROR: Too long sampling interval.\n");
  EXPECT_EQ(i, std::vector<double>(81921, 0.5));
}

TEST(EngineInterface, LogIsNotWrittenThroughASymbolicLink) {
  LogFile log;
  const std::string target = log.path() + ".target";
  ::unlink(target.c_str());
  ASSERT_EQ(::symlink(target.c_str(), log.path().c_str()), 0);
  std::vector<double> i(10, 0.0);
  EXPECT_EQ(vxaAnalyzeIQData(i.data(), i.data(), nullptr, nullptr, 81925), -1);
  EXPECT_NE(::access(target.c_str(), F_OK), 0);
}

// Gives the test a temporary folder of its own as TMPDIR, and puts the caller's back.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    if (const char* previous = std::getenv("TMPDIR")) previous_ = previous;
    char name[] = "/tmp/varnok-tmpdir-XXXXXX";
    if (::mkdtemp(name)) path_ = name;
    ::setenv("TMPDIR", path_.c_str(), 1);
  }
  ~TemporaryFolder() {
    if (previous_.empty()) {
      ::unsetenv("TMPDIR");
    } else {
      ::setenv("TMPDIR", previous_.c_str(), 1);
    }
    std::filesystem::remove_all(path_);
  }
  const std::string& path() const { return path_; }

 private:
  std::string previous_;
  std::string path_;
};

TEST(EngineInterface, DefaultLogIsInTheTemporaryFolder) {
  TemporaryFolder folder;
  ASSERT_FALSE(folder.path().empty());
  std::vector<double> i(10, 0.0);
  EXPECT_EQ(vxaAnalyzeIQData(i.data(), i.data(), nullptr, nullptr, 90000), -1);
  std::ifstream file(folder.path() + "/VXA.TXT");
  std::string line;
  std::getline(file, line);
  EXPECT_EQ(line, "ERROR: Too long input data.");
}

// Every row refuses a record with a NaN or an infinity in I or Q before any stage reads it:
// the parameters are all valid, and the caller's arrays stay as they were.
TEST(EngineInterface, EveryModulationRefusesNonFiniteRecords) {
  const char* rows[] = {"QPSK",  "8PSK",  "1/4PI_QPSK", "BPSK",   "1/2PI_BPSK", "OQPSK", "QAM",     "16QAM",
                        "32QAM", "64QAM", "128QAM",     "256QAM", "MSK",        "GMSK",  "GMSK_HP", "GFSK",
                        "FSK",   "4FSK",  "8FSK",       "16FSK",  "ASK",        "NONE"};
  struct Fault {
    const char* name;
    double value;
    int first;  // first sample that holds it
    bool inQ;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const Fault faults[] = {{"all NaN", nan, 0, false},
                          {"all +Inf", inf, 0, true},
                          {"one NaN", nan, 1500, true},
                          {"one -Inf", -inf, 2999, false}};
  const int count = 3000;
  std::vector<double> tone(count);
  for (int n = 0; n < count; ++n) tone[n] = std::cos(0.3 * n);
  LogFile log;
  ASSERT_EQ(vxaSetSamplingInterval(1e-6), 0);
  ASSERT_EQ(vxaSetSymbolRate(125e3), 0);
  for (const char* row : rows) {
    ASSERT_EQ(vxaSetModulationType(row), 0) << row;
    vxaSetAnalysisWindow(0, count);
    for (const Fault& fault : faults) {
      std::vector<double> i = tone, q = tone;
      std::vector<double>& faulty = fault.inQ ? q : i;
      const int last = fault.first == 0 ? count : fault.first + 1;
      for (int n = fault.first; n < last; ++n) faulty[n] = fault.value;
      const std::vector<double> sentI = i, sentQ = q;
      std::vector<double> refI(count, 0.0), refQ(count, 0.0);
      ::unlink(log.path().c_str());
      EXPECT_EQ(vxaAnalyzeIQData(i.data(), q.data(), refI.data(), refQ.data(), count), -1)
          << row << ", " << fault.name;
      EXPECT_EQ(log.text(), "ERROR: Record holds non-finite samples.\n") << row << ", " << fault.name;
      EXPECT_EQ(std::memcmp(i.data(), sentI.data(), count * sizeof(double)), 0) << row << ", " << fault.name;
      EXPECT_EQ(std::memcmp(q.data(), sentQ.data(), count * sizeof(double)), 0) << row << ", " << fault.name;
      EXPECT_EQ(refI, std::vector<double>(count, 0.0)) << row << ", " << fault.name;
    }
  }
}

TEST(EngineInterface, FrequencyDeviationNeedsAnFskRowAndAnOddLevel) {
  ASSERT_EQ(vxaSetModulationType("4FSK"), 0);
  double a, b, c;
  EXPECT_EQ(vxaGetFrequencyDeviation(2, &a, &b, &c), -1);
  EXPECT_EQ(vxaGetFrequencyDeviation(5, &a, &b, &c), -1);
  ASSERT_EQ(vxaSetSamplingInterval(1e-6), 0);
  for (int level : {-3, -1, 1, 3}) EXPECT_EQ(vxaGetFrequencyDeviation(level, &a, &b, &c), 0) << level;
  ASSERT_EQ(vxaSetModulationType("QPSK"), 0);
  EXPECT_EQ(vxaGetFrequencyDeviation(1, &a, &b, &c), -1);
}

}  // namespace
