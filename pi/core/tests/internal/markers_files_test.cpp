// Markers, traces and files against the simulated analyzer: adding and deleting markers in index
// order, the marker commands with their texts, file names, trace save and load, and file
// operations that the application fails.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app_globals.h"
#include "kestra/sim/analysis.h"
#include "kestra/sim/system.h"
#include "kestra/sim/traces.h"
#include "solvane_testing/solvane_testing.h"
#include "srun/enumdto.h"
#include "srun/numericdto.h"

namespace {

using Orvanta::RF::Kestra::PiNativeWrapperdll::AppGlobals;
using Orvanta::RF::Kestra::PiNativeWrapperdll::CABase;
using Orvanta::RF::Kestra::Shared::IXDomainDescription;
using Orvanta::RF::Kestra::Shared::SetVal;
using Orvanta::RF::Kestra::Shared::WaveformValue;
using Orvanta::RF::Kestra::Simulation::SimAnalysis;
using Orvanta::RF::Kestra::Simulation::SimMarkers;
using solvane_testing::error;
using solvane_testing::Outcome;
using solvane_testing::ParameterList;
using solvane_testing::success;

constexpr auto kFrequency = IXDomainDescription::Frequency;

// The base supplies the simulated application `app` and the command object `ca`. Tests prepare the
// simulated markers or chain, call `ca`, and compare the status it leaves with an expected
// Outcome.
class MarkersAndFiles : public solvane_testing::SimulatedApplication {
 protected:
  MarkersAndFiles()
      : analysis(app->System()->AddAnalysis("SignalAnalysis")),
        markers(analysis->Parameters()->MarkerCollection()) {}

  // Runs `operation` and answers its outcome and what it appended to the response list.
  std::pair<Outcome, std::string> Run(const std::function<void(DTOListSrun*, ParseStatusSrun&)>& operation) {
    // The list and the status are new for each call, so nothing from an earlier operation can show
    // up in the result.
    DTOListSrun out;
    ParseStatusSrun status;
    operation(&out, status);
    return {Outcome::of(status), solvane_testing::Written(out)};
  }
  // Sets the whole collection, not just the first `count` markers: after Enable(4), Enable(1)
  // leaves index 0 on and switches the others off.
  void Enable(int count) {
    for (int i = 0; i < SimMarkers::kCount; ++i) markers->Marker(i)->SetEnabled(i < count);
  }
  int EnabledCount() {
    int count = 0;
    for (int i = 0; i < SimMarkers::kCount; ++i) count += markers->Marker(i)->Enabled() ? 1 : 0;
    return count;
  }

  // Must stay declared before `markers`: members are initialised in declaration order, and the
  // initialiser of `markers` reads `analysis`.
  std::shared_ptr<SimAnalysis> analysis;
  std::shared_ptr<SimMarkers> markers;
};

TEST_F(MarkersAndFiles, MarkersAreAddedAndDeletedInIndexOrder) {
  // Indexes 0 to 3 are on, so the next add takes index 4, which also becomes the active marker.
  // That fills the collection, and a further add is refused.
  Enable(4);
  ParseStatusSrun status;
  ca.MarkerAdd(status);
  EXPECT_EQ(Outcome::of(status), success());
  EXPECT_EQ(EnabledCount(), 5);
  EXPECT_EQ(markers->ActiveMarker(), 4);
  ca.MarkerAdd(status);
  EXPECT_EQ(Outcome::of(status), error(200, "Cannot add another marker"));
  Enable(1);
  ca.MarkerDelete(status);
  // `status` still held the refused add, so this also shows that a successful delete replaces an
  // earlier error.
  EXPECT_EQ(Outcome::of(status), success());
  EXPECT_EQ(EnabledCount(), 0);
  ca.MarkerDelete(status);
  EXPECT_EQ(Outcome::of(status), error(200, "Cannot delete another marker"));
  Enable(3);
  ca.SetAllMarkersDisabled(status);
  EXPECT_EQ(EnabledCount(), 0);
}

// One row of the table below: `name` labels a failed check, and `answer` is empty for operations
// that write no response or end in an error.
struct MarkerCase {
  const char* name;
  std::function<void(CABase&, DTOListSrun*, ParseStatusSrun&)> operation;
  Outcome outcome;
  std::string answer;
};

TEST_F(MarkersAndFiles, MarkerCommandsAnswerWithTheirTexts) {
  // Markers 0 and 1 are on and the rest are off. Marker 1 gets valid values for the successful
  // cases, marker 0 gets an invalid X for the error cases, and 3 and 4 serve as disabled markers.
  Enable(2);
  const auto view = markers->Marker(1)->View("specan");
  view->SetY(-20.5, 3.25);
  // X is 1e9 and its delta 2e6, both marked valid; the queries below answer them as 1.0000E+9 and
  // 2.0000E+6.
  view->XEntry(kFrequency)->Set(1e9, true, 2e6, true);
  // With the value marked invalid and no delta given, the X query and the delta query on marker 0
  // each fail with their own text.
  markers->Marker(0)->View("specan")->XEntry(kFrequency)->Set(0.0, false);
  // The fraction tells cutting from rounding: -40.7 is answered as -40, where rounding would give
  // -41.
  analysis->Parameters()->MarkerCollection()->PeakThreshold()->SetValue(-40.7);
  const std::string s = "specan";
  // The error cases separate an index that exists but is off, 3 or 4, from index 5, which lies
  // past the last marker and gets a different text. A Y query with an unsupported property number
  // is refused even though its marker is on.
  const MarkerCase cases[] = {
      {"peak threshold truncated",
       [](CABase& ca, DTOListSrun* o, ParseStatusSrun& st) { ca.QueryPeakThreshold(o, st); }, success(),
       "-40"},
      {"marker mode", [](CABase& ca, DTOListSrun* o, ParseStatusSrun& st) { ca.QueryMarkerMode(o, st); },
       success(), "ABS"},
      {"Y value",
       [s](CABase& ca, DTOListSrun* o, ParseStatusSrun& st) { ca.QueryMarkerYValue(s, 1, 1, o, st); },
       success(), "-20.5000"},
      {"delta Y", [s](CABase& ca, DTOListSrun* o, ParseStatusSrun& st) { ca.GetMarkerDeltaY(s, 1, o, st); },
       success(), "3.2500"},
      {"X value",
       [s](CABase& ca, DTOListSrun* o, ParseStatusSrun& st) {
         ca.QueryMarkerXValue(s, kFrequency, 1, o, st);
       },
       success(), "1.0000E+9"},
      {"delta X",
       [s](CABase& ca, DTOListSrun* o, ParseStatusSrun& st) { ca.GetMarkerDeltaX(s, kFrequency, 1, o, st); },
       success(), "2.0000E+6"},
      {"invalid X",
       [s](CABase& ca, DTOListSrun* o, ParseStatusSrun& st) {
         ca.QueryMarkerXValue(s, kFrequency, 0, o, st);
       },
       error(200, "Marker X value invalid."), ""},
      {"no delta X",
       [s](CABase& ca, DTOListSrun* o, ParseStatusSrun& st) { ca.GetMarkerDeltaX(s, kFrequency, 0, o, st); },
       error(200, "No delta x value available"), ""},
      {"disabled marker",
       [s](CABase& ca, DTOListSrun* o, ParseStatusSrun& st) { ca.QueryMarkerYValue(s, 3, 1, o, st); },
       error(200, "Marker is not selected."), ""},
      {"marker 5",
       [s](CABase& ca, DTOListSrun* o, ParseStatusSrun& st) { ca.QueryMarkerYValue(s, 5, 1, o, st); },
       error(200, "Internal Marker Error."), ""},
      {"other property",
       [s](CABase& ca, DTOListSrun* o, ParseStatusSrun& st) { ca.QueryMarkerYValue(s, 1, 3, o, st); },
       error(200, "Internal error"), ""},
      {"peak search", [s](CABase& ca, DTOListSrun*, ParseStatusSrun& st) { ca.SetMarkerPeakRight(s, 1, st); },
       success(), ""},
      {"peak search disabled",
       [s](CABase& ca, DTOListSrun*, ParseStatusSrun& st) { ca.SetMarkerMaximum(s, 4, st); },
       error(200, "Marker is not selected."), ""},
      {"X on disabled",
       [s](CABase& ca, DTOListSrun*, ParseStatusSrun& st) { ca.SetMarkerXValue(s, kFrequency, 4, 1.0, st); },
       error(200, "No Peak Found."), ""},
      {"trace", [s](CABase& ca, DTOListSrun* o, ParseStatusSrun& st) { ca.QueryMarkerTrace(s, 1, o, st); },
       success(), "TRACE1"},
  };
  for (const auto& c : cases) {
    const auto [outcome, answer] =
        Run([&](DTOListSrun* out, ParseStatusSrun& status) { c.operation(ca, out, status); });
    EXPECT_EQ(outcome, c.outcome) << c.name;
    EXPECT_EQ(answer, c.answer) << c.name;
  }
  // Checked after the whole table has run: of all the cases, just the one peak search on marker 1
  // may have moved this view, and the queries must leave no such call.
  const auto searches = app->Control().CallsOf(view->Name(), "SetXValues");
  ASSERT_EQ(searches.size(), 1u);
  EXPECT_EQ(searches[0].argument, "4");
}

TEST_F(MarkersAndFiles, MarkerLookupsAndCriteriaReportWhatIsMissing) {
  ParseStatusSrun status;
  // A negative index gives a null pointer as well as the error, so callers have to check the
  // result before using it.
  EXPECT_EQ(ca.GetMarkerParameter(status, -1), nullptr);
  EXPECT_EQ(Outcome::of(status), error(200, "Invalid marker number"));
  {
    Enable(1);
    // The marker is on, so the error must come from the invalid Y value and not from the check for
    // a disabled marker.
    markers->Marker(0)->View("specan")->SetY(WaveformValue::InvalidValue);
    DTOListSrun out;
    ca.QueryMarkerYValue("specan", 0, 1, &out, status);
    EXPECT_EQ(Outcome::of(status), error(200, "Marker Y value invalid."));
  }
  // With the parameters of the analysis gone, the setting and the query below each report their
  // own text about what could not be done.
  app->Control().SetMissing(analysis->Parameters()->Name());
  ParameterList in;
  // The number is well formed, so the failure can only come from the missing parameters.
  in.Add(std::make_unique<NumericDTO>(0.0, EngineeringOutputSrun), "-30");
  ca.SetMarkerSignalDensityExcursion(in.get(), status);
  EXPECT_EQ(Outcome::of(status), error(200, "Unable to set Marker Signal Density Excursion"));
  DTOListSrun out;
  ca.QueryPeakExcursion(&out, status);
  EXPECT_EQ(Outcome::of(status), error(200, "Unable to access Marker Peak Excursion"));
}

TEST_F(MarkersAndFiles, FileNamesComeFromTheApplication) {
  ParseStatusSrun status;
  EXPECT_EQ(ca.GetFileName("setup", status, "tiq"), "setup.tiq");
  // This overload also takes the window name. The application is asked with window, name and
  // extension, recorded as "specan;trace.csv;csv", and a name that already ends in .csv does not
  // get a second one.
  EXPECT_EQ(ca.GetFileName("specan", "trace.csv", status, 3, false), "trace.csv");
  const auto calls = app->Control().CallsOf("System", "GenerateSaveFilename");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].argument, "specan;trace.csv;csv");
  app->Control().FailWith("System", "GenerateSaveFilename", "No such folder");
  // On failure the name is empty and the status carries the application's reason, so callers must
  // look at the status before using the name.
  EXPECT_EQ(ca.GetFileName("x", status, "tiq"), "");
  EXPECT_EQ(Outcome::of(status), error(200, "No such folder"));
  // A path without an extension counts as QIF. The comparison is case-sensitive, so .QIF is not
  // accepted.
  EXPECT_TRUE(AppGlobals::RecallDosselExtensionIsQIF("/data/capture"));
  EXPECT_TRUE(AppGlobals::RecallDosselExtensionIsQIF("/data/capture.qif"));
  EXPECT_FALSE(AppGlobals::RecallDosselExtensionIsQIF("/data/capture.QIF"));
  EXPECT_FALSE(AppGlobals::RecallDosselExtensionIsQIF("/data/capture.mat"));
}

TEST_F(MarkersAndFiles, FileOperationsThatTheApplicationFailsReportItsReason) {
  ParseStatusSrun status;
  ca.Save("setup.tiq", 1, status, "Unable to save setup");
  EXPECT_EQ(Outcome::of(status), success());
  // The save has to be carried out on the application's own thread, whichever thread the command
  // came from.
  EXPECT_EQ(app->Control().CallsOf("System", "Save")[0].thread, app->Thread().ThreadId());
  app->Control().FailWith("System", "Export", "Disk full");
  ca.Export("data.csv", 2, 1, status, "Unable to export data");
  // The caller's text becomes the second text of the error and the application's reason the third,
  // so neither hides the other.
  EXPECT_EQ(Outcome::of(status), error(200, "Unable to export data"));
  EXPECT_STREQ(status.ternaryString(), "Disk full");
}

TEST_F(MarkersAndFiles, TracesAreSavedAndLoadedThroughTheirPrimaryWindow) {
  const auto chain = app->System()->Chain(analysis->ID());
  chain->OpenView("specan|0");
  chain->OpenView("lmsa|0");
  // The trace has a control of its own, so failures set on the application's control below are not
  // set on the trace.
  Orvanta::RF::Kestra::Simulation::SimTraceParameters trace(
      std::make_shared<Orvanta::RF::Kestra::Simulation::SimControl>(), "trace");
  const std::string file = testing::TempDir() + "solvane_trace_test.trace";
  // A file left by an earlier run would let the first load succeed, and that load must find
  // nothing.
  std::remove(file.c_str());
  ParseStatusSrun status;
  ca.LoadTrace("lmsa|0", file, trace, status);
  EXPECT_EQ(Outcome::of(status), error(256, ""));
  // The window has become the primary one even though the load failed on the missing file.
  EXPECT_EQ(chain->PrimaryMeasurementView(), "lmsa|0");
  // The temporary stream is closed at the end of this statement, so the file is complete before it
  // is loaded.
  std::ofstream(file) << "trace";
  ca.LoadTrace("lmsa|0", file, trace, status);
  EXPECT_EQ(Outcome::of(status), success());
  // A successful load also switches the trace on.
  EXPECT_TRUE(trace.Active()->Value());
  app->Control().FailWith("System", "Save", "Read-only medium");
  ca.SaveTrace("specan|0", file, trace, status);
  EXPECT_EQ(Outcome::of(status), error(200, "Unable to save trace"));
  EXPECT_STREQ(status.ternaryString(), "Read-only medium");
  // The failing Save set above is still in force, yet the error now is the refused change of the
  // primary window, so that refusal is what the caller gets to see.
  app->Control().ForceVerdict(chain->Name(), SetVal::ChangeDisabled);
  ca.SaveTrace("lmsa|0", file, trace, status);
  EXPECT_EQ(Outcome::of(status), error(200, "Parameter change is disabled"));
  // The checks above are EXPECTs, which do not leave the test, so the file is removed even when
  // one of them fails.
  std::remove(file.c_str());
}

}  // namespace
