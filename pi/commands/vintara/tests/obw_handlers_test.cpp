// Handlers of the occupied-bandwidth family with logic of their own: the reset of both display
// axes stops at the first refused write and reports it, marker to centre reports the write's
// verdict.
#include <string>

#include "obw_family.h"
#include "ristel/sim/obw.h"
#include "solvane_testing/solvane_testing.h"
#include "srun/headers.h"

namespace {

using namespace Orvanta::RF::Pelvane::GPRFAnalysis::OBW;
using Orvanta::RF::Kestra::PiNativeWrapperdll::HandlerContext;
using Orvanta::RF::Kestra::Shared::IXDomainDescription;
using Orvanta::RF::Kestra::Shared::SetVal;
using Simulation::SimOBWMeasurement;
using solvane_testing::error;
using solvane_testing::Outcome;
using solvane_testing::success;

// Drives the occupied-bandwidth handlers against a simulated measurement and judges them by the
// status they leave and by the writes the simulation recorded. One test forces the verdicts of the
// two scale resets and counts the calls that reached each; the other scans a real header, moves
// the marker and reads the measurement frequency back. The fixture's context is built before any
// header is scanned, so Scan has to run before a handler that takes a number from the header.
class OBWHandlers : public solvane_testing::SimulatedMeasurement<SimOBWMeasurement> {
 protected:
  // Fills the fixture's header from command text, which is how a handler gets suffixes such as the
  // 1 of MARK1. Scanning errors land in the same status the test later reads.
  void Scan(const std::string& text) {
    scanHeaderText(text.c_str(), static_cast<int>(text.size()), header, status);
  }

  // The full name under which the simulation's control knows a scale setting: the measurement's
  // name, then ".Parameters.Scale.", then the member, such as FrequencyResetScale.
  std::string ScaleMember(const char* member) const {
    return measurement->Name() + ".Parameters.Scale." + member;
  }

  HeaderSrun header;
  ParseStatusSrun status;
  HandlerContext context{nullptr, nullptr, nullptr, nullptr, header, status};
};

TEST_F(OBWHandlers, ResetScaleReportsTheFirstRefusalAndMakesNoFurtherWrite) {
  struct Case {
    SetVal frequency, vertical;
    Outcome outcome;
    std::size_t verticalWrites;
  };
  // The second row refuses both writes with different verdicts, so the expected "Data not valid"
  // can only stem from the frequency write, and the vertical one is not attempted. In the last row
  // the frequency write has already gone through when the vertical one is refused: the error is
  // reported, and both writes are counted.
  const Case cases[] = {
      {SetVal::Accepted, SetVal::Accepted, success(), 1},
      {SetVal::Invalid, SetVal::AboveMaximum, error(222, "Data not valid"), 0},
      {SetVal::ChangeDisabled, SetVal::Accepted, error(200, "Parameter change is disabled"), 0},
      {SetVal::Accepted, SetVal::AboveMaximum, error(222, "Data Out of Range"), 1},
  };
  auto& control = measurement->Control();
  for (const Case& test : cases) {
    // Both verdicts are set in every case, accepted ones included, so that none forced by the
    // previous row remains in force.
    control.ForceVerdict(ScaleMember("FrequencyResetScale"), test.frequency);
    control.ForceVerdict(ScaleMember("VerticalResetScale"), test.vertical);
    // Empties the call record just before the handler runs, so the counts below belong to this
    // case alone.
    control.ClearCalls();
    ParseStatusSrun caseStatus;
    HandlerContext caseContext{nullptr, nullptr, nullptr, nullptr, header, caseStatus};
    resetScale(caseContext);
    EXPECT_EQ(Outcome::of(caseStatus), test.outcome);
    // A refused write still counts as a call, so the frequency reset is expected exactly once in
    // every row.
    EXPECT_EQ(control.CallsOf(ScaleMember("FrequencyResetScale"), "SetValue").size(), 1u);
    EXPECT_EQ(control.CallsOf(ScaleMember("VerticalResetScale"), "SetValue").size(), test.verticalWrites);
  }
}

TEST_F(OBWHandlers, MarkerToCentreReportsTheVerdictOfTheFrequencyWrite) {
  Scan(":CALC:OBW:MARK1:SET:CENT");
  const auto marker = analysis->Parameters()->MarkerCollection()->Marker(1);
  marker->SetEnabled(true);
  const auto frequency = analysis->Parameters()->MeasurementFrequency();

  marker->XEntry(IXDomainDescription::Frequency)->Set(2.5e9, true);
  setMarkerCenter(context);
  EXPECT_EQ(Outcome::of(status), success());
  EXPECT_EQ(frequency->Value(), 2.5e9);

  // The marker takes 7 GHz, but the measurement frequency refuses it as out of range. The status
  // still held success from the first call, so this error is the second call's own.
  marker->XEntry(IXDomainDescription::Frequency)->Set(7e9, true);
  setMarkerCenter(context);
  EXPECT_EQ(Outcome::of(status), error(222, "Data Out of Range"));
  // The refused write leaves the earlier 2.5 GHz in place.
  EXPECT_EQ(frequency->Value(), 2.5e9);
}

}  // namespace
