// Converting constructors and assignment of the floating-point and complex vectors.
#include "dspl/vectors.h"

#include "kernels.h"

namespace DSPL {

VecReal32::VecReal32(const VecReal64& o) : OwningVector(o.GetSize()) {
  detail::ConvertElements(data, o.GetPtr(), size);
}

VecReal64::VecReal64(const VecReal32& o) : OwningVector(o.GetSize()) {
  detail::ConvertElements(data, o.GetPtr(), size);
}

VecReal64& VecReal64::operator=(const VecReal32& o) {
  if (capacity < o.GetSize()) {
    Reallocate(o.GetSize());
  }
  size = capacity = o.GetSize();
  data = buffer;
  detail::ConvertElements(data, o.GetPtr(), size);
  return *this;
}

VecCplx32::VecCplx32(const VecCplx64& o) : OwningVector(o.GetSize()) {
  detail::ConvertComplex(data, o.GetPtr(), size);
}

VecCplx32::VecCplx32(const VecReal32& v) : OwningVector(v.GetSize()) {
  detail::RealToComplex(data, v.GetPtr(), size);
}

VecCplx32::VecCplx32(const VecReal32& re, const VecReal32& im) : OwningVector(re.GetSize()) {
  detail::JoinParts(data, re.GetPtr(), im.GetPtr(), size);
}

VecCplx64::VecCplx64(const VecCplx32& o) : OwningVector(o.GetSize()) {
  detail::ConvertComplex(data, o.GetPtr(), size);
}

VecCplx64::VecCplx64(const VecReal64& v) : OwningVector(v.GetSize()) {
  detail::RealToComplex(data, v.GetPtr(), size);
}

VecCplx64::VecCplx64(const VecReal64& re, const VecReal64& im) : OwningVector(re.GetSize()) {
  detail::JoinParts(data, re.GetPtr(), im.GetPtr(), size);
}

}  // namespace DSPL
