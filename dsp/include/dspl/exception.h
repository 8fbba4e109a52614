// The library's outcome codes and the exception it throws by value.
#pragma once

#include "dspl/export.h"

namespace DSPL {

enum DSPLErrorCodeTag : int {
  DSPL_NO_ERROR = 0,
  DSPL_ABORT = 1,
  DSPL_MEMORY_ALLOC_ERROR = 8000,
  DSPL_DIVIDE_BY_ZERO = 8001,
  DSPL_SINGULAR_MATRIX = 8004,
  DSPL_INVALID_INPUT_PARAMETER = 8005,
  DSPL_FILE_OPEN_ERROR = 8027,
  DSPL_FILE_READ_ERROR = 8028,
  DSPL_FILE_WRITE_ERROR = 8029,
  DSPL_FILE_VERSION_ERROR = 8030,
  DSPL_FILE_TYPE_ERROR = 8031,
  DSPL_FILE_CLOSE_ERROR = 8032,
  DSPL_MATLAB_ACCESS_ERROR = 8044,
  DSPL_UNEXPECTED_SOFTWARE_ERROR = 8045,
  DSPL_LENGTH_MISMATCH = 8046,
};

// The fixed text of a code ("" for the codes that are only returned, never thrown).
DSPL_API const char* DSPLErrorText(DSPLErrorCodeTag code);

// Thrown and caught by value: throw DSPLException(DSPL_DIVIDE_BY_ZERO) records the code, its
// text and the file and line of the throw site.
class DSPL_API DSPLException {
 public:
  // The defaults are the file and line of the expression that constructs the exception (GCC and
  // clang built-ins; std::source_location is not available to clang 14 with this libstdc++).
  explicit DSPLException(DSPLErrorCodeTag code, const char* sourceFile = __builtin_FILE(),
                         int line = __builtin_LINE());

  // Writes the exception to the standard error stream.
  void Report() const;

  DSPLErrorCodeTag code;
  const char* message;
  const char* sourceFile;
  int line;
};

}  // namespace DSPL
