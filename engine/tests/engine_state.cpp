#include "engine_state.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "analysis_context.h"
#include "analysis_stages.h"
#include "error_log.h"
#include "filter_block.h"
#include "scratch_arena.h"

namespace varnok::testing {

void resetEngine() {
  std::memset(static_cast<void*>(&context()), 0, sizeof(AnalysisContext));
  settings() = EngineSettings{};
  std::memset(static_cast<void*>(&filterBlock()), 0, sizeof(FilterBlock));
  analysisStages() = AnalysisStages{};
  scratch().reset();
}

ErrorLogCapture::ErrorLogCapture() {
  const char* folder = std::getenv("TMPDIR");
  path_ =
      std::string(folder && *folder ? folder : "/tmp") + "/varnok-log-" + std::to_string(::getpid()) + ".txt";
  ::unlink(path_.c_str());
  ::setenv(kErrorLogVariable, path_.c_str(), 1);
}

ErrorLogCapture::~ErrorLogCapture() {
  ::unsetenv(kErrorLogVariable);
  ::unlink(path_.c_str());
}

std::string ErrorLogCapture::text() const {
  std::ifstream file(path_);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

}  // namespace varnok::testing
