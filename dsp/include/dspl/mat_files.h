// MAT files: MatFileWriter stores named scalars, texts and column vectors; VSAFileWriter stores
// an IQ recording as the variables that vector-signal-analysis software reads; MatFileReader
// opens a MAT file for reading, and its reading operations leave their outputs unchanged. Each
// object owns one open file for its lifetime; the file is complete once the destructor has
// closed it.
#pragma once

#include <memory>

#include "dspl/exception.h"
#include "dspl/export.h"
#include "dspl/vectors.h"

namespace matfile {
class File;
}

namespace DSPL {

class UnitTestRecorder;

// Construction fails with DSPL_FILE_OPEN_ERROR; a variable that cannot be written throws
// DSPL_FILE_WRITE_ERROR; a close that fails throws DSPL_FILE_CLOSE_ERROR from the destructor
// (unless another exception is already in flight, which then stays the one reported).
class DSPL_API MatFileWriter {
 public:
  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);

  explicit MatFileWriter(const char* path);
  virtual ~MatFileWriter() noexcept(false);
  MatFileWriter(const MatFileWriter&) = delete;
  MatFileWriter& operator=(const MatFileWriter&) = delete;

  // A 1 × 1 double.
  void WriteScalar(const char* name, double value);
  // A 1 × length character array.
  void WriteVector(const char* name, const char* text);
  // n × 1 columns: double, complex double, single, complex single, uint8 and int16.
  void WriteVector(const char* name, const VecReal64& v);
  void WriteVector(const char* name, const VecCplx64& v);
  void WriteVector(const char* name, const VecReal32& v);
  void WriteVector(const char* name, const VecCplx32& v);
  void WriteVector(const char* name, const VecUInt8& v);
  void WriteVector(const char* name, const VecInt16& v);

 private:
  std::unique_ptr<matfile::File> file;
};

class DSPL_API MatFileReader {
 public:
  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);

  explicit MatFileReader(const char* path);
  virtual ~MatFileReader() noexcept(false);
  MatFileReader(const MatFileReader&) = delete;
  MatFileReader& operator=(const MatFileReader&) = delete;

  // These do nothing; the output argument is left unchanged.
  void ReadScalar(double& value, const char* name);
  void ReadVector(VecReal32& v, const char* name);
  void ReadVector(VecReal64& v, const char* name);
  void ReadVector(VecCplx32& v, const char* name);
  void ReadVector(VecCplx64& v, const char* name);
  void ReadVector(VecUInt8& v, const char* name);
  void ReadVector(VecInt16& v, const char* name);
  void ReadVector(char* text, const char* name);

 private:
  std::unique_ptr<matfile::File> file;
};

class DSPL_API VSAFileWriter {
 public:
  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);

  explicit VSAFileWriter(const char* path);
  virtual ~VSAFileWriter() noexcept(false);
  VSAFileWriter(const VSAFileWriter&) = delete;
  VSAFileWriter& operator=(const VSAFileWriter&) = delete;

  // "InputZoom" (uint8 1), "InputCenter" (the centre frequency), "XDelta" (1 / sampleRate)
  // and "Y" (the samples, single complex n × 1), in this order.
  void WriteFile(double centerFrequency, double sampleRate, const VecCplx32& iq);

 private:
  std::unique_ptr<MatFileWriter> writer;
  VecUInt8 zoom;
};

}  // namespace DSPL
