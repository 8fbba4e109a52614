// Parameter writes: the one mapping of the application's verdict, the header-suffix checks, the
// exception handler, and numeric keywords that must never be written as 0.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "kestra/sim/parameters.h"
#include "solvane_testing/solvane_testing.h"
#include "srun/enumdto.h"
#include "srun/headers.h"
#include "srun/numericdto.h"

namespace {

using Orvanta::RF::Kestra::PiNativeWrapperdll::CABase;
using Orvanta::RF::Kestra::PiNativeWrapperdll::ParameterInputError;
using Orvanta::RF::Kestra::Shared::SetVal;
using Orvanta::RF::Kestra::Simulation::SimBooleanParameter;
using Orvanta::RF::Kestra::Simulation::SimControl;
using Orvanta::RF::Kestra::Simulation::SimEnumParameter;
using Orvanta::RF::Kestra::Simulation::SimNumericParameter;
using Orvanta::RF::Kestra::Simulation::SimStringParameter;
using solvane_testing::error;
using solvane_testing::Outcome;
using solvane_testing::ParameterList;
using solvane_testing::success;

// Sends parameter writes through CABase to simulated parameters and compares the resulting
// ParseStatusSrun, read as an Outcome, with the expected one. The SimControl behind the parameters
// can force a verdict for a parameter's name and records the calls made, so the tests can tell a
// value the application refused from one that was not sent. The remaining tests cover what can
// stop a command before a write: a header suffix out of bounds, or an exception that
// HandleException turns into a status.
struct VerdictCase {
  int setResult;
  Outcome outcome;
};

// googletest builds a new fixture for each case, so forced verdicts and recorded calls do not
// carry over from one verdict to the next.
class SetResult : public testing::TestWithParam<VerdictCase> {
 protected:
  std::shared_ptr<SimControl> control = std::make_shared<SimControl>();
};

TEST_P(SetResult, MapsTheVerdictOntoTheStatus) {
  const VerdictCase& c = GetParam();
  // The table holds plain integers and casts them here, which lets it include numbers such as -1.
  const auto verdict = static_cast<SetVal>(c.setResult);
  ParseStatusSrun status;
  // An accepted write has to replace an earlier error with success, not just leave the status
  // alone.
  status.setError(999, "left over");
  CABase::ParameterSetResultHandler(verdict, status);
  EXPECT_EQ(Outcome::of(status), c.outcome);
}

// Every set helper reports the application's verdict through the same mapping.
TEST_P(SetResult, EverySetHelperReportsTheVerdict) {
  const VerdictCase& c = GetParam();
  const auto verdict = static_cast<SetVal>(c.setResult);
  auto number = std::make_shared<SimNumericParameter>(control, "Number", 1.0, 0.0, 10.0);
  auto flag = std::make_shared<SimBooleanParameter>(control, "Flag", false);
  auto text = std::make_shared<SimStringParameter>(control, "Text", "");
  auto mode = std::make_shared<SimEnumParameter>(control, "Mode",
                                                 std::vector<std::string>{"Absolute", "Delta"}, "Absolute");
  // The verdict is found by name, so these names must match the ones given to the constructors
  // above.
  for (const char* name : {"Number", "Flag", "Text", "Mode"}) control->ForceVerdict(name, verdict);
  auto& ca = CABase::CA;
  const std::vector<std::function<void(ParseStatusSrun&)>> writes = {
      [&](ParseStatusSrun& s) { ca.SetNumericParameter(number, 2.0, s); },
      [&](ParseStatusSrun& s) { ca.SetNumericParameterAuto(number, true, s); },
      [&](ParseStatusSrun& s) { ca.SetBooleanParameter(flag, true, s); },
      [&](ParseStatusSrun& s) { ca.SetStringParameter(text, "abc", s); },
      [&](ParseStatusSrun& s) { ca.SetEnumParameter(mode, "DELT", CABase::MapMarkerMode, s); },
  };
  for (const auto& write : writes) {
    // Each write gets a new status, so a helper that set nothing could not pass on the outcome of
    // the one before it.
    ParseStatusSrun status;
    write(status);
    EXPECT_EQ(Outcome::of(status), c.outcome);
  }
  // The application receives its own value, Delta, and not the mnemonic DELT. The call is recorded
  // even in the cases where the verdict refuses the value.
  EXPECT_EQ(control->CallsOf("Mode", "SetValueString").front().argument, "Delta");
}

// Of the listed verdicts, 0, 3, 4 and 5 become errors, and 3 and 4 share one text. The others
// report success, including -1, so an unlisted verdict must not be assumed to fail.
INSTANTIATE_TEST_SUITE_P(Verdicts, SetResult,
                         testing::Values(VerdictCase{0, error(222, "Data not valid")},
                                         VerdictCase{1, success()}, VerdictCase{2, success()},
                                         VerdictCase{3, error(222, "Data Out of Range")},
                                         VerdictCase{4, error(222, "Data Out of Range")},
                                         VerdictCase{5, error(200, "Parameter change is disabled")},
                                         VerdictCase{6, success()}, VerdictCase{7, success()},
                                         VerdictCase{-1, success()}));

// The mnemonic is translated before the application is called. A failed lookup therefore ends with
// the error in the status and an empty call record.
TEST(SetEnumParameter, AnUnmappedMnemonicIsRefusedWithoutCallingTheApplication) {
  auto control = std::make_shared<SimControl>();
  auto mode = std::make_shared<SimEnumParameter>(control, "Mode",
                                                 std::vector<std::string>{"Absolute", "Delta"}, "Absolute");
  ParseStatusSrun status;
  CABase::CA.SetEnumParameter(mode, "RELATIVE", CABase::MapMarkerMode, status);
  EXPECT_EQ(Outcome::of(status), error(200, "Invalid enumeration value"));
  EXPECT_TRUE(control->CallsOf("Mode", "SetValueString").empty());
}

TEST(SetParameter, AMissingParameterIsReportedNotFollowed) {
  ParseStatusSrun status;
  CABase::CA.SetBooleanParameter(nullptr, true, status);
  // Set helpers return nothing, so the status is the one place where the caller learns that the
  // parameter was null.
  EXPECT_EQ(Outcome::of(status), error(200, "Parameter not available"));
}

struct SuffixCase {
  // Counts the header's keywords from 0: in :CALC:MARK:MARK1:X the index 2 is MARK1.
  int keywordIndex;
  // In the form with one bound this value is the upper limit: with 4, both MARK0 and MARK4 pass
  // and MARK5 is refused.
  unsigned minimum;
  std::optional<unsigned> maximum;  // absent: the form with one bound, maximum = minimum
  std::string header;
  Outcome outcome;
};

class HeaderSuffix : public testing::TestWithParam<SuffixCase> {};

TEST_P(HeaderSuffix, AcceptsSuffixesWithinTheBoundsOnly) {
  const SuffixCase& c = GetParam();
  HeaderSrun header;
  ParseStatusSrun status;
  scanHeaderText(c.header.c_str(), static_cast<int>(c.header.size()), header, status);
  // The header must scan without error first; otherwise a scanning error could be mistaken for the
  // verdict on the suffix.
  ASSERT_TRUE(status.isSuccess()) << c.header;
  status.setError(999, "left over");
  if (c.maximum) {
    CABase::VerifyHeader(c.keywordIndex, c.minimum, *c.maximum, header, status);
  } else {
    CABase::VerifyHeader(c.keywordIndex, c.minimum, header, status);
  }
  EXPECT_EQ(Outcome::of(status), c.outcome) << c.header;
}

const Outcome kBadSuffix = error(130, "Invalid header suffix");

// Both bounds are inclusive: with 1 to 4, MARK1 and MARK4 pass while MARK0 and MARK5 fail. TRAC
// has no suffix and counts as 1, so it passes 1 to 3 but fails both 2 to 3 and 0 to 0.
INSTANTIATE_TEST_SUITE_P(Bounds, HeaderSuffix,
                         testing::Values(SuffixCase{2, 1, 4, ":CALC:MARK:MARK1:X", success()},
                                         SuffixCase{2, 1, 4, ":CALC:MARK:MARK4:X", success()},
                                         SuffixCase{2, 1, 4, ":CALC:MARK:MARK0:X", kBadSuffix},
                                         SuffixCase{2, 1, 4, ":CALC:MARK:MARK5:X", kBadSuffix},
                                         SuffixCase{2, 4, std::nullopt, ":CALC:MARK:MARK0:X", success()},
                                         SuffixCase{2, 4, std::nullopt, ":CALC:MARK:MARK4:X", success()},
                                         SuffixCase{2, 4, std::nullopt, ":CALC:MARK:MARK5:X", kBadSuffix},
                                         // A keyword received without a suffix stands for suffix 1.
                                         SuffixCase{0, 1, 3, ":TRAC:DATA", success()},
                                         SuffixCase{0, 2, 3, ":TRAC:DATA", kBadSuffix},
                                         SuffixCase{0, 0, 0, ":TRAC:DATA", kBadSuffix},
                                         // An index outside the header is refused, not read.
                                         SuffixCase{13, 0, 4, ":TRAC:DATA", kBadSuffix},
                                         SuffixCase{-1, 0, 4, ":TRAC:DATA", kBadSuffix}));

// The message has 250 characters, and the change from a to b lies exactly at the cut. One
// character too many would bring in a b, and one too few would lose an a.
TEST(HandleException, SetsError200WithTheFirst199CharactersOfTheMessage) {
  const std::string message = std::string(199, 'a') + std::string(51, 'b');
  ParseStatusSrun status;
  CABase::HandleException(status, std::runtime_error(message));
  EXPECT_EQ(Outcome::of(status), error(200, std::string(199, 'a')));

  CABase::HandleException(status, std::make_exception_ptr(std::logic_error("short")));
  EXPECT_EQ(Outcome::of(status), error(200, "short"));
  // A thrown int carries no message, so a fixed text takes its place.
  CABase::HandleException(status, std::make_exception_ptr(42));
  EXPECT_EQ(Outcome::of(status), error(200, "Unknown exception"));
  // A null exception_ptr must not be rethrown, so it needs its own path to the same fixed text.
  CABase::HandleException(status, std::exception_ptr());
  EXPECT_EQ(Outcome::of(status), error(200, "Unknown exception"));
}

// A number given as a keyword: MINimum and MAXimum write the parameter's bounds; the other
// keywords are refused and nothing is written, never 0.
struct KeywordCase {
  std::string text;
  // Absent means that SetValue must not be called at all. A present value was passed to the
  // application but may still have been refused there.
  std::optional<double> written;
  Outcome outcome;
};

class NumericKeyword : public testing::TestWithParam<KeywordCase> {};

TEST_P(NumericKeyword, IsResolvedAgainstTheParameterOrRefused) {
  const KeywordCase& c = GetParam();
  auto control = std::make_shared<SimControl>();
  // The starting value 5.0 differs from both bounds and from the numbers in the table, so an
  // unwanted change of the setting is visible.
  auto frequency = std::make_shared<SimNumericParameter>(control, "Frequency", 5.0, -2.5, 40.0);
  ParameterList list;
  list.Add(std::make_unique<NumericDTO>(0.0, EngineeringOutputSrun), c.text);
  ParseStatusSrun status;
  CABase::CA.SetNumericParameter(frequency, list.get(), status);
  EXPECT_EQ(Outcome::of(status), c.outcome);
  // Counts the attempts, not the successes: 100 is recorded as a call although the parameter
  // refuses it.
  const auto writes = control->CallsOf("Frequency", "SetValue");
  ASSERT_EQ(writes.size(), c.written ? 1u : 0u);
  if (c.written) {
    // The control records arguments as text, so the number is converted back before comparing.
    EXPECT_EQ(std::stod(writes[0].argument), *c.written);
    // A refused value leaves the setting as it was.
    EXPECT_EQ(frequency->Value(), c.outcome == success() ? *c.written : 5.0);
  }
}

// MIN becomes -2.5 and maximum becomes 40.0, in short or long form and in either case. 100 lies
// above 40 and gets error 222 from the application's verdict, while DEF, UP and DOWN get error 200
// before a write.
INSTANTIATE_TEST_SUITE_P(
    Keywords, NumericKeyword,
    testing::Values(KeywordCase{"MIN", -2.5, success()}, KeywordCase{"maximum", 40.0, success()},
                    KeywordCase{"12.5", 12.5, success()},
                    KeywordCase{"100", 100.0, error(222, "Data Out of Range")},
                    KeywordCase{"DEF", std::nullopt, error(200, "DEFault is not supported by this command")},
                    KeywordCase{"UP", std::nullopt, error(200, "UP is not supported by this command")},
                    KeywordCase{"DOWN", std::nullopt, error(200, "DOWN is not supported by this command")}));

// MIN and MAX need a parameter's bounds. The plain number readers have none, so here even these
// two throw instead of returning a made-up number.
TEST(NumericKeyword, WithoutAParameterEveryKeywordIsRefused) {
  for (const char* keyword : {"MIN", "MAX", "DEF", "UP", "DOWN"}) {
    ParameterList list;
    list.Add(std::make_unique<NumericDTO>(0.0, EngineeringOutputSrun), keyword);
    EXPECT_THROW(CABase::CA.InputDouble(list.get()), ParameterInputError) << keyword;
    EXPECT_THROW(CABase::CA.InputInteger(list.get()), ParameterInputError) << keyword;
  }
  ParameterList list;
  list.Add(std::make_unique<NumericDTO>(0.0, EngineeringOutputSrun), "MAX");
  // The loop above already requires MAX to throw, so the check in the catch block is reached. The
  // message spells the keyword as MAXimum although the short form was received.
  try {
    CABase::CA.InputDouble(list.get());
  } catch (const ParameterInputError& refused) {
    ParseStatusSrun status;
    CABase::HandleException(status, refused);
    EXPECT_EQ(Outcome::of(status), error(200, "MAXimum is not supported by this command"));
  }
}

}  // namespace
