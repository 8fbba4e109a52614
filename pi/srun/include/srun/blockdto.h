// IEEE 488.2 arbitrary block data: definite-length blocks ('#', a digit n, n length digits,
// the bytes) and indefinite-length blocks ('#0', the bytes up to the newline that ends the
// message).
#pragma once

#include "srun/basedto.h"
#include "srun/dtobuffer.h"

enum BlockFormatSrun : int {
  DefiniteBlockSrun = 0,
  IndefiniteBlockSrun = 1,
};

class BlockDTO : public DTO {
 public:
  // Capacity and length become length; definite format. With copy set or null data the
  // object makes its own buffer of capacity bytes, filled from data when given; otherwise
  // it uses data itself, and owns tells whether it frees them (new[] storage).
  BlockDTO(const char* data, int length, BoolSrun copy, BoolSrun owns);

  // With copy at most capacity bytes are copied; without, data itself becomes the storage.
  void setValue(const char* data, int length, BoolSrun copy, BoolSrun owns);
  // The buffer, its capacity and the number of valid bytes.
  char* value(int& capacity, int& length) const;
  void setFormat(BlockFormatSrun format) { format_ = format; }
  BlockFormatSrun format() const { return format_; }

  // Reads one block. Never stores more than the capacity: a longer definite block is
  // refused with 161 "Block too large" and its bytes are discarded.
  void parse(DriverSrun* driver, ParseStatusSrun& status, SuffixDTO* suffix) override;
  DTOClassSrun dtoClass() const override { return BlockDTOClassSrun; }
  void unexpectedInput(int& code, const char*& text) const override;
  void helpType(HelpBufferSrun& help) const override;
  BlockDTO* asBlock() override { return this; }
  void checkInvariants() const override;
  // Writes the block header and the data by reference: a non-empty block stays busy until
  // the host has sent it. An indefinite block ends the response.
  void writeResponse(DriverSrun* driver, ParseStatusSrun& status) override;

  // Storage class pooled; an object that owns its buffer only reports.
  virtual void makePooled();
  virtual void readDefiniteBlock(int byteCount, DriverSrun* driver, ParseStatusSrun& status);
  virtual void readIndefiniteBlock(DriverSrun* driver, ParseStatusSrun& status);

 protected:
  // Reads up to count raw bytes into the buffer from offset 0; the length becomes the
  // number read.
  int readRaw(int count, DriverSrun& driver);
  // After a short read: a bus message becomes the status, otherwise the message ended
  // early and the status is 161 "Premature termination".
  static void failShortRead(DriverSrun& driver, ParseStatusSrun& status);
  // Writes '#', the digit count and the byte count of a definite block.
  static void writeDefiniteHeader(DriverSrun& driver, long long byteCount);

  DTOBufferSrun buffer_;
  BlockFormatSrun format_ = DefiniteBlockSrun;

 private:
  void readLengthField(int digits, DriverSrun& driver, ParseStatusSrun& status);
  void failAfterNumberSign(const DriverMsgSrun& hash, DriverSrun& driver, ParseStatusSrun& status);
};

// Writes a definite block whose bytes a converter produces, chunk by chunk, from raw
// waveform data that the object borrows.
class BlockWfmDTO : public BlockDTO {
 public:
  // (bytes in the chunk, points in it, bytes per point, output width, offset word, source,
  // destination): writes points × output width bytes to the destination.
  using ConverterSrun = void (*)(int byteCount, int pointCount, int bytesPerPoint, int outputWidth,
                                 int offsetWord, const char* source, char* destination);

  BlockWfmDTO(const char* rawData, int length, int chunkSize, int bytesPerPoint, int outputWidth,
              int offsetWord, int repetitions, int stride, ConverterSrun converter);

  void writeResponse(DriverSrun* driver, ParseStatusSrun& status) override;

 private:
  void writeRepetition(DriverSrun& driver, const char* source, char* converted);

  int chunkSize_;
  int bytesPerPoint_;
  int outputWidth_;
  int offsetWord_;
  int repetitions_;
  int stride_;
  ConverterSrun converter_;
};

// Reads a large block in chunks of its buffer's size.
class BlockWfmInDTO : public BlockDTO {
 public:
  enum ChunkStateSrun : int {
    ChunkReadingSrun = 0,
    ChunkTooLargeSrun = 1,
    ChunkErrorSrun = 2,
    ChunkCompleteSrun = 3,
  };

  explicit BlockWfmInDTO(int chunkSize);

  // Start a block and read its first chunk.
  void readDefiniteBlock(int byteCount, DriverSrun* driver, ParseStatusSrun& status) override;
  void readIndefiniteBlock(DriverSrun* driver, ParseStatusSrun& status) override;
  // Reads the next chunk into the buffer and answers the chunk state.
  int readNextBlockChunk(DriverSrun* driver, ParseStatusSrun& status);
  // While more data follow: discards them up to the end of the message.
  void flushData(DriverSrun* driver);
  // Nothing to check while more data follow.
  void checkTrailing(DriverSrun* driver, ParseStatusSrun& status) override;
  BlockWfmInDTO* asBlockWfmIn() override { return this; }

  int chunkState() const { return chunkState_; }
  int position() const { return position_; }
  int total() const { return total_; }

 private:
  void readDefiniteChunk(DriverSrun& driver, ParseStatusSrun& status);
  void readIndefiniteChunk(DriverSrun& driver, ParseStatusSrun& status, bool continuing);
  void discardSurplus(DriverSrun& driver);

  int chunkState_ = ChunkReadingSrun;
  int chunkSize_;
  int position_ = 0;
  int total_ = 0;
};
