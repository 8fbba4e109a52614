/*
 * Registers itself as the report sink for its own lifetime, gathering report text so that parser
 * asserts can be counted.
 */
#include "srun_testing/reportcapture.h"

#include "srun/utils.h"

ReportCaptureSrun::ReportCaptureSrun() {
  setReportSinkSrun(collect, this);
}

ReportCaptureSrun::~ReportCaptureSrun() {
  setReportSinkSrun(nullptr, nullptr);
}

void ReportCaptureSrun::collect(const char* text, void* context) {
  static_cast<ReportCaptureSrun*>(context)->text_ += text;
}

int ReportCaptureSrun::asserts() const {
  int count = 0;
  // Searching the joined text also counts a marker split across two reports.
  for (std::size_t at = text_.find("Parser assert:"); at != std::string::npos;
       at = text_.find("Parser assert:", at + 1)) {
    ++count;
  }
  return count;
}
