// The constellation's modulation-quality results: FSK answers the deviations of its lowest and
// highest levels, the other modulations the error vector's figures.
#include <memory>
#include <string>
#include <vector>

#include "constellation_family.h"
#include "measurements/sim/demod_displays.h"
#include "solvane_testing/solvane_testing.h"
#include "srun/dtolist.h"
#include "srun/headers.h"

namespace {

using namespace DigitalDemodAnalysis;
using Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::Simulation::DemodulationResult;
using Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::Simulation::SimConstellationMeasurement;
using Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::Simulation::SimDemodRound;
using solvane_testing::Outcome;
using solvane_testing::success;

// The base class supplies the simulated measurement. A test first feeds it a round with Produce,
// then runs the handler with Results.
class ConstellationHandlers : public solvane_testing::SimulatedMeasurement<SimConstellationMeasurement> {
 protected:
  // The context refers to the fixture's responses and status, so both can be checked after the
  // context is gone.
  HandlerContext Context() { return {nullptr, nullptr, &responses, nullptr, header, status}; }
  void Produce(const DemodulationResult& result) {
    measurement->SimResults()->Produce(SimDemodRound{result, *measurement->SharedParameters(), nullptr});
  }
  // Runs the handler as a fetch and returns the written answer, its values joined by commas.
  std::string Results() {
    auto context = Context();
    fetchConsteResults<consteResults, ResultQuery::Fetch>(context);
    return solvane_testing::Written(responses);
  }

  DTOListSrun responses;
  HeaderSrun header;
  ParseStatusSrun status;
};

// A round of `modulation` with the FSK levels and error vector figures given.
DemodulationResult Round(const std::string& modulation, std::vector<double> levels) {
  DemodulationResult result;
  result.valid = true;
  result.modulation = modulation;
  // Each level is minimum, maximum, average: a mean of -2000 gives -2010, -1990, -2000, so an
  // answer taken from the wrong field shows.
  for (const double mean : levels) result.levels.push_back({mean - 10.0, mean + 10.0, mean});
  result.quality.rmsEvm = 12.5;
  result.quality.peakEvm = 25.0;
  result.quality.peakEvmLocation = 1;
  return result;
}

TEST_F(ConstellationHandlers, FSKAnswersTheAverageDeviationsOfTheLowestAndHighestLevel) {
  // The inner levels, -700 and 300, must not appear in the answer.
  Produce(Round("FSK4", {-2000.0, -700.0, 300.0, 1000.0}));
  EXPECT_EQ(Results(), "-2.0000E+3,1000.0000");
  EXPECT_EQ(Outcome::of(status), success());
}

TEST_F(ConstellationHandlers, FSKWithoutLevelsAnswersTheInvalidValueTwice) {
  // An empty level list has no lowest or highest entry, yet the answer keeps its two values.
  Produce(Round("FSK2", {}));
  EXPECT_EQ(Results(), "-340.2823E+36,-340.2823E+36");
}

TEST_F(ConstellationHandlers, OtherModulationsAnswerTheErrorVectorsRMSPeakAndPeakLocation) {
  // With no levels given, the three numbers can come only from the quality figures set in Round.
  Produce(Round("QPSK", {}));
  EXPECT_EQ(Results(), "12.5000,25.0000,1.0000");
}

}  // namespace
