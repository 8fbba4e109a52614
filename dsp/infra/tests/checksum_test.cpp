/*
 * Checks the CRC-32 routine by known results, by chaining calls and by spot values of its lookup
 * table. The third argument is the CRC so far, with 0 to begin.
 */
#include "dspl/checksum.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using DSPL::Checksum;

constexpr char kText[] = "This is a test";

TEST(Checksum, KnownValues) {
  struct Case {
    const char* bytes;
    unsigned int crc;
  };
  const Case cases[] = {
      {kText, 0xC07A9F32u},
      {"123456789", 0xCBF43926u},
      {"a", 0xE8B7BE43u},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Checksum::ComputeCRC32(static_cast<int>(std::strlen(c.bytes)), c.bytes, 0), c.crc) << c.bytes;
  }
}

TEST(Checksum, ByteByByteContinuationGivesTheSameValue) {
  unsigned int crc = 0;
  for (std::size_t i = 0; i < std::strlen(kText); ++i) {
    // Each result is the next call's start value, so fourteen one-byte calls must end where one
    // fourteen-byte call does.
    crc = Checksum::ComputeCRC32(1, kText + i, crc);
  }
  EXPECT_EQ(crc, 0xC07A9F32u);
}

TEST(Checksum, ZeroLengthReturnsTheStartingValue) {
  EXPECT_EQ(Checksum::ComputeCRC32(0, kText, 0x1234u), 0x1234u);
  EXPECT_EQ(Checksum::ComputeCRC32(0, nullptr, 0u), 0u);
}

TEST(Checksum, TableIsTheReflectedPolynomialTable) {
  EXPECT_EQ(Checksum::CRC32LookupTable[0], 0u);
  EXPECT_EQ(Checksum::CRC32LookupTable[1], 0x77073096u);
  // Index 128 has bit 7 set: seven right shifts move it to bit 0 and the eighth brings in the
  // polynomial itself.
  EXPECT_EQ(Checksum::CRC32LookupTable[128], 0xEDB88320u);
  EXPECT_EQ(Checksum::CRC32LookupTable[255], 0x2D02EF8Du);
}

}  // namespace
