// The signal quality family's own answer shapes: the FSK deviation table (the count, then
// maximum, minimum and average of each deviation; nothing but an error when a deviation is
// missing) and the symbol count answered as an integer.
#include <string>
#include <vector>

#include "measurements/sim/signal_quality.h"
#include "signal_quality_family.h"
#include "solvane_testing/solvane_testing.h"
#include "srun/dtolist.h"
#include "srun/headers.h"

namespace {

using namespace DigitalDemodAnalysis;
using Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::Simulation::DemodulationResult;
using Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::Simulation::SimSignalQualityMeasurement;
using Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::Simulation::SimSignalQualityResults;
using solvane_testing::error;
using solvane_testing::Outcome;
using solvane_testing::success;

// Every test starts from the same round of four FSK levels, produced before its body runs.
class SignalQualityHandlers : public solvane_testing::SimulatedMeasurement<SimSignalQualityMeasurement> {
 protected:
  SignalQualityHandlers() {
    DemodulationResult fsk;
    fsk.valid = true;
    fsk.frequencySymbols = true;
    // Each level is minimum, maximum, average, while the table answers the maximum first; the
    // first level is thus expected as -2.5, -3.5, -3.0.
    fsk.levels = {{-3.5, -2.5, -3.0}, {-1.5, -0.5, -1.0}, {0.5, 1.5, 1.0}, {2.5, 3.5, 3.0}};
    measurement->SimResults()->Produce(fsk);
  }
  // Binds the fixture's responses and status, so a test can inspect both after the handler
  // returns.
  HandlerContext Context() { return {nullptr, nullptr, &responses, nullptr, header, status}; }

  DTOListSrun responses;
  HeaderSrun header;
  ParseStatusSrun status;
};

TEST_F(SignalQualityHandlers, TheTableAnswersTheCountThenMaximumMinimumAndAverageOfEachDeviation) {
  auto context = Context();
  AnswerDeviationTable<ResultQuery::Fetch, resultFSKSymbolDeviationCollection>(context);
  EXPECT_EQ(Outcome::of(status), success());
  // One count and four groups of three, 13 values in all; magnitudes below one are written with an
  // exponent, -0.5 as -500.0000E-3.
  EXPECT_EQ(solvane_testing::Written(responses),
            "4,-2.5000,-3.5000,-3.0000,-500.0000E-3,-1.5000,-1.0000,1.5000,500.0000E-3,1.0000,3.5000,2.5000,"
            "3.0000");
}

TEST_F(SignalQualityHandlers, AMissingDeviationIsAnErrorAndNothingIsAnswered) {
  // Takes away a deviation that is not the first, so values have already been gathered when the
  // gap is met.
  app->Control().SetMissing(measurement->SimResults()->Name() + ".FSKSymbolDeviationCollection.Deviation2");
  auto context = Context();
  AnswerDeviationTable<ResultQuery::Fetch, resultFSKSymbolDeviationCollection>(context);
  EXPECT_EQ(Outcome::of(status), error(200, "Unable to access the FSK symbol deviations"));
  // Not even the count may be written, as a client would then wait for values that never come.
  EXPECT_EQ(responses.size(), 0);
}

TEST_F(SignalQualityHandlers, TheSymbolCountIsAnsweredAsAnInteger) {
  for (const auto& [count, answer] :
       std::vector<std::pair<double, std::string>>{{1024.0, "1024"}, {99.9, "99"}}) {
    // 99.9 has to give 99, which tells truncation from rounding to 100.
    measurement->SimResults()->Result(SimSignalQualityResults::kNumberSymbols)->Set(count);
    // A fresh list for each case keeps one answer out of the next comparison.
    DTOListSrun answered;
    HandlerContext context{nullptr, nullptr, &answered, nullptr, header, status};
    AnswerTruncated<ResultQuery::Fetch, resultNumberSymbols>(context);
    EXPECT_EQ(solvane_testing::Written(answered), answer) << count;
  }
}

}  // namespace
