// MathUtils: copying, joining, filling and deleting elements.
#include <algorithm>
#include <cstdint>

#include "destination.h"
#include "dspl/math_utils.h"

namespace DSPL {
namespace {

// n elements from src[srcOffset] to dst[dstOffset]; the ranges may overlap (one vector).
template <class V>
void CopyOverlapSafe(V& dst, int dstOffset, int n, const V& src, int srcOffset) {
  // dst is not resized here, so it must already hold at least dstOffset + n elements, and src at
  // least srcOffset + n. A zero or negative count leaves dst untouched.
  if (n <= 0) return;
  auto* to = dst.GetPtr() + dstOffset;
  const auto* from = src.GetPtr() + srcOffset;
  // The direction keeps an overlapping source from being overwritten before it is read. Shifting
  // three elements of {1, 2, 3, 4} from offset 0 to offset 1 back to front gives {1, 1, 2, 3};
  // front to back would smear the 1 over the whole range. Equal pointers need no work.
  if (to > from) {
    std::copy_backward(from, from + n, to + n);
  } else if (to < from) {
    std::copy(from, from + n, to);
  }
}

// dst resized to n, then n elements of src from srcOffset, converted by f.
template <class VD, class VS, class F>
void CopyRange(VD& dst, int n, const VS& src, int srcOffset, F f) {
  detail::Produce(
      dst, n,
      [&](auto* out) {
        // The source address is taken when the writer runs, not before Produce is called, so it
        // reflects the state of src at that moment. The range from srcOffset to srcOffset + n is
        // not checked.
        const auto* in = src.GetPtr() + srcOffset;
        for (int i = 0; i < n; ++i) out[i] = f(in[i]);
      },
      src);
}

// The identity conversion, which lets copies between equal element types share CopyRange with the
// converting ones.
constexpr auto kSame = [](auto v) { return v; };

// A 32-bit word read as a signed number, 2^32 added when it was negative: the unsigned value.
double UnsignedToDouble(unsigned int u) {
  // For 4294967295 the signed reading is -1, and -1 + 4294967296 restores 4294967295; 5 stays 5. A
  // double holds every 32-bit integer exactly, so neither step rounds.
  const double d = static_cast<double>(static_cast<std::int32_t>(u));
  return d < 0 ? d + 4294967296.0 : d;
}

// dst becomes the chosen range of a followed by the chosen range of b. With lengths 2 and 3 the
// result has 5 elements and those of b begin at out[2]. Starts and lengths are the caller's
// responsibility.
template <class V>
void AppendRanges(V& dst, const V& a, int aStart, int aLength, const V& b, int bStart, int bLength) {
  detail::Produce(
      dst, aLength + bLength,
      [&](auto* out) {
        std::copy_n(a.GetPtr() + aStart, aLength, out);
        std::copy_n(b.GetPtr() + bStart, bLength, out + aLength);
      },
      a, b);
}

// Alternates elements, a first: {1, 2} and {3, 4} give {1, 3, 2, 4}. The length comes from a
// alone, so b needs at least as many elements; further elements of b are ignored.
template <class V>
void InterleaveInto(V& dst, const V& a, const V& b) {
  const int n = a.GetSize();
  detail::Produce(
      dst, 2 * n,
      [&](auto* out) {
        const auto* x = a.GetPtr();
        const auto* y = b.GetPtr();
        for (int i = 0; i < n; ++i) {
          out[2 * i] = x[i];
          out[2 * i + 1] = y[i];
        }
      },
      a, b);
}

// Writes over the current length without resizing, so the vector must have its final size
// beforehand; an empty one stays empty.
template <class V, class T>
void Fill(V& v, const T& value) {
  std::fill_n(v.GetPtr(), v.GetSize(), value);
}

// Removes the listed positions in one pass. The indices must be strictly ascending and lie in [0,
// n), since k moves on only when drop[k] is met. With {3, 1}, index 1 would never match after 3,
// yet the length would still shrink by 2 and cut off a kept element; a repeated index has the same
// effect.
template <class V>
void DeleteAt(V& v, const VecInt32& indices) {
  const int n = v.GetSize();
  const int m = indices.GetSize();
  auto* x = v.GetPtr();
  const int* drop = indices.GetPtr();
  int k = 0;
  int w = 0;
  for (int i = 0; i < n; ++i) {
    if (k < m && i == drop[k]) {
      ++k;
    } else {
      // w never exceeds i, so compacting in place overwrites only elements already read. Dropping
      // {1, 3} from {10, 11, 12, 13, 14} leaves {10, 12, 14} at the front.
      x[w++] = x[i];
    }
  }
  // The elements kept lie at the start of the view; a view narrowed inside its block moves back
  // to the block's start on Resize, so the kept elements are moved there first.
  auto* kept = v.GetPtr();
  v.Resize(n - m);
  if (kept != v.GetPtr()) std::copy(kept, kept + (n - m), v.GetPtr());
}

}  // namespace

void MathUtils::Copy(VecReal32& dst, int dstOffset, int n, const VecReal32& src, int srcOffset) {
  CopyOverlapSafe(dst, dstOffset, n, src, srcOffset);
}
void MathUtils::Copy(VecReal64& dst, int dstOffset, int n, const VecReal64& src, int srcOffset) {
  CopyOverlapSafe(dst, dstOffset, n, src, srcOffset);
}
void MathUtils::Copy(VecCplx32& dst, int dstOffset, int n, const VecCplx32& src, int srcOffset) {
  CopyOverlapSafe(dst, dstOffset, n, src, srcOffset);
}
void MathUtils::Copy(VecCplx64& dst, int dstOffset, int n, const VecCplx64& src, int srcOffset) {
  CopyOverlapSafe(dst, dstOffset, n, src, srcOffset);
}
// The same copy as the VecCplx32 overload above with the parameters in another order: each offset
// stands before its vector.
void MathUtils::Copy(int dstOffset, VecCplx32& dst, int n, int srcOffset, const VecCplx32& src) {
  CopyOverlapSafe(dst, dstOffset, n, src, srcOffset);
}

// Unlike the forms with a dstOffset, these set the length of dst to n and write from its start, so
// earlier contents are not kept.
void MathUtils::Copy(VecReal32& dst, int n, const VecReal32& src, int srcOffset) {
  CopyRange(dst, n, src, srcOffset, kSame);
}
void MathUtils::Copy(VecReal64& dst, int n, const VecReal64& src, int srcOffset) {
  CopyRange(dst, n, src, srcOffset, kSame);
}
void MathUtils::Copy(VecCplx32& dst, int n, const VecCplx32& src, int srcOffset) {
  CopyRange(dst, n, src, srcOffset, kSame);
}
void MathUtils::Copy(VecCplx64& dst, int n, const VecCplx64& src, int srcOffset) {
  CopyRange(dst, n, src, srcOffset, kSame);
}
void MathUtils::Copy(VecInt32& dst, int n, const VecInt32& src, int srcOffset) {
  CopyRange(dst, n, src, srcOffset, kSame);
}
void MathUtils::Copy(VecUInt32& dst, int n, const VecUInt32& src, int srcOffset) {
  CopyRange(dst, n, src, srcOffset, kSame);
}
// Every 32-bit signed integer is exact in double, so a plain cast loses nothing.
void MathUtils::Copy(VecReal64& dst, int n, const VecInt32& src, int srcOffset) {
  CopyRange(dst, n, src, srcOffset, [](int v) { return static_cast<double>(v); });
}
void MathUtils::Copy(VecReal64& dst, int n, const VecUInt32& src, int srcOffset) {
  CopyRange(dst, n, src, srcOffset, UnsignedToDouble);
}

// Copies the tail of src: 10 elements with srcOffset 4 give a dst of 6. srcOffset must not exceed
// the size of src, as the difference becomes the new length.
void MathUtils::Copy(VecReal32& dst, const VecReal32& src, int srcOffset) {
  Copy(dst, src.GetSize() - srcOffset, src, srcOffset);
}
void MathUtils::Copy(VecReal64& dst, const VecReal64& src, int srcOffset) {
  Copy(dst, src.GetSize() - srcOffset, src, srcOffset);
}
void MathUtils::Copy(VecCplx32& dst, const VecCplx32& src, int srcOffset) {
  Copy(dst, src.GetSize() - srcOffset, src, srcOffset);
}
void MathUtils::Copy(VecCplx64& dst, const VecCplx64& src, int srcOffset) {
  Copy(dst, src.GetSize() - srcOffset, src, srcOffset);
}

// Widening float to double is exact, so each part keeps its value.
void MathUtils::Convert(VecCplx64& dst, const VecCplx32& src) {
  detail::MapInto(dst, src, [](Cplx32 z) { return Cplx64{z.re, z.im}; });
}

void MathUtils::Append(VecReal32& dst, const VecReal32& a, int aStart, int aLength, const VecReal32& b,
                       int bStart, int bLength) {
  AppendRanges(dst, a, aStart, aLength, b, bStart, bLength);
}
void MathUtils::Append(VecReal64& dst, const VecReal64& a, int aStart, int aLength, const VecReal64& b,
                       int bStart, int bLength) {
  AppendRanges(dst, a, aStart, aLength, b, bStart, bLength);
}
void MathUtils::Append(VecCplx32& dst, const VecCplx32& a, int aStart, int aLength, const VecCplx32& b,
                       int bStart, int bLength) {
  AppendRanges(dst, a, aStart, aLength, b, bStart, bLength);
}
void MathUtils::Append(VecCplx64& dst, const VecCplx64& a, int aStart, int aLength, const VecCplx64& b,
                       int bStart, int bLength) {
  AppendRanges(dst, a, aStart, aLength, b, bStart, bLength);
}
// The whole-vector forms are the range form with start 0 and full lengths.
void MathUtils::Append(VecReal32& dst, const VecReal32& a, const VecReal32& b) {
  AppendRanges(dst, a, 0, a.GetSize(), b, 0, b.GetSize());
}
void MathUtils::Append(VecReal64& dst, const VecReal64& a, const VecReal64& b) {
  AppendRanges(dst, a, 0, a.GetSize(), b, 0, b.GetSize());
}
void MathUtils::Append(VecCplx32& dst, const VecCplx32& a, const VecCplx32& b) {
  AppendRanges(dst, a, 0, a.GetSize(), b, 0, b.GetSize());
}
void MathUtils::Append(VecCplx64& dst, const VecCplx64& a, const VecCplx64& b) {
  AppendRanges(dst, a, 0, a.GetSize(), b, 0, b.GetSize());
}

void MathUtils::Interleave(VecReal32& dst, const VecReal32& a, const VecReal32& b) {
  InterleaveInto(dst, a, b);
}
void MathUtils::Interleave(VecReal64& dst, const VecReal64& a, const VecReal64& b) {
  InterleaveInto(dst, a, b);
}
void MathUtils::Interleave(VecCplx32& dst, const VecCplx32& a, const VecCplx32& b) {
  InterleaveInto(dst, a, b);
}
void MathUtils::Interleave(VecCplx64& dst, const VecCplx64& a, const VecCplx64& b) {
  InterleaveInto(dst, a, b);
}

void MathUtils::Set(VecInt16& v, short value) {
  Fill(v, value);
}
void MathUtils::Set(VecInt32& v, int value) {
  Fill(v, value);
}
void MathUtils::Set(VecReal32& v, float value) {
  Fill(v, value);
}
void MathUtils::Set(VecCplx32& v, Cplx32 value) {
  Fill(v, value);
}
void MathUtils::Set(VecReal64& v, double value) {
  Fill(v, value);
}
void MathUtils::Set(VecCplx64& v, Cplx64 value) {
  Fill(v, value);
}

// indices must be strictly ascending and within v, as DeleteAt requires.
void MathUtils::DeleteElement(VecReal64& v, const VecInt32& indices) {
  DeleteAt(v, indices);
}
void MathUtils::DeleteElement(VecReal32& v, const VecInt32& indices) {
  DeleteAt(v, indices);
}

}  // namespace DSPL
