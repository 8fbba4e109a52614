// The CCDF curves: the curve of the trace asked for is copied into TracePercent, which the answer
// gives.
#include <memory>

#include "ccdf_family.h"
#include "ristel/sim/ccdf.h"
#include "solvane_testing/solvane_testing.h"
#include "srun/dtolist.h"
#include "srun/headers.h"

namespace {

using namespace Orvanta::RF::Pelvane::GPRFAnalysis::CCDF;
using Orvanta::RF::Kestra::PiNativeWrapperdll::HandlerContext;
using Orvanta::RF::Kestra::PiNativeWrapperdll::ResultQuery;
using Simulation::SimCCDFMeasurement;
using Simulation::SimCCDFResults;
using solvane_testing::Outcome;
using solvane_testing::success;

// Fetches each CCDF trace in turn and compares TracePercent, point by point, with the curve of the
// trace asked for. All fetches go through the fixture's one context, so the answers pile up in a
// single response list, which is counted after the loop. The context is declared last because its
// initialiser uses the list, header and status above it.
class CCDFCurves : public solvane_testing::SimulatedMeasurement<SimCCDFMeasurement> {
 protected:
  DTOListSrun responses;
  HeaderSrun header;
  ParseStatusSrun status;
  HandlerContext context{nullptr, nullptr, &responses, nullptr, header, status};
};

TEST_F(CCDFCurves, TheCurveAskedForIsCopiedIntoTracePercent) {
  const auto results = measurement->Results();
  std::dynamic_pointer_cast<SimCCDFResults>(results)->Produce(1, false);
  std::dynamic_pointer_cast<SimCCDFResults>(results)->Produce(3, false);
  for (const unsigned trace : {1u, 2u, 3u}) {
    fetchCCDFTrace(context, trace, ResultQuery::Fetch, CurveXAndY);
    EXPECT_EQ(Outcome::of(status), success());
    const auto curves = {results->Trace1(), results->Trace2(), results->Trace3()};
    // An initializer_list has no index operator, hence the step from begin(): trace 3 takes offset
    // 2, the third curve.
    const auto expected = (curves.begin() + (trace - 1))->get()->GetValue();
    // Read inside the loop, because the next fetch replaces the curve held here.
    const auto copied = results->TracePercent()->GetValue();
    // Fatal on a mismatch, since the loop below uses the copied curve's count to index the
    // expected curve as well.
    ASSERT_EQ(copied->Count(), expected->Count()) << trace;
    for (std::size_t i = 0; i < copied->Count(); ++i) {
      EXPECT_EQ(copied->Point(i).x, expected->Point(i).x) << trace;
      EXPECT_EQ(copied->Point(i).yMaximum, expected->Point(i).yMaximum) << trace;
    }
  }
  // One response for each of the three fetches: x and y of a curve travel together in one
  // response, not in two.
  EXPECT_EQ(responses.size(), 3);
  EXPECT_FALSE(solvane_testing::Written(responses).empty());
}

}  // namespace
