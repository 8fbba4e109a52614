// Support for the tests of the engine's internals, which share the engine's static state.
#pragma once

#include <string>

namespace varnok::testing {

// Puts the engine back into its state at load: no modulation, no filters, default settings,
// no stages.
void resetEngine();

// Points the error log at a file of this test process and empties it.
class ErrorLogCapture {
 public:
  ErrorLogCapture();
  ~ErrorLogCapture();
  std::string text() const;

 private:
  std::string path_;
};

}  // namespace varnok::testing
