// Reader of IQK time-data files: a text header of name/value pairs, frames of 1024 pairs of
// 16-bit samples behind 24-byte frame headers, and a trailing correction (flatness) block. The
// header is parsed once at construction; every extraction reopens the file by its path.
#pragma once

#include <string>
#include <vector>

#include "dspl/export.h"
#include "dspl/vectors.h"

namespace DSPL {

class UnitTestRecorder;

// The 24-byte record in front of every frame, as twelve little-endian 16-bit words. Words 1 and
// 2 both 0xFFFF mark a frame of amplitude/phase pairs, words 3 and 4 both 0xFFFF one of
// Cartesian I/Q pairs; the other words are passed through.
struct FrameHeader {
  unsigned short words[12];
};

// Files outside the format (first byte not a digit 1 to 9, a header length that is not a number
// or runs past the end of the file, FFTPoints outside 1 .. 1024, BlockSize below 1, ValidFrames
// below 0) are rejected at construction with DSPL_FILE_READ_ERROR. Extractions whose frames the
// file does not hold throw DSPL_FILE_READ_ERROR and leave their outputs empty; negative frame
// numbers, counts or starts throw DSPL_INVALID_INPUT_PARAMETER.
class DSPL_API IQKReader {
 public:
  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);

  explicit IQKReader(const char* path);
  IQKReader(const IQKReader&) = default;
  IQKReader& operator=(const IQKReader&) = default;
  virtual ~IQKReader();

  // Copies the value of the first entry called name (at most 60 characters) into value, which
  // holds at least 61 characters; "" and false when there is no such entry.
  bool GetHeader(const char* name, char* value) const;
  // Every entry as "name = value" lines on standard output, in file order.
  void ListHeader() const;

  int GetFFTPoints() const { return fftPoints; }
  int GetNofBins() const { return bins; }
  int GetBlockSize() const { return blockSize; }
  int GetFirstBlockSize() const { return firstBlockSize; }
  int GetNofValidFrames() const { return validFrames; }
  int GetNofMultiFrames() const { return multiFrames; }
  int GetNofBlocks() const { return nofBlocks; }
  int GetDataOffset() const { return dataOffset; }
  double GetMaxInputLevel() const { return maxInputLevel; }
  double GetCenterFrequency() const { return centerFrequency; }
  double GetSpan() const { return span; }
  double GetUnitPeriod() const { return unitPeriod; }
  double GetFrameLength() const { return frameLength; }
  double GetScalingFactor() const { return scalingFactor; }
  double GetSamplingFrequency() const { return fftPoints / frameLength; }
  int GetNofSamplesInBlock() const { return blockSize * fftPoints; }
  int GetNoflSamplesInFile() const { return validFrames * fftPoints; }
  void GetTrigPos(int& a, int& b) const { a = b = fftPoints * blockSize; }

  // count frames from frame on as offset-corrected, scaled Cartesian samples; headers receives
  // the count frame headers (it may be null).
  bool GetIQData(int frame, int count, FrameHeader* headers, VecCplx32& iq) const;
  // The same frames decoded by the kind that the last frame's header marks; a header marking
  // neither kind throws DSPL_FILE_OPEN_ERROR.
  bool GetIQData2(int frame, int count, FrameHeader* headers, VecCplx32& iq) const;
  // count samples from sample start on; a range past the end of the recording throws
  // DSPL_FILE_READ_ERROR and leaves iq empty.
  bool ReadIQData(int start, int count, VecCplx32& iq) const;
  bool ReadIQData(int start, int count, VecCplx64& iq) const;
  // At most count samples from sample start on, clipped at the end of the recording; returns
  // the number delivered (0, with iq untouched, when start lies beyond the recording).
  int ReadIQData(int ignored, int start, int count, VecCplx32& iq) const;
  int ReadIQData(int ignored, int start, int count, VecCplx64& iq) const;
  // The raw words as floats: first the word at byte 2 (I or amplitude), second the word at
  // byte 0 (Q or phase).
  bool GetRawIQAPData(int frame, int count, FrameHeader* headers, VecReal32& first, VecReal32& second) const;
  // The correction table: first = word 0 / 128, second = −word 1 / 128.
  bool GetFlatness(FrameHeader* header, VecReal32& first, VecReal32& second) const;
  bool GetFlatness(FrameHeader* header, VecReal64& first, VecReal64& second) const;
  bool GetFlatness(VecReal32& first, VecReal32& second) const;
  // The correction words as floats, unscaled.
  bool GetRawFlatness(FrameHeader* header, VecReal32& first, VecReal32& second) const;

  // The number with its unit suffix: G, M, K or k, m, u, n, p (any other last character: the
  // plain number). "5M" is 5e6, "5m" 0.005.
  static double Convert(const char* text);
  // b − |tolerance| ≤ a ≤ b + |tolerance|.
  static bool Compare(double a, double b, double tolerance);
  static bool Compare(double a, const char* text, const char* toleranceText);

 private:
  struct HeaderEntry {
    std::string name;
    std::string value;
  };

  void ParseHeader(const std::string& text);
  const HeaderEntry* FindEntry(const char* name) const;
  template <class Decode>
  void ReadFrames(int frame, int count, FrameHeader* headers, Decode&& decode) const;
  template <class V>
  int ReadClipped(int start, int count, V& iq) const;
  template <class V>
  bool ReadRange(int start, int count, V& iq) const;
  template <class V>
  bool ReadFlatness(FrameHeader* header, V& first, V& second, double scale, double secondSign) const;

  std::string path;
  int fftPoints = 0;
  int bins = 0;
  double maxInputLevel = 0;
  double levelOffset = 0;
  double centerFrequency = 0;
  double span = 0;
  int blockSize = 0;
  int firstBlockSize = 0;
  int validFrames = 0;
  double unitPeriod = 0;
  double frameLength = 0;
  double gainOffset = 0;
  int multiFrames = 1;
  double scalingFactor = 0;
  double iOffset = 0;
  double qOffset = 0;
  int dataOffset = 0;
  int nofBlocks = 0;
  std::vector<HeaderEntry> header;
};

}  // namespace DSPL
