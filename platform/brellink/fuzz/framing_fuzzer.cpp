// Feeds arbitrary bytes to the message framer in arbitrary chunks: every byte ends up in exactly
// one message, in order, every complete message ends with a newline, and the chunking changes
// nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "framing.h"

namespace {

// Frames the data in pieces of chunk bytes, the last one possibly shorter, and adds the
// unterminated rest as a final message. chunk must not be 0, or the loop would not advance.
std::vector<brellink::FramedMessage> frame(const char* data, std::size_t size, std::size_t chunk,
                                           std::size_t limit) {
  brellink::MessageFramer framer(limit);
  std::vector<brellink::FramedMessage> out;
  for (std::size_t at = 0; at < size; at += chunk) framer.feed(data + at, std::min(chunk, size - at), out);
  brellink::FramedMessage rest;
  if (framer.finish(rest)) out.push_back(rest);
  return out;
}

void require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  constexpr std::size_t kLongestInput = 64 * 1024;
  if (size < 2 || size > kLongestInput) return 0;
  // The first two bytes choose the setup: a chunk of 1 to 16 bytes, and a limit of 1 to 128 or,
  // from 128 up, one larger than the input so that nothing is oversized.
  const std::size_t chunk = 1 + bytes[0] % 16;
  const std::size_t limit = bytes[1] < 128 ? 1 + bytes[1] : size + 1;
  const char* data = reinterpret_cast<const char*>(bytes + 2);
  size -= 2;
  const auto messages = frame(data, size, chunk, limit);
  const auto whole = frame(data, size, size + 1, limit);
  require(messages.size() == whole.size());
  std::string joined;
  bool anyOversized = false;
  for (std::size_t i = 0; i < messages.size(); ++i) {
    require(messages[i].bytes == whole[i].bytes && messages[i].oversized == whole[i].oversized);
    require(messages[i].bytes.size() <= limit);
    anyOversized |= messages[i].oversized;
    joined += messages[i].bytes;
  }
  // Oversized messages have lost their bytes, so the input can be rebuilt only when there are
  // none.
  if (!anyOversized) require(joined == std::string(data, size));
  // The last message may lack its newline. Testing oversized first keeps back() off an empty
  // string.
  for (std::size_t i = 0; i + 1 < messages.size(); ++i) {
    require(messages[i].oversized || messages[i].bytes.back() == '\n');
  }
  return 0;
}
