// Members that only one vector kind has: conversions between precisions and kinds, the
// single-precision complex extras and the unsigned comparison.
#include "dspl/vectors.h"

#include <functional>

#include "kernels.h"

namespace DSPL {

// The base constructor allocates and sets size before the body fills the elements.
VecReal32::VecReal32(const VecReal64& o) : RealVector(o.GetSize()) {
  detail::ConvertElements(data, o.GetPtr(), size);
}

VecReal64::VecReal64(const VecReal32& o) : RealVector(o.GetSize()) {
  detail::ConvertElements(data, o.GetPtr(), size);
}

// n is the caller's responsibility: it must fit both this vector's view and dst.
void VecReal32::Export(double* dst, int n) const {
  detail::ConvertElements(dst, data, n);
}

// Resize comes first because it may replace the block and move data, which the conversion then
// writes through.
void VecReal32::Import(const double* src, int n) {
  Resize(n);
  detail::ConvertElements(data, src, n);
}

void VecReal32::Import(const VecReal64& v) {
  Import(v.GetPtr(), v.GetSize());
}

void VecReal64::Import(const float* src, int n) {
  Resize(n);
  detail::ConvertElements(data, src, n);
}

void VecReal64::Import(const VecReal32& v) {
  Import(v.GetPtr(), v.GetSize());
}

VecReal64& VecReal64::operator=(const VecReal32& o) {
  if (capacity < o.GetSize()) {
    Reallocate(o.GetSize());
  }
  // The capacity follows the new length even when a larger block is kept. After three elements are
  // assigned to a block of ten, a source of five reallocates.
  size = capacity = o.GetSize();
  // Drops any narrowed view, so the elements are written from the start of the block.
  data = buffer;
  detail::ConvertElements(data, o.GetPtr(), size);
  return *this;
}

VecCplx32::VecCplx32(const VecCplx64& o) : ComplexVector(o.GetSize()) {
  detail::ConvertComplex(data, o.GetPtr(), size);
}

VecCplx32::VecCplx32(const VecReal32& v) : ComplexVector(v.GetSize()) {
  detail::RealToComplex(data, v.GetPtr(), size);
}

// The length comes from re, so im must hold at least as many elements; extra ones are ignored.
VecCplx32::VecCplx32(const VecReal32& re, const VecReal32& im) : ComplexVector(re.GetSize()) {
  detail::JoinParts(data, re.GetPtr(), im.GetPtr(), size);
}

// A real factor scales both parts alike, so the elements are handled as 2 × size adjacent floats:
// (1, -2) times 3 gives (3, -6).
void VecCplx32::Mul(const float& c) {
  float* parts = reinterpret_cast<float*>(data);
  detail::CombineWithScalar(parts, c, 2 * size, std::multiplies<>());
}

// Both ranges of len elements must lie inside their vectors.
void VecCplx32::Sub(const VecCplx32& o, int dstStart, int srcStart, int len) {
  detail::CombineInPlace(data + dstStart, o.GetPtr() + srcStart, len, std::minus<>());
}

void VecCplx32::Export(double* re, double* im, int n) const {
  detail::SplitParts(re, im, data, n);
}

void VecCplx32::Import(const double* re, const double* im, int n) {
  Resize(n);
  detail::JoinParts(data, re, im, n);
}

VecCplx64::VecCplx64(const VecCplx32& o) : ComplexVector(o.GetSize()) {
  detail::ConvertComplex(data, o.GetPtr(), size);
}

VecCplx64::VecCplx64(const VecReal64& v) : ComplexVector(v.GetSize()) {
  detail::RealToComplex(data, v.GetPtr(), size);
}

VecCplx64::VecCplx64(const VecReal64& re, const VecReal64& im) : ComplexVector(re.GetSize()) {
  detail::JoinParts(data, re.GetPtr(), im.GetPtr(), size);
}

bool VecUInt32::IsEqual(const VecUInt32& o, int tolerance) const {
  // The sizes are compared first, so the element comparison runs only on equal lengths.
  return size == o.GetSize() && detail::IntegersMatch(data, o.GetPtr(), size, tolerance);
}

}  // namespace DSPL
