/*
 * The context starts zeroed, the settings from their member defaults; both persist between
 * analyses.
 */
#include "analysis_context.h"

namespace varnok {

namespace {
AnalysisContext theContext;
EngineSettings theSettings;
}  // namespace

AnalysisContext& context() {
  return theContext;
}
EngineSettings& settings() {
  return theSettings;
}

}  // namespace varnok
