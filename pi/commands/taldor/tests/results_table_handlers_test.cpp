// The results-table family's column fetch: the pulse count is checked before it sizes the answer
// and capped at the pulses whose results there are; a measurement of another kind under the
// table's name is an error; both lookups run and the second one's error stands.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "measurements/sim/pulse.h"
#include "results_table_family.h"
#include "solvane_testing/solvane_testing.h"
#include "srun/dtolist.h"
#include "srun/headers.h"

namespace {

using namespace PulseAnalysis;
using Orvanta::RF::Pelvane::PulseAnalysis::PulseResultType;
using ResultsTable = Orvanta::RF::Pelvane::PulseAnalysis::Simulation::SimPulseDisplay<
    Orvanta::RF::Pelvane::PulseAnalysis::Simulation::ResultsTableDisplay>;
using Orvanta::RF::Pelvane::PulseAnalysis::Simulation::SimResultsTableResults;
using solvane_testing::error;
using solvane_testing::Outcome;
using solvane_testing::success;

constexpr const char* kNotACount = "number of detected pulses is not a valid count, result is not available";

TEST(ColumnLength, CountsThatAreNotCountsAreRefusedAndLargeOnesCapped) {
  struct Case {
    double total;
    int held;
    std::optional<int> length;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  // 3.9 gives 3, so fractions are cut off, yet -0.5 is refused although cutting would give 0: the
  // sign is checked on the double. 1e300, infinity and 4e9 do not fit a 32-bit int, so they must
  // be capped before the conversion, which would otherwise be undefined. With 2 counted and none
  // held, the length is 0 and no error.
  const Case cases[] = {
      {0.0, 5, 0},        {3.0, 5, 3},      {3.9, 5, 3},       {5.0, 5, 5},  {6.0, 5, 5},
      {1e300, 5, 5},      {infinity, 2, 2}, {4e9, 1000, 1000}, {nan, 5, {}}, {-1.0, 5, {}},
      {-infinity, 5, {}}, {-0.5, 5, {}},    {2.0, 0, 0},
  };
  for (const Case& c : cases) {
    ParseStatusSrun status;
    EXPECT_EQ(ResultTableGlobals::ColumnLength(c.total, c.held, status), c.length) << c.total;
    // Tests whether there is a length, not its value: a length of 0 still expects success.
    EXPECT_EQ(Outcome::of(status), c.length ? success() : error(200, kNotACount)) << c.total;
  }
}

// The responses belong to the fixture, so a test can look at them after Fetch has returned.
class Column : public solvane_testing::SimulatedMeasurement<ResultsTable> {
 protected:
  Outcome Fetch(PulseResultType type) {
    HeaderSrun header;
    ParseStatusSrun status;
    HandlerContext context{nullptr, nullptr, &responses, nullptr, header, status};
    fetchResultTrace(context, type, ResultQuery::Fetch);
    return Outcome::of(status);
  }
  void Acquire() { measurement->SimResults()->Produce(*measurement->SimShared()); }
  void SetTotal(double total) {
    // The range is widened first so that counts such as -2 or 1e300 can be stored at all.
    const auto pulses = measurement->SimResults()->TotalNumOfPulses();
    std::dynamic_pointer_cast<Orvanta::RF::Kestra::Simulation::SimNumericParameter>(pulses)->SetRange(-1e308,
                                                                                                      1e308);
    // A failed ASSERT leaves only this function; the test that called it goes on.
    ASSERT_EQ(pulses->SetValue(total), Orvanta::RF::Kestra::Shared::SetVal::Accepted);
  }

  DTOListSrun responses;
};

TEST_F(Column, AHugeCountAnswersThePulsesTheResultsHold) {
  Acquire();
  // Set after the acquisition, so that this count is the last one written before the fetch.
  SetTotal(1e300);
  EXPECT_EQ(Fetch(PulseResultType::Width), success());
  // Six fields come back for a count of 1e300: the size follows the results held.
  EXPECT_EQ(solvane_testing::Written(responses),
            "1.0000,10.0000E-6,11.0000E-6,12.0000E-6,13.0000E-6,14.0000E-6");
}

TEST_F(Column, ANegativeCountIsAnErrorAndAnswersNothing) {
  Acquire();
  SetTotal(-2.0);
  EXPECT_EQ(Fetch(PulseResultType::Width), error(200, kNotACount));
  EXPECT_EQ(responses.size(), 0);
}

// A measurement named as the results table that is of another kind, and no pulse measurement.
class OtherKind : public solvane_testing::SimulatedApplication {
 protected:
  OtherKind() : analysis(app->System()->AddAnalysis("Pulse")) {
    analysis->AddMeasurement("pulseresultstable");
  }

  std::shared_ptr<Orvanta::RF::Kestra::Simulation::SimAnalysis> analysis;
  DTOListSrun responses;
  HeaderSrun header;
  ParseStatusSrun status;
  // Must stay below the responses, header and status: members are initialised in the order of
  // declaration, and the context refers to all three.
  HandlerContext context{nullptr, nullptr, &responses, nullptr, header, status};
};

TEST_F(OtherKind, TheCarrierFrequencyReportsTheWrongKind) {
  qryCarrierFrequency(context);
  EXPECT_EQ(Outcome::of(status), error(200, "Measurement is not a pulse results table"));
  EXPECT_EQ(responses.size(), 0);
}

TEST_F(OtherKind, TheColumnReportsTheSecondLookupsError) {
  // The first lookup fails for the wrong kind, as in the test above, but the later error replaces
  // it.
  fetchResultTrace(context, PulseResultType::Width, ResultQuery::Fetch);
  EXPECT_EQ(Outcome::of(status), error(200, "Pulse measurement not running"));
  EXPECT_EQ(responses.size(), 0);
}

}  // namespace
