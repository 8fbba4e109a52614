// Captures what the runtime prints about itself while the capture lives.
#pragma once

#include <string>

class ReportCaptureSrun {
 public:
  ReportCaptureSrun();
  // Restores the default sink (standard output).
  ~ReportCaptureSrun();
  ReportCaptureSrun(const ReportCaptureSrun&) = delete;
  ReportCaptureSrun& operator=(const ReportCaptureSrun&) = delete;

  // Number of consistency reports ("Parser assert:") captured so far.
  int asserts() const;
  const std::string& text() const { return text_; }
  void reset() { text_.clear(); }

 private:
  static void collect(const char* text, void* context);

  std::string text_;
};
