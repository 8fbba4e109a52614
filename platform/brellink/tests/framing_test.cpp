/*
 * Checks how MessageFramer cuts a byte stream into messages at newlines, while newlines inside
 * counted block data do not end a message. A table of inputs runs through one helper at several
 * chunk sizes, so the state kept between feed calls is tested along with the splitting. feed
 * appends complete messages to a vector, and finish hands over what is left without a terminator.
 * Separate tests cover the block state, the size limit and a large block.
 */
#include "framing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brellink {
namespace {

struct FramingCase {
  const char* name;
  std::string input;
  std::vector<std::string> messages;
  std::string rest;
};

// Feeds the input in pieces of at most chunk bytes and returns the texts of the messages that came
// out. chunk must not be zero, or the loop would not advance. The last piece is cut to what is
// left: 7 bytes in chunks of 3 go in as 3, 3 and 1.
std::vector<std::string> frame(MessageFramer& framer, const std::string& input, std::size_t chunk) {
  std::vector<FramedMessage> out;
  for (std::size_t at = 0; at < input.size(); at += chunk) {
    framer.feed(input.data() + at, std::min(chunk, input.size() - at), out);
  }
  std::vector<std::string> texts;
  for (const auto& message : out) texts.push_back(message.bytes);
  return texts;
}

class FramingTable : public ::testing::TestWithParam<FramingCase> {};

TEST_P(FramingTable, SplitsTheSameWhateverTheChunkSize) {
  const FramingCase& c = GetParam();
  // Size plus one hands over the whole input in one call and stays above zero even for an empty
  // input.
  for (std::size_t chunk : {std::size_t{1}, std::size_t{3}, c.input.size() + 1}) {
    MessageFramer framer(1024);
    EXPECT_EQ(frame(framer, c.input, chunk), c.messages) << "chunk " << chunk;
    FramedMessage rest;
    EXPECT_EQ(framer.finish(rest), !c.rest.empty());
    EXPECT_EQ(rest.bytes, c.rest);
  }
}

// #15 announces one length digit, then 5 bytes: a, newline, b, newline, c. Only the newline after
// c ends the message.
const std::string kBlockWithNewlines = std::string("DATA #15a\nb\nc\n");

// In TwoBlocksInOneMessage, #12 covers 2 newlines and #211 covers 11 of the 12 that follow, so
// just the twelfth ends the message. #10 covers nothing, so its newline is a terminator at once.
// BlockPromisingMoreThanArrives announces 9 bytes and gets 5, so all of it stays as the rest.
// BinaryGarbage passes its length because it holds a zero byte, where a plain C string would stop.
INSTANTIATE_TEST_SUITE_P(
    Messages, FramingTable,
    ::testing::Values(FramingCase{"OneLine", "*IDN?\n", {"*IDN?\n"}, ""},
                      FramingCase{"TwoLines", "*CLS\n*IDN?\n", {"*CLS\n", "*IDN?\n"}, ""},
                      FramingCase{"CarriageReturnStaysInside", "*IDN?\r\n", {"*IDN?\r\n"}, ""},
                      FramingCase{"EmptyLine", "\n\n", {"\n", "\n"}, ""},
                      FramingCase{"UnterminatedRest", "*RST\n*IDN?", {"*RST\n"}, "*IDN?"},
                      FramingCase{"NewlinesInsideBlockData", kBlockWithNewlines, {kBlockWithNewlines}, ""},
                      FramingCase{"BlockThenMoreUnits", "A #13\n\n\n;B\n", {"A #13\n\n\n;B\n"}, ""},
                      FramingCase{"TwoBlocksInOneMessage",
                                  "A #12\n\n,#211\n\n\n\n\n\n\n\n\n\n\n\n",
                                  {"A #12\n\n,#211\n\n\n\n\n\n\n\n\n\n\n\n"},
                                  ""},
                      FramingCase{"EmptyDefiniteBlock", "A #10\nB\n", {"A #10\n", "B\n"}, ""},
                      FramingCase{"IndefiniteBlockEndsAtNewline", "A #0abc\nB\n", {"A #0abc\n", "B\n"}, ""},
                      FramingCase{"NonDecimalNumberIsNoBlock", "A #H1F\nB\n", {"A #H1F\n", "B\n"}, ""},
                      FramingCase{"BrokenLengthFieldEndsAtNewline", "A #3x\nB\n", {"A #3x\n", "B\n"}, ""},
                      FramingCase{"NewlineInLengthField", "A #31\nB\n", {"A #31\n", "B\n"}, ""},
                      FramingCase{"HashAtEndOfMessage", "A #\nB\n", {"A #\n", "B\n"}, ""},
                      FramingCase{"HashInsideDoubleQuotes", "A \"#9\"\nB\n", {"A \"#9\"\n", "B\n"}, ""},
                      FramingCase{"HashInsideSingleQuotes", "A 'x#5'\nB\n", {"A 'x#5'\n", "B\n"}, ""},
                      FramingCase{
                          "DoubledQuoteInsideString", "A \"x\"\"#5\"\nB\n", {"A \"x\"\"#5\"\n", "B\n"}, ""},
                      FramingCase{"QuoteInsideBlockData", "A #11\"\nB\n", {"A #11\"\n", "B\n"}, ""},
                      FramingCase{"UnclosedQuoteEndsAtNewline", "A \"abc\nB\n", {"A \"abc\n", "B\n"}, ""},
                      FramingCase{"BlockPromisingMoreThanArrives", "A #19ab\ncd", {}, "A #19ab\ncd"},
                      FramingCase{"BinaryGarbage",
                                  std::string("\x01\xff\x00\x80\n", 5),
                                  {std::string("\x01\xff\x00\x80\n", 5)},
                                  ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Framing, InsideBlockTellsAnUnfinishedBlock) {
  MessageFramer framer(1024);
  std::vector<FramedMessage> out;
  framer.feed("A #15ab", 7, out);
  EXPECT_TRUE(framer.insideBlock());
  // These 3 bytes complete the announced 5, so the block is over although the message still lacks
  // its newline.
  framer.feed("cde", 3, out);
  EXPECT_FALSE(framer.insideBlock());
}

TEST(Framing, OversizedMessageIsDroppedAndTheNextOneFramed) {
  MessageFramer framer(8);
  std::vector<FramedMessage> out;
  // Against the limit of 8, the first line has 11 bytes, SHORT with its newline has 6, and the
  // last has 9.
  const std::string input = "0123456789\nSHORT\n12345678\n";
  framer.feed(input.data(), input.size(), out);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_TRUE(out[0].oversized);
  EXPECT_TRUE(out[0].bytes.empty());
  EXPECT_FALSE(out[1].oversized);
  EXPECT_EQ(out[1].bytes, "SHORT\n");
  EXPECT_TRUE(out[2].oversized) << "the newline counts towards the limit";
}

TEST(Framing, OversizedBlockStillEndsWhereItsDataEnd) {
  MessageFramer framer(16);
  std::vector<FramedMessage> out;
  // #232 announces 32 bytes, and the limit of 16 is passed inside them. The framer must go on
  // counting while it drops data; otherwise the remaining newlines would come out as messages of
  // their own.
  const std::string block = "A #232" + std::string(32, '\n') + "\nB\n";
  framer.feed(block.data(), block.size(), out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_TRUE(out[0].oversized);
  EXPECT_EQ(out[1].bytes, "B\n");
}

TEST(Framing, LargeBlockIsKeptWhole) {
  MessageFramer framer(64u * 1024u * 1024u);
  std::vector<FramedMessage> out;
  const std::string data(1'000'000, '\n');
  const std::string message = "A #71000000" + data + "\n";
  framer.feed(message.data(), message.size(), out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].bytes, message);
}

}  // namespace
}  // namespace brellink
