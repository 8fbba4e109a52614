/*
 * Reads and writes block data: a '#', then either a digit n, n length digits and that many bytes,
 * or a '0' and bytes up to the end of the message. parse picks the form from the character after
 * '#' and keeps it in format_, which the response later follows. BlockDTO holds a whole block in
 * one buffer, while BlockWfmDTO converts raw points to output chunk by chunk. BlockWfmInDTO takes
 * a long block in pieces: parse delivers the first chunk, and readNextBlockChunk the others while
 * the chunk state is still reading.
 */
#include "srun/blockdto.h"

#include "srun/driver.h"
#include "srun/helpbuffer.h"

#include <cstdio>
#include <memory>
#include <new>

namespace {

bool isDigit(const DriverMsgSrun& element) {
  return element.isChar() && element.character() >= '0' && element.character() <= '9';
}

}  // namespace

// BlockDTO

BlockDTO::BlockDTO(const char* data, int length, BoolSrun copy, BoolSrun owns) {
  checkSrun(length >= 0);
  const int size = length > 0 ? length : 0;
  // Null data cannot be borrowed, so it takes the creating path whatever copy says; size is then
  // the room that a later parse can fill.
  if (copy != 0 || data == nullptr) {
    buffer_.create(size, data, size, 1);
    buffer_.setLength(size);
  } else {
    buffer_.borrow(data, size, owns);
  }
}

void BlockDTO::setValue(const char* data, int length, BoolSrun copy, BoolSrun owns) {
  if (!checkSrun(data != nullptr && length >= 0)) {
    return;
  }
  if (copy != 0) {
    buffer_.copyIn(data, length);
  } else {
    buffer_.borrow(data, length, owns);
  }
  checkInvariants();
}

char* BlockDTO::value(int& capacity, int& length) const {
  capacity = buffer_.capacity();
  length = buffer_.length();
  return buffer_.data();
}

void BlockDTO::parse(DriverSrun* driver, ParseStatusSrun& status, SuffixDTO* suffix) {
  checkSrun(suffix == nullptr);
  // Emptied before the checks, so a parse that fails at the header does not leave the previous
  // block's bytes behind.
  buffer_.setLength(0);
  if (!checkSrun(driver != nullptr)) {
    return;
  }
  status.setSuccess();
  driver->skipWhiteSpace();
  // Copied rather than referenced: the element is consumed below, yet failAfterNumberSign must
  // still be able to put it back.
  const DriverMsgSrun hash = driver->heldElement();
  if (!hash.isDataStream()) {
    status.setFromElement(hash);
    driver->consume();
    return;
  }
  if (!hash.isCharacter('#')) {
    status.setSoftError(104, "Unrecognized block data");
    return;
  }
  driver->consume();
  const DriverMsgSrun marker = driver->heldElement();
  // Zero has to be tested before isDigit, which accepts it too and would turn an indefinite block
  // into a definite one with no length digits.
  if (marker.isCharacter('0')) {
    driver->consume();
    format_ = IndefiniteBlockSrun;
    readIndefiniteBlock(driver, status);
  } else if (isDigit(marker)) {
    driver->consume();
    format_ = DefiniteBlockSrun;
    readLengthField(marker.character() - '0', *driver, status);
  } else {
    failAfterNumberSign(hash, *driver, status);
  }
}

void BlockDTO::readLengthField(int digits, DriverSrun& driver, ParseStatusSrun& status) {
  // The marker allows at most nine digits, so the largest count, 999999999, fits in a 32-bit int
  // without an overflow test. For "#3100", digits is 3 and the count grows 1, 10, 100.
  int byteCount = 0;
  for (int i = 0; i < digits; ++i) {
    const DriverMsgSrun& element = driver.heldElement();
    if (!element.isDataStream()) {
      status.setFromElement(element);
      driver.consume();
      return;
    }
    if (element.endsMessage()) {
      status.setError(161, "End of message encountered in block length field");
      return;
    }
    if (!isDigit(element)) {
      status.setError(161, "Illegal character encountered in block length field");
      return;
    }
    byteCount = byteCount * 10 + (element.character() - '0');
    driver.consume();
  }
  if (byteCount > 0) {
    readDefiniteBlock(byteCount, &driver, status);
  }
}

void BlockDTO::failAfterNumberSign(const DriverMsgSrun& hash, DriverSrun& driver, ParseStatusSrun& status) {
  const DriverMsgSrun& next = driver.heldElement();
  if (!next.isDataStream()) {
    status.setFromElement(next);
    driver.consume();
    return;
  }
  if (next.type() == EOIMsgSrun) {
    status.setSoftError(161, "End of message encountered after number sign");
  } else {
    status.setSoftError(161, "Illegal header");
  }
  // Giving the '#' back lets another data type of the pattern try the element.
  if (!driver.putBackElement(hash)) {
    status.makeHard();
  }
}

// Fills the buffer from its start and sets its length to the bytes that arrived, so each call
// replaces the previous chunk. Callers keep count within the capacity.
int BlockDTO::readRaw(int count, DriverSrun& driver) {
  if (buffer_.data() == nullptr) {
    count = 0;
  }
  const int got = driver.readCharacterRun(buffer_.data(), count, AnyCharClassSrun, true, false);
  buffer_.setLength(got);
  return got;
}

void BlockDTO::failShortRead(DriverSrun& driver, ParseStatusSrun& status) {
  const DriverMsgSrun& element = driver.heldElement();
  if (!element.isDataStream()) {
    status.setFromElement(element);
    driver.consume();
    return;
  }
  status.setError(161, "Premature termination");
}

void BlockDTO::readDefiniteBlock(int byteCount, DriverSrun* driver, ParseStatusSrun& status) {
  if (!checkSrun(driver != nullptr)) {
    return;
  }
  const int capacity = buffer_.capacity();
  // With a capacity of 100 and a count of 250, 100 bytes are stored, the error is set and the
  // other 150 are discarded below; left in the input, they would be parsed as message text.
  const int wanted = byteCount < capacity ? byteCount : capacity;
  if (readRaw(wanted, *driver) < wanted) {
    failShortRead(*driver, status);
    return;
  }
  if (byteCount > capacity) {
    status.setError(161, "Block too large");
    discardRawSrun(*driver, static_cast<long long>(byteCount) - capacity);
  }
}

void BlockDTO::readIndefiniteBlock(DriverSrun* driver, ParseStatusSrun& status) {
  if (!checkSrun(driver != nullptr)) {
    return;
  }
  if (driver->heldElement().qualifier() == CarriageReturnEndsQualifierSrun) {
    status.setError(161, "Cannot read indefinite length blocks from device");
    return;
  }
  const int got = readRaw(buffer_.capacity(), *driver);
  // A full buffer cannot show whether more bytes follow, so it counts as too large: a capacity of
  // 100 takes at most 99 bytes, newline included.
  if (got == buffer_.capacity()) {
    status.setError(160, "Block too large");
    return;
  }
  const DriverMsgSrun& end = driver->heldElement();
  if (!end.isDataStream()) {
    status.setFromElement(end);
    driver->consume();
    return;
  }
  // The got == 0 test must come first, as it keeps the index from becoming -1. The closing newline
  // stays in the buffer and counts in its length.
  if (got == 0 || buffer_.data()[got - 1] != '\n') {
    status.setError(161, "Illegal indefinite block terminator");
  }
}

void BlockDTO::unexpectedInput(int& code, const char*& text) const {
  code = 161;
  text = "Unexpected input following block data";
}

void BlockDTO::helpType(HelpBufferSrun& help) const {
  help.append("<block>");
}

void BlockDTO::checkInvariants() const {
  checkSrun(dtoClass() == BlockDTOClassSrun);
  buffer_.checkInvariants();
}

void BlockDTO::writeDefiniteHeader(DriverSrun& driver, long long byteCount) {
  char digits[24];
  const int count = std::snprintf(digits, sizeof digits, "%lld", byteCount);
  // The number of digits is itself sent as one character, which limits byteCount to 999999999;
  // 1200 gives "#41200".
  checkSrun(count >= 1 && count <= 9);
  driver.putCharacter('#');
  driver.putCharacter(static_cast<char>('0' + count));
  driver.putBufCopy(digits, count);
}

void BlockDTO::writeResponse(DriverSrun* driver, ParseStatusSrun& status) {
  if (!checkSrun(driver != nullptr)) {
    return;
  }
  const int length = buffer_.length();
  if (format_ == DefiniteBlockSrun) {
    writeDefiniteHeader(*driver, length);
  } else {
    checkSrun(format_ == IndefiniteBlockSrun);
    driver->putCharacter('#');
    driver->putCharacter('0');
  }
  // Nothing is handed over for an empty block, so no release would come later to end a busy state.
  if (length == 0) {
    setBusy(0);
  } else {
    // The driver sends the bytes from this object later: it stays busy until then.
    if (busy() == 0) {
      ParseStatusSrun acquired;
      acquire(acquired, driver);
      checkSrun(acquired.isSuccess() != 0);
    }
    driver->putBuf(buffer_.data(), length);
  }
  // An indefinite block has no length that tells where it stops, so nothing may follow it; CPSrun
  // reads this mark and refuses further output with event 440.
  if (format_ != DefiniteBlockSrun) {
    driver->setIndefiniteBlockWritten();
  }
  status.setSuccess();
}

void BlockDTO::makePooled() {
  if (checkSrun(buffer_.owns() == 0)) {
    setStorageClass(PooledDTOSrun);
  }
}

// BlockWfmDTO

BlockWfmDTO::BlockWfmDTO(const char* rawData, int length, int chunkSize, int bytesPerPoint, int outputWidth,
                         int offsetWord, int repetitions, int stride, ConverterSrun converter)
    : BlockDTO(rawData, length, 0, 0),
      chunkSize_(chunkSize),
      bytesPerPoint_(bytesPerPoint),
      outputWidth_(outputWidth),
      offsetWord_(offsetWord),
      repetitions_(repetitions),
      stride_(stride),
      converter_(converter) {
  // A chunk must hold at least one point, or writeRepetition would never reduce its point count
  // and would loop forever.
  checkSrun(bytesPerPoint > 0 && outputWidth >= 0 && chunkSize >= bytesPerPoint && converter != nullptr);
}

// Converts one repetition in chunks of whole points. With 1000 bytes, 2 bytes per point and chunks
// of 256 bytes, the 500 points go out as 128, 128, 128 and 116.
void BlockWfmDTO::writeRepetition(DriverSrun& driver, const char* source, char* converted) {
  const int pointsPerChunk = chunkSize_ / bytesPerPoint_;
  int points = buffer_.length() / bytesPerPoint_;
  while (points > 0) {
    const int chunkPoints = points < pointsPerChunk ? points : pointsPerChunk;
    const int chunkBytes = chunkPoints * bytesPerPoint_;
    converter_(chunkBytes, chunkPoints, bytesPerPoint_, outputWidth_, offsetWord_, source, converted);
    driver.putBufCopy(converted, chunkPoints * outputWidth_);
    source += chunkBytes;
    points -= chunkPoints;
  }
}

void BlockWfmDTO::writeResponse(DriverSrun* driver, ParseStatusSrun& status) {
  checkSrun(format_ == DefiniteBlockSrun);
  const bool usable = bytesPerPoint_ > 0 && outputWidth_ >= 0 && chunkSize_ >= bytesPerPoint_ &&
                      converter_ != nullptr && repetitions_ >= 0;
  if (!checkSrun(driver != nullptr && usable)) {
    return;
  }
  const long long points = buffer_.length() / bytesPerPoint_;
  const long long pointsPerChunk = chunkSize_ / bytesPerPoint_;
  // The converter writes whole points, so the scratch chunk holds the output width of
  // every point of an input chunk.
  std::unique_ptr<char[]> converted;
  if (points > 0) {
    // Allocated before the header goes out, so that running out of memory leaves no announced
    // length without its bytes.
    converted.reset(new (std::nothrow) char[static_cast<std::size_t>(pointsPerChunk * outputWidth_) + 1]);
    if (converted == nullptr) {
      status.setError(225, "Out of memory");
      return;
    }
  }
  writeDefiniteHeader(*driver, repetitions_ * points * outputWidth_);
  if (points > 0) {
    if (busy() == 0) {
      ParseStatusSrun acquired;
      acquire(acquired, driver);
      checkSrun(acquired.isSuccess() != 0);
    }
    for (int i = 0; i < repetitions_; ++i) {
      // The buffer's length covers one repetition, so the memory behind it must also hold the
      // later ones, each stride_ bytes after the one before.
      writeRepetition(*driver, buffer_.data() + static_cast<std::ptrdiff_t>(i) * stride_, converted.get());
    }
  }
  status.setSuccess();
}

// BlockWfmInDTO

BlockWfmInDTO::BlockWfmInDTO(int chunkSize) : BlockDTO(nullptr, chunkSize, 1, 1), chunkSize_(chunkSize) {}

// position_ adds up the bytes of the chunks read so far: a block of 250 bytes with chunks of 100
// arrives as 100, 100 and 50.
void BlockWfmInDTO::readDefiniteChunk(DriverSrun& driver, ParseStatusSrun& status) {
  const int remaining = total_ - position_;
  const int wanted = remaining < chunkSize_ ? remaining : chunkSize_;
  const int got = readRaw(wanted, driver);
  position_ += got;
  if (got < wanted) {
    chunkState_ = ChunkErrorSrun;
    failShortRead(driver, status);
  }
}

void BlockWfmInDTO::readDefiniteBlock(int byteCount, DriverSrun* driver, ParseStatusSrun& status) {
  position_ = 0;
  chunkState_ = ChunkReadingSrun;
  total_ = byteCount;
  if (!checkSrun(driver != nullptr)) {
    return;
  }
  readDefiniteChunk(*driver, status);
  // Success is set only if the chunk was read in full; after a short read it would wipe out the
  // error.
  if (chunkState_ == ChunkReadingSrun) {
    chunkState_ = position_ == total_ ? ChunkCompleteSrun : ChunkReadingSrun;
    status.setSuccess();
  }
}

void BlockWfmInDTO::readIndefiniteChunk(DriverSrun& driver, ParseStatusSrun& status, bool continuing) {
  if (driver.heldElement().qualifier() == CarriageReturnEndsQualifierSrun) {
    chunkState_ = ChunkErrorSrun;
    status.setError(161, "Cannot read indefinite length blocks from device");
    return;
  }
  const int got = readRaw(buffer_.capacity(), driver);
  position_ += got;
  // A full buffer is no error here, unlike in BlockDTO: the state stays at reading and the caller
  // asks for the next chunk.
  if (got == buffer_.capacity()) {
    return;
  }
  const DriverMsgSrun& end = driver.heldElement();
  if (!end.isDataStream()) {
    status.setFromElement(end);
    driver.consume();
    if (continuing) {
      chunkState_ = ChunkErrorSrun;
    }
    return;
  }
  if (got == 0 || buffer_.data()[got - 1] != '\n') {
    chunkState_ = ChunkErrorSrun;
    status.setError(161, "Illegal indefinite block terminator");
    return;
  }
  chunkState_ = ChunkCompleteSrun;
}

void BlockWfmInDTO::readIndefiniteBlock(DriverSrun* driver, ParseStatusSrun& status) {
  position_ = 0;
  chunkState_ = ChunkReadingSrun;
  if (checkSrun(driver != nullptr)) {
    readIndefiniteChunk(*driver, status, false);
  }
}

void BlockWfmInDTO::discardSurplus(DriverSrun& driver) {
  discardRawSrun(driver, -1);
}

int BlockWfmInDTO::readNextBlockChunk(DriverSrun* driver, ParseStatusSrun& status) {
  if (!checkSrun(driver != nullptr && chunkState_ == ChunkReadingSrun)) {
    return chunkState_;
  }
  if (format_ == IndefiniteBlockSrun) {
    readIndefiniteChunk(*driver, status, true);
    return chunkState_;
  }
  readDefiniteChunk(*driver, status);
  // Only when the announced bytes have all arrived does the next element matter: it must end the
  // data element, otherwise the sender gave more than the count and the rest is dropped.
  if (chunkState_ != ChunkReadingSrun || position_ < total_) {
    return chunkState_;
  }
  const DriverMsgSrun& next = driver->heldElement();
  if (!next.isDataStream()) {
    chunkState_ = ChunkErrorSrun;
    status.setFromElement(next);
    driver->consume();
  } else if (endsDataElementSrun(next)) {
    chunkState_ = ChunkCompleteSrun;
  } else {
    chunkState_ = ChunkTooLargeSrun;
    status.setError(161, "Block too large");
    discardSurplus(*driver);
  }
  return chunkState_;
}

void BlockWfmInDTO::flushData(DriverSrun* driver) {
  if (!checkSrun(driver != nullptr) || chunkState_ != ChunkReadingSrun) {
    return;
  }
  discardSurplus(*driver);
  chunkState_ = ChunkCompleteSrun;
}

void BlockWfmInDTO::checkTrailing(DriverSrun* driver, ParseStatusSrun& status) {
  // While chunks are still due, the held element belongs to the block and would be mistaken for
  // unexpected input.
  if (chunkState_ != ChunkReadingSrun) {
    BlockDTO::checkTrailing(driver, status);
  }
}
