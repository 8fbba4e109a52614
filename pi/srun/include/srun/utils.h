// Shared helpers of the parser runtime: the consistency-report sink, bounded text copies and the
// in-place comparison of short texts.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>

// A flag answered by the runtime's records: 1 true, 0 false.
using BoolSrun = int;

// Receives every line the runtime prints about itself (consistency reports and notices).
using ReportSinkSrun = void (*)(const char* text, void* context);

// Points the runtime's reports at a sink; a null sink restores the default (standard output).
// Every deliverable carries its own copy of the runtime, so each copy has its own sink.
void setReportSinkSrun(ReportSinkSrun sink, void* context);

// Points the runtime's reports at a stream (for example stderr); null restores standard output.
void setReportStreamSrun(std::FILE* stream);

// Prints one line through the report sink, formatted as printf does.
void reportSrun(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The consistency report: "Parser assert:" and the runtime source and line of the check.
// Processing goes on after it.
void assertFailedSrun(const char* file = __builtin_FILE(), int line = __builtin_LINE());

// Answers ok; prints the consistency report for the caller's line when ok is false.
inline bool checkSrun(bool ok, const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
  if (!ok) {
    assertFailedSrun(file, line);
  }
  return ok;
}

// Copies at most capacity - 1 characters of text (null counts as empty) and terminates;
// answers the number of characters copied.
int copyTextSrun(char* destination, int capacity, const char* text);

// Whether the length characters at a and b are the same. Keywords and header texts are a few
// characters long: compared in place rather than through a library call, eight and then four
// characters at a time, the rest one by one.
inline bool sameCharactersSrun(const char* a, const char* b, int length) {
  int i = 0;
  for (; i + 8 <= length; i += 8) {
    std::uint64_t x = 0;
    std::uint64_t y = 0;
    std::memcpy(&x, a + i, sizeof x);
    std::memcpy(&y, b + i, sizeof y);
    if (x != y) return false;
  }
  if (i + 4 <= length) {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::memcpy(&x, a + i, sizeof x);
    std::memcpy(&y, b + i, sizeof y);
    if (x != y) return false;
    i += 4;
  }
  for (; i < length; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}
