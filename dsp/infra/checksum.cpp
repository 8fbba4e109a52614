// Table-driven CRC-32 (IEEE 802.3).
#include "dspl/checksum.h"

#include <array>

namespace DSPL {
namespace {

constexpr unsigned int kPolynomial = 0xEDB88320u;

constexpr std::array<unsigned int, 256> MakeTable() {
  std::array<unsigned int, 256> table{};
  for (unsigned int n = 0; n < 256; ++n) {
    unsigned int c = n;
    for (int step = 0; step < 8; ++step) {
      // Low bit first: n = 128 shifts down to 1 in seven steps and the eighth yields kPolynomial,
      // so table[128] is 0xEDB88320.
      c = (c & 1u) ? (c >> 1) ^ kPolynomial : c >> 1;
    }
    table[n] = c;
  }
  return table;
}

}  // namespace

const std::array<unsigned int, 256> Checksum::CRC32LookupTable = MakeTable();

unsigned int Checksum::ComputeCRC32(int length, const void* data, unsigned int crc) {
  if (length <= 0) {
    return crc;
  }
  const auto* bytes = static_cast<const unsigned char*>(data);
  // This inversion undoes the one at the return of an earlier call, so passing one block's result
  // as crc continues the checksum over the next block.
  unsigned int c = ~crc;
  for (int i = 0; i < length; ++i) {
    c = (c >> 8) ^ CRC32LookupTable[(c ^ bytes[i]) & 0xFFu];
  }
  return ~c;
}

}  // namespace DSPL
