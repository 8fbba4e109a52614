/*
 * Writes an error message to a log file that holds only the latest one, since opening it discards
 * the former contents. A failure on the way makes logError return silently, so callers get no sign
 * of it.
 */
#include "error_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace varnok {

namespace {

constexpr const char* kDefaultFileName = "VXA.TXT";

// Fills path with the log file's name; false when it does not fit.
bool logPath(char* path, std::size_t size) {
  // A variable that is set but empty counts as unset.
  if (const char* configured = std::getenv(kErrorLogVariable); configured && *configured) {
    return std::snprintf(path, size, "%s", configured) < static_cast<int>(size);
  }
  const char* folder = std::getenv("TMPDIR");
  if (!folder || !*folder) folder = "/tmp";
  return std::snprintf(path, size, "%s/%s", folder, kDefaultFileName) < static_cast<int>(size);
}

void writeAll(int fd, const char* text, std::size_t length) {
  while (length > 0) {
    const ssize_t written = ::write(fd, text, length);
    // An interrupted write is retried; a partial one continues with the rest.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    text += written;
    length -= static_cast<std::size_t>(written);
  }
}

}  // namespace

void logError(const char* message) {
  char path[4096];
  if (!logPath(path, sizeof path)) return;
  char line[1024];
  // The result is the untruncated length, which can exceed the buffer, so the write below is
  // capped at 1023 bytes.
  const int length = std::snprintf(line, sizeof line, "ERROR: %s\n", message);
  if (length < 0) return;
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return;
  writeAll(
      fd, line,
      static_cast<std::size_t>(length) < sizeof line ? static_cast<std::size_t>(length) : sizeof line - 1);
  ::close(fd);
}

}  // namespace varnok
