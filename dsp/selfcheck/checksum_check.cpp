// The self-check of the CRC-32: one call over a text, and the same bytes one call each.
#include <cstring>

#include "dspl/checksum.h"
#include "dspl/unit_test_recorder.h"

namespace DSPL {
namespace {

constexpr char kText[] = "This is a test";
constexpr unsigned int kTextCRC = 0xC07A9F32;

}  // namespace

bool Checksum::UnitTest(UnitTestRecorder& recorder) {
  const int length = static_cast<int>(std::strlen(kText));
  const unsigned int whole = ComputeCRC32(length, kText, 0);
  unsigned int chained = 0;
  for (int i = 0; i < length; ++i) {
    chained = ComputeCRC32(1, kText + i, chained);
  }
  recorder.AddTestRecord("Checksum", "ComputeCRC32", whole == kTextCRC && chained == kTextCRC);
  return true;
}

}  // namespace DSPL
