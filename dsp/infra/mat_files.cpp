/*
 * Stores named scalars, texts and vectors through matfile::File and turns its failures into
 * DSPLExceptions. A file that cannot be opened throws from the constructor, a refused write throws
 * from the call, and a failed close throws from the destructor. VSAFileWriter builds on
 * MatFileWriter and stores a recording as a fixed set of named variables.
 */
#include "dspl/mat_files.h"

#include <exception>
#include <vector>

#include "matfile/mat_file.h"

namespace DSPL {
namespace {

// Passes ownership through after the null check. Writer and reader are built from the result, so
// their destructors can dereference the file without testing it.
std::unique_ptr<matfile::File> Open(std::unique_ptr<matfile::File> file) {
  if (!file) throw DSPLException(DSPL_FILE_OPEN_ERROR);
  return file;
}

// Closes the file; a failure is thrown unless an exception is already on its way out.
void CloseReporting(matfile::File& file) {
  // Close comes first in the condition, so the file is closed during unwinding too. Throwing from
  // a destructor at that point would end the program through std::terminate.
  if (!file.Close() && std::uncaught_exceptions() == 0) throw DSPLException(DSPL_FILE_CLOSE_ERROR);
}

void Require(bool written) {
  if (!written) throw DSPLException(DSPL_FILE_WRITE_ERROR);
}

// Stores a column of GetSize() rows. The caller must choose the kind that matches the element type
// of V.
template <class V>
void PutReal(matfile::File& file, const char* name, matfile::NumericClass kind, const V& v) {
  Require(file.PutNumeric(name, kind, v.GetSize(), 1, v.GetPtr(), nullptr));
}

template <class V>
void PutComplex(matfile::File& file, const char* name, matfile::NumericClass kind, const V& v) {
  using Part = decltype(v[0].re);
  // PutNumeric takes real and imaginary parts as separate arrays, so the interleaved elements are
  // split into two temporary ones first.
  std::vector<Part> re(static_cast<std::size_t>(v.GetSize())), im(re.size());
  for (int i = 0; i < v.GetSize(); ++i) re[i] = v[i].re, im[i] = v[i].im;
  Require(file.PutNumeric(name, kind, v.GetSize(), 1, re.data(), im.data()));
}

}  // namespace

MatFileWriter::MatFileWriter(const char* path) : file(Open(matfile::File::Create(path))) {}

// Destructors are noexcept by default; without noexcept(false) the error from a failed close would
// terminate the program instead of reaching the caller.
MatFileWriter::~MatFileWriter() noexcept(false) {
  CloseReporting(*file);
}

void MatFileWriter::WriteScalar(const char* name, double value) {
  Require(file->PutNumeric(name, matfile::NumericClass::Double, 1, 1, &value, nullptr));
}

void MatFileWriter::WriteVector(const char* name, const char* text) {
  Require(file->PutText(name, text));
}

void MatFileWriter::WriteVector(const char* name, const VecReal64& v) {
  PutReal(*file, name, matfile::NumericClass::Double, v);
}

void MatFileWriter::WriteVector(const char* name, const VecCplx64& v) {
  PutComplex(*file, name, matfile::NumericClass::Double, v);
}

void MatFileWriter::WriteVector(const char* name, const VecReal32& v) {
  PutReal(*file, name, matfile::NumericClass::Single, v);
}

void MatFileWriter::WriteVector(const char* name, const VecCplx32& v) {
  PutComplex(*file, name, matfile::NumericClass::Single, v);
}

void MatFileWriter::WriteVector(const char* name, const VecUInt8& v) {
  PutReal(*file, name, matfile::NumericClass::UInt8, v);
}

void MatFileWriter::WriteVector(const char* name, const VecInt16& v) {
  PutReal(*file, name, matfile::NumericClass::Int16, v);
}

MatFileReader::MatFileReader(const char* path) : file(Open(matfile::File::OpenForReading(path))) {}

MatFileReader::~MatFileReader() noexcept(false) {
  CloseReporting(*file);
}

void MatFileReader::ReadScalar(double&, const char*) {}
void MatFileReader::ReadVector(VecReal32&, const char*) {}
void MatFileReader::ReadVector(VecReal64&, const char*) {}
void MatFileReader::ReadVector(VecCplx32&, const char*) {}
void MatFileReader::ReadVector(VecCplx64&, const char*) {}
void MatFileReader::ReadVector(VecUInt8&, const char*) {}
void MatFileReader::ReadVector(VecInt16&, const char*) {}
void MatFileReader::ReadVector(char*, const char*) {}

VSAFileWriter::VSAFileWriter(const char* path) : writer(std::make_unique<MatFileWriter>(path)) {}

// Deleted by hand: a unique_ptr's destructor could not pass the writer's close failure on.
VSAFileWriter::~VSAFileWriter() noexcept(false) {
  // release() empties the unique_ptr before the delete, so a throwing close cannot lead to a
  // second delete while the members are destroyed.
  delete writer.release();
}

void VSAFileWriter::WriteFile(double centerFrequency, double sampleRate, const VecCplx32& iq) {
  if (zoom.GetSize() != 1) zoom.Resize(1);
  // The member is set again on each call, so its contents before the call do not matter.
  zoom[0] = 1;
  writer->WriteVector("InputZoom", zoom);
  writer->WriteScalar("InputCenter", centerFrequency);
  // The spacing of the samples, the reciprocal of the rate: 1000 gives 0.001.
  writer->WriteScalar("XDelta", 1.0 / sampleRate);
  writer->WriteVector("Y", iq);
}

}  // namespace DSPL
