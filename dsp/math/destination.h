// Writing a destination vector that may be one of the sources: Resize would move or replace the
// block the sources are read from, so such a result is built in a fresh vector and assigned.
#pragma once

#include <type_traits>
#include <utility>

namespace DSPL::detail {

// The element type of a vector or matrix.
template <class C>
using ElementOf = std::remove_pointer_t<decltype(std::declval<const C&>().GetPtr())>;

template <class V, class... Sources>
bool AliasesAny(const V& dst, const Sources&... sources) {
  return ((static_cast<const void*>(&dst) == static_cast<const void*>(&sources)) || ...);
}

// Resizes dst to n and calls write(dst.GetPtr()); write reads the sources through their own
// GetPtr(). When dst is one of the sources the result goes to a fresh vector first.
template <class V, class Write, class... Sources>
void Produce(V& dst, int n, Write write, const Sources&... sources) {
  if (AliasesAny(dst, sources...)) {
    V result(n);
    write(result.GetPtr());
    dst = result;
    return;
  }
  dst.Resize(n);
  write(dst.GetPtr());
}

// dst[i] = f(src[i]) over src's length.
template <class VD, class VS, class F>
void MapInto(VD& dst, const VS& src, F f) {
  const int n = src.GetSize();
  Produce(
      dst, n,
      [&](auto* out) {
        const auto* in = src.GetPtr();
        for (int i = 0; i < n; ++i) out[i] = f(in[i]);
      },
      src);
}

// dst[i] = f(a[i], b[i]) over a's length.
template <class VD, class VA, class VB, class F>
void ZipInto(VD& dst, const VA& a, const VB& b, F f) {
  const int n = a.GetSize();
  Produce(
      dst, n,
      [&](auto* out) {
        const auto* x = a.GetPtr();
        const auto* y = b.GetPtr();
        for (int i = 0; i < n; ++i) out[i] = f(x[i], y[i]);
      },
      a, b);
}

// x[i] = f(x[i]) over the view.
template <class V, class F>
void MapInPlace(V& v, F f) {
  auto* x = v.GetPtr();
  const int n = v.GetSize();
  for (int i = 0; i < n; ++i) x[i] = f(x[i]);
}

// dst[i] = x[i + 1] − x[i], one element fewer than x (none for an empty x).
template <class V>
void FirstDifferences(V& dst, const V& x) {
  const int n = x.GetSize() > 0 ? x.GetSize() - 1 : 0;
  Produce(
      dst, n,
      [&](auto* out) {
        const auto* in = x.GetPtr();
        for (int i = 0; i < n; ++i) out[i] = in[i + 1] - in[i];
      },
      x);
}

}  // namespace DSPL::detail
