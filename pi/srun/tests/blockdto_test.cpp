/*
 * Checks reading and writing of arbitrary block data, whole through BlockDTO and in chunks through
 * BlockWfmInDTO and BlockWfmDTO. A definite block is a number sign, the count of length digits,
 * the length and the data; an indefinite one starts with #0 and runs to a newline at the end of
 * the message. The reading tests compare the outcome, the stored bytes and the element the driver
 * still holds, because the next reader goes on from there. The writing tests compare the response
 * text and see whether the object still waits for the host's release notice.
 */
#include "srun/blockdto.h"

#include "dtotesting.h"

#include "srun_testing/reportcapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds the string from the reported length, since block data may hold arbitrary bytes and
// needn't end with a zero.
std::string dataOf(const BlockDTO& block) {
  int capacity = 0;
  int length = 0;
  const char* data = block.value(capacity, length);
  return std::string(data, static_cast<std::size_t>(length));
}

struct BlockCase {
  std::string input;
  int capacity;
  OutcomeSrun outcome;
  std::string data;
  // The element the driver stands on after parsing, with <EOI> for the end of the message.
  std::string held;
};

// GoogleTest finds this overload by argument type and uses it in failure messages; long inputs are
// cut to 24 characters.
void PrintTo(const BlockCase& c, std::ostream* out) {
  *out << testing::PrintToString(c.input.substr(0, 24));
}

class BlockData : public testing::TestWithParam<BlockCase> {};

TEST_P(BlockData, ReadsOneBlockWithinItsCapacity) {
  const BlockCase& c = GetParam();
  TestDriverSrun driver;
  playMessageSrun(driver, c.input);
  BlockDTO block(nullptr, c.capacity, 0, 0);
  EXPECT_EQ(parseSrun(block, driver), c.outcome);
  EXPECT_EQ(dataOf(block), c.data);
  EXPECT_EQ(heldSrun(driver), c.held);
  int capacity = 0;
  int length = 0;
  block.value(capacity, length);
  // Reading changes the length but must leave the capacity alone, even when the block was too
  // large.
  EXPECT_EQ(capacity, c.capacity);
}

// In "#2101234567890;B" the 2 announces two digits, which give length 10: four bytes are stored,
// six dropped, and the separator is held. In "#0ABCD\n" the newline counts as data, so five bytes
// don't fit into four. Inside a definite block a newline is plain data, as in "#15HE\nLO". The
// soft rows use up no part of the block: the driver still holds its first character, or the end of
// the message.
INSTANTIATE_TEST_SUITE_P(
    Inputs, BlockData,
    testing::Values(
        BlockCase{"#15HELLO", 16, okSrun(), "HELLO", "<EOI>"},
        BlockCase{" #15HE\nLO;X", 16, okSrun(), "HE\nLO", ";"}, BlockCase{"#10", 16, okSrun(), "", "<EOI>"},
        BlockCase{"#0AB\n", 16, okSrun(), "AB\n", "<EOI>"},
        BlockCase{"#15HELL", 16, hardSrun(161, "Premature termination"), "HELL", "<EOI>"},
        BlockCase{"#0AB", 16, hardSrun(161, "Illegal indefinite block terminator"), "AB", "<EOI>"},
        BlockCase{"#0", 16, hardSrun(161, "Illegal indefinite block terminator"), "", "<EOI>"},
        BlockCase{"#0ABCD\n", 4, hardSrun(160, "Block too large"), "ABCD", "\n"},
        // A declared length beyond the capacity stores the capacity and drops the rest.
        BlockCase{"#19123456789", 4, hardSrun(161, "Block too large"), "1234", "<EOI>"},
        BlockCase{"#2101234567890;B", 4, hardSrun(161, "Block too large"), "1234", ";"},
        BlockCase{"#9999999999ABCDEFGH", 4, hardSrun(161, "Block too large"), "ABCD", "<EOI>"},
        BlockCase{"#2A5", 16, hardSrun(161, "Illegal character encountered in block length field"), "", "A"},
        BlockCase{"#31", 16, hardSrun(161, "End of message encountered in block length field"), "", "<EOI>"},
        BlockCase{"#3\n", 16, hardSrun(161, "End of message encountered in block length field"), "", "\n"},
        BlockCase{"#A", 16, softSrun(161, "Illegal header"), "", "#"},
        BlockCase{"#", 16, softSrun(161, "End of message encountered after number sign"), "", "#"},
        BlockCase{"HELLO", 16, softSrun(104, "Unrecognized block data"), "", "H"},
        BlockCase{"", 16, softSrun(104, "Unrecognized block data"), "", "<EOI>"}));

// The same text is read without error by a default driver, so the refusal comes from the kind of
// link and not from the data.
TEST(BlockData, IndefiniteBlocksAreRefusedOnLineOrientedLinks) {
  TestDriverSrun driver(CarriageReturnEndsQualifierSrun);
  playMessageSrun(driver, "#0AB\n");
  BlockDTO block(nullptr, 16, 0, 0);
  EXPECT_EQ(parseSrun(block, driver), hardSrun(161, "Cannot read indefinite length blocks from device"));
}

TEST(BlockData, ABusMessageInTheLengthFieldBecomesTheStatus) {
  TestDriverSrun driver;
  // Played piece by piece because the bus message has to fall between the two length digits.
  // Parsing stops there, and the digit after it stays in the driver.
  driver.play("#21").playElement(DeviceClearMsgSrun).play("2AB");
  BlockDTO block(nullptr, 16, 0, 0);
  EXPECT_EQ(parseSrun(block, driver), busSrun(DeviceClearMsgSrun));
  EXPECT_EQ(heldSrun(driver), "2");
}

TEST(BlockData, ARefusedPutBackOfTheNumberSignIsHard) {
  TestDriverSrun driver;
  // Only a driver that delivers element by element refuses: offered characters go back always.
  driver.setOffersInput(false);
  playMessageSrun(driver, "#A");
  // With the number sign put back, "#A" is a soft failure that leaves the input as it was. Here
  // the sign is lost, nothing else could start over from it, and the outcome turns hard.
  driver.setRefusePutBack(true);
  BlockDTO block(nullptr, 16, 0, 0);
  EXPECT_EQ(parseSrun(block, driver), hardSrun(161, "Illegal header"));
}

struct WriteCase {
  std::string data;
  BlockFormatSrun format;
  std::string response;
};

void PrintTo(const WriteCase& c, std::ostream* out) {
  *out << c.data.size() << " bytes, format " << c.format;
}

class BlockResponse : public testing::TestWithParam<WriteCase> {};

TEST_P(BlockResponse, WritesTheHeaderAndTheData) {
  const WriteCase& c = GetParam();
  TestDriverSrun driver;
  auto* block = new BlockDTO(c.data.data(), static_cast<int>(c.data.size()), 1, 1);
  block->setFormat(c.format);
  block->makeDynamic();
  DTOListSrun responses;
  responses.addUnchecked(block);
  ParseStatusSrun status;
  responses.writeResponses(&driver, status, nullptr);
  EXPECT_EQ(OutcomeSrun::of(status), okSrun());
  EXPECT_EQ(driver.openResponse(), c.response);
  EXPECT_EQ(driver.indefiniteBlockWritten(), c.format == IndefiniteBlockSrun);
  // Non-empty data are sent from the object itself: it waits for the host's notice.
  EXPECT_EQ(driver.releaseQueue().size(), c.data.empty() ? 0 : 1);
}

// The 1234-byte value needs four length digits, hence "#41234". For the indefinite format the data
// bring their own final newline; the writer adds just "#0".
INSTANTIATE_TEST_SUITE_P(Values, BlockResponse,
                         testing::Values(WriteCase{"HELLO", DefiniteBlockSrun, "#15HELLO"},
                                         WriteCase{"", DefiniteBlockSrun, "#10"},
                                         WriteCase{std::string(1234, 'z'), DefiniteBlockSrun,
                                                   "#41234" + std::string(1234, 'z')},
                                         WriteCase{"AB\n", IndefiniteBlockSrun, "#0AB\n"}));

TEST(BlockResponse, NothingMayFollowAnIndefiniteBlock) {
  TestDriverSrun driver;
  BlockDTO block("AB\n", 3, 0, 0);
  block.setFormat(IndefiniteBlockSrun);
  BlockDTO after("C", 1, 0, 0);
  DTOListSrun responses;
  responses.addUnchecked(&block);
  responses.addUnchecked(&after);
  ParseStatusSrun status;
  responses.writeResponses(&driver, status, nullptr);
  EXPECT_EQ(OutcomeSrun::of(status),
            hardSrun(440, "No further parameters allowed following output of arbitrary data"));
  EXPECT_EQ(driver.openResponse(), "#0AB\n");
  // The block lives on the stack and is still queued. It must be released before it goes out of
  // scope, or the queue would point at a dead object and a busy one would be destroyed.
  driver.releaseQueue().releaseEverything();
}

TEST(Block, SetValueCopiesAtMostTheCapacityOrBorrows) {
  ReportCaptureSrun capture;
  BlockDTO block(nullptr, 4, 0, 0);
  // Six bytes for a capacity of four: the first four are copied and an assertion is reported.
  block.setValue("abcdef", 6, 1, 0);
  EXPECT_EQ(capture.asserts(), 1);
  EXPECT_EQ(dataOf(block), "abcd");
  static const char borrowed[] = "xyz";
  block.setValue(borrowed, 3, 0, 0);
  int capacity = 0;
  int length = 0;
  // With 0 as the third argument the object keeps the caller's pointer, so the text must outlive
  // it. The capacity becomes the borrowed length, 3 here, and no assertion is added.
  EXPECT_EQ(block.value(capacity, length), borrowed);
  EXPECT_EQ(capacity, 3);
  EXPECT_EQ(capture.asserts(), 1);
}

// Widens each 2-byte point to four bytes: the two bytes, then '-' and '|'.
void widen(int byteCount, int pointCount, int bytesPerPoint, int outputWidth, int, const char* source,
           char* destination) {
  // A chunk must hold whole points: two points of two bytes make four bytes.
  ASSERT_EQ(byteCount, pointCount * bytesPerPoint);
  for (int p = 0; p < pointCount; ++p) {
    // With an output width of 4, point 1 is read from bytes 2 and 3 and written from byte 4 on.
    char* out = destination + p * outputWidth;
    out[0] = source[p * 2];
    out[1] = source[p * 2 + 1];
    out[2] = '-';
    out[3] = '|';
  }
}

TEST(BlockWfm, ConvertsTheRawDataChunkByChunkForEachRepetition) {
  static const char raw[] = "aabbccddee";
  TestDriverSrun driver;
  // Three points a repetition, converted two at a time; the second repetition starts four bytes on.
  BlockWfmDTO block(raw, 6, 4, 2, 4, 0, 2, 4, widen);
  OutcomeSrun outcome;
  // The first repetition takes aa, bb, cc and the second, four bytes on, takes cc, dd, ee. Six
  // points of four bytes give 24, so the header is "#224". The length is thus known before the
  // data are converted, although a repetition needs a chunk of two points and one of a single
  // point.
  EXPECT_EQ(respondSrun(block, driver, &outcome), "#224aa-|bb-|cc-|cc-|dd-|ee-|");
  EXPECT_EQ(outcome, okSrun());
  block.release();
}

// Ten bytes at a capacity of four arrive as "0123", "4567" and "89". The state stays at reading
// while bytes remain and turns complete with the last chunk.
TEST(BlockWfmIn, ReadsADefiniteBlockInChunks) {
  TestDriverSrun driver;
  playMessageSrun(driver, "#2100123456789");
  BlockWfmInDTO block(4);
  EXPECT_EQ(parseSrun(block, driver), okSrun());
  EXPECT_EQ(block.chunkState(), BlockWfmInDTO::ChunkReadingSrun);
  EXPECT_EQ(dataOf(block), "0123");
  ParseStatusSrun status;
  // The next character is still block data, neither a separator nor an end; while a block is being
  // read in chunks this must not count as an error.
  block.checkTrailing(&driver, status);
  EXPECT_EQ(OutcomeSrun::of(status), okSrun());
  EXPECT_EQ(block.readNextBlockChunk(&driver, status), BlockWfmInDTO::ChunkReadingSrun);
  EXPECT_EQ(dataOf(block), "4567");
  EXPECT_EQ(block.readNextBlockChunk(&driver, status), BlockWfmInDTO::ChunkCompleteSrun);
  EXPECT_EQ(dataOf(block), "89");
  EXPECT_EQ(OutcomeSrun::of(status), okSrun());
}

TEST(BlockWfmIn, MoreDataThanAnnouncedIsTooLarge) {
  TestDriverSrun driver;
  playMessageSrun(driver, "#18ABCDEFGHIJ");
  BlockWfmInDTO block(4);
  EXPECT_EQ(parseSrun(block, driver), okSrun());
  ParseStatusSrun status;
  EXPECT_EQ(block.readNextBlockChunk(&driver, status), BlockWfmInDTO::ChunkTooLargeSrun);
  EXPECT_EQ(OutcomeSrun::of(status), hardSrun(161, "Block too large"));
  EXPECT_EQ(heldSrun(driver), "<EOI>");
}

TEST(BlockWfmIn, ReadsAnIndefiniteBlockInChunks) {
  TestDriverSrun driver;
  playMessageSrun(driver, "#0ABCDEF\n");
  BlockWfmInDTO block(4);
  EXPECT_EQ(parseSrun(block, driver), okSrun());
  EXPECT_EQ(block.chunkState(), BlockWfmInDTO::ChunkReadingSrun);
  ParseStatusSrun status;
  EXPECT_EQ(block.readNextBlockChunk(&driver, status), BlockWfmInDTO::ChunkCompleteSrun);
  EXPECT_EQ(dataOf(block), "EF\n");
  // The final newline is part of the data: 4 bytes from the first chunk and 3 from the second.
  EXPECT_EQ(block.position(), 7);
}

TEST(BlockWfmIn, FlushDropsTheRestOfTheMessage) {
  TestDriverSrun driver;
  playMessageSrun(driver, "#2100123456789");
  BlockWfmInDTO block(4);
  parseSrun(block, driver);
  // One chunk has been read; the remaining six bytes are discarded and the driver moves on to the
  // end of the message.
  block.flushData(&driver);
  EXPECT_EQ(block.chunkState(), BlockWfmInDTO::ChunkCompleteSrun);
  EXPECT_EQ(heldSrun(driver), "<EOI>");
}

}  // namespace
