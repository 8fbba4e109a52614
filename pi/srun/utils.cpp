/*
 * Sends formatted diagnostics to one process-wide sink, standard output by default, and offers a
 * bounded text copy. Assert reports take the same path, with the source path first cut to its bare
 * name. The sink and its context are replaced as a pair, because the context has meaning only to
 * its sink.
 */
#include "srun/utils.h"

#include <cstdarg>
#include <cstring>

namespace {

void writeToStream(const char* text, void* context) {
  std::FILE* stream = context != nullptr ? static_cast<std::FILE*>(context) : stdout;
  std::fputs(text, stream);
  std::fflush(stream);
}

ReportSinkSrun reportSink = writeToStream;
void* reportContext = nullptr;

// The runtime source's own name: the file name without folders and extension.
void sourceName(const char* path, char* name, int capacity) {
  const char* base = std::strrchr(path, '/');
  base = base != nullptr ? base + 1 : path;
  // Searching after the last slash keeps a dot in a folder name out of it: a.b/c.tab.cpp gives
  // c.tab.
  const char* dot = std::strrchr(base, '.');
  const int length = dot != nullptr ? static_cast<int>(dot - base) : static_cast<int>(std::strlen(base));
  const int kept = length < capacity - 1 ? length : capacity - 1;
  std::memcpy(name, base, static_cast<std::size_t>(kept));
  name[kept] = '\0';
}

}  // namespace

void setReportSinkSrun(ReportSinkSrun sink, void* context) {
  reportSink = sink != nullptr ? sink : writeToStream;
  // The default sink would take a leftover context for a FILE pointer, so it is dropped.
  reportContext = sink != nullptr ? context : nullptr;
}

void setReportStreamSrun(std::FILE* stream) {
  reportSink = writeToStream;
  reportContext = stream;
}

void reportSrun(const char* format, ...) {
  char text[1024];
  va_list arguments;
  va_start(arguments, format);
  // Longer text is cut to 1023 characters plus the terminator.
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  reportSink(text, reportContext);
}

void assertFailedSrun(const char* file, int line) {
  char name[64];
  sourceName(file != nullptr ? file : "", name, static_cast<int>(sizeof name));
  reportSrun("Parser assert:\n");
  reportSrun("file: %s, line: %d\n", name, line);
}

int copyTextSrun(char* destination, int capacity, const char* text) {
  if (capacity <= 0) {
    return 0;
  }
  int length = 0;
  if (text != nullptr) {
    // Stops one short of the capacity to leave room for the terminator: abcdef into 4 gives abc
    // and returns 3.
    while (length < capacity - 1 && text[length] != '\0') {
      ++length;
    }
    std::memcpy(destination, text, static_cast<std::size_t>(length));
  }
  destination[length] = '\0';
  return length;
}
