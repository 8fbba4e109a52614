// Small services of the library: absolute paths of data files and time stamps in logs.
#pragma once

#include <cstdio>

#include "dspl/export.h"

namespace DSPL {

class DSPL_API Utilities {
 public:
  // A newly allocated absolute path (free it with the C library's free), or null for a null
  // path. "\" counts as a separator like "/". A path starting with "/" is already absolute;
  // any other is anchored at the parent of the running program's folder, every leading "../"
  // climbing one folder more (never above the root).
  static char* GetAbsolutePath(const char* path);
  // Writes the local date and time (asctime's line, a blank and a line end); nothing for null.
  static void TimeStamp(FILE* stream);
};

}  // namespace DSPL
