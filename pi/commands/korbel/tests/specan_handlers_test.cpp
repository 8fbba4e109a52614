// The spectrum family's marker to centre: the marker's frequency is written to the centre
// frequency and the write's verdict is what the controller reads.
#include <gtest/gtest.h>

#include <string>

#include "measurements/sim/spectrum_analyzer.h"
#include "solvane_testing/solvane_testing.h"
#include "specan_family.h"
#include "srun/dtolist.h"
#include "srun/headers.h"

namespace {

using namespace Orvanta::RF::Pelvane::Measurements;
using Orvanta::RF::Kestra::PiNativeWrapperdll::HandlerContext;
using Simulation::SimSpectrumAnalyzerMeasurement;
using solvane_testing::error;
using solvane_testing::Outcome;
using solvane_testing::success;

// The constructor scans the command header once, and the context carries it to the handler. Each
// test places the marker, calls setMarkerCenter, then checks both the reported outcome and the
// centre frequency that the simulator holds.
class MarkerToCentre : public solvane_testing::SimulatedMeasurement<SimSpectrumAnalyzerMeasurement> {
 protected:
  MarkerToCentre() {
    // MARK1 in the header names the same marker that PlaceMarker moves, so the two must change
    // together.
    const std::string text = ":CALC:SPEC:MARK1:SET:CENT";
    scanHeaderText(text.c_str(), static_cast<int>(text.size()), header, status);
  }

  // Marker 1, enabled, at `frequency`.
  void PlaceMarker(double frequency) {
    const auto marker = analysis->Parameters()->MarkerCollection()->Marker(1);
    marker->SetEnabled(true);
    marker->XEntry(Orvanta::RF::Kestra::Shared::IXDomainDescription::Frequency)->Set(frequency, true);
  }

  // Reads the simulated setting directly, so the tests see what was stored and not what a query
  // would answer.
  double Centre() const {
    return measurement->SimParameters()
        ->SimFrequency()
        .SimNumeric(Simulation::SimFrequencySettings::kCenter)
        ->Value();
  }

  DTOListSrun responses;
  HeaderSrun header;
  ParseStatusSrun status;
  HandlerContext context{nullptr, nullptr, nullptr, nullptr, header, status};
};

TEST_F(MarkerToCentre, MovesTheCentreToTheMarkersFrequency) {
  PlaceMarker(1.5e9);
  Specan::setMarkerCenter(context);
  EXPECT_EQ(Outcome::of(status), success());
  EXPECT_EQ(Centre(), 1.5e9);
}

TEST_F(MarkerToCentre, ReportsACentreFrequencyThatRefusesTheValue) {
  // The marker is placed at 7 GHz, a value that the centre frequency refuses. The centre must then
  // still be 1e9, which is where it stood before, as nothing in this test sets it.
  PlaceMarker(7e9);
  Specan::setMarkerCenter(context);
  EXPECT_EQ(Outcome::of(status), error(222, "Data Out of Range"));
  EXPECT_EQ(Centre(), 1e9);
}

}  // namespace
