// Status conditions as SCPI events: conditions raised on another thread reach the host in order,
// with the ";" join of their texts and the calibration filter; the per-measurement status query.
#include <gtest/gtest.h>

#include <thread>

#include "kestra/sim/analysis.h"
#include "kestra/sim/system.h"
#include "solvane_testing/solvane_testing.h"
#include "srun/dtolist.h"
#include "srun/headers.h"
#include "tests/host_signals_testing.h"

namespace {

using Orvanta::RF::Kestra::Shared::PIErrorInformation;
using Orvanta::RF::Kestra::Shared::SourceOfCondition;
using Orvanta::RF::Kestra::Simulation::ConditionSpec;
using Orvanta::RF::Kestra::Simulation::SimAnalysis;
using solvane_testing::error;
using solvane_testing::Outcome;
using solvane_testing::success;
using Signals = std::vector<std::string>;

// Builds the immutable description of a condition. An absent text and an empty one are different
// inputs: with secondary as nullopt the event is "2902 Overload", with "" it is "2903 Overload;".
std::shared_ptr<const PIErrorInformation> Information(int errorNumber, bool eventQueue, int eventCode,
                                                      std::optional<std::string> description,
                                                      std::optional<std::string> secondary) {
  return std::make_shared<const PIErrorInformation>(
      PIErrorInformation{errorNumber, eventQueue, eventCode, std::move(description), std::move(secondary)});
}

// Makes a condition whose source is the system, with an empty measurement name. The message stays
// at its default because the events take their text from the information, not from the message.
ConditionSpec Spec(std::shared_ptr<const PIErrorInformation> information, std::string message = "message") {
  return ConditionSpec{std::move(information), std::move(message), SourceOfCondition::System, "", 0};
}

class StatusEvents : public solvane_testing::SimulatedApplication {
 protected:
  // The analysis is added before ca subscribes, so it already exists when the subscription is
  // made.
  StatusEvents() : analysis(app->System()->AddAnalysis("SignalAnalysis")) { ca.SubscribeToEvents(true); }

  // Joins the thread before returning, so all the conditions have been injected when the caller
  // looks at the signals. The join also keeps the captured reference to specs valid for the
  // thread's whole life.
  void RaiseOnAnotherThread(std::vector<ConditionSpec> specs) {
    std::thread application([&] {
      for (auto& spec : specs) analysis->Parameters()->Status()->Inject(std::move(spec));
    });
    application.join();
  }

  solvane_testing::HostSignalRecorder host;
  std::shared_ptr<SimAnalysis> analysis;
};

struct ReportCase {
  const char* name;
  bool calibration, debugging;
  std::shared_ptr<const PIErrorInformation> information;
  Signals expected;
};

TEST_F(StatusEvents, ConditionsBecomeEventsWithTheirTextsAndTheCalibrationFilter) {
  // An event is the event code, a space, the description, and then ";" with the secondary text if
  // there is one. Without a description the text is "(null)" and the secondary is dropped. The
  // calibration filter goes by the error number, not the event code: 2005 is dropped although its
  // event would be 2910, and the debugging option lets it through again.
  const ReportCase cases[] = {
      {"both texts",
       false,
       false,
       Information(55, true, 2901, "Overload", "Input 1"),
       {"2901 Overload;Input 1"}},
      {"no secondary",
       false,
       false,
       Information(55, true, 2902, "Overload", std::nullopt),
       {"2902 Overload"}},
      {"empty secondary", false, false, Information(55, true, 2903, "Overload", ""), {"2903 Overload;"}},
      {"no description", false, false, Information(55, true, 2904, std::nullopt, "Input 1"), {"2904 (null)"}},
      {"not for the queue", false, false, Information(55, false, 2905, "Overload", "x"), {}},
      {"calibrating drops 2005", true, false, Information(2005, true, 2910, "Cal", std::nullopt), {}},
      {"calibrating drops 1002", true, false, Information(1002, true, 2911, "Cal", std::nullopt), {}},
      {"calibrating keeps 1001",
       true,
       false,
       Information(1001, true, 2912, "Cal", std::nullopt),
       {"2912 Cal"}},
      {"debugging keeps 2005", true, true, Information(2005, true, 2910, "Cal", std::nullopt), {"2910 Cal"}},
      {"no information", false, false, nullptr, {}},
  };
  for (const auto& c : cases) {
    // A new recorder for each row keeps the signals of earlier rows out of the comparison.
    solvane_testing::HostSignalRecorder recorder;
    // Both options are set again for each row before the condition is raised, so a calibrating row
    // does not affect the rows after it.
    app->System()->SetOptions(c.calibration, c.debugging);
    RaiseOnAnotherThread({Spec(c.information)});
    EXPECT_EQ(recorder.Signals(), c.expected) << c.name;
  }
}

TEST_F(StatusEvents, ConditionsFromAnApplicationThreadArriveInOrderAndRemovalsReportNothing) {
  std::vector<ConditionSpec> specs;
  Signals expected;
  for (int i = 0; i < 20; ++i) {
    // Error numbers run from 0 to 19 and event codes from 2900 to 2919, so the first expected
    // signal is "2900 condition 0". Distinct texts make a swapped, lost or repeated event visible.
    specs.push_back(Spec(Information(i, true, 2900 + i, "condition " + std::to_string(i), std::nullopt)));
    expected.push_back(std::to_string(2900 + i) + " condition " + std::to_string(i));
  }
  RaiseOnAnotherThread(std::move(specs));
  for (const auto& condition : analysis->Parameters()->Status()->Current()) {
    analysis->Parameters()->Status()->Withdraw(condition);
  }
  // Comparing the whole list after the withdrawals checks two things at once: the order of the
  // twenty events, and that removing conditions added no further signal.
  EXPECT_EQ(host.Signals(), expected);
}

TEST_F(StatusEvents, NothingIsReportedWhileTheApplicationShutsDownOrAfterTheAnalysisIsRemoved) {
  ca.AppShuttingDown();
  RaiseOnAnotherThread({Spec(Information(1, true, 2901, "late", std::nullopt))});
  EXPECT_EQ(host.Signals(), Signals{});
  // Connects ca to the system again, so that the silence checked next comes from the removed
  // analysis and not from the shutdown. The later check also shows that the "late" condition is
  // not delivered afterwards.
  ca.SetSystem(app->System());
  app->System()->RequestRemoveAnalysisChain(analysis->ID());
  // The removal is only requested above; moving the virtual clock on lets it be carried out before
  // the next condition is raised.
  clock->Advance(1);
  // The fixture's shared pointer keeps the analysis alive after its removal from the system, so
  // its status object can still be used here.
  analysis->Parameters()->Status()->Inject(Spec(Information(1, true, 2902, "gone", std::nullopt)));
  EXPECT_EQ(host.Signals(), Signals{});
  // A handler count of zero shows that ca has detached from the removed analysis, rather than
  // still receiving its conditions and ignoring them.
  EXPECT_EQ(analysis->Parameters()->Status()->StatusConditionChanged().Count(), 0u);
}

class MeasurementStatus : public StatusEvents {
 protected:
  // Asks for the status of "specan". The responses are turned into text only on success; a failed
  // query gives "" and its error in outcome.
  std::string Query(Outcome& outcome) {
    DTOListSrun responses;
    ParseStatusSrun status;
    ca.MeasurementStatusQuery(nullptr, nullptr, &responses, nullptr, header, status, "specan");
    outcome = Outcome::of(status);
    return outcome == success() ? solvane_testing::Written(responses) : "";
  }
  // Makes a condition that belongs to one measurement. The name has no window suffix: "specan"
  // here corresponds to the view "specan|0".
  ConditionSpec For(const char* measurement, std::shared_ptr<const PIErrorInformation> information,
                    std::optional<std::string> message) {
    return ConditionSpec{std::move(information), std::move(message), SourceOfCondition::Measurement,
                         measurement, 0};
  }
  HeaderSrun header;
};

TEST_F(MeasurementStatus, ARunningMeasurementAnswersItsConditionsOrNoEvents) {
  Outcome outcome;
  EXPECT_EQ(Query(outcome), "");
  EXPECT_EQ(outcome, error(200, "Measurement not running"));
  app->System()->Chain(analysis->ID())->OpenView("specan|0");
  EXPECT_EQ(Query(outcome), "0,\"No events to report\"");
  EXPECT_EQ(outcome, success());
  const auto status = analysis->Parameters()->Status();
  // Each answer pairs a number with the condition's message, not its description. The first
  // condition answers its event code, 2903. The second has no event code and is not for the queue,
  // so its error number is offset: 10000 + 55 = 10055. The third has no message and the fourth
  // belongs to "avt", so both are left out.
  status->Inject(For("specan", Information(3, true, 2903, "A", std::nullopt), "Overload"));
  status->Inject(For("specan", Information(55, false, 0, "B", std::nullopt), "Uncal"));
  status->Inject(For("specan", Information(56, false, 0, "C", std::nullopt), std::nullopt));
  status->Inject(For("avt", Information(57, false, 0, "D", std::nullopt), "Elsewhere"));
  EXPECT_EQ(Query(outcome), "2903,\"Overload\",10055,\"Uncal\"");
  EXPECT_EQ(outcome, success());
}

}  // namespace
