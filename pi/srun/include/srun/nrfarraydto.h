// Lists of numbers as comma-separated NRf items: NrfArrayDTO collects one number per element
// of a repeated parameter and answers all of its numbers as one list; NrfWfmDTO answers a
// list that a converter produces from raw waveform data; NrfWfmInDTO collects numbers in
// chunks.
#pragma once

#include "srun/numericdto.h"

class NrfArrayDTO : public NrfDTO {
 public:
  enum ModeSrun : int {
    IdleModeSrun = 0,
    CollectingModeSrun = 1,
    ChunkedModeSrun = 2,
    CompleteModeSrun = 3,
  };

  // Room for size numbers, all 0 at first.
  NrfArrayDTO(int size, NumericOutputTypesSrun format);
  ~NrfArrayDTO() override;

  float* data() const { return items_; }
  // The number of stored numbers.
  int arraySize() const { return fillIndex_; }
  int capacity() const { return size_; }
  int mode() const { return mode_; }

  DTOClassSrun dtoClass() const override { return NrfArrayDTOClassSrun; }
  NrfArrayDTO* asNrfArray() override { return this; }
  void checkInvariants() const override;
  void beginElements() override;
  void endElements() override;
  void clearElements() override;
  // Appends the number just read; a full array is 100 "Too much data" and stores nothing.
  void storeForRepetition(ParseStatusSrun& status) override;
  // Writes every one of the size numbers, joined by ',' (copied).
  void writeResponse(DriverSrun* driver, ParseStatusSrun& status) override;

 protected:
  // The number just read, as the array stores it in its output format.
  float storedValue() const;

  float* items_;
  int size_;
  int fillIndex_ = 0;
  int mode_ = IdleModeSrun;
};

// Writes NRf texts that a converter makes from raw data, chunk by chunk.
class NrfWfmDTO : public NrfDTO {
 public:
  // Text buffer room per point.
  static constexpr int textPerPoint = 20;
  // (points, points, output width, bytes per point, source, text): writes the NRf text of
  // each point followed by a separator into text (at most textPerPoint characters a
  // point) and answers the number of characters written.
  using ConverterSrun = int (*)(int pointCount, int pointCount2, int outputWidth, int bytesPerPoint,
                                const char* source, char* text);

  NrfWfmDTO(const char* source, int pointsPerChunk, int outputWidth, int dataLength, int bytesPerPoint,
            int repetitions, int stride, ConverterSrun converter);

  // Every repetition's points, the final separator of the last chunk left out.
  void writeResponse(DriverSrun* driver, ParseStatusSrun& status) override;

 private:
  const char* source_;
  int pointsPerChunk_;
  int outputWidth_;
  int dataLength_;
  int bytesPerPoint_;
  int repetitions_;
  int stride_;
  ConverterSrun converter_;
};

// Collects numbers in chunks of its size.
class NrfWfmInDTO : public NrfArrayDTO {
 public:
  NrfWfmInDTO(int size, NumericOutputTypesSrun format);

  NrfWfmInDTO* asNrfWfmIn() override { return this; }
  // Stores the number, then reports a full chunk as 100 "Too much data".
  void storeForRepetition(ParseStatusSrun& status) override;
  // The standard check, except that another character after the number is left alone.
  void checkTrailing(DriverSrun* driver, ParseStatusSrun& status) override;
  // Reads the numbers that follow ',' into a new chunk; true when the chunk filled up and
  // more numbers may follow.
  bool readMoreElements(DriverSrun* driver, ParseStatusSrun& status);
  // Discards raw data up to the end of the message.
  void drainRest(DriverSrun* driver);
};
