// The analyzer kind of the simulated analysis: casts between interfaces across shared objects,
// markers, reanalysis, external corrections and the limit search.
#include <gtest/gtest.h>

#include "kestra/clock.h"
#include "kestra/pelvane.h"
#include "kestra/sim/system.h"
#include "kestra/sim/traces.h"

// Exercises the analyzer side of the simulation through its public interfaces, while the
// simulation's own objects are used to set values, force verdicts and hide parts. Tests typically
// change something on one side and read it on the other, which shows that both are views of the
// same state. Forced verdicts and missing objects are addressed by full object name. The probe
// functions are defined in another shared object and report whether a cast works there; C linkage
// gives them plain symbol names. The last tests need no analyzer and build trace and waveform
// objects directly.
extern "C" bool KestraProbeIsReAnalyze(Orvanta::RF::Kestra::Shared::IAnalysisParameters* p);
extern "C" bool KestraProbeIsPelvaneSystem(Orvanta::RF::Kestra::Shared::IKestraSystem* s);
extern "C" bool KestraProbeIsAnalysisInternal(Orvanta::RF::Kestra::Shared::IAnalysis* a);

namespace {

using namespace Orvanta::RF::Kestra::Shared;
using namespace Orvanta::RF::Kestra::Simulation;
namespace Pelvane = Orvanta::RF::Pelvane;

// Installs the virtual clock for each test and removes it afterwards, because the current clock is
// shared by the whole process. The system is created anew for each test, so forced verdicts and
// missing names do not carry over.
class Analyzer : public ::testing::Test {
 protected:
  void SetUp() override {
    Clock::SetCurrent(clock);
    analysis = system->AddAnalysis("SignalAnalysis");
    parameters = analysis->Parameters();
  }
  void TearDown() override { Clock::SetCurrent(nullptr); }
  std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
  std::shared_ptr<SimSystem> system = SimSystem::Create();
  std::shared_ptr<SimAnalysis> analysis;
  std::shared_ptr<SimAnalysisParameters> parameters;
};

TEST_F(Analyzer, InterfacesCastToEachOtherInAnotherSharedObject) {
  // Held as the plain interface, so the probe has to find the internal one through run-time type
  // information and gets no help from the static type.
  std::shared_ptr<IAnalysis> plain = analysis;
  EXPECT_TRUE(KestraProbeIsAnalysisInternal(plain.get()));
  EXPECT_TRUE(KestraProbeIsReAnalyze(plain->SystemParameters().get()));
  EXPECT_TRUE(KestraProbeIsPelvaneSystem(system.get()));
}

TEST_F(Analyzer, MarkersAreFiveWithViewsThatFollowTheirMarker) {
  const auto markers = parameters->Markers();
  ASSERT_NE(markers, nullptr);
  EXPECT_EQ(markers->Count(), 5);
  // Five markers have indexes 0 to 4, so 5 is the first one past the end. Both it and -1 answer
  // null and do not throw.
  EXPECT_EQ(markers->GetMarker(5), nullptr);
  EXPECT_EQ(markers->GetMarker(-1), nullptr);
  const auto marker = markers->GetMarker(2);
  marker->SetEnabled(true);
  marker->Activate();
  EXPECT_EQ(parameters->MarkerCollection()->ActiveMarker(), 2);

  // The view belongs to one measurement but follows its marker: it is enabled here because marker
  // 2 was enabled above, and goes off with it below.
  const auto view = marker->GetMeasurementMarker("specan");
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->Enabled());
  WaveformValue value;
  view->GetValue(value);
  // Before any value is set, the view reports the invalid marker value, so a reader can tell "no
  // reading" from a real level.
  EXPECT_EQ(value.yMaximum, WaveformValue::InvalidValue);
  int changes = 0;
  view->YValueChanged().Add([&](IMeasurementMarkerParameter*) { ++changes; });
  // Sets the level on the simulation's side of the same marker. One SetY changes both the value
  // and the delta but raises a single event, hence the count of 1.
  parameters->MarkerCollection()->Marker(2)->View("specan")->SetY(-42.5, 3.0);
  EXPECT_EQ(changes, 1);
  EXPECT_DOUBLE_EQ(view->YValue(), -42.5);
  EXPECT_DOUBLE_EQ(view->DeltaYValue(), 3.0);
  marker->SetEnabled(false);
  EXPECT_FALSE(view->Enabled());

  EXPECT_EQ(view->TraceConnection()->SetValueString("Trace3"), SetVal::Accepted);
  // A trace name that is not on offer is refused as Invalid, so the connection's choices are a
  // closed list.
  EXPECT_EQ(view->TraceConnection()->SetValueString("Trace9"), SetVal::Invalid);
  // Scripts the verdict for the time entry alone, by its name. The frequency entry of the same
  // view is untouched and accepts its value below.
  system->Control().ForceVerdict(
      parameters->MarkerCollection()->Marker(2)->View("specan")->XEntry(MarkerX::Time)->Name(),
      SetVal::BelowMinimum);
  EXPECT_EQ(view->X(MarkerX::Time)->SetValue(1e-6), SetVal::BelowMinimum);
  // A refused entry leaves the X value invalid, so the verdict shows up in later reads as well as
  // in the return value.
  EXPECT_FALSE(view->X(MarkerX::Time)->XValueValid());
  EXPECT_EQ(view->X(MarkerX::Frequency)->SetValue(1e9), SetVal::Accepted);
  EXPECT_TRUE(view->X(MarkerX::Frequency)->XValueValid());
  EXPECT_EQ(view->Extension(), nullptr);

  // Hides the view of one measurement on one marker; the marker itself is still there to be asked.
  system->Control().SetMissing("SignalAnalysis[1].SystemParameters.Markers[2].lmsa");
  EXPECT_EQ(marker->GetMeasurementMarker("lmsa"), nullptr);
}

TEST_F(Analyzer, ReanalysisRunsOneRoundWithReanalysingOn) {
  parameters->AddResultsCollection("spectrum", true, 10);
  // Taken as the interface, so the calls below go through IReAnalyze as a client's would.
  IReAnalyze& reanalysis = *parameters;
  reanalysis.ReAnalyze(ReanalysisSelection::Next);
  EXPECT_TRUE(reanalysis.Reanalysing()->Value());
  EXPECT_TRUE(parameters->Run()->Value());
  // Exactly the producer's delay of 10: the round ends in this step and both Reanalysing and Run
  // go off with it, with no need for Abort.
  clock->Advance(10);
  EXPECT_FALSE(reanalysis.Reanalysing()->Value());
  EXPECT_FALSE(parameters->Run()->Value());
  const auto calls = system->Control().CallsOf(parameters->SimObject::Name(), "ReAnalyze");
  // One request leaves one recorded call, so the reanalysis did not trigger itself again.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].argument, "5");
  EXPECT_EQ(reanalysis.GetTimestampString(3, 2), "acquisition 3 frame 2");
  EXPECT_DOUBLE_EQ(static_cast<double>(reanalysis.AcquisitionStop()->MaximumDecimal()), 1.0);
}

TEST_F(Analyzer, AcquisitionHistoryAnswersTheFirstFrameAsItsFourthNumber) {
  const auto history = parameters->AcquisitionHistoryProvider();
  parameters->History()->SetFirstFrame(4, 17);
  const int recordSet = history->GetRecordSetId(4, 1, WhichRecordSetId::ForAcquisition);
  // The identifier is looked up for acquisition 4, the one given first frame 17 above. Index 3 is
  // the fourth number of the answer.
  EXPECT_EQ(history->GetAcquisitionInformation(recordSet)[3], 17);
  parameters->History()->SetSettings({{"Span", "1 MHz"}, {"RBW", "10 kHz"}});
  ASSERT_EQ(history->AcqSettingsInfo().size(), 2u);
  // Settings come back in the order they were given, so index 1 is the second pair.
  EXPECT_EQ(history->AcqSettingsInfo()[1].Value, "10 kHz");
}

TEST_F(Analyzer, CorrectionTablesTakeWholePointListsUnlessRefused) {
  Pelvane::IPelvaneAnalysisParameters& analyzer = *parameters;
  const auto corrections = analyzer.ExternalCorrections();
  ASSERT_EQ(corrections->CorrectionTables().size(), 3u);
  const auto table = corrections->CorrectionTables()[1];
  const std::vector<Pelvane::CorrectionTableElement> points{{1e6, 0.5}, {2e6, 1.5}};
  // The list is written as a whole and reads back equal, both points in order.
  EXPECT_EQ(table->Value()->SetValue(points), SetVal::Accepted);
  EXPECT_EQ(table->Value()->GetValue(), points);
  // Forces a refusal on table 1, the same table that the interface side holds as `table`.
  system->Control().ForceVerdict(parameters->Corrections()->Table(1)->Points()->Name(), SetVal::Invalid);
  EXPECT_EQ(table->Value()->SetValue({{5e6, 2.0}}), SetVal::Invalid);
  // The refused list leaves the earlier one complete: still two points, with nothing of the 5e6
  // entry mixed in.
  EXPECT_EQ(table->Value()->GetValue(), points);
  EXPECT_TRUE(corrections->DataCorrectionsAvailable());
  parameters->Corrections()->SetDataCorrectionsAvailable(false);
  EXPECT_FALSE(corrections->DataCorrectionsAvailable());
}

TEST_F(Analyzer, SearchNodeTakesOnlyOperationsItsSourceOffers) {
  const auto search = parameters->Search();
  const ResultLimitInformation power{"Spectrum", "Peak Power"};
  // Registers the operations that this source offers. The mask search outside is left out on
  // purpose, so that the node has something to refuse.
  search->AddSource(power, {"LessThan", "GreaterThan", "InsideMask"});
  search->AddSource({"Spectrogram", "Trace"}, {});
  ISearchSystem& system = *search;
  // A source registered with no operations answers an empty optional and not an empty list, so
  // callers have to test for a value first.
  EXPECT_FALSE(system.GetOperations({"Spectrogram", "Trace"}).has_value());
  const auto node = system.CurrentSearch()->Nodes().at(0);
  // The source comes first, since the operations a node accepts depend on it.
  node->SetSource(power);
  node->SetSearchOperation("OutsideMask");
  // The operation was not offered, so the node holds none; asking for it raises no error.
  EXPECT_EQ(node->SearchOperation(), nullptr);
  node->SetSearchOperation("GreaterThan");
  const auto scalar = std::dynamic_pointer_cast<IScalarSearchOperation>(node->SearchOperation());
  ASSERT_NE(scalar, nullptr);
  EXPECT_EQ(scalar->Output(), "GreaterThan");
  EXPECT_EQ(scalar->LimitValue()->SetValue(-30.0), SetVal::Accepted);
  // Choosing another operation replaces the object behind the node, from one with a numeric limit
  // to one with a mask. The operation therefore has to be fetched again after each change.
  node->SetSearchOperation("InsideMask");
  const auto mask = std::dynamic_pointer_cast<IMaskSearchOperation>(node->SearchOperation());
  ASSERT_NE(mask, nullptr);
  // Makes the next mask load fail by script, so no real file is involved.
  search->SimObject::Control().FailWith(search->Mask()->Name(), "Load", "mask.csv: no such file");
  EXPECT_THROW(mask->LimitValue()->Load("mask.csv"), SimulationFailure);

  // No value means that no search has reported yet, which differs from a search that found
  // nothing.
  EXPECT_FALSE(system.CurrentSearch()->LatestSearchResults().has_value());
  search->Definition()->SetResults(
      std::vector<std::vector<std::pair<double, double>>>{{{1.0, 2.0}, {3.0, 4.0}}, {}});
  const auto results = system.CurrentSearch()->LatestSearchResults();
  ASSERT_EQ(results->size(), 2u);
  EXPECT_EQ((*results)[0]->Matches().size(), 2u);
  EXPECT_DOUBLE_EQ((*results)[0]->Matches()[1]->End(), 4.0);
  search->SimObject::Control().SetMissing(search->Definition()->Node()->Name());
  // With its node missing, the definition answers an empty list, so code that walks the nodes
  // needs no null check.
  EXPECT_TRUE(system.CurrentSearch()->Nodes().empty());
}

TEST_F(Analyzer, GlobalSettingsOfTheSystem) {
  Pelvane::IPelvaneSystem& pelvane = *system;
  EXPECT_EQ(pelvane.GlobalHIParameters()->ColorScheme()->SetValueString("Classic"), SetVal::Accepted);
  // Shows that the limit is checked at the top end: 31 is refused with a verdict that names the
  // direction, not just as Invalid.
  EXPECT_EQ(pelvane.GlobalPIParameters()->GPIBPrimaryAddress()->SetValue(31.0), SetVal::AboveMaximum);
  system->Control().SetMissing("System.GlobalHIParameters");
  EXPECT_EQ(pelvane.GlobalHIParameters(), nullptr);
}

// The test covers both sides of the rule, which looks at the leading "dB" alone: whatever follows,
// as in "dBuVPerMeter", does not matter, and names without it are linear.
TEST(PowerUnitsFormatHelper, DbUnitsAreLogarithmic) {
  for (const char* unit :
       {"dBm", "dBV", "dBuW", "dBW", "dBuV", "dBmV", "dBuA", "dBuVPerMeter", "dBuAPerMeter"})
    EXPECT_TRUE(Pelvane::PowerUnitsFormatHelper::LogScale(unit)) << unit;
  for (const char* unit : {"Volts", "Watts", "Amps"})
    EXPECT_FALSE(Pelvane::PowerUnitsFormatHelper::LogScale(unit)) << unit;
}

}  // namespace

namespace {

using namespace Orvanta::RF::Kestra::Shared;
using namespace Orvanta::RF::Kestra::Simulation;

TEST(Traces, CollectionOffersProcessedTracesThenTheMathTraceByWhatEachImplements) {
  // Asks for three traces and gets four, because the math trace is added at the end. Kinds are
  // told apart below by which interface a cast finds, not by name or position alone.
  SimTraceCollection collection(std::make_shared<SimControl>(), "specan.Traces", 3);
  const auto traces = collection.Traces();
  ASSERT_EQ(traces.size(), 4u);
  int processed = 0;
  for (const auto& trace : traces) {
    if (auto p = std::dynamic_pointer_cast<IProcessedTraceParameters>(trace)) {
      ++processed;
      EXPECT_EQ(p->ResetProcessing()->SetValue(true), SetVal::Accepted);
    }
  }
  EXPECT_EQ(processed, 3);
  const auto math = std::dynamic_pointer_cast<IMathTraceParameters>(traces.back());
  ASSERT_NE(math, nullptr);
  EXPECT_EQ(math->LeftOperand()->ValueString(), "Trace1");
  // The reset made through the interface is visible on the simulation's own trace 2, so both are
  // the same object's state.
  EXPECT_TRUE(collection.Trace(2)->ResetProcessing()->Value());
  // The math trace cannot be saved, and the failed cast is how a caller learns it.
  EXPECT_EQ(std::dynamic_pointer_cast<ISavableTraceParameters>(traces.back()), nullptr);
}

// A result starts with an empty waveform, so the count can be read before anything is set. The
// point {1, 2, 3} comes back with 3 as its minimum, which pins the order of the fields.
TEST(WaveformResult, SetValueReplacesTheWaveformAndKeepsTheSpan) {
  SimWaveformResult result(std::make_shared<SimControl>(), "specan.Trace1");
  EXPECT_EQ(result.GetValue()->Count(), 0u);
  result.SetValue(std::make_shared<SimWaveform>(std::vector<WaveformPoint>{{1.0, 2.0f, 3.0f}}),
                  AcquisitionTimeSpan::InvalidTimeSpan());
  ASSERT_EQ(result.GetValue()->Count(), 1u);
  EXPECT_FLOAT_EQ(result.GetValue()->Point(0).yMinimum, 3.0f);
  EXPECT_FALSE(result.TimeSpan().Valid);
  // A null waveform is stored as an empty one: GetValue() can still be followed and its count is
  // 0.
  result.SetValue(nullptr, AcquisitionTimeSpan{0.0, 1.0, true});
  EXPECT_EQ(result.GetValue()->Count(), 0u);
}

}  // namespace
