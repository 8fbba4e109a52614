// CRC-32 of IEEE 802.3 (reflected polynomial 0xEDB88320), table driven.
#pragma once

#include <array>

#include "dspl/export.h"

namespace DSPL {

class UnitTestRecorder;

class DSPL_API Checksum {
 public:
  Checksum() = delete;

  // The CRC-32 of length bytes at data, continuing from the CRC crc of the bytes before them
  // (0 starts a new computation); a length of 0 returns crc unchanged.
  static unsigned int ComputeCRC32(int length, const void* data, unsigned int crc);

  // Entry n is n run through eight shift-and-reduce steps of the polynomial.
  static const std::array<unsigned int, 256> CRC32LookupTable;

  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);
};

}  // namespace DSPL
