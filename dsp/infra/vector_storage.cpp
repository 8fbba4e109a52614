// The vector storage file of the four floating-point vectors: a 108-byte little-endian header
// (title, marker, version, vector type, length, three floats, reserved bytes), then the samples.
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "c_file.h"
#include "dspl/vectors.h"

namespace DSPL {
namespace {

// Concerns the samples only; the header integers are put together by shifts and do not depend on
// the byte order of the host.
static_assert(std::endian::native == std::endian::little,
              "samples are written as they lie in memory, which the format fixes as little-endian");

// Title in bytes 0 to 63, four integers from 64, three floats from 80 to 91, then 16 reserved
// bytes. Moving an offset makes existing files unreadable.
constexpr int kHeaderBytes = 108;
constexpr int kTitleBytes = 64;
constexpr int kMarkerOffset = 64;
constexpr int kVersionOffset = 68;
constexpr int kTypeOffset = 72;
constexpr int kLengthOffset = 76;
constexpr int kValuesOffset = 80;
// Written to each file but not compared when loading.
constexpr std::int32_t kMarker = 26;
constexpr std::int32_t kVersion = 1;

using Header = std::array<unsigned char, kHeaderBytes>;

// The class's code in the header and the text of its title.
template <class V>
struct StorageKind;
// The codes must differ between classes and stay as they are, since stored files carry them and
// CheckKind compares them.
template <>
struct StorageKind<VecCplx64> {
  static constexpr std::int32_t code = 100;
  static constexpr const char* title = "VecCplx64, length=%d";
};
template <>
struct StorageKind<VecReal64> {
  static constexpr std::int32_t code = 101;
  static constexpr const char* title = "VecReal64, length=%d";
};
template <>
struct StorageKind<VecCplx32> {
  static constexpr std::int32_t code = 102;
  static constexpr const char* title = "VecCplx32, length=%d";
};
template <>
struct StorageKind<VecReal32> {
  static constexpr std::int32_t code = 103;
  static constexpr const char* title = "VecReal32, length=%d";
};

// Taken from the pointer that GetPtr returns, so the byte counts follow the vector's real element
// type.
template <class V>
using Element = std::remove_reference_t<decltype(*std::declval<V&>().GetPtr())>;

// Lowest byte first: 1000 is 0x3E8 and becomes E8 03 00 00. The unsigned copy gives -1 four FF
// bytes.
void PutInt(Header& h, int offset, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) h[offset + i] = static_cast<unsigned char>(bits >> (8 * i));
}

std::int32_t GetInt(const Header& h, int offset) {
  std::uint32_t bits = 0;
  // Each byte is widened to unsigned before the shift; as an int, a top byte of 0x80 or more would
  // run into the sign bit.
  for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(h[offset + i]) << (8 * i);
  return static_cast<std::int32_t>(bits);
}

// Stores the bit pattern unchanged: 1.5f is 0x3FC00000, written as 00 00 C0 3F.
void PutFloat(Header& h, int offset, float value) {
  PutInt(h, offset, std::bit_cast<std::int32_t>(value));
}

float GetFloat(const Header& h, int offset) {
  return std::bit_cast<float>(GetInt(h, offset));
}

struct HeaderValues {
  float value1 = 0, value2 = 0, value3 = 0;
};

template <class V>
Header MakeHeader(int length, const HeaderValues& values) {
  // Zeroing everything first fixes the title padding and the reserved bytes, so equal vectors give
  // identical files.
  Header h{};
  // The longest title has 18 characters plus ten digits, well inside the 64 bytes with its
  // terminator.
  std::snprintf(reinterpret_cast<char*>(h.data()), kTitleBytes, StorageKind<V>::title, length);
  PutInt(h, kMarkerOffset, kMarker);
  PutInt(h, kVersionOffset, kVersion);
  PutInt(h, kTypeOffset, StorageKind<V>::code);
  PutInt(h, kLengthOffset, length);
  PutFloat(h, kValuesOffset, values.value1);
  PutFloat(h, kValuesOffset + 4, values.value2);
  PutFloat(h, kValuesOffset + 8, values.value3);
  return h;
}

void WriteAll(detail::CFile& file, const void* bytes, std::size_t count) {
  // A count of zero skips the call, so the pointer of an empty vector is not handed to fwrite.
  if (count > 0 && std::fwrite(bytes, 1, count, file.get()) != count)
    throw DSPLException(DSPL_FILE_WRITE_ERROR);
}

template <class V>
void StoreVector(const V& v, const char* path, const HeaderValues& values) {
  const Header h = MakeHeader<V>(v.GetSize(), values);
  detail::CFile file(path, "wb");
  WriteAll(file, h.data(), h.size());
  WriteAll(file, v.GetPtr(), static_cast<std::size_t>(v.GetSize()) * sizeof(Element<V>));
  // Buffered bytes may reach the disk only at this point, so a full disk can show up here after
  // both writes succeeded.
  if (!file.Close()) throw DSPLException(DSPL_FILE_WRITE_ERROR);
}

// Takes exactly 108 bytes and leaves the position at the first sample, where ReadElements and the
// range skip start counting.
Header ReadHeader(detail::CFile& file) {
  Header h;
  if (std::fread(h.data(), 1, h.size(), file.get()) != h.size()) throw DSPLException(DSPL_FILE_READ_ERROR);
  return h;
}

template <class V>
void CheckKind(const Header& h) {
  // Version goes first, so a file with both fields wrong reports the version.
  if (GetInt(h, kVersionOffset) != kVersion) throw DSPLException(DSPL_FILE_VERSION_ERROR);
  if (GetInt(h, kTypeOffset) != StorageKind<V>::code) throw DSPLException(DSPL_FILE_TYPE_ERROR);
}

// Reads count elements from the current position; a length that the file cannot hold (negative,
// or more bytes than remain) is a read error before anything is allocated.
template <class V>
void ReadElements(V& v, detail::CFile& file, long long count) {
  // 64-bit arithmetic holds the largest case, 2147483647 * 16 = 34359738352.
  const long long bytes = count * static_cast<long long>(sizeof(Element<V>));
  // A negative count gives negative bytes, which would pass the size comparison, so it needs its
  // own test. Extra bytes after the samples are accepted.
  if (count < 0 || bytes > file.RemainingBytes()) throw DSPLException(DSPL_FILE_READ_ERROR);
  v.Resize(static_cast<int>(count));
  const auto wanted = static_cast<std::size_t>(bytes);
  if (wanted > 0 && std::fread(v.GetPtr(), 1, wanted, file.get()) != wanted)
    throw DSPLException(DSPL_FILE_READ_ERROR);
}

// Runs a load; whatever it throws leaves the vector empty.
template <class V, class Step>
void LoadEmptyingOnFailure(V& v, Step step) {
  // Old contents go before the step runs. The second Resize below is needed because ReadElements
  // may have sized the vector before its fread came up short.
  v.Resize(0);
  try {
    step();
  } catch (...) {
    v.Resize(0);
    throw;
  }
}

template <class V>
void LoadVector(V& v, const char* path) {
  LoadEmptyingOnFailure(v, [&] {
    detail::CFile file(path, "rb");
    const Header h = ReadHeader(file);
    CheckKind<V>(h);
    ReadElements(v, file, GetInt(h, kLengthOffset));
  });
}

}  // namespace

void VecReal32::Store(const char* path) const {
  StoreVector(*this, path, {});
}
void VecReal64::Store(const char* path) const {
  StoreVector(*this, path, {});
}
void VecCplx32::Store(const char* path) const {
  StoreVector(*this, path, {});
}
void VecCplx64::Store(const char* path) const {
  StoreVector(*this, path, {});
}

void VecCplx32::Store(const char* path, float value1, float value2, float value3) const {
  StoreVector(*this, path, {value1, value2, value3});
}

void VecReal32::Load(const char* path) {
  LoadVector(*this, path);
}
void VecReal64::Load(const char* path) {
  LoadVector(*this, path);
}
void VecCplx32::Load(const char* path) {
  LoadVector(*this, path);
}
void VecCplx64::Load(const char* path) {
  LoadVector(*this, path);
}

void VecCplx32::Load(const char* path, int offset, int count) {
  LoadEmptyingOnFailure(*this, [&] {
    // Checked inside the guarded step so that bad arguments empty the vector too.
    if (offset < 0 || count < 0) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
    detail::CFile file(path, "rb");
    const Header h = ReadHeader(file);
    CheckKind<VecCplx32>(h);
    // The sum is formed in 64 bits, so two large int arguments cannot wrap below the length.
    if (static_cast<long long>(offset) + count > GetInt(h, kLengthOffset))
      throw DSPLException(DSPL_FILE_READ_ERROR);
    const long long skip = static_cast<long long>(offset) * static_cast<long long>(sizeof(Cplx32));
    // fseek may move past the end without an error, so the remaining bytes are compared first.
    if (skip > file.RemainingBytes() || std::fseek(file.get(), static_cast<long>(skip), SEEK_CUR) != 0)
      throw DSPLException(DSPL_FILE_READ_ERROR);
    ReadElements(*this, file, count);
  });
}

// Leaves the vector itself alone. A short header throws before any output is set; a wrong version
// or type throws with the floats set and length unchanged. The length is returned as the header
// states it, without comparing it with the file's size.
void VecCplx32::Load(const char* path, int& length, float& value1, float& value2, float& value3) {
  detail::CFile file(path, "rb");
  const Header h = ReadHeader(file);
  value1 = GetFloat(h, kValuesOffset);
  value2 = GetFloat(h, kValuesOffset + 4);
  value3 = GetFloat(h, kValuesOffset + 8);
  CheckKind<VecCplx32>(h);
  length = GetInt(h, kLengthOffset);
}

}  // namespace DSPL
