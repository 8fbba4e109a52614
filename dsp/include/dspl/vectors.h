// The eight concrete vectors. Construction, copying and resizing follow OwningVector; the
// converting constructors change the precision or build complex vectors from real parts.
#pragma once

#include "dspl/base_vector.h"
#include "dspl/complex.h"
#include "dspl/export.h"

namespace DSPL {

class VecReal32;
class VecReal64;
class VecCplx32;
class VecCplx64;

class DSPL_API VecUInt8 : public OwningVector<unsigned char> {
 public:
  using OwningVector::OwningVector;
};

class DSPL_API VecInt16 : public OwningVector<short> {
 public:
  using OwningVector::OwningVector;
};

class DSPL_API VecInt32 : public OwningVector<int> {
 public:
  using OwningVector::OwningVector;
};

class DSPL_API VecUInt32 : public OwningVector<unsigned int> {
 public:
  using OwningVector::OwningVector;
};

class DSPL_API VecReal32 : public OwningVector<float> {
 public:
  using OwningVector::OwningVector;
  VecReal32() = default;
  // The source's view rounded to float.
  explicit VecReal32(const VecReal64& o);
};

class DSPL_API VecReal64 : public OwningVector<double> {
 public:
  using OwningVector::OwningVector;
  VecReal64() = default;
  explicit VecReal64(const VecReal32& o);
  VecReal64(const VecReal64&) = default;
  VecReal64& operator=(const VecReal64&) = default;
  // Converting assignment: keeps the block when its capacity suffices.
  VecReal64& operator=(const VecReal32& o);
};

class DSPL_API VecCplx32 : public OwningVector<Cplx32> {
 public:
  using OwningVector::OwningVector;
  VecCplx32() = default;
  explicit VecCplx32(const VecCplx64& o);
  // Real parts from v, imaginary parts 0.
  explicit VecCplx32(const VecReal32& v);
  // re.GetSize() elements (re[i], im[i]).
  VecCplx32(const VecReal32& re, const VecReal32& im);
};

class DSPL_API VecCplx64 : public OwningVector<Cplx64> {
 public:
  using OwningVector::OwningVector;
  VecCplx64() = default;
  explicit VecCplx64(const VecCplx32& o);
  explicit VecCplx64(const VecReal64& v);
  VecCplx64(const VecReal64& re, const VecReal64& im);
};

}  // namespace DSPL
