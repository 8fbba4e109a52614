#include "analysis_stages.h"

namespace varnok {

namespace {
AnalysisStages theStages{};
}  // namespace

AnalysisStages& analysisStages() { return theStages; }

}  // namespace varnok
