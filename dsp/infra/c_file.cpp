/*
 * Holds one C stream from a checked open to its close; null means nothing is left to close.
 */
#include "c_file.h"

namespace DSPL::detail {

CFile::CFile(const char* path, const char* mode) : stream(path ? std::fopen(path, mode) : nullptr) {
  if (!stream) throw DSPLException(DSPL_FILE_OPEN_ERROR);
}

CFile::~CFile() {
  if (stream) std::fclose(stream);
}

bool CFile::Close() {
  const int result = std::fclose(stream);
  // Keeps the destructor from closing the stream twice.
  stream = nullptr;
  return result == 0;
}

long CFile::RemainingBytes() const {
  const long here = std::ftell(stream);
  if (here < 0 || std::fseek(stream, 0, SEEK_END) != 0) return 0;
  const long end = std::ftell(stream);
  // Measuring must not move the caller's read position.
  std::fseek(stream, here, SEEK_SET);
  return end > here ? end - here : 0;
}

}  // namespace DSPL::detail
