// Arbitrary bytes as a vector storage file and as an IQK recording: every reader must either
// deliver data or throw a DSPLException, never read past a buffer or allocate beyond the file.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "dspl/exception.h"
#include "dspl/iqk_reader.h"
#include "dspl/vectors.h"

namespace {

// The process id keeps fuzzers running side by side from overwriting one another's input. The
// string is static, so the pointer taken from c_str() stays valid from one input to the next.
const std::string& InputPath() {
  static const std::string path = "/tmp/dspl-file-readers-fuzz-" + std::to_string(getpid()) + ".bin";
  return path;
}

template <class Step>
void Attempt(Step step) {
  // A DSPLException is an accepted outcome for malformed input. Other exceptions, std::bad_alloc
  // among them, leave the function and show up as a finding.
  try {
    step();
  } catch (const DSPL::DSPLException&) {
  }
}

void LoadStorage(const char* path) {
  Attempt([&] { DSPL::VecReal32().Load(path); });
  Attempt([&] { DSPL::VecReal64().Load(path); });
  Attempt([&] { DSPL::VecCplx64().Load(path); });
  Attempt([&] { DSPL::VecCplx32().Load(path); });
  Attempt([&] { DSPL::VecCplx32().Load(path, 1, 2); });
  Attempt([&] {
    int length = 0;
    float a = 0, b = 0, c = 0;
    DSPL::VecCplx32().Load(path, length, a, b, c);
  });
}

void ReadRecording(const char* path) {
  // A constructor that throws ends the whole recording step, while the inner attempts let the
  // later readers run after an earlier one has failed.
  Attempt([&] {
    const DSPL::IQKReader reader(path);
    // Capped at four, the length of headers, because the readers store one header per frame.
    const int frames = std::min(reader.GetNofValidFrames(), 4);
    DSPL::FrameHeader headers[4];
    DSPL::VecCplx32 iq;
    DSPL::VecReal32 first, second;
    DSPL::VecCplx64 wide;
    char value[61];
    reader.GetHeader("FFTPoints", value);
    Attempt([&] { reader.GetIQData(0, frames, headers, iq); });
    Attempt([&] { reader.GetIQData2(0, frames, headers, iq); });
    Attempt([&] { reader.GetRawIQAPData(0, frames, headers, first, second); });
    Attempt([&] { reader.GetFlatness(first, second); });
    Attempt([&] { reader.ReadIQData(0, 3, std::min(reader.GetNoflSamplesInFile(), 5000), iq); });
    Attempt([&] { reader.ReadIQData(5, 100, wide); });
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* path = InputPath().c_str();
  std::FILE* file = std::fopen(path, "wb");
  if (!file) return 0;
  // An empty input counts as written too, so the readers also meet a file of zero bytes.
  const bool written = std::fwrite(data, 1, size, file) == size;
  std::fclose(file);
  if (written) {
    LoadStorage(path);
    ReadRecording(path);
  }
  std::remove(path);
  return 0;
}
