// IQK time-data files: "<d><L digits><L header bytes>", then frames of 4120 bytes (a 24-byte
// frame header and 1024 four-byte sample slots: Q (or phase) at byte 0, I (or amplitude) at
// byte 2, signed 16-bit little-endian), then one correction block of the same shape.
#include "dspl/iqk_reader.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "c_file.h"

namespace DSPL {
namespace {

constexpr int kFrameHeaderBytes = 24;
constexpr int kSlots = 1024;
constexpr int kFrameBytes = kFrameHeaderBytes + 4 * kSlots;
constexpr int kMaxTokens = 100;
constexpr std::size_t kMaxNameLength = 40;
// GetHeader copies a value with its terminator, so a caller's buffer of 61 characters is enough
// for whatever the header holds.
constexpr std::size_t kMaxValueLength = 60;
constexpr const char* kDelimiters = " \r\t\n=";
// This is 1/128, exact in binary: a raw word of 256 in the correction block becomes 2.0.
constexpr double kCorrectionUnit = 0.0078125;

// DecodeFrameHeader fills twelve 16-bit words, so the struct must stay exactly as large as the
// header in the file.
static_assert(sizeof(FrameHeader) == kFrameHeaderBytes);

// Puts the low byte first and reinterprets the 16 bits as signed: bytes FF FF give 65535 and then
// −1. Working byte by byte makes the result independent of the host's byte order.
int Word(const unsigned char* p) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}

FrameHeader DecodeFrameHeader(const unsigned char* p) {
  FrameHeader h;
  for (int w = 0; w < 12; ++w) h.words[w] = static_cast<unsigned short>(p[2 * w] | (p[2 * w + 1] << 8));
  return h;
}

bool MarksCartesian(const FrameHeader& h) {
  return h.words[3] == 0xFFFF && h.words[4] == 0xFFFF;
}
bool MarksPolar(const FrameHeader& h) {
  return h.words[1] == 0xFFFF && h.words[2] == 0xFFFF;
}

// The C library's leading-integer rule, held to the int range.
int LeadingInteger(const std::string& text) {
  // Text without leading digits gives 0, and "12.5" gives 12. strtol saturates at the range of
  // long, and the clamp then narrows that to int without wrapping.
  const long value = std::strtol(text.c_str(), nullptr, 10);
  return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

double LeadingNumber(const std::string& text) {
  return std::strtod(text.c_str(), nullptr);
}

[[noreturn]] void RejectFile() {
  throw DSPLException(DSPL_FILE_READ_ERROR);
}

// Runs of delimiters count as one, and "=" is treated like white space, so "Bins = 512" gives
// "Bins" and "512". Tokens after the first 100 are dropped, which bounds the header to 50 entries.
std::vector<std::string> SplitTokens(const std::string& text) {
  std::vector<std::string> tokens;
  std::size_t at = text.find_first_not_of(kDelimiters);
  while (at != std::string::npos && static_cast<int>(tokens.size()) < kMaxTokens) {
    const std::size_t end = text.find_first_of(kDelimiters, at);
    tokens.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    at = end == std::string::npos ? end : text.find_first_not_of(kDelimiters, end);
  }
  return tokens;
}

// Runs an extraction; whatever it throws leaves every output empty.
template <class Step, class... Outputs>
auto EmptyOnFailure(Step step, Outputs&... outputs) {
  // The readers may have sized and partly filled their outputs before a frame fails. Emptying them
  // before the rethrow keeps a caller from taking half a recording for a full one.
  try {
    return step();
  } catch (...) {
    (outputs.Resize(0), ...);
    throw;
  }
}

template <class V>
void CopyWidened(V& out, const VecCplx32& in, int from, int count) {
  out.Resize(count);
  for (int i = 0; i < count; ++i) out[i] = {in[from + i].re, in[from + i].im};
}

}  // namespace

// Reads the length prefix, then the header text. With "3150" at the start, d is 3 and L is 150, so
// the frames begin at offset 1 + 3 + 150 = 154.
IQKReader::IQKReader(const char* filePath) {
  detail::CFile file(filePath, "rb");
  path = filePath;
  const int digitCount = std::fgetc(file.get()) - '0';
  // An empty file ends up here as well, since EOF minus '0' is negative. At most nine digits keep
  // the header length below 10^9, so dataOffset fits an int.
  if (digitCount < 1 || digitCount > 9) RejectFile();
  long long headerLength = 0;
  for (int i = 0; i < digitCount; ++i) {
    const int c = std::fgetc(file.get());
    if (c < '0' || c > '9') RejectFile();
    headerLength = headerLength * 10 + (c - '0');
  }
  // Has to come before the string is created: otherwise a few digits could demand an allocation
  // far larger than the file.
  if (headerLength > file.RemainingBytes()) RejectFile();
  std::string text(static_cast<std::size_t>(headerLength), '\0');
  if (std::fread(text.data(), 1, text.size(), file.get()) != text.size()) RejectFile();
  dataOffset = static_cast<int>(1 + digitCount + headerLength);
  // The header text ends at its first zero byte, if it has one. The stored values therefore
  // contain no zero byte, which GetHeader relies on when it copies them as C strings.
  ParseHeader(text.substr(0, text.find('\0')));
}

IQKReader::~IQKReader() = default;

void IQKReader::ParseHeader(const std::string& text) {
  const std::vector<std::string> tokens = SplitTokens(text);
  // Tokens pair up as name and value; a name left over at the end gets an empty value. Repeated
  // names are all stored, but FindEntry returns the first.
  for (std::size_t k = 0; k < tokens.size(); k += 2) {
    header.push_back({tokens[k].substr(0, kMaxNameLength),
                      k + 1 < tokens.size() ? tokens[k + 1].substr(0, kMaxValueLength) : std::string()});
  }
  const auto value = [&](const char* name, const char* fallback) {
    const HeaderEntry* entry = FindEntry(name);
    return entry ? entry->value : std::string(fallback);
  };
  fftPoints = LeadingInteger(value("FFTPoints", "0"));
  bins = LeadingInteger(value("Bins", "0"));
  blockSize = LeadingInteger(value("BlockSize", "0"));
  validFrames = LeadingInteger(value("ValidFrames", "0"));
  multiFrames = LeadingInteger(value("MultiFrames", "1"));
  maxInputLevel = LeadingNumber(value("MaxInputLevel", "0"));
  levelOffset = LeadingNumber(value("LevelOffset", "0"));
  gainOffset = LeadingNumber(value("GainOffset", "0"));
  iOffset = LeadingNumber(value("IOffset", "0"));
  qOffset = LeadingNumber(value("QOffset", "0"));
  centerFrequency = Convert(value("CenterFrequency", "0").c_str());
  span = Convert(value("Span", "0").c_str());
  unitPeriod = Convert(value("UnitPeriod", "0").c_str());
  frameLength = Convert(value("FrameLength", "0").c_str());

  // fftPoints and blockSize are divisors later on, so neither may be 0. The upper limit of 1024
  // keeps the decoders inside the sample slots of one frame.
  if (fftPoints < 1 || fftPoints > kSlots || blockSize < 1 || validFrames < 0) RejectFile();
  // Guarantees that validFrames * fftPoints and blockSize * fftPoints fit an int. ReadClipped
  // forms the first product in plain int arithmetic and depends on this.
  if (validFrames > INT_MAX / fftPoints || blockSize > INT_MAX / fftPoints) RejectFile();
  // The three header levels add up in decibels and are turned into an amplitude factor: a sum of
  // 10 gives sqrt(2 * 10 / 20) = 1, a sum of 30 gives 10.
  const double level = gainOffset + maxInputLevel + levelOffset;
  scalingFactor = std::sqrt(2 * std::pow(10.0, level / 10) / 20);
  // Rounds up, in 64 bits because the sum may exceed an int. The short block comes first: 10
  // frames in blocks of 4 make 3 blocks, the first with 10 − 2 * 4 = 2 frames.
  nofBlocks = static_cast<int>((static_cast<long long>(validFrames) + blockSize - 1) / blockSize);
  firstBlockSize = validFrames - (nofBlocks - 1) * blockSize;
}

// The result points into the header list, and null means not found. Names must match exactly,
// including case, and a null name is simply not found.
const IQKReader::HeaderEntry* IQKReader::FindEntry(const char* name) const {
  if (!name) return nullptr;
  const auto found =
      std::find_if(header.begin(), header.end(), [&](const HeaderEntry& e) { return e.name == name; });
  return found == header.end() ? nullptr : &*found;
}

// The value buffer is written in either case: an unknown name stores an empty string and returns
// false.
bool IQKReader::GetHeader(const char* name, char* value) const {
  const HeaderEntry* entry = FindEntry(name);
  // The conditional yields a temporary copy even for a found entry; binding it to the reference
  // keeps it alive until the function returns.
  const std::string& text = entry ? entry->value : std::string();
  std::memcpy(value, text.c_str(), text.size() + 1);
  return entry != nullptr;
}

void IQKReader::ListHeader() const {
  for (const HeaderEntry& e : header) std::printf("%s = %s\n", e.name.c_str(), e.value.c_str());
}

// Scales the number by a unit letter in the last position: "2.5M" gives 2.5e6, while "2.5m" gives
// 2.5e-3. Another last character leaves the number as it is; null and empty text give 0.
double IQKReader::Convert(const char* text) {
  static constexpr struct {
    char suffix;
    double factor;
  } kUnits[] = {{'G', 1e9},  {'M', 1e6},  {'K', 1e3},  {'k', 1e3},
                {'m', 1e-3}, {'u', 1e-6}, {'n', 1e-9}, {'p', 1e-12}};
  if (!text) return 0;
  const double number = std::strtod(text, nullptr);
  const std::size_t length = std::strlen(text);
  if (length == 0) return number;
  for (const auto& unit : kUnits) {
    if (text[length - 1] == unit.suffix) return number * unit.factor;
  }
  return number;
}

bool IQKReader::Compare(double a, double b, double tolerance) {
  // The absolute value makes a negative tolerance act like a positive one. Both bounds are
  // inclusive, and a NaN operand compares as false.
  const double t = std::fabs(tolerance);
  return b - t <= a && a <= b + t;
}

bool IQKReader::Compare(double a, const char* text, const char* toleranceText) {
  return Compare(a, Convert(text), Convert(toleranceText));
}

// Checks that the file holds frames frame .. frame + count − 1, calls resize with their sample
// count, then hands each frame's samples to decode(k, samples).
template <class Decode>
void IQKReader::ReadFrames(int frame, int count, FrameHeader* headers, Decode&& decode) const {
  // The limit on count keeps fftPoints * count, the size handed to resize, within an int.
  if (frame < 0 || count < 0 || count > INT_MAX / fftPoints)
    throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
  detail::CFile file(path.c_str(), "rb");
  // Computed in 64 bits, since 4120 * frame exceeds an int from frame 521234 on. The test against
  // LONG_MAX matters where long has 32 bits.
  const long long offset = dataOffset + static_cast<long long>(kFrameBytes) * frame;
  if (offset > LONG_MAX || std::fseek(file.get(), static_cast<long>(offset), SEEK_SET) != 0) RejectFile();
  // The size check precedes resize, so the outputs grow only for frames the file really contains.
  if (static_cast<long long>(kFrameBytes) * count > file.RemainingBytes()) RejectFile();
  decode.resize(fftPoints * count);
  std::array<unsigned char, kFrameBytes> bytes;
  for (int k = 0; k < count; ++k) {
    // Reads the full 4120 bytes even when fftPoints is below 1024; the unused slots are skipped
    // that way and the next read starts on a frame boundary.
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) RejectFile();
    const FrameHeader h = DecodeFrameHeader(bytes.data());
    // headers may be null; otherwise it needs room for count entries.
    if (headers) headers[k] = h;
    decode(k, h, bytes.data() + kFrameHeaderBytes);
  }
}

namespace {

// A decoder for ReadFrames: `resize` sizes the outputs once the frames are known to exist,
// `slot` stores one sample slot (index within the output, Q word, I word).
template <class Resize, class Slot>
struct SlotDecoder {
  int fftPoints;
  Resize resize;
  Slot slot;
  // Header of the frame decoded most recently. It can be read after ReadFrames only if the decoder
  // was passed as a named object, as GetIQData2 does.
  FrameHeader last{};
  void operator()(int k, const FrameHeader& h, const unsigned char* samples) {
    last = h;
    for (int i = 0; i < fftPoints; ++i)
      slot(k * fftPoints + i, Word(samples + 4 * i), Word(samples + 4 * i + 2));
  }
};

template <class Resize, class Slot>
SlotDecoder<Resize, Slot> MakeDecoder(int fftPoints, Resize resize, Slot slot) {
  return {fftPoints, resize, slot};
}

}  // namespace

bool IQKReader::GetIQData(int frame, int count, FrameHeader* headers, VecCplx32& iq) const {
  // The factor is rounded to float first, although the products are formed in double. Removing the
  // cast would change the last digits of the results.
  const double scale = static_cast<float>(scalingFactor);
  return EmptyOnFailure(
      [&] {
        ReadFrames(frame, count, headers,
                   MakeDecoder(
                       fftPoints, [&](int n) { iq.Resize(n); },
                       [&](int at, int q, int i) {
                         iq[at] = {static_cast<float>((i - iOffset) * scale),
                                   static_cast<float>((q - qOffset) * scale)};
                       }));
        return true;
      },
      iq);
}

// Keeps the raw words in a and b and converts them after reading, because the frame headers decide
// between Cartesian and polar data. The header of the last frame read decides for the whole
// request.
bool IQKReader::GetIQData2(int frame, int count, FrameHeader* headers, VecCplx32& iq) const {
  VecReal32 a, b;
  return EmptyOnFailure(
      [&] {
        auto decoder = MakeDecoder(
            fftPoints,
            [&](int n) {
              a.Resize(n);
              b.Resize(n);
              iq.Resize(n);
            },
            [&](int at, int q, int i) {
              a[at] = static_cast<float>(i);
              b[at] = static_cast<float>(q);
            });
        ReadFrames(frame, count, headers, decoder);
        // Without a frame there is no header to examine, so an empty request must return before
        // the marker tests, which would otherwise throw.
        if (count == 0) return true;
        const float scale = static_cast<float>(scalingFactor);
        const float io = static_cast<float>(iOffset), qo = static_cast<float>(qOffset);
        if (MarksCartesian(decoder.last)) {
          for (int n = 0; n < a.GetSize(); ++n) iq[n] = {(a[n] - io) * scale, (b[n] - qo) * scale};
        } else if (MarksPolar(decoder.last)) {
          for (int n = 0; n < a.GetSize(); ++n)
            iq[n] = {(a[n] * std::cos(b[n]) + io) * scale, (a[n] * std::sin(b[n]) + qo) * scale};
        } else {
          throw DSPLException(DSPL_FILE_OPEN_ERROR);
        }
        return true;
      },
      iq);
}

// Delivers the words without offset or scaling: first takes the one at byte 2, second the one at
// byte 0. The caller tells I/Q from amplitude/phase by the headers. Float holds 16-bit values
// exactly.
bool IQKReader::GetRawIQAPData(int frame, int count, FrameHeader* headers, VecReal32& first,
                               VecReal32& second) const {
  return EmptyOnFailure(
      [&] {
        ReadFrames(frame, count, headers,
                   MakeDecoder(
                       fftPoints,
                       [&](int n) {
                         first.Resize(n);
                         second.Resize(n);
                       },
                       [&](int at, int q, int i) {
                         first[at] = static_cast<float>(i);
                         second[at] = static_cast<float>(q);
                       }));
        return true;
      },
      first, second);
}

template <class V>
bool IQKReader::ReadFlatness(FrameHeader* header, V& first, V& second, double scale,
                             double secondSign) const {
  using T = std::remove_reference_t<decltype(first[0])>;
  return EmptyOnFailure(
      [&] {
        // Frame index validFrames is the one just past the last valid frame, which is where the
        // correction block lies.
        ReadFrames(validFrames, 1, header,
                   MakeDecoder(
                       fftPoints,
                       [&](int n) {
                         first.Resize(n);
                         second.Resize(n);
                       },
                       [&](int at, int word0, int word1) {
                         // Here first takes the word at byte 0, the reverse of the sample readers.
                         // With the arguments of GetFlatness, words 256 and 128 become 2.0 and
                         // −1.0.
                         first[at] = static_cast<T>(word0 * scale);
                         second[at] = static_cast<T>(secondSign * word1 * scale);
                       }));
        return true;
      },
      first, second);
}

bool IQKReader::GetFlatness(FrameHeader* header, VecReal32& first, VecReal32& second) const {
  return ReadFlatness(header, first, second, kCorrectionUnit, -1);
}

bool IQKReader::GetFlatness(FrameHeader* header, VecReal64& first, VecReal64& second) const {
  return ReadFlatness(header, first, second, kCorrectionUnit, -1);
}

bool IQKReader::GetFlatness(VecReal32& first, VecReal32& second) const {
  FrameHeader scratch;
  return GetFlatness(&scratch, first, second);
}

// Scale and sign of 1 leave the words of the correction block unchanged.
bool IQKReader::GetRawFlatness(FrameHeader* header, VecReal32& first, VecReal32& second) const {
  return ReadFlatness(header, first, second, 1, 1);
}

// Samples start .. start + count − 1, from the frames that hold them read whole.
template <class V>
bool IQKReader::ReadRange(int start, int count, V& iq) const {
  // Negative arguments throw with iq untouched, whereas a range past the last valid sample empties
  // iq before throwing.
  if (start < 0 || count < 0) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
  if (static_cast<long long>(start) + count > static_cast<long long>(validFrames) * fftPoints) {
    iq.Resize(0);
    RejectFile();
  }
  return EmptyOnFailure(
      [&] {
        // With 512 points, start 500 and count 600, the last sample is 1099 in frame 2, so frames
        // 0 to 2 are read and copying begins at sample 500. A count of 0 needs its own case,
        // because the formula could yield one frame.
        const int first = start / fftPoints;
        const int frames = count == 0 ? 0 : (start + count - 1) / fftPoints - first + 1;
        VecCplx32 frameSamples;
        GetIQData(first, frames, nullptr, frameSamples);
        CopyWidened(iq, frameSamples, start - first * fftPoints, count);
        return true;
      },
      iq);
}

template <class V>
int IQKReader::ReadClipped(int start, int count, V& iq) const {
  if (start < 0 || count < 0) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
  // A start past the recording is no error here: the result is 0 and iq keeps its contents.
  if (start / fftPoints >= validFrames) return 0;
  // With 2 frames of 512 points, start 1000 and count 100 leave 24 samples. The return value tells
  // the caller how many were delivered.
  const int clipped = std::min(count, validFrames * fftPoints - start);
  ReadRange(start, clipped, iq);
  return clipped;
}

bool IQKReader::ReadIQData(int start, int count, VecCplx32& iq) const {
  return ReadRange(start, count, iq);
}
bool IQKReader::ReadIQData(int start, int count, VecCplx64& iq) const {
  return ReadRange(start, count, iq);
}

// The first argument is ignored; it merely selects the clipping overload, which shortens a range
// where the three-argument form throws.
int IQKReader::ReadIQData(int, int start, int count, VecCplx32& iq) const {
  return ReadClipped(start, count, iq);
}
int IQKReader::ReadIQData(int, int start, int count, VecCplx64& iq) const {
  return ReadClipped(start, count, iq);
}

}  // namespace DSPL
