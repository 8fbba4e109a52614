// Handlers of the digital demodulation family with logic of their own: the sync word's verdict
// reported, the texts that replace "DDEM measurement not running", integer answers saturated.
#include <memory>
#include <string>
#include <vector>

#include "digital_demod_family.h"
#include "measurements/sim/digital_demod.h"
#include "solvane_testing/solvane_testing.h"
#include "srun/blockdto.h"
#include "srun/dtolist.h"
#include "srun/headers.h"

namespace {

using namespace DigitalDemodAnalysis;
using Orvanta::RF::Kestra::Shared::SetVal;
using Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::Simulation::SimSymbolTableMeasurement;
using solvane_testing::error;
using solvane_testing::Outcome;
using solvane_testing::success;

// The base class supplies the simulated application and symbol table measurement; the members
// below receive what a handler answers and reports.
class DigitalDemodHandlers : public solvane_testing::SimulatedMeasurement<SimSymbolTableMeasurement> {
 protected:
  // Handlers that set something read their arguments from `parameters`; queries here pass null.
  HandlerContext Context(DTOListSrun* parameters) {
    return {nullptr, parameters, &responses, nullptr, header, status};
  }

  DTOListSrun responses;
  HeaderSrun header;
  ParseStatusSrun status;
};

TEST_F(DigitalDemodHandlers, TheSyncWordsVerdictIsReported) {
  const auto syncWord = measurement->SimParameters()->SimSyncWord();
  // Makes the simulated parameter turn the change down, so the handler has a verdict to pass on.
  app->Control().ForceVerdict(syncWord->Name(), SetVal::ChangeDisabled);
  solvane_testing::ParameterList block;
  // In the block header "#14" the 1 says that one digit follows and the 4 that four bytes of data
  // do. The data's length is given explicitly because the string would otherwise end at its first
  // zero byte.
  block.Add(std::make_unique<BlockDTO>(nullptr, GPDemodGlobals::SyncWordBytes, 0, 0),
            std::string("#14") + std::string("\x05\x00\x00\x00", 4));
  auto context = Context(block.get());
  setSynchWord(context);
  EXPECT_EQ(Outcome::of(status), error(200, "Parameter change is disabled"));
  // The word held is not the one sent: 5 has two bits set, this list has three ones.
  EXPECT_EQ(syncWord->GetValue().Values(), (std::vector<std::int16_t>{1, 0, 1, 1}));
}

TEST_F(DigitalDemodHandlers, AWordBeyondSixteenBitsIsRefusedAndNothingIsWritten) {
  const auto syncWord = measurement->SimParameters()->SimSyncWord();
  solvane_testing::ParameterList block;
  // Eight bytes this time. Read low byte first, the last four are 0x12345, which needs 17 bits.
  block.Add(std::make_unique<BlockDTO>(nullptr, GPDemodGlobals::SyncWordBytes, 0, 0),
            std::string("#18") + std::string("\x02\x00\x00\x00\x45\x23\x01\x00", 8));
  auto context = Context(block.get());
  setSynchWord(context);
  EXPECT_EQ(Outcome::of(status), error(222, "Data out of range"));
  // Checks the calls and not just the value: the refusal has to come before the parameter is
  // touched.
  EXPECT_TRUE(app->Control().CallsOf(syncWord->Name(), "SetValue").empty());
}

TEST_F(DigitalDemodHandlers, IntegerAnswersAreTruncatedAndSaturated) {
  const auto index = measurement->SimParameters()->CPMModulationIndexNumber();
  // A borrowed pointer; `index` keeps the parameter alive while it is used.
  auto* numeric = dynamic_cast<Orvanta::RF::Kestra::Simulation::SimNumericParameter*>(index.get());
  ASSERT_NE(numeric, nullptr);
  // Widened so that the parameter accepts 1e12 and -1e12; otherwise the conversion to an integer
  // would not be what limits the answer.
  numeric->SetRange(-1e30, 1e30);
  // -2.9 must give -2, which tells truncation toward zero from rounding down to -3; the last two
  // cases stop at the limits of a 32-bit integer.
  const std::vector<std::pair<double, std::string>> cases{
      {2.9, "2"}, {-2.9, "-2"}, {1e12, "2147483647"}, {-1e12, "-2147483648"}};
  for (const auto& [value, answer] : cases) {
    ASSERT_EQ(numeric->SetValue(value), SetVal::Accepted);
    auto context = Context(nullptr);
    QueryTruncated<modulationIndex>(context);
    EXPECT_EQ(solvane_testing::Written(responses), answer) << value;
  }
}

class WithoutDemodulation : public DigitalDemodHandlers {
 protected:
  // Runs after the base fixture is built, so the measurement exists and is then taken away.
  WithoutDemodulation() { analysis->RemoveMeasurement("symboltable"); }
};

TEST_F(WithoutDemodulation, EachLookupReportsItsOwnText) {
  using Root = std::shared_ptr<IGPDigitalDemodParameters> (*)(HandlerContext&);
  const std::vector<std::pair<Root, std::string>> roots{
      {gpdd, "DDEM measurement not running"},
      {gpddAnalysisNotRunning, "GPDD Analysis is not running"},
      {gpddNotAvailable, "Analysis is not available"},
      {gpddNotRunning, "Analysis is not running"},
      {gpddMeasurementNotRunning, "Measurement is not running"},
      {gpddNoAccess, "Unable to access parameters"}};
  for (const auto& [root, text] : roots) {
    // A status of its own for each root, so that an error left by an earlier one cannot make a
    // later one pass.
    ParseStatusSrun own;
    HandlerContext context{nullptr, nullptr, &responses, nullptr, header, own};
    EXPECT_EQ(root(context), nullptr);
    EXPECT_EQ(Outcome::of(own), error(200, text));
  }
  auto context = Context(nullptr);
  EXPECT_EQ(stable(context), nullptr);
  EXPECT_EQ(Outcome::of(status), error(200, "Unable to get measurement"));
  // Uses the same status again on purpose: the later text must replace the one `stable` has just
  // left there.
  EXPECT_EQ(stableSyncResults(context), nullptr);
  EXPECT_EQ(Outcome::of(status), error(200, "Error accessing Symbol Table results."));
}

}  // namespace
