// The texts of the outcome codes and the exception report.
#include "dspl/exception.h"

#include <cstdio>

namespace DSPL {
namespace {

struct CodeText {
  DSPLErrorCodeTag code;
  const char* text;
};

constexpr CodeText kCodeTexts[] = {
    {DSPL_ABORT, "Abort"},
    {DSPL_MEMORY_ALLOC_ERROR, "memory allocation error"},
    {DSPL_DIVIDE_BY_ZERO, "divide-by-zero error"},
    {DSPL_SINGULAR_MATRIX, "singular matrix"},
    {DSPL_INVALID_INPUT_PARAMETER, "invalid input parameter"},
    {DSPL_FILE_OPEN_ERROR, "error opening file"},
    {DSPL_FILE_READ_ERROR, "error reading file"},
    {DSPL_FILE_WRITE_ERROR, "error writing file"},
    {DSPL_FILE_VERSION_ERROR, "file version error"},
    {DSPL_FILE_TYPE_ERROR, "file type error"},
    {DSPL_FILE_CLOSE_ERROR, "error closing file"},
    {DSPL_MATLAB_ACCESS_ERROR, "MATLAB access error"},
    {DSPL_UNEXPECTED_SOFTWARE_ERROR, "unexpected software error"},
};

}  // namespace

// A linear search, so table order is free. A code without an entry gives an empty string instead
// of null, which keeps the result fit for the "%s" in Report.
const char* DSPLErrorText(DSPLErrorCodeTag code) {
  for (const CodeText& entry : kCodeTexts) {
    if (entry.code == code) {
      return entry.text;
    }
  }
  return "";
}

// The text and the source file name are kept as bare pointers. The texts are string literals, but
// sourceFile has to outlive the exception, as a __FILE__ literal does.
DSPLException::DSPLException(DSPLErrorCodeTag code, const char* sourceFile, int line)
    : code(code), message(DSPLErrorText(code)), sourceFile(sourceFile), line(line) {}

// The number is printed beside the text, so a code that has no text can still be identified.
void DSPLException::Report() const {
  std::fprintf(stderr, "\nEXCEPTION: %s, DSPLErrorCode: %d\nFile: %s,  Line: %d\n", message,
               static_cast<int>(code), sourceFile, line);
}

}  // namespace DSPL
