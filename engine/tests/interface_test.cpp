// The C interface as the application sees it: the exported functions of libVarnok.so.
#include <dlfcn.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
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

TEST(EngineInterface, DefaultLogIsInTheTemporaryFolder) {
  const char* folder = std::getenv("TMPDIR");
  ASSERT_NE(folder, nullptr) << "the test runs with its own TMPDIR";
  const std::string path = std::string(folder) + "/VXA.TXT";
  ::unlink(path.c_str());
  std::vector<double> i(10, 0.0);
  EXPECT_EQ(vxaAnalyzeIQData(i.data(), i.data(), nullptr, nullptr, 90000), -1);
  std::ifstream file(path);
  std::string line;
  std::getline(file, line);
  EXPECT_EQ(line, "ERROR: Too long input data.");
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
