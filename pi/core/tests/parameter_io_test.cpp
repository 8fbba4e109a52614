// Parameter input and response output on the runtime's own lists: values read out of parsed
// parameters, and the exact texts that the response objects write.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kestra/sim/parameters.h"
#include "kestra/sim/results.h"
#include "solvane_testing/solvane_testing.h"
#include "srun/blockdto.h"
#include "srun/booldto.h"
#include "srun/enumdto.h"
#include "srun/nrfarraydto.h"
#include "srun/numericdto.h"
#include "srun/stringdto.h"

namespace {

using Orvanta::RF::Kestra::PiNativeWrapperdll::CABase;
using Orvanta::RF::Kestra::PiNativeWrapperdll::ParameterInputError;
using Orvanta::RF::Kestra::Shared::WaveformPoint;
using Orvanta::RF::Kestra::Simulation::SimBooleanParameter;
using Orvanta::RF::Kestra::Simulation::SimControl;
using Orvanta::RF::Kestra::Simulation::SimEnumParameter;
using Orvanta::RF::Kestra::Simulation::SimNumericParameter;
using Orvanta::RF::Kestra::Simulation::SimScalarResult;
using Orvanta::RF::Kestra::Simulation::SimStringParameter;
using Orvanta::RF::Kestra::Simulation::SimWaveform;
using Orvanta::RF::Kestra::Simulation::SimWaveformResult;
using solvane_testing::error;
using solvane_testing::Outcome;
using solvane_testing::ParameterList;
using solvane_testing::success;
using solvane_testing::Written;

// Checks CABase in both directions on srun lists. For input, a test fills a ParameterList with
// DTOs and their texts, then asks CABase for an entry by its index. For output, a helper appends a
// DTO to a DTOListSrun and sets a status, and Written turns the list into the text to compare. The
// tests go through the one CABase::CA, so its text buffer may already have grown when a test
// starts.
CABase& ca = CABase::CA;

// One received number with its two expected readings. The integer reading is rounded and then held
// within the range of int, so it can differ from the double by far more than a fraction.
struct NumberCase {
  std::string text;
  double asDouble;
  int asInteger;
};

class NumberInput : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberInput, ReadsTheNumberAndItsSaturatedIntegerReading) {
  const NumberCase& c = GetParam();
  ParameterList list;
  // The entry in front holds 0, so a read that ignored the index 1 would return 0 and fail in each
  // case.
  list.Add(std::make_unique<NrfDTO>(0.0, EngineeringOutputSrun), "0");
  list.Add(std::make_unique<NumericDTO>(0.0, EngineeringOutputSrun), c.text);
  EXPECT_EQ(ca.InputDouble(list.get(), 1), c.asDouble);
  EXPECT_EQ(ca.InputInteger(list.get(), 1), c.asInteger);
}

// Halves round away from zero: 12.5 gives 13 and -2.5 gives -3, where rounding to even would give
// 12 and -2. The values of 1e12 in size do not fit an int and end at INT_MAX and INT_MIN instead
// of wrapping.
INSTANTIATE_TEST_SUITE_P(Numbers, NumberInput,
                         testing::Values(NumberCase{"12.5", 12.5, 13}, NumberCase{"-2.5", -2.5, -3},
                                         NumberCase{"1e12", 1e12, INT_MAX},
                                         NumberCase{"-1e12", -1e12, INT_MIN}));

TEST(Input, ReadsBooleansAndMnemonics) {
  ParameterList list;
  list.Add(std::make_unique<BoolDTO>(0), "ON");
  list.Add(std::make_unique<BoolDTO>(1), "0");
  list.Add(std::make_unique<EnumDTO>(CABase::MapMarkerMode.EnumList, nullptr), "delt");
  EXPECT_TRUE(ca.InputBool(list.get()));
  EXPECT_FALSE(ca.InputBool(list.get(), 1));
  // The lookup ignores case, and the answer is the upper-case mnemonic rather than the spelling
  // received.
  EXPECT_STREQ(ca.InputEnum(list.get(), 2), "DELT");
}

// InputString and InputEnum return pointers into the same buffer of CABase. A returned text is
// therefore valid just until the next such call, and a caller that needs it longer has to copy it.
TEST(Input, TextsShareOneBufferThatOnlyGrows) {
  ParameterList list;
  // Within single quotes a doubled quote stands for one quote character, so this reads as it's.
  list.Add(std::make_unique<StringBufDTO>(6000, 1), "'it''s'");
  list.Add(std::make_unique<StringBufDTO>(6000, 1), "'" + std::string(5000, 'x') + "'");
  list.Add(std::make_unique<EnumDTO>(CABase::MapPowerUnits.EnumList, nullptr), "dbuv_m");
  // Taken at run time because an earlier test in the same process may have enlarged the shared
  // buffer beyond InitialBufferSize.
  const int initial = ca.BufferSize();
  EXPECT_GE(initial, CABase::InitialBufferSize);
  EXPECT_STREQ(ca.InputString(list.get()), "it's");
  EXPECT_EQ(ca.BufferSize(), initial);

  const char* longText = ca.InputString(list.get(), 1);
  EXPECT_EQ(std::string(longText), std::string(5000, 'x'));
  // 5000 characters plus the terminating null need 5001 bytes. A buffer that was already larger
  // keeps its size, hence the maximum of the two.
  EXPECT_EQ(ca.BufferSize(), std::max(initial, 5001));
  const char* mnemonic = ca.InputEnum(list.get(), 2);
  // Equal addresses show that the mnemonic has overwritten the long text, so longText must not be
  // read as the x characters after this point.
  EXPECT_EQ(mnemonic, longText);
  EXPECT_STREQ(mnemonic, "DBUV_M");
  EXPECT_STREQ(ca.InputString(list.get()), "it's");
  // Reading short texts afterwards does not give the memory back.
  EXPECT_EQ(ca.BufferSize(), std::max(initial, 5001));
}

// Array elements are cut towards zero, unlike the single value of InputInteger, which is rounded:
// 1.9 becomes 1 here and -1.9 becomes -1. Values beyond int end at its limits, so 3e10 gives
// INT_MAX.
TEST(Input, IntegerArraysAreCutToTheMaximumAndSaturated) {
  NrfArrayDTO array(8, FixedOutputSrun);
  array.beginElements();
  for (const char* number : {"1.9", "-1.9", "3e10", "-3e10", "7"}) {
    // The array is filled as the parser would do it: between beginElements and endElements, each
    // number is parsed from a driver of its own and then stored before the next one replaces it.
    TestDriverSrun driver;
    driver.play(number).playEOI();
    ParseStatusSrun status;
    array.parse(&driver, status, nullptr);
    array.storeForRepetition(status);
    ASSERT_TRUE(status.isSuccess()) << number;
  }
  array.endElements();
  DTOListSrun list;
  list.addUnchecked(&array);
  int values[8] = {};
  // Starts at a value that no read can produce, so the check proves that the call wrote the count.
  int count = -1;
  ca.InputIntegerArray(&list, values, 4, count);
  EXPECT_EQ(count, 4);
  // With a maximum of 4 the fifth slot keeps its initial 0, which shows that nothing is written
  // past the limit given by the caller.
  EXPECT_EQ(std::vector<int>(values, values + 5), (std::vector<int>{1, -1, INT_MAX, INT_MIN, 0}));
  ca.InputIntegerArray(&list, values, 100, count);
  // The count is the number of elements copied, so a maximum of 100 still yields 5.
  EXPECT_EQ(count, 5);
  EXPECT_EQ(values[4], 7);
}

TEST(Input, BlocksAreCutToTheMaximum) {
  ParameterList list;
  // In a block, the digit after # tells how many length digits follow: #15HELLO has one length
  // digit, 5, and then five bytes. #10 is a block of length 0.
  list.Add(std::make_unique<BlockDTO>(nullptr, 64, 0, 0), "#15HELLO");
  list.Add(std::make_unique<BlockDTO>(nullptr, 64, 0, 0), "#10");
  char bytes[16] = {};
  int length = -1;
  // Cutting to 3 bytes is not an error: the call delivers HEL and sets the length to 3. The bytes
  // have no terminator to rely on, so the length decides where the text ends.
  ca.InputBlock(list.get(), bytes, 3, length);
  EXPECT_EQ(std::string(bytes, static_cast<std::size_t>(length)), "HEL");
  ca.InputBlock(list.get(), bytes, 16, length);
  EXPECT_EQ(std::string(bytes, static_cast<std::size_t>(length)), "HELLO");
  ca.InputBlock(list.get(), bytes, 16, length, 1);
  // The previous call left 5 here, so an empty block has to set the length to 0 explicitly.
  EXPECT_EQ(length, 0);
}

// Three ways to miss an entry end in the same exception: an entry of another type, an index past
// the end of the list, and a null list.
TEST(Input, AMissingOrDifferentEntryIsReportedNotFollowed) {
  ParameterList list;
  list.Add(std::make_unique<BoolDTO>(0), "ON");
  EXPECT_THROW(ca.InputDouble(list.get()), ParameterInputError);
  EXPECT_THROW(ca.InputBool(list.get(), 1), ParameterInputError);
  EXPECT_THROW(ca.InputString(nullptr), ParameterInputError);
}

// The name becomes the suffix of the generated test's name, so it has to be unique and limited to
// characters that googletest accepts there.
struct OutputCase {
  std::string name;
  std::function<bool(ParseStatusSrun&, DTOListSrun*)> output;
  std::string written;
};

class Output : public testing::TestWithParam<OutputCase> {};

// The status starts with a leftover error, so a helper that merely left it untouched on success
// would fail. The size is checked before Written is called on the list.
TEST_P(Output, AppendsOneResponseObjectThatWritesItsText) {
  const OutputCase& c = GetParam();
  DTOListSrun responses;
  ParseStatusSrun status;
  status.setError(999, "left over");
  EXPECT_TRUE(c.output(status, &responses));
  EXPECT_EQ(Outcome::of(status), success());
  EXPECT_EQ(responses.size(), 1);
  EXPECT_EQ(Written(responses), c.written);
}

const float kFloats[] = {1.0f, -2.5f, 1500.0f};
const char kAscii[] = "abc,def";

// At namespace scope, so that the lambdas below can use it without capturing anything.
std::shared_ptr<SimControl> control = std::make_shared<SimControl>();

// Doubles are written with four decimals and, where needed, an exponent that is a multiple of
// three: 0.5 gives 500.0000E-3 and 1500 gives 1.5000E+3, while 2.0 has no exponent. Quotes inside
// a string are doubled, and an absent string still answers a pair of quotes. Arbitrary ASCII goes
// out unquoted. Enumerations go from the application's value through a map to the short mnemonic,
// as Delta to DELT.
INSTANTIATE_TEST_SUITE_P(
    Helpers, Output,
    testing::Values(
        OutputCase{"Double", [](auto& s, auto* o) { return ca.OutputDouble(0.5, s, o); }, "500.0000E-3"},
        OutputCase{"Integer", [](auto& s, auto* o) { return ca.OutputInteger(-42, s, o); }, "-42"},
        OutputCase{"Bool", [](auto& s, auto* o) { return ca.OutputBool(true, s, o); }, "1"},
        OutputCase{"String", [](auto& s, auto* o) { return ca.OutputString("say \"hi\"", s, o); },
                   "\"say \"\"hi\"\"\""},
        OutputCase{"NullString", [](auto& s, auto* o) { return ca.OutputString(std::nullopt, s, o); },
                   "\"\""},
        OutputCase{"ArbitraryAscii", [](auto& s, auto* o) { return ca.OutputArbitraryAscii(s, o, kAscii); },
                   "abc,def"},
        OutputCase{"FloatArray", [](auto& s, auto* o) { return ca.OutputFloatArray(kFloats, 3, s, o); },
                   "1.0000,-2.5000,1.5000E+3"},
        OutputCase{"Block", [](auto& s, auto* o) { return ca.OutputBlock("HELLO", 5, s, o); }, "#15HELLO"},
        OutputCase{"EnumShortForm",
                   [](auto& s, auto* o) { return ca.OutputEnum("Delta", CABase::MapMarkerMode, s, o); },
                   "DELT"},
        OutputCase{"EnumNumbered",
                   [](auto& s, auto* o) { return ca.OutputEnum("Trace3", CABase::MapTraceSelection, s, o); },
                   "TRACE3"},
        OutputCase{
            "EnumUnderscore",
            [](auto& s, auto* o) { return ca.OutputEnum("dBuVPerMeter", CABase::MapPowerUnits, s, o); },
            "DBUV_M"},
        OutputCase{"ValidScalar",
                   [](auto& s, auto* o) {
                     SimScalarResult result(control, "Result");
                     result.Set(2.0, 1);
                     return ca.OutputScalarResult(result, s, o);
                   },
                   "2.0000"},
        OutputCase{"InvalidScalar",
                   [](auto& s, auto* o) {
                     SimScalarResult result(control, "Result");
                     // The second argument marks the result as not valid. The stored 2.0 is then
                     // withheld, and the answer is the lowest finite float, -3.402823E+38, in
                     // engineering notation.
                     result.Set(2.0, 0);
                     return ca.OutputScalarResult(result, s, o);
                   },
                   "-340.2823E+36"},
        OutputCase{"NumericParameter",
                   [](auto& s, auto* o) {
                     return ca.OutputNumericParameter(
                         std::make_shared<SimNumericParameter>(control, "N", 1500.0, 0.0, 1e9), s, o);
                   },
                   "1.5000E+3"},
        OutputCase{"NumericParameterAuto",
                   [](auto& s, auto* o) {
                     auto parameter = std::make_shared<SimNumericParameter>(control, "N", 1.0, 0.0, 2.0);
                     // The answer is the auto flag as 1 and not the parameter's value, which would
                     // be written with decimals.
                     parameter->SetAuto(true);
                     return ca.OutputNumericParameterAuto(parameter, s, o);
                   },
                   "1"},
        OutputCase{"BooleanParameter",
                   [](auto& s, auto* o) {
                     return ca.OutputBooleanParameter(
                         std::make_shared<SimBooleanParameter>(control, "B", false), s, o);
                   },
                   "0"},
        OutputCase{"StringParameter",
                   [](auto& s, auto* o) {
                     return ca.OutputStringParameter(
                         std::make_shared<SimStringParameter>(control, "S", "label"), s, o);
                   },
                   "\"label\""},
        OutputCase{"EnumParameter",
                   [](auto& s, auto* o) {
                     auto parameter = std::make_shared<SimEnumParameter>(
                         control, "E", std::vector<std::string>{"Independent", "Common"}, "Common");
                     return ca.OutputEnumParameter(parameter, CABase::MapSpectrumTime, s, o);
                   },
                   "COMM"}),
    [](const testing::TestParamInfo<OutputCase>& info) { return info.param.name; });

// An application value that no row maps is answered with an error, not an empty mnemonic.
TEST(Output, AnUnmappedApplicationValueIsAnError) {
  // The parameter itself accepts Other as one of its values. It is the lookup in MapSpectrumTime
  // that finds no row for it.
  auto parameter = std::make_shared<SimEnumParameter>(
      control, "E", std::vector<std::string>{"Independent", "Other"}, "Other");
  DTOListSrun responses;
  ParseStatusSrun status;
  EXPECT_FALSE(ca.OutputEnumParameter(parameter, CABase::MapSpectrumTime, status, &responses));
  EXPECT_EQ(Outcome::of(status).code, 200);
  EXPECT_EQ(responses.size(), 0);
  EXPECT_FALSE(ca.OutputEnum("Relative", CABase::MapMarkerMode, status, &responses));
  EXPECT_EQ(Outcome::of(status).code, 200);
  // On the output side a null parameter becomes an error in the status and a false result, whereas
  // the input side throws for a missing entry.
  EXPECT_FALSE(ca.OutputBooleanParameter(nullptr, status, &responses));
  EXPECT_EQ(Outcome::of(status), error(200, "Parameter not available"));
  EXPECT_EQ(responses.size(), 0);
}

// A full list refuses the object: the helper destroys it and reports the list's error, or for
// mnemonics 200 "Invalid enumeration value".
TEST(Output, AFullListRefusesTheObject) {
  NrfDTO filler(0.0, IntegerOutputSrun);
  DTOListSrun responses;
  // The same object takes up every slot, since the refusal depends on the number of entries and
  // not on what they are.
  for (int i = 0; i < DTOListSrun::capacity; ++i) responses.addUnchecked(&filler);
  ParseStatusSrun status;
  EXPECT_FALSE(ca.OutputDouble(1.0, status, &responses));
  EXPECT_EQ(Outcome::of(status).code, 100);
  EXPECT_FALSE(ca.OutputBlock("AB", 2, status, &responses));
  EXPECT_EQ(Outcome::of(status).code, 100);
  EXPECT_FALSE(ca.OutputEnumDto("ABS", status, &responses));
  EXPECT_EQ(Outcome::of(status), error(200, "Invalid enumeration value"));
  EXPECT_EQ(responses.size(), DTOListSrun::capacity);
  responses.clear();
}

// The block of 4-byte floats that a waveform answers for a point property.
std::string WaveformBlock(const std::vector<float>& values) {
  // The floats are taken as they lie in memory, so the expected block has the byte order of the
  // machine that runs the test.
  const std::string bytes(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(float));
  const std::string count = std::to_string(bytes.size());
  // Nine floats are 36 bytes, and 36 has two digits, so the block starts with #236. No floats give
  // #10.
  return "#" + std::to_string(count.size()) + count + bytes;
}

struct WaveformCase {
  int property;
  std::vector<float> values;
};

// The property number acts as a set of bits in these cases: 4 selects the first member of a point,
// 1 the second and 2 the third. So 5 answers the first and second, and 7 answers the whole point.
class WaveformOutput : public testing::TestWithParam<WaveformCase> {};

TEST_P(WaveformOutput, AnswersTheSelectedFieldsPointByPoint) {
  const WaveformCase& c = GetParam();
  SimWaveformResult result(control, "Trace");
  // The members differ in size or sign within a point and between points, so swapped fields or a
  // field-by-field order instead of point by point would show up.
  result.Set({WaveformPoint{1.0, 10.0f, -10.0f}, WaveformPoint{2.0, 20.0f, -20.0f},
              WaveformPoint{3.0, 30.0f, -30.0f}});
  DTOListSrun responses;
  ParseStatusSrun status;
  EXPECT_TRUE(ca.OutputWaveformResult(result, c.property, status, &responses));
  EXPECT_EQ(Outcome::of(status), success());
  EXPECT_EQ(Written(responses), WaveformBlock(c.values));
}

// A property that selects no field is not an error: 0 succeeds and answers an empty block even
// though the waveform has three points.
INSTANTIATE_TEST_SUITE_P(Properties, WaveformOutput,
                         testing::Values(WaveformCase{7, {1, 10, -10, 2, 20, -20, 3, 30, -30}},
                                         WaveformCase{5, {1, 10, 2, 20, 3, 30}},
                                         WaveformCase{3, {10, -10, 20, -20, 30, -30}},
                                         WaveformCase{1, {10, 20, 30}}, WaveformCase{4, {1, 2, 3}},
                                         WaveformCase{0, {}}));

TEST(WaveformOutput, AWaveformWithoutPointsAnswersAnEmptyBlock) {
  DTOListSrun responses;
  ParseStatusSrun status;
  EXPECT_TRUE(ca.OutputWaveform(SimWaveform({}), status, &responses, 7));
  EXPECT_EQ(Written(responses), "#10");
  // Without a property argument just the second member is answered, here 1.0. The list is used
  // again, and the comparison expects the new block alone, not both blocks.
  EXPECT_TRUE(ca.OutputWaveform(SimWaveform({WaveformPoint{5.0, 1.0f, 0.0f}}), status, &responses));
  EXPECT_EQ(Written(responses), WaveformBlock({1.0f}));
}

}  // namespace
