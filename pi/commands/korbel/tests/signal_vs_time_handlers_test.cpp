// The signal-vs-time family's lookups: the text that stands when a display is not running, which
// each header names itself or takes from its lookup, and the time axis of an analysis of another
// kind, which is an error instead of a silent empty answer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "measurements/sim/signal_vs_time.h"
#include "signal_vs_time_family.h"
#include "solvane_testing/solvane_testing.h"
#include "srun/dtolist.h"
#include "srun/headers.h"
#include "srun/numericdto.h"

namespace {

using namespace Orvanta::RF::Pelvane::Measurements::SignalVsTime;
using Orvanta::RF::Kestra::PiNativeWrapperdll::HandlerContext;
using Orvanta::RF::Pelvane::Measurements::Simulation::SimFrequencyVsTimeMeasurement;
using solvane_testing::error;
using solvane_testing::Outcome;
using solvane_testing::success;
namespace Shared = Orvanta::RF::Kestra::Shared;

// Only the frequency display runs.
class DisplayNotRunning : public solvane_testing::SimulatedMeasurement<SimFrequencyVsTimeMeasurement> {
 protected:
  Outcome Run(void (*handler)(HandlerContext&)) {
    parameters.Add(std::make_unique<NumericDTO>(0.0, EngineeringOutputSrun), "10");
    HandlerContext context{nullptr, parameters.get(), &responses, nullptr, header, status};
    handler(context);
    EXPECT_EQ(responses.size(), 0);
    return Outcome::of(status);
  }

  solvane_testing::ParameterList parameters;
  DTOListSrun responses;
  HeaderSrun header;
  ParseStatusSrun status;
};

struct NotRunningCase {
  const char* name;
  void (*handler)(HandlerContext&);
  const char* text;
};

TEST_F(DisplayNotRunning, EachHeaderReportsItsOwnTextOrItsLookups) {
  const std::vector<NotRunningCase> cases{
      {"Y scale query", QueryNumeric<PHVTimeScaleToRead>, "Unable to access Measurement"},
      {"Y scale write", WriteNumber<PHVTimeScaleToWrite>, "Measurement is not running"},
      {"Y offset write", WriteNumber<IQVTimeOffsetToWrite>, "Measurement is not running"},
      {"rescale", WriteTrue<PHVTimeRescale>, "Re-scale measurement is not running"},
      {"graticule", QueryBoolean<IQVTimeGraticule>, "Unable to access Measurement Parameters"},
      {"Y axis query", QueryEnum<phaseWrapToRead, SignalVsTimeGlobals::MapPhaseWrap>,
       "Measurement not running"},
      {"Y reference query", QueryNumeric<phaseReference>, "Measurement is not running"}};
  for (const auto& [name, handler, text] : cases) {
    status.setSuccess();
    EXPECT_EQ(Run(handler), error(200, text)) << name;
  }
}

TEST_F(DisplayNotRunning, TheRunningDisplayIsWrittenDirectly) {
  EXPECT_EQ(Run(WriteNumber<FVTimeScaleToWrite>), success());
  EXPECT_EQ(measurement->SimParameters()->VerticalScale()->Value(), 10.0);
}

// An analysis whose parameters are not of the analyzer kind: it has no time axis.
class OtherAnalysis final : public Shared::IAnalysisParameters {
 public:
  std::shared_ptr<Shared::IBooleanParameter> Run() override { return nullptr; }
  std::shared_ptr<Shared::IBooleanParameter> FreeRun() override { return nullptr; }
  std::shared_ptr<Shared::IBooleanParameter> Abort() override { return nullptr; }
  std::shared_ptr<Shared::IBooleanParameter> Resume() override { return nullptr; }
  std::shared_ptr<Shared::IBooleanParameter> RefreshHardwareSettings() override { return nullptr; }
  std::optional<Shared::ResultsCollections> ResultsConsumedParameters() override { return std::nullopt; }
  std::shared_ptr<Shared::IStatusConditionsManager> StatusManager() override { return nullptr; }
  std::shared_ptr<Shared::IMarkers> Markers() override { return nullptr; }
  std::shared_ptr<Shared::IAcquisitionHistoryProvider> AcquisitionHistoryProvider() override {
    return nullptr;
  }
};

TEST(TimeAxisOwner, AnAnalysisOfAnotherKindHasNoTimeAxis) {
  ParseStatusSrun status;
  EXPECT_EQ(SignalVsTimeGlobals::TimeAxisOwner(std::make_shared<OtherAnalysis>(), status), nullptr);
  EXPECT_EQ(Outcome::of(status), error(200, "The selected analysis has no time axis"));
}

TEST(TimeAxisOwner, NoAnalysisKeepsWhatItsFinderReported) {
  ParseStatusSrun status;
  status.setError(200, "No selected application");
  EXPECT_EQ(SignalVsTimeGlobals::TimeAxisOwner(nullptr, status), nullptr);
  EXPECT_EQ(Outcome::of(status), error(200, "No selected application"));
}

}  // namespace
