// The eight concrete vectors. Construction, copying and resizing follow OwningVector; the
// operations come from FloatingVector, RealVector, ComplexVector and IntegerVector, plus the
// members below that only one kind has.
#pragma once

#include "dspl/base_vector.h"
#include "dspl/complex.h"
#include "dspl/export.h"
#include "dspl/floating_vector.h"
#include "dspl/integer_vector.h"

namespace DSPL {

class UnitTestRecorder;
class VecReal32;
class VecReal64;
class VecCplx32;
class VecCplx64;

class DSPL_API VecUInt8 : public OwningVector<unsigned char> {
 public:
  using OwningVector::OwningVector;

  // Head and tail of n elements on standard output (all of them when 2n ≥ size).
  void Dump(int n) const;

  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);
};

class DSPL_API VecInt16 : public IntegerVector<VecInt16, short> {
 public:
  using IntegerVector::Import;
  using IntegerVector::IntegerVector;

  // Text dump of every element to path; with verbose, "\n====<path> saved" on standard output.
  void Dump(const char* path, bool verbose) const;
  // Text import, one number (or index and number) per line; resizes to what was read.
  void Import(const char* path, bool indexed);
  // Head and tail of n elements on standard output (all of them when 2n ≥ size).
  void Dump(int n) const;

  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);
};

class DSPL_API VecInt32 : public IntegerVector<VecInt32, int> {
 public:
  using IntegerVector::Import;
  using IntegerVector::IntegerVector;

  // Text dump of every element to path; with verbose, "\n====<path> saved" on standard output.
  void Dump(const char* path, bool verbose) const;
  // Text import, one number (or index and number) per line; resizes to what was read.
  void Import(const char* path, bool indexed);
  // Head and tail of n elements on standard output (all of them when 2n ≥ size).
  void Dump(int n) const;

  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);
};

class DSPL_API VecUInt32 : public OwningVector<unsigned int> {
 public:
  using OwningVector::Import;
  using OwningVector::OwningVector;

  // The comparison of VecInt32, the elements read as signed numbers.
  bool IsEqual(const VecUInt32& o, int tolerance) const;

  // Text dump of every element to path; with verbose, "\n====<path> saved" on standard output.
  void Dump(const char* path, bool verbose) const;
  // Text import, one number (or index and number) per line; resizes to what was read.
  void Import(const char* path, bool indexed);
  // Head and tail of n elements on standard output (all of them when 2n ≥ size).
  void Dump(int n) const;
};

class DSPL_API VecReal32 : public RealVector<VecReal32, float> {
 public:
  using RealVector::Export;
  using RealVector::Import;
  using RealVector::RealVector;
  VecReal32() = default;
  // The source's view rounded to float.
  explicit VecReal32(const VecReal64& o);

  // The first n elements widened to double.
  void Export(double* dst, int n) const;
  // Resizes to n and rounds n doubles to float.
  void Import(const double* src, int n);
  void Import(const VecReal64& v);

  // The vector storage file: a 108-byte header, then the view's samples.
  void Store(const char* path) const;
  // Replaces the contents with the samples of a storage file of this kind; empty after a failure.
  void Load(const char* path);
  // Text dump of every element to path; with verbose, "\n====<path> saved" on standard output.
  void Dump(const char* path, bool verbose) const;
  // Text import, one number (or index and number) per line; resizes to what was read.
  void Import(const char* path, bool indexed);
  // Text import of column `column` of rows of `columns` numbers.
  void Import(const char* path, int columns, int column);
  // Head and tail of n elements on standard output (all of them when 2n ≥ size).
  void Dump(int n) const;

  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);
  // Creates, empties and destroys a vector, for a memory checker run around it; records nothing.
  static bool SimpleLeakTest(UnitTestRecorder& recorder);
};

class DSPL_API VecReal64 : public RealVector<VecReal64, double> {
 public:
  using RealVector::Import;
  using RealVector::RealVector;
  VecReal64() = default;
  explicit VecReal64(const VecReal32& o);
  VecReal64(const VecReal64&) = default;
  VecReal64& operator=(const VecReal64&) = default;
  // Converting assignment: keeps the block when its capacity suffices.
  VecReal64& operator=(const VecReal32& o);

  // Resizes to n and widens n floats.
  void Import(const float* src, int n);
  void Import(const VecReal32& v);

  // The vector storage file: a 108-byte header, then the view's samples.
  void Store(const char* path) const;
  // Replaces the contents with the samples of a storage file of this kind; empty after a failure.
  void Load(const char* path);
  // Text dump of every element to path; with verbose, "\n====<path> saved" on standard output.
  void Dump(const char* path, bool verbose) const;
  // Text import, one number (or index and number) per line; resizes to what was read.
  void Import(const char* path, bool indexed);
  // Text import of column `column` of rows of `columns` numbers.
  void Import(const char* path, int columns, int column);
  // Head and tail of n elements on standard output (all of them when 2n ≥ size).
  void Dump(int n);

  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);
};

class DSPL_API VecCplx32 : public ComplexVector<VecCplx32, Cplx32, VecReal32> {
 public:
  using ComplexVector::ComplexVector;
  using ComplexVector::Export;
  using ComplexVector::Import;
  using ComplexVector::Mul;
  using ComplexVector::Sub;
  using ComplexVector::operator*=;
  VecCplx32() = default;
  explicit VecCplx32(const VecCplx64& o);
  // Real parts from v, imaginary parts 0.
  explicit VecCplx32(const VecReal32& v);
  // re.GetSize() elements (re[i], im[i]).
  VecCplx32(const VecReal32& re, const VecReal32& im);

  // Both parts of every element times c.
  void Mul(const float& c);
  VecCplx32& operator*=(const float& c) {
    Mul(c);
    return *this;
  }
  // this[dstStart + k] −= o[srcStart + k] for k < len.
  void Sub(const VecCplx32& o, int dstStart, int srcStart, int len);
  // The parts of the first n elements widened to double.
  void Export(double* re, double* im, int n) const;
  // Resizes to n; element i = (re[i], im[i]) rounded to float.
  void Import(const double* re, const double* im, int n);

  // The vector storage file: a 108-byte header, then the view's samples.
  void Store(const char* path) const;
  // Replaces the contents with the samples of a storage file of this kind; empty after a failure.
  void Load(const char* path);
  // The same with the three header floats set.
  void Store(const char* path, float value1, float value2, float value3) const;
  // Elements offset .. offset + count − 1 of the file.
  void Load(const char* path, int offset, int count);
  // Header only: the file's length and three floats; the vector is not touched.
  void Load(const char* path, int& length, float& value1, float& value2, float& value3);
  // Text dump of every element to path; with verbose, "\n====<path> saved" on standard output.
  void Dump(const char* path, bool verbose) const;
  // Text import, re and im (or index, re and im) per line; resizes to what was read.
  void Import(const char* path, bool indexed);
  // Head and tail of n elements on standard output (all of them when 2n ≥ size).
  void Dump(int n) const;

  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);
};

class DSPL_API VecCplx64 : public ComplexVector<VecCplx64, Cplx64, VecReal64> {
 public:
  using ComplexVector::ComplexVector;
  using ComplexVector::Import;
  VecCplx64() = default;
  explicit VecCplx64(const VecCplx32& o);
  explicit VecCplx64(const VecReal64& v);
  VecCplx64(const VecReal64& re, const VecReal64& im);

  // The vector storage file: a 108-byte header, then the view's samples.
  void Store(const char* path) const;
  // Replaces the contents with the samples of a storage file of this kind; empty after a failure.
  void Load(const char* path);
  // Text dump of every element to path; with verbose, "\n====<path> saved" on standard output.
  void Dump(const char* path, bool verbose) const;
  // Text import, re and im (or index, re and im) per line; resizes to what was read.
  void Import(const char* path, bool indexed);
  // Head and tail of n elements on standard output (all of them when 2n ≥ size).
  void Dump(int n) const;

  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);
};

}  // namespace DSPL
