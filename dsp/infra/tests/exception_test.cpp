/*
 * Pins the exception's contract: numeric codes and their texts, the throw site recorded at
 * construction, and the exact report on standard error. One table drives the code checks, while
 * the other tests build a single exception and read or overwrite its fields.
 */
#include "dspl/exception.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace DSPL;

struct CodeCase {
  DSPLErrorCodeTag code;
  int value;
  const char* text;
};

// The numbers have gaps, such as 8001 to 8004, so an enumerator that shifts because another was
// added or removed shows up here.
const CodeCase kCodes[] = {
    {DSPL_NO_ERROR, 0, ""},
    {DSPL_ABORT, 1, "Abort"},
    {DSPL_MEMORY_ALLOC_ERROR, 8000, "memory allocation error"},
    {DSPL_DIVIDE_BY_ZERO, 8001, "divide-by-zero error"},
    {DSPL_SINGULAR_MATRIX, 8004, "singular matrix"},
    {DSPL_INVALID_INPUT_PARAMETER, 8005, "invalid input parameter"},
    {DSPL_FILE_OPEN_ERROR, 8027, "error opening file"},
    {DSPL_FILE_READ_ERROR, 8028, "error reading file"},
    {DSPL_FILE_WRITE_ERROR, 8029, "error writing file"},
    {DSPL_FILE_VERSION_ERROR, 8030, "file version error"},
    {DSPL_FILE_TYPE_ERROR, 8031, "file type error"},
    {DSPL_FILE_CLOSE_ERROR, 8032, "error closing file"},
    {DSPL_MATLAB_ACCESS_ERROR, 8044, "MATLAB access error"},
    {DSPL_UNEXPECTED_SOFTWARE_ERROR, 8045, "unexpected software error"},
    {DSPL_LENGTH_MISMATCH, 8046, ""},
};

TEST(DSPLException, EveryCodeHasItsValueAndText) {
  for (const CodeCase& c : kCodes) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(static_cast<int>(c.code), c.value);
    const DSPLException e(c.code);
    EXPECT_EQ(e.code, c.code);
    EXPECT_STREQ(e.message, c.text);
    EXPECT_STREQ(DSPLErrorText(c.code), c.text);
  }
  static_assert(sizeof(DSPLErrorCodeTag) == 4);
}

TEST(DSPLException, RecordsTheThrowSiteAndIsCaughtByValue) {
  int throwLine = 0;
  try {
    // The throw must stay on the very next line, since __LINE__ + 1 is the expected site.
    throwLine = __LINE__ + 1;
    throw DSPLException(DSPL_SINGULAR_MATRIX);
  } catch (DSPLException e) {
    EXPECT_EQ(e.code, DSPL_SINGULAR_MATRIX);
    EXPECT_EQ(e.line, throwLine);
    EXPECT_EQ(std::string(e.sourceFile), __FILE__);
  }
}

TEST(DSPLException, ReportWritesTheRecordToStandardError) {
  DSPLException e(DSPL_SINGULAR_MATRIX);
  // Fixed values replace the recorded site, so the expected report does not change when lines
  // move.
  e.sourceFile = "matrix.cpp";
  e.line = 42;
  testing::internal::CaptureStderr();
  e.Report();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "\nEXCEPTION: singular matrix, DSPLErrorCode: 8004\nFile: matrix.cpp,  Line: 42\n");
}

}  // namespace
