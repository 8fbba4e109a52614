// The self-checks of the containers, run with the library as it is: every routine records its
// cases under its class name, in its order, all passing, and leaves no file but the log behind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dsp_testing/dsp_testing.h"
#include "dspl/cispr_detector.h"
#include "dspl/digital_iq_downconverter.h"
#include "dspl/digital_source.h"
#include "dspl/digital_zoom.h"
#include "dspl/dspl.h"
#include "dspl/fir_filter.h"
#include "dspl/integral_filters.h"
#include "dspl/is95_filters.h"
#include "dspl/lmsa_support.h"
#include "dspl/lumen_support.h"
#include "dspl/rbw_filter.h"
#include "dspl/shaping_filters.h"
#include "dspl/spectrum.h"
#include "dspl/stepped_spectrum.h"
#include "dspl/transforms.h"
#include "dspl/waveform_generator.h"
#include "dspl/windows.h"
#include "self_check_runner.h"

namespace {

using namespace DSPL;

// A routine's cases in order; a routine may log its last cases under a second class name.
struct RoutineCases {
  // Text before the colon in each expected record and in the test name. It must be spelled exactly
  // as the routine logs it, not as the C++ class is spelled: GaussianFilter's routine, for
  // instance, logs "GausianFilter".
  const char* className;
  // Identifies the entry where className cannot: VecReal32 appears once for UnitTest and once for
  // SimpleLeakTest. The catalogue test compares this pointer with the runner's.
  bool (*routine)(UnitTestRecorder&);
  // Order and repeats count, so "Mul/Div const" stands twice for MatReal32 because it is recorded
  // twice. An empty list means that the routine must record nothing at all.
  std::vector<std::string> cases;
  // Must be set whenever tailCases holds anything, because ExpectedRecords makes a std::string
  // from it, which is undefined for a null pointer.
  const char* tailClassName = nullptr;
  // Expected after the last of cases, never mixed in with them. The defaults let an entry without
  // a second class name end after cases.
  std::vector<std::string> tailCases = {};
};

// GoogleTest finds this overload by argument-dependent lookup when it prints a test parameter, so
// it has to stay in the namespace of RoutineCases. Without it the parameter would be shown as raw
// bytes.
void PrintTo(const RoutineCases& routine, std::ostream* out) {
  *out << routine.className;
}

// A case name that carries measured figures is given as a pattern, marked by a leading "~".
const std::string kTimerCase = "~1K FFT [0-9]+ cycles or [0-9]+\\.[0-9]{3} in us";

// The ten operator cases that the VecReal32, VecCplx32, VecReal64 and VecCplx64 routines record in
// this same order. A change here changes the expectation for all four.
const std::vector<std::string> kArithmetic = {
    "copy", "=", "+=", "-= const", "-=", "+= const", "/=", "*= const", "*=", "/= const"};

// Takes head by value because that copy is the buffer which grows and is returned; the other two
// lists are only read. For VecReal32 the result holds 9 + 10 + 2 = 21 names.
std::vector<std::string> Join(std::vector<std::string> head, const std::vector<std::string>& middle,
                              const std::vector<std::string>& tail) {
  // Since head is a separate copy, the inserted range can never lie inside the vector being grown,
  // even if a caller passes one list twice.
  head.insert(head.end(), middle.begin(), middle.end());
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// The one list behind both the parameterised tests and the catalogue test. Position matters: it
// goes into each test's name and is compared with the runner's list index by index. A new routine
// therefore needs the same place in both lists, and its cases change the total checked in the
// catalogue test.
const std::vector<RoutineCases>& AllRoutines() {
  // Built on the first call, which comes after kTimerCase and kArithmetic have been initialised,
  // and kept until the program ends, so the returned reference stays valid.
  static const std::vector<RoutineCases> routines = {
      {"VecReal32", &VecReal32::UnitTest,
       Join({"Copy Mixed", "Truncate", "Max", "Max with window", "Min", "Min with window", "Sum", "Mean",
             "Std"},
            kArithmetic, {"Import/Export", "Import/Dump"})},
      {"VecCplx32", &VecCplx32::UnitTest,
       Join({"ComputeCRC32", "Copy mixed", "Truncate", "Max", "Min", "Sum", "Mean"}, kArithmetic,
            {"Import/Export Interleave", "Import/Export", "GetReal/GetImag", "Import/Dump"})},
      {"VecReal64", &VecReal64::UnitTest,
       Join({"Truncate", "Max", "Max with window", "Min", "Sum", "Mean", "Std"}, kArithmetic,
            {"Import/Export", "Import/Dump"})},
      {"VecCplx64", &VecCplx64::UnitTest,
       Join({"Truncate", "Max", "Min", "Sum", "Mean"}, kArithmetic,
            {"Import/Export Interleave", "Import/Export", "GetReal/GetImag", "Import/Dump"})},
      {"VecUInt8", &VecUInt8::UnitTest, {"Init"}},
      {"VecInt16",
       &VecInt16::UnitTest,
       {"Copy Mixed", "Truncate", "Max", "Min", "Sum", "copy", "=", "+/-/= const", "+/-= const",
        "Import/Export", "Import/Dump"}},
      {"VecInt32", &VecInt32::UnitTest, {"Init"}},
      {"VecReal32", &VecReal32::SimpleLeakTest, {}},
      {"MatReal32",
       &MatReal32::UnitTest,
       {"Copy", "Assign", "Add/Sub", "DotMul/Div", "Mul/Div const", "Mul/Div const", "Export/Import const"}},
      {"MatReal32", &MatReal32::SimpleLeakTest, {}},
      {"MatReal64",
       &MatReal64::UnitTest,
       {"Copy", "Assign", "Add/Sub", "Mul/Div", "Mul/Div const", "Mul/Div const", "Export/Import const",
        "Import-VecReal64"}},
      {"BitVector",
       &BitVector::UnitTest,
       {"Validate", "Copy bit", "Copy int", "Import int", "Assign", "And/Set", "Or", "XOr/Not",
        "Import/Export Data", "Import/Export File"}},
      {"Checksum", &Checksum::UnitTest, {"ComputeCRC32"}},
      {"Complex",
       &Complex::UnitTest,
       {"32+", "64-", "32*", "32 a*conj(b)", "32 a/b", "   Mag", "Phase", "32 1/."}},
      {"MathUtils",
       &MathUtils::UnitTest,
       {"Set",
        "Flip",
        "DeleteElement",
        "Copy-VecReal32",
        "Copy-VecCplx64",
        "Copy-VecInt32",
        "Copy-VecUInt32",
        "Copy-VecInt32 to VecReal64",
        "Copy-VecUInt32 to VecReal64",
        "Conj",
        "Append",
        "Interleave Real32",
        "Interleave Cplx32",
        "Abs-Real",
        "Abs-Cplx",
        "Ave",
        "Sqr-Real",
        "Sqr-Cplx",
        "Sqrt-Real",
        "Floor",
        "Ceil",
        "Cos",
        "Log10",
        "Log10 in-place",
        "PowOf2",
        "Pow",
        "Pow10",
        "Polynomial",
        "Sinc VecReal32",
        "Sinc VecReal64",
        "Erf VecReal32",
        "Erf VecReal64",
        "Erf Real32",
        "Exp",
        "Expj -- Imaginary argument",
        "Diff"},
       "MatUtils",
       {"ToFixPoint", "Inv Real32", "Inv Real64", "Trnspose Real32", "Trnspose Real64", "Mat*Vec", "Mat*Mat",
        "Atan2"}},
      {"DSPUtils",
       &DSPUtils::UnitTest,
       {"Upsample",
        "Downsample",
        "Duplicate",
        "Ramp",
        "Rand",
        "Rand--Seed",
        "CumSum",
        "Mag",
        "MagSqr",
        "PeakToAve",
        "Norm(Real32)",
        "Norm(Cplx32)",
        "FFTShift(VecInt32)",
        "CartToPolar",
        "PolarToCart",
        "Phase",
        "Unwrap",
        "Unwrap with Ref",
        "LinearLeastSquareFit",
        "RotatePhase",
        "ShiftFreq",
        "Xcorr Real #1",
        "Xcorr Real #2",
        "Xcorr Cplx",
        "Conv Real",
        "Conv Real64",
        "LowPass",
        "HighPass",
        "BandPass",
        "Derivative VecReal32",
        "Derivative VecReal64",
        "Derivative VecCplx32",
        "Derivative VecCplx64",
        "Moving Average",
        "Detector-Ave",
        "Detector-Max",
        "Detector-Min",
        "Detector-MaxMin",
        "Detector-Rms",
        "Detector-Sample",
        "GetFPGAGain w/o refFreq",
        "GetFPGAGain with refFreq"}},
      {"Interpolation", &Interpolation::UnitTest, {"Interpolate"}},
      {"NearestInterpolation", &NearestInterpolation::UnitTest, {"Interpolate"}},
      {"Spline", &Spline::UnitTest, {"Interpolate"}},
      {"CubicHermiteInterpolation",
       &CubicHermiteInterpolation::UnitTest,
       {"Interpolate-I", "Interpolate-II", "Interpolate-II Real32", "Interpolate-II Scale"}},
      {"InterpolationFactory", &InterpolationFactory::UnitTest, {"MakeInterpolation"}},
      {"DSPLTimer", &DSPLTimer::UnitTest, {kTimerCase}},
      {"IQKReader",
       &IQKReader::UnitTest,
       {"Reading IQK File and parsing Header", "Extracting Correction Table", "Extracting Data"}},
      {"MatFileReader", &MatFileReader::UnitTest, {"Read"}},
      {"MatFileWriter", &MatFileWriter::UnitTest, {"Write"}},
      {"VSAFileWriter", &VSAFileWriter::UnitTest, {"Write"}},
      {"MGraph", &MGraph::UnitTest, {"Plot"}},
      {"ChirpZ", &ChirpZ::UnitTest, {"Real32", "Real64"}},
      {"DFT", &DFT::UnitTest, {"Forward", "Inverse"}},
      {"FFT", &FFT::UnitTest, {"Forward", "Inverse"}},
      {"FT", &FT::UnitTest, {"Forward--Cplx32", "Inverse--Cplx32", "Forward--Real32", "Inverse--Real32"}},
      {"BlackmanHarrisWindow", &BlackmanHarrisWindow::UnitTest, {"Coef."}},
      {"FlatTopWindow", &FlatTopWindow::UnitTest, {"Coef."}},
      {"HannWindow", &HannWindow::UnitTest, {"Coef."}},
      {"GaussWindow", &GaussWindow::UnitTest, {"Coef."}},
      {"KaiserWindow", &KaiserWindow::UnitTest, {"Coef."}},
      {"CISPR6dBWindow", &CISPR6dBWindow::UnitTest, {"Coef."}},
      {"TaylorWindow", &TaylorWindow::UnitTest, {"Coef."}},
      {"Window", &Window::UnitTest, {"Apply"}},
      {"WindowFactory", &WindowFactory::UnitTest, {"MakeWindow"}},
      {"DigitalZoom", &DigitalZoom::UnitTest, {"1-Apply", "2-Apply"}},
      {"DigitalSource",
       &DigitalSource::UnitTest,
       {"PreChargeTime", "CheckLen", "GetMaxSpanLimit", "Get", "Apply", "Apply2", "Apply3"}},
      {"DigitalIQDownconverter",
       &DigitalIQDownconverter::UnitTest,
       {"GetMinRequiredSpan", "Parameters", "Apply()-length", "Apply()-Data", "Segment data-I",
        "Segment data-II", "Segment data-III"}},
      {"Norrick Lumen Support",
       &NorrickLumenSupport::UnitTest,
       {"Realtime Mode", "Stitch Mode-I", "Stitch Mode-II", "Stitch Mode-III", "4001 trace point test",
        "Stitch Mode-IV"}},
      {"LMSA Support",
       &PelvaneLmsaSupport::UnitTest,
       {"ToFixPoint", "Engineering Symposium Setting", "FPGA Parameters"}},
      {"Stormfinch LMSA Support", &StormfinchLmsaSupport::UnitTest, {"FPGA Parameters"}},
      {"ConvGauss", &WaveformGenerator::UnitTest, {"Waveform"}},
      {"FIRFilter", &FIRFilter::UnitTest, {"Filter", "Filter Cplx32 Coef"}},
      {"DecimationFilter", &DecimationFilter::UnitTest, {"FilterChargeTime"}, "DecimtionFilter", {"Apply"}},
      {"SFIRFilter", &SFIRFilter::UnitTest, {"Filter", "Filter-II"}},
      {"BandPassFilter", &BandPassFilter::UnitTest, {"Filter Taps"}},
      {"LowPassFilter", &LowPassFilter::UnitTest, {"Filter Taps"}},
      {"HighPassFilter", &HighPassFilter::UnitTest, {"Filter Taps"}},
      {"UserDefinedFilter", &UserDefinedFilter::UnitTest, {"Filter Taps"}},
      {"GausianFilter", &GaussianFilter::UnitTest, {"Filter Taps"}},
      {"GaussRectFilter", &GaussRectFilter::UnitTest, {"Filter Taps"}},
      {"IntegralGausianFilter", &IntegralGaussianFilter::UnitTest, {"Filter Taps"}},
      {"IntegralRectFilter", &IntegralRectFilter::UnitTest, {"Filter Taps"}},
      {"IntegralUserDefinedFilter", &IntegralUserDefinedFilter::UnitTest, {"Filter Taps"}},
      {"ReasiedCosineFilter", &RaisedCosineFilter::UnitTest, {"Filter Taps"}},
      {"RootReasiedCosineFilter", &RootRaisedCosineFilter::UnitTest, {"Filter Taps"}},
      {"RectangularFilter", &RectangularFilter::UnitTest, {"Filter Taps"}},
      {"IS95ReferenceFilter", &IS95ReferenceFilter::UnitTest, {"Filter Taps"}},
      {"IS95TXEQMeasurementFilter", &IS95TXEQMeasurementFilter::UnitTest, {"Filter Taps"}},
      {"IS95TXMeasurementFilter", &IS95TXMeasurementFilter::UnitTest, {"Filter Taps"}},
      {"C4FMReverseShapingFilter", &C4FMReverseShapingFilter::UnitTest, {"Filter Taps"}},
      {"RBWFilter",
       &RBWFilter::UnitTest,
       {"DecimationFactor-I", "DecimationFactor-II", "Coef-I", "Coef-II", "Properties", "Coef-WB"}},
      {"Spectrum", &Spectrum::UnitTest, {"Size=7"}},
      {"SteppedSpectrum",
       &SteppedSpectrum::UnitTest,
       {"VBW Ratio",
        "Single Tuning",
        "single Tuning (Method III)",
        "Frequency stepping only",
        "Single Tuning-Max/Min",
        "Single -Not Tosk I",
        "single -Not Tosk I (Method III)",
        "Single -Not Tosk II",
        "single -Not Tosk II (Method III)",
        "Multi -Not Tosk I",
        "Multi -Not Tosk I(Method III)",
        "Multi -Not Tosk II",
        "Multi -Not Tosk II(Method III)",
        "Multi-Tuning-1",
        "Multi-Tuning-1(Method III)",
        "Multi-Tuning-2",
        "Multi-Tuning-2(Method III)",
        "Multi-Tuning-3",
        "Multi-Tuning-3(Method III)",
        "1MHz Span",
        "1MHz Span( Method III)",
        "Wide Span",
        "Stitch Upsample",
        "Stitch Upsample-Trace output",
        "Stitch Upsample-Trace output, value",
        "Wideband II",
        "Noise Marker",
        "Stitched Spectrogram",
        "Multiple AcqSpans",
        "Multiple AcqSpans (method I)",
        "Multiple AcqSpans-SitchedUpSample",
        "Multiple AcqSpans-SitchedUpSample (method I)",
        "Spectrogram",
        "CISPR Peak/Ave",
        "CISPR limited Acq Blocks",
        "VBW Noise",
        "VBW More Data",
        "VBW less Data-I",
        "VBW less Data-II",
        "RBW More Data",
        "RBW less Data",
        "VBW+Stitched"}},
      {"SteppedSpectrum", &SteppedSpectrum::MemoryLeakTest, {"13GHz Span"}},
      {"CISPRDetector", &CISPRDetector::UnitTest, {"6dB bandwidth", "H/W info ", "QP #1", "QP #2"}},
  };
  return routines;
}

// A matcher of "class:case" for every expected record, in order.
std::vector<testing::Matcher<std::string>> ExpectedRecords(const RoutineCases& routine) {
  // Matchers rather than strings, so that exact names and patterns can stand in one ordered list.
  std::vector<testing::Matcher<std::string>> records;
  // The class name is a parameter because the main cases and the tail cases go under different
  // ones.
  const auto add = [&records](const char* className, const std::string& name) {
    const std::string prefix = std::string(className) + ":";
    // For a marked name, substr(1) drops the "~" and the rest must match the whole record:
    // "DSPLTimer:1K FFT 2048 cycles or 1.250 in us" would pass, but two decimals would not. The
    // class name becomes part of the pattern there, so it must hold no special characters. Other
    // names are compared literally, since names such as "32 a*conj(b)" would mean something else
    // as a pattern. The explicit Matcher type gives both branches a common type.
    records.push_back(name.starts_with('~') ? testing::MatchesRegex(prefix + name.substr(1))
                                            : testing::Matcher<std::string>(testing::Eq(prefix + name)));
  };
  for (const std::string& name : routine.cases) {
    add(routine.className, name);
  }
  // Does not run for an entry without tail cases, which keeps the null tailClassName away from the
  // string constructor. DecimationFilter yields "DecimationFilter:FilterChargeTime" and then
  // "DecimtionFilter:Apply".
  for (const std::string& name : routine.tailCases) {
    add(routine.tailClassName, name);
  }
  return records;
}

// GoogleTest builds a new fixture for each test and routine, so no run sees the files of another.
// The routines take only a recorder and no path, so the files they write by relative name have to
// land in folder_ for the leftover check to find them.
class ContainerChecks : public testing::TestWithParam<RoutineCases> {
 protected:
  // Constructed before the test body starts and destroyed after it ends, so it spans the whole run
  // of the routine. Protected access lets the classes generated by TEST_P reach it.
  dsp_testing::ScopedCurrentDirectory folder_;
};

// Checks three separate things: the routine returns true, each record passed, and the sequence of
// records is exactly the expected one.
TEST_P(ContainerChecks, RecordsEveryCaseInOrderAndAllPass) {
  const RoutineCases& expected = GetParam();
  UnitTestRecorder recorder;

  // GoogleTest allows one stdout capture at a time, so this has to be paired with
  // GetCapturedStdout before the next capture begins.
  testing::internal::CaptureStdout();
  const bool finished = expected.routine(recorder);
  // The text is dropped; the call is needed to restore stdout, and it comes before the
  // expectations so that their failure messages are not swallowed.
  testing::internal::GetCapturedStdout();

  EXPECT_TRUE(finished);
  std::vector<std::string> records;
  // EXPECT instead of ASSERT keeps the loop going, so one run names each failed case and still
  // reaches the comparison of the order.
  for (const UTRG& record : recorder.GetRecords()) {
    EXPECT_TRUE(record.result) << record.className << ":" << record.testName;
    // Has to be put together just as ExpectedRecords does it, with a single colon and no spaces
    // around it.
    records.push_back(record.className + ":" + record.testName);
  }
  // Length and order both have to agree, so a missing, extra, repeated or swapped record fails.
  // For a leak test with no cases, only an empty list of records matches.
  EXPECT_THAT(records, testing::ElementsAreArray(ExpectedRecords(expected)));
}

// Runs the routine a second time in a folder of its own. The return value and the records are
// ignored here, as the test above judges them.
TEST_P(ContainerChecks, LeavesNoFileButTheLog) {
  UnitTestRecorder recorder;

  testing::internal::CaptureStdout();
  GetParam().routine(recorder);
  testing::internal::GetCapturedStdout();

  // Looks only at the top level, but a subfolder left behind is an entry too and fails. The log is
  // permitted, not required: an empty folder passes because the loop has nothing to check.
  for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
    EXPECT_EQ(entry.path().filename(), "DSPLUnitTestRelease.log");
  }
}

// The class name's letters and digits (some class names hold spaces), then the routine's index.
std::string RoutineName(const testing::TestParamInfo<RoutineCases>& info) {
  // GoogleTest accepts only letters, digits and underscores in a parameter name, so "LMSA Support"
  // has to lose its space.
  std::string name;
  for (const char c : std::string_view(info.param.className)) {
    // The cast is needed because std::isalnum is undefined for a negative char value.
    if (std::isalnum(static_cast<unsigned char>(c))) name += c;
  }
  // The index keeps names unique where a class has several routines: VecReal32 gives "VecReal320"
  // for entry 0 and "VecReal32Leak7" for entry 7. "Leak" depends on the empty case list alone, so
  // SteppedSpectrum's MemoryLeakTest, which has a case, goes without it. Inserting an entry
  // renames the tests of those after it, which matters to saved test filters.
  return name + (info.param.cases.empty() ? "Leak" : "") + std::to_string(info.index);
}

// Runs both TEST_P bodies for each entry, under names such as
// "Library/ContainerChecks.LeavesNoFileButTheLog/VecReal320".
INSTANTIATE_TEST_SUITE_P(Library, ContainerChecks, testing::ValuesIn(AllRoutines()), RoutineName);

// The runner's list is the catalogue: the same routines in the same order, whose records are the
// 351 cases of the whole suite.
TEST(SelfCheckCatalogue, RunnerRunsEveryCataloguedRoutineInOrder) {
  const std::span<const selfcheck::SelfCheckRoutine> runner = selfcheck::LibrarySelfChecks();
  const std::vector<RoutineCases>& catalogue = AllRoutines();
  // ASSERT, not EXPECT, because the loop below uses one index for both lists and would read past
  // the end of a shorter catalogue.
  ASSERT_EQ(runner.size(), catalogue.size());
  size_t records = 0;
  for (size_t i = 0; i < runner.size(); ++i) {
    // Compares function pointers, so two routines of one class in swapped places are noticed; the
    // message takes its names from the runner's entry.
    EXPECT_EQ(runner[i].run, catalogue[i].routine) << runner[i].className << "::" << runner[i].routineName;
    // Tail cases are records as well: MathUtils adds 36 + 8 = 44.
    records += catalogue[i].cases.size() + catalogue[i].tailCases.size();
  }
  // Guards against a case dropped from the catalogue or added to it unnoticed; adding or removing
  // one on purpose means changing this number too.
  EXPECT_EQ(records, 351u);
}

}  // namespace

namespace {

// Covers the path on which a routine stops early: the error has to leave BitVector::UnitTest as an
// exception, with the earlier records still in the recorder.
TEST(ContainerCheckFiles, FileThatCannotBeWrittenEndsTheRoutineWithItsException) {
  // Has to come before create_directory, which is given a relative name and so creates the
  // blocking folder in the current directory.
  dsp_testing::ScopedCurrentDirectory folder;
  // A folder in the place of the temporary file cannot be opened for writing.
  std::filesystem::create_directory("BitVectTest.txt");
  // Declared outside the throwing call, so its records can still be read once the exception has
  // ended the routine.
  UnitTestRecorder recorder;

  testing::internal::CaptureStdout();
  EXPECT_DSPL_THROW(BitVector::UnitTest(recorder), DSPL_FILE_OPEN_ERROR);
  testing::internal::GetCapturedStdout();

  // The catalogue lists ten cases for BitVector and "Import/Export File" is the last, so 10 - 1 =
  // 9 remain. The interrupted case leaves no record of its own.
  EXPECT_EQ(recorder.GetTestCount(), 9) << "the cases before the file case are recorded";
  // The open error shows up only as the exception, not as a failed record as well.
  EXPECT_EQ(recorder.GetFailureCount(), 0);
}

}  // namespace
