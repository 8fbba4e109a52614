// A C stream that is closed when it goes out of scope, so that every error path after a
// successful open closes the file before the exception leaves.
#pragma once

#include <cstdio>

#include "dspl/exception.h"

namespace DSPL::detail {

class CFile {
 public:
  // Opens path with the C library's mode text; a failure throws DSPL_FILE_OPEN_ERROR.
  CFile(const char* path, const char* mode);
  ~CFile();
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  FILE* get() const { return stream; }
  // Closes now; false when the C library reports that buffered data could not be written.
  bool Close();
  // Bytes from the current position to the end of the file (0 when it cannot be told).
  long RemainingBytes() const;

 private:
  FILE* stream;
};

}  // namespace DSPL::detail
