// Shared analysis settings against the simulated analyzer: each setting written and read back
// with its texts, the settings that report "Invalid parameter" and those that stay silent without
// analyzer parameters, the colour gradient, the time-axis limits and the update ratio.
#include <gtest/gtest.h>

#include <functional>

#include "app_globals.h"
#include "kestra/sim/analysis.h"
#include "kestra/sim/system.h"
#include "solvane_testing/solvane_testing.h"
#include "srun/booldto.h"
#include "srun/enumdto.h"
#include "srun/headers.h"
#include "srun/numericdto.h"

namespace {

using Orvanta::RF::Kestra::PiNativeWrapperdll::AppGlobals;
using Orvanta::RF::Kestra::PiNativeWrapperdll::CABase;
using Orvanta::RF::Kestra::PiNativeWrapperdll::EnumMappings;
using Orvanta::RF::Kestra::PiNativeWrapperdll::SearchGlobals;
using Orvanta::RF::Kestra::Simulation::SimAnalysis;
using solvane_testing::error;
using solvane_testing::Outcome;
using solvane_testing::ParameterList;
using solvane_testing::success;

// Selects which DTO Fill builds to parse a case's text: a NumericDTO, a BoolDTO or an EnumDTO.
enum class Input { Number, Boolean, Enumeration };

// One setting as a table row. Set and query are stored with one common signature, so a single loop
// can run operations whose CABase members take different parameter lists.
struct SettingCase {
  const char* name;
  std::function<void(CABase&, DTOListSrun*, ParseStatusSrun&)> set;
  std::function<void(CABase&, DTOListSrun*, ParseStatusSrun&)> query;
  Input input;
  // Fill dereferences this for Input::Enumeration, so such a row must name a map. Number and
  // Boolean rows pass nullptr.
  const EnumMappings* map;
  const char* text;
  // The text the query writes, which may differ from the text sent: "COMMON" comes back as "COMM",
  // "ON" as "1" and "1E-4" as "100.0000E-6".
  const char* answer;
  // Outcome of the set and of the query when the selected analysis has no analyzer parameters.
  Outcome setWithoutParameters, queryWithoutParameters;
};

// The adapted members take the header by non-const reference, so they need a named object; the
// adapters and the test bodies share this one.
HeaderSrun header;

// Adapts a five-parameter setter to the signature in SettingCase. The member pointer is a template
// argument, so each instantiation is an ordinary function that std::function can hold. The CPSrun
// and DriverSrun arguments are null, so a setting listed with this adapter has to work without
// them.
template <void (CABase::*Set)(CPSrun*, DTOListSrun*, DriverSrun*, HeaderSrun&, ParseStatusSrun&)>
void Full(CABase& ca, DTOListSrun* in, ParseStatusSrun& status) {
  (ca.*Set)(nullptr, in, nullptr, header, status);
}
// Same adaptation for queries. They take two lists, parameters first and answers second; the
// parameter list is null here, so a query that needs input cannot use this adapter.
template <void (CABase::*Query)(CPSrun*, DTOListSrun*, DTOListSrun*, DriverSrun*, HeaderSrun&,
                                ParseStatusSrun&)>
void FullQuery(CABase& ca, DTOListSrun* out, ParseStatusSrun& status) {
  (ca.*Query)(nullptr, nullptr, out, nullptr, header, status);
}
// The short members have the same signature for setting and querying, so one adapter serves both;
// whether the list is read or filled depends on the operation passed in.
template <void (CABase::*Operation)(DTOListSrun*, ParseStatusSrun&)>
void Short(CABase& ca, DTOListSrun* list, ParseStatusSrun& status) {
  (ca.*Operation)(list, status);
}

const Outcome kInvalid = error(200, "Invalid parameter");
const Outcome kSilent = success();

// The rows run from top to bottom against one application within a test, so a later row sees the
// values that earlier rows wrote. Positions matter too: a test below picks the "frequency" row by
// its index, 2.
const SettingCase kSettings[] = {
    {"start reference", Full<&CABase::SetAnalysisStartReference>,
     FullQuery<&CABase::QueryAnalysisStartReference>, Input::Enumeration, &CABase::MapTimingReference,
     "TRIGGER", "TRIGGER", kSilent, kSilent},
    {"power units", Full<&CABase::SetPowerUnits>, FullQuery<&CABase::QueryPowerUnits>, Input::Enumeration,
     &CABase::MapPowerUnits, "DBUV_M", "DBUV_M", kSilent, kSilent},
    {"frequency", Full<&CABase::SetMeasurementFrequency>, FullQuery<&CABase::QueryMeasurementFrequency>,
     Input::Number, nullptr, "2.5E9", "2.5000E+9", kInvalid, kSilent},
    {"centre lock", Full<&CABase::SetFreqCenterLock>, FullQuery<&CABase::QryFreqCenterLock>, Input::Boolean,
     nullptr, "ON", "1", kInvalid, kSilent},
    {"frequency start", Short<&CABase::SetMeasurementFreqStart>, Short<&CABase::QueryMeasurementFreqStart>,
     Input::Number, nullptr, "1E9", "1.0000E+9", kInvalid, kInvalid},
    {"frequency stop", Short<&CABase::SetMeasurementFreqStop>, Short<&CABase::QueryMeasurementFreqStop>,
     Input::Number, nullptr, "2E9", "2.0000E+9", kInvalid, kInvalid},
    {"span", Short<&CABase::SetMeasurementFreqSpan>, Short<&CABase::QueryMeasurementFreqSpan>, Input::Number,
     nullptr, "MAX", "1.0000E+9", kInvalid, kInvalid},
    {"step", Short<&CABase::SetMeasurementFreqStep>, Short<&CABase::QueryMeasurementFreqStep>, Input::Number,
     nullptr, "2E6", "2.0000E+6", kInvalid, kInvalid},
    {"step auto", Short<&CABase::SetMeasurementFreqStepAuto>, Short<&CABase::QueryMeasurementFreqStepAuto>,
     Input::Boolean, nullptr, "ON", "1", kInvalid, kInvalid},
    {"spectrum mode", Full<&CABase::SetSpectrumTimeMode>, FullQuery<&CABase::QuerySpectrumTimeMode>,
     Input::Enumeration, &CABase::MapSpectrumTime, "COMMON", "COMM", kInvalid, kInvalid},
    {"spectrum start", Full<&CABase::SetSpectrumStart>, FullQuery<&CABase::QuerySpectrumStart>, Input::Number,
     nullptr, "1E-3", "1.0000E-3", kInvalid, kInvalid},
    {"spectrum length auto", Full<&CABase::SetAutoSpectrumLength>,
     FullQuery<&CABase::QueryAutoSpectrumLength>, Input::Boolean, nullptr, "OFF", "0", kInvalid, kInvalid},
    {"spectrum length", Full<&CABase::SetSpectrumLength>, FullQuery<&CABase::QuerySpectrumLength>,
     Input::Number, nullptr, "2E-3", "2.0000E-3", kInvalid, kInvalid},
    {"analysis length auto", Full<&CABase::SetAutoAnalysisLength>,
     FullQuery<&CABase::QueryAutoAnalysisLength>, Input::Boolean, nullptr, "OFF", "0", kSilent, kSilent},
    {"analysis length", Full<&CABase::SetAnalysisLength>, FullQuery<&CABase::QueryAnalysisLength>,
     Input::Number, nullptr, "5E-3", "5.0000E-3", kSilent, kSilent},
    {"analysis start auto", Full<&CABase::SetAnalysisStartAuto>, FullQuery<&CABase::QueryAnalysisStartAuto>,
     Input::Boolean, nullptr, "ON", "1", kSilent, kSilent},
    {"analysis start", Full<&CABase::SetAnalysisStart>, FullQuery<&CABase::QueryAnalysisStart>, Input::Number,
     nullptr, "1E-4", "100.0000E-6", kSilent, kSilent},
};

class SharedSettings : public solvane_testing::SimulatedApplication {
 protected:
  // The initializer uses app, which works because the base class is constructed before this
  // class's members. The settings under test then act on this analysis.
  SharedSettings() : analysis(app->System()->AddAnalysis("SignalAnalysis")) {}

  // Adds the case's text to the list through the DTO that fits its input kind, so the setting
  // receives a parsed parameter rather than raw text.
  static void Fill(ParameterList& in, const SettingCase& c) {
    switch (c.input) {
      case Input::Number:
        in.Add(std::make_unique<NumericDTO>(0.0, EngineeringOutputSrun), c.text);
        break;
      case Input::Boolean:
        in.Add(std::make_unique<BoolDTO>(0), c.text);
        break;
      case Input::Enumeration:
        in.Add(std::make_unique<EnumDTO>(c.map->EnumList, nullptr), c.text);
        break;
    }
  }
  // The list and the status are new on each call, so an error left by one row cannot show up in
  // the outcome of the next.
  Outcome Set(const SettingCase& c) {
    ParameterList in;
    Fill(in, c);
    ParseStatusSrun status;
    c.set(ca, in.get(), status);
    return Outcome::of(status);
  }
  // Hands back two results: the written text as return value and the status through outcome. The
  // text is returned even when the query fails, which lets a test check that a failed query wrote
  // nothing.
  std::string Query(const SettingCase& c, Outcome& outcome) {
    DTOListSrun out;
    ParseStatusSrun status;
    c.query(ca, &out, status);
    outcome = Outcome::of(status);
    return solvane_testing::Written(out);
  }

  std::shared_ptr<SimAnalysis> analysis;
};

TEST_F(SharedSettings, EverySettingIsWrittenAndAnsweredWithItsTexts) {
  for (const auto& c : kSettings) {
    // The set has to come before the query, whose expected answer is the value just written. The
    // checks are EXPECT, not ASSERT, so a failing row does not hide the rows after it, and the
    // name tells them apart.
    EXPECT_EQ(Set(c), success()) << c.name;
    Outcome outcome;
    EXPECT_EQ(Query(c, outcome), c.answer) << c.name;
    EXPECT_EQ(outcome, success()) << c.name;
  }
}

TEST_F(SharedSettings, WithoutAnalyzerParametersSomeSettingsReportInvalidAndTheOthersStaySilent) {
  // The parameters object is marked missing by its name. Names of things below it are built by
  // appending a dotted path, as the tests further down do.
  app->Control().SetMissing(analysis->Parameters()->Name());
  for (const auto& c : kSettings) {
    // Set and query are compared separately because they can differ: "frequency" refuses the set
    // with error 200, yet its query succeeds with an empty text.
    EXPECT_EQ(Set(c), c.setWithoutParameters) << c.name;
    Outcome outcome;
    EXPECT_EQ(Query(c, outcome), "") << c.name;
    EXPECT_EQ(outcome, c.queryWithoutParameters) << c.name;
  }
}

TEST_F(SharedSettings, RefusedWritesReportTheApplicationsVerdict) {
  // Forces the verdict on one member's path only. The value sent, 2.5E9, is the one that the first
  // test writes successfully, so the refusal comes from the forced verdict and not from the
  // number.
  app->Control().ForceVerdict(analysis->Parameters()->Name() + ".MeasurementFrequency",
                              Orvanta::RF::Kestra::Shared::SetVal::AboveMaximum);
  // Index 2 is the "frequency" row, which must match the MeasurementFrequency path above. A row
  // inserted before it would make this line exercise another setting.
  EXPECT_EQ(Set(kSettings[2]), error(222, "Data Out of Range"));
}

TEST_F(SharedSettings, ColourGradientAndTimeAxisLimits) {
  ParameterList in;
  in.Add(std::make_unique<EnumDTO>(CABase::MapColors.EnumList, nullptr), "TEMP");
  ParseStatusSrun status;
  ca.setColor(nullptr, in.get(), nullptr, header, status);
  EXPECT_EQ(Outcome::of(status), success());
  DTOListSrun colour;
  ca.queryColor(nullptr, nullptr, &colour, nullptr, header, status);
  EXPECT_EQ(solvane_testing::Written(colour), "TEMP");

  DTOListSrun limits;
  // Both queries append to the same list, so the answers are joined with a comma in call order:
  // the scaling query with true gives 10.0000, the offset query with false gives -10.0000.
  ca.QryTimeScalingMaxMin(nullptr, nullptr, &limits, nullptr, header, status, true);
  ca.QryTimeOffsetMaxMin(nullptr, nullptr, &limits, nullptr, header, status, false);
  EXPECT_EQ(solvane_testing::Written(limits), "10.0000,-10.0000");
  app->Control().SetMissing(analysis->Parameters()->Name());
  DTOListSrun none;
  ca.QryTimeScalingMaxMin(nullptr, nullptr, &none, nullptr, header, status, false);
  // This query reports 113 when the parameters are missing, unlike the settings in the table,
  // which report 200 or stay silent.
  EXPECT_EQ(Outcome::of(status), error(113, "Command not found"));
}

TEST_F(SharedSettings, TheUpdateRatioCountsCompleteResultsPerSecond) {
  const auto parameters = analysis->Parameters();
  parameters->AddResultsCollection("spectrum", true, 10);
  parameters->AddResultsCollection("phosphor", false, 10);
  parameters->FreeRunParameter()->SetValue(true);
  parameters->RunParameter()->SetValue(true);
  ParseStatusSrun status;
  DTOListSrun rates;
  // The flag picks the collection: false counts "spectrum", added with true, and true counts
  // "phosphor", added with false. The test does not advance the clock itself; the virtual time
  // passes inside the calls. For "spectrum", 46 results in 5 seconds give 46 / 5 = 9.2.
  ca.UpdateRatio(false, status, &rates);
  ca.UpdateRatio(true, status, &rates);
  EXPECT_EQ(Outcome::of(status), success());
  // Rounds of 10 ms every 100 ms of virtual time: 46 in 5000 ms; nothing on the collection without producer.
  EXPECT_EQ(solvane_testing::Written(rates), "9.2000,0.0000");
}

TEST_F(SharedSettings, SearchAndCorrectionAccessorsReportWhatIsMissing) {
  ParseStatusSrun status;
  EXPECT_NE(AppGlobals::GetExternalCorrections(status), nullptr);
  EXPECT_NE(SearchGlobals::GetSearchNode(status), nullptr);
  EXPECT_EQ(Outcome::of(status), success());
  // Paths are made missing from the inside out, first the node, then the search system that
  // contains it, so each accessor is seen to report its own text.
  app->Control().SetMissing(analysis->Parameters()->Name() + ".SearchSystem.Definition.Node");
  EXPECT_EQ(SearchGlobals::GetSearchNode(status), nullptr);
  // The same status is used throughout, and each check sees the newest error: a later report
  // replaces the earlier one, even when both have the number 200.
  EXPECT_EQ(Outcome::of(status), error(200, "Search node is unavailable."));
  app->Control().SetMissing(analysis->Parameters()->Name() + ".SearchSystem");
  EXPECT_EQ(SearchGlobals::GetSearchSystem(status), nullptr);
  EXPECT_EQ(Outcome::of(status), error(200, "Search System is unavailable."));
  app->Control().SetMissing(analysis->Parameters()->Name() + ".ExternalCorrections");
  EXPECT_EQ(AppGlobals::GetExternalCorrections(status), nullptr);
  EXPECT_EQ(Outcome::of(status), error(200, "Cant get external corrections parameters"));
}

}  // namespace
