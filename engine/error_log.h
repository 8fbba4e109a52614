// The engine's error log: one message per file, rewritten for every message.
#pragma once

namespace varnok {

// Environment variable naming the log file; without it the log is "VXA.TXT" in $TMPDIR or /tmp.
inline constexpr const char* kErrorLogVariable = "VARNOK_ERROR_LOG";

// Writes "ERROR: <message>\n" as the whole content of the log file. The file is opened without
// following a symbolic link; when it cannot be opened nothing is written.
void logError(const char* message);

}  // namespace varnok
