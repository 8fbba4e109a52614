// The signal-vs-time family's lookups: the text that stands when a display is not running, which
// each header names itself or takes from its lookup, and the time axis of an analysis of another
// kind, which is an error instead of a silent empty answer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kestra/parameters.h"
#include "measurements/sim/signal_vs_time.h"
#include "signal_vs_time_family.h"
#include "solvane_testing/solvane_testing.h"
#include "srun/booldto.h"
#include "srun/dtolist.h"
#include "srun/headers.h"
#include "srun/numericdto.h"

namespace {

using namespace Orvanta::RF::Pelvane::Measurements::SignalVsTime;
using Orvanta::RF::Kestra::PiNativeWrapperdll::HandlerContext;
using Orvanta::RF::Kestra::PiNativeWrapperdll::ResultQuery;
using Orvanta::RF::Kestra::Shared::SetVal;
using Orvanta::RF::Pelvane::Measurements::Simulation::SimFrequencyVsTimeMeasurement;
using Orvanta::RF::Pelvane::Measurements::Simulation::SimIQVsTimeMeasurement;
using solvane_testing::error;
using solvane_testing::Outcome;
using solvane_testing::success;
namespace Shared = Orvanta::RF::Kestra::Shared;

// Only the frequency display runs.
class DisplayNotRunning : public solvane_testing::SimulatedMeasurement<SimFrequencyVsTimeMeasurement> {
 protected:
  // Every handler gets the same single value "10", whether it reads it or not, so one call form
  // serves queries, writes and resets. The responses are checked here, which makes "answers
  // nothing" part of every case.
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

// The handler is a plain function pointer, so instances of different handler templates fit into
// one table; name only labels a failed row.
struct NotRunningCase {
  const char* name;
  void (*handler)(HandlerContext&);
  const char* text;
};

// The rows cover phase and IQ vs time only, since frequency vs time is the display that runs in
// this fixture. Read and write forms of one setting have separate rows because their texts differ:
// the phase Y scale query says "Unable to access Measurement", its write "Measurement is not
// running".
TEST_F(DisplayNotRunning, EachHeaderReportsItsOwnTextOrItsLookups) {
  const std::vector<NotRunningCase> cases{
      {"Y scale query", QueryNumeric<PHVTimeScaleToRead>, "Unable to access Measurement"},
      {"Y scale write", WriteNumber<PHVTimeScaleToWrite>, "Measurement is not running"},
      {"Y offset write", WriteNumber<IQVTimeOffsetToWrite>, "Measurement is not running"},
      {"rescale", WriteTrue<PHVTimeRescale>, "Re-scale measurement is not running"},
      {"graticule", QueryBoolean<IQVTimeGraticule>, "Unable to access Measurement Parameters"},
      {"Y axis query", QueryEnum<phaseWrapToRead, SignalVsTimeGlobals::MapPhaseWrap>,
       "Measurement not running"},
      {"Y reference query", QueryNumeric<phaseReference>, "Measurement is not running"},
      {"trace count write", SetNumeric<PHVTimeCountToWrite>, "Unble to get measurement parameters"},
      {"trace count query", QueryNumeric<PHVTimeCountToRead>, "Unable to access Measurement Parameters"},
      {"IQ trace count write", SetNumeric<IQVTimeCountToWrite>, "Unable to access Measurement Parameters"},
      {"detection", QueryEnum<PHVTimeDetection, SignalVsTimeGlobals::MapTraceDetection>,
       "Unable to access Measurement"},
      {"IQ detection", QueryEnum<IQVTimeDetection, SignalVsTimeGlobals::MapTraceDetection>,
       "Measurement not running"},
      {"freeze query", QueryBoolean<PHVTimeFreezeToRead>, "Unable to access Measurement"},
      {"IQ freeze query", QueryBoolean<IQVTimeFreezeToRead>, "Unable to access Measurement Parameters"},
      {"clear results", ResetTraces<PHVTimeTraces>, "Unable to access trace parameters"},
      {"trace block", AnswerWaveform<PHVTimeResultTrace>, "Unable to access Measurement Results"},
      {"IQ trace block", AnswerWaveform<IQIResult>, "Unable to access Measurement Results"},
      {"scalar results", AnswerValues<ResultQuery::Fetch, PHVTimeMax, PHVTimeMin>,
       "Unable to get measurement"},
      {"IQ show", QueryBoolean<IQQSavedTrace>, "Measurement not running"}};
  for (const auto& [name, handler, text] : cases) {
    // All rows share one status, so it is reset first; otherwise a handler that reports nothing
    // would seem to give the error of the row before.
    status.setSuccess();
    EXPECT_EQ(Run(handler), error(200, text)) << name;
  }
}

TEST_F(DisplayNotRunning, TheRunningDisplayIsWrittenDirectly) {
  // Run supplies "10", so the frequency display's vertical scale must hold 10.0 afterwards. It is
  // read from the simulated parameters, not through a query handler, so a fault in the query could
  // not hide one in the write.
  EXPECT_EQ(Run(WriteNumber<FVTimeScaleToWrite>), success());
  EXPECT_EQ(measurement->SimParameters()->VerticalScale()->Value(), 10.0);
}

// IQ vs time runs.
class IQDisplay : public solvane_testing::SimulatedMeasurement<SimIQVsTimeMeasurement> {
 protected:
  // Each call builds a new context around the same members, so status and responses carry over
  // from one handler call to the next within a test.
  HandlerContext Context() { return {nullptr, parameters.get(), &responses, nullptr, header, status}; }
  double Count(std::size_t trace) const {
    return measurement->SimParameters()->SimTrace(trace)->NumberOfProcessedTraces()->Value();
  }
  bool CountEnabled(std::size_t trace) const {
    return measurement->SimParameters()->SimTrace(trace)->EnableCountedTraceProcessing()->Value();
  }

  solvane_testing::ParameterList parameters;
  DTOListSrun responses;
  HeaderSrun header;
  ParseStatusSrun status;
};

TEST_F(IQDisplay, TheCountSettingsReachTheITraceOnly) {
  // The Q settings are noted before any write, so the test compares against what they were and
  // does not depend on the simulator's defaults.
  const double countOfQ = Count(1);
  const bool enabledOfQ = CountEnabled(1);
  parameters.Add(std::make_unique<NumericDTO>(0.0, EngineeringOutputSrun), "5");
  auto context = Context();
  SetNumeric<IQVTimeCountToWrite>(context);
  EXPECT_EQ(Outcome::of(status), success());
  EXPECT_EQ(Count(0), 5.0);
  EXPECT_EQ(Count(1), countOfQ);

  // The boolean goes into a list of its own because the fixture's list already holds the number 5
  // from the count setting.
  solvane_testing::ParameterList on;
  on.Add(std::make_unique<BoolDTO>(false), "ON");
  // There is no response list here, as a set command has nothing to answer.
  HandlerContext enable{nullptr, on.get(), nullptr, nullptr, header, status};
  SetBoolean<IQVTimeCountEnableToWrite>(enable);
  EXPECT_EQ(Outcome::of(status), success());
  EXPECT_TRUE(CountEnabled(0));
  EXPECT_EQ(CountEnabled(1), enabledOfQ);
}

TEST_F(IQDisplay, AReadWhoseAcquisitionIsRefusedAnswersTheRefusalAndNoStaleResults) {
  // The refusal is forced on the Run parameter itself, so the read fails at its start, before
  // there are new results. SetVal::Invalid reaches the controller as 222, "Data not valid".
  app->Control().ForceVerdict(analysis->Parameters()->SimObject::Name() + ".Run", SetVal::Invalid);
  auto context = Context();
  // Four values are asked for and none may be answered, so the handler has to stop at the refused
  // start and must not go on to collect maxima and minima from an earlier acquisition.
  AnswerValues<ResultQuery::Read, IQVTimeMax, IQVTimeMaxLocation, IQVTimeMin, IQVTimeMinLocation>(context);
  EXPECT_EQ(Outcome::of(status), error(222, "Data not valid"));
  EXPECT_EQ(responses.size(), 0);
  // Without the reset, the next check could pass on the error left by the scalar read. The
  // waveform read has to report the refusal itself.
  status.setSuccess();
  AnswerWaveform<IQQResult, Shared::YMaximum, ResultQuery::Read>(context);
  EXPECT_EQ(Outcome::of(status), error(222, "Data not valid"));
  EXPECT_EQ(responses.size(), 0);
}

// An analysis whose parameters are not of the analyzer kind: it has no time axis.
class OtherAnalysis final : public Shared::IAnalysisParameters {
 public:
  // The overrides answer null or an empty optional, which is enough because the test needs only an
  // object that is a valid analysis but not of the analyzer kind.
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
  // The pointer is not null, so no earlier lookup has reported anything, and TimeAxisOwner must
  // set the error itself. Returning null alone would leave the controller with a silent empty
  // answer.
  EXPECT_EQ(SignalVsTimeGlobals::TimeAxisOwner(std::make_shared<OtherAnalysis>(), status), nullptr);
  EXPECT_EQ(Outcome::of(status), error(200, "The selected analysis has no time axis"));
}

TEST(TimeAxisOwner, NoAnalysisKeepsWhatItsFinderReported) {
  ParseStatusSrun status;
  // This plays the part of the finder that failed before TimeAxisOwner is called. With a null
  // analysis the lookup must leave status alone; if it wrote its own text, the controller would
  // read "The selected analysis has no time axis" and lose the real cause.
  status.setError(200, "No selected application");
  EXPECT_EQ(SignalVsTimeGlobals::TimeAxisOwner(nullptr, status), nullptr);
  EXPECT_EQ(Outcome::of(status), error(200, "No selected application"));
}

}  // namespace
