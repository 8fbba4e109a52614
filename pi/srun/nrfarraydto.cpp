/*
 * Reads and writes comma-separated lists of numbers. NrfArrayDTO owns a float array of fixed size,
 * filled through storeForRepetition after beginElements resets the index. NrfWfmDTO only writes:
 * it passes raw points in chunks through a converter function. NrfWfmInDTO reads lists longer than
 * its array, handing them over one full array at a time.
 */
#include "srun/nrfarraydto.h"

#include "copiedoutput.h"

#include "srun/driver.h"
#include "srun/dtobuffer.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <new>

namespace {

// Holds a few numbers of the list before handing them to the driver.
using ListOutput = CopiedOutputSrun<4 * MaxNumberTextSrun>;

// The number truncated toward zero, held within the range of int.
int truncatedToInt(float value) {
  // Out-of-range values are caught first because converting them to int is undefined. As a float,
  // 2147483647 rounds to 2147483648, so the comparison stops just the values that do not fit.
  if (value >= 2147483647.0f) {
    return std::numeric_limits<int>::max();
  }
  if (value <= -2147483648.0f) {
    return std::numeric_limits<int>::min();
  }
  return static_cast<int>(value);
}

int formatItem(float value, NumericOutputTypesSrun format, char* text, int size) {
  // Infinities and NaN need their own text whatever the format, and must not reach the conversion
  // to int.
  if (!std::isfinite(value)) {
    return formatNonFiniteSrun(value, text, size);
  }
  switch (format) {
    case IntegerOutputSrun:
      return std::snprintf(text, static_cast<std::size_t>(size), "%d", truncatedToInt(value));
    case FixedOutputSrun:
      return formatFixedSrun(value, 4, text, size);
    case EngineeringOutputSrun:
      return formatEngineeringSrun(value, text, size);
  }
  text[0] = '\0';
  return 0;
}

}  // namespace

// NrfArrayDTO

NrfArrayDTO::NrfArrayDTO(int size, NumericOutputTypesSrun format)
    : NrfDTO(0.0, format), items_(nullptr), size_(size > 0 ? size : 0) {
  checkSrun(size >= 0);
  // The extra element keeps the allocation non-empty for size 0, and the parentheses set the
  // values to zero. If memory runs out, size_ becomes 0 so that loops over the items do not touch
  // the null pointer.
  items_ = new (std::nothrow) float[static_cast<std::size_t>(size_) + 1]();
  if (items_ == nullptr) {
    size_ = 0;
  }
}

NrfArrayDTO::~NrfArrayDTO() {
  delete[] items_;
}

void NrfArrayDTO::checkInvariants() const {
  NrfDTO::checkInvariants();
  checkSrun(items_ != nullptr);
  checkSrun(fillIndex_ >= 0 && fillIndex_ <= size_);
}

void NrfArrayDTO::beginElements() {
  fillIndex_ = 0;
  mode_ = CollectingModeSrun;
}

void NrfArrayDTO::endElements() {
  mode_ = CompleteModeSrun;
}

// Only the mode changes; the stored values and the fill index stay.
void NrfArrayDTO::clearElements() {
  mode_ = IdleModeSrun;
}

float NrfArrayDTO::storedValue() const {
  if (outputFormat() == IntegerOutputSrun) {
    return static_cast<float>(roundToIntSrun(value()));
  }
  return static_cast<float>(value());
}

void NrfArrayDTO::storeForRepetition(ParseStatusSrun& status) {
  checkSrun(mode_ == CollectingModeSrun || mode_ == ChunkedModeSrun);
  // A full array refuses the value and keeps what it has.
  if (fillIndex_ >= size_) {
    status.setError(100, "Too much data");
    return;
  }
  items_[fillIndex_++] = storedValue();
  status.setSuccess();
}

void NrfArrayDTO::writeResponse(DriverSrun* driver, ParseStatusSrun& status) {
  if (!checkSrun(driver != nullptr)) {
    return;
  }
  // The index is reset before acquire runs, so values stored during it start at slot 0.
  beginElements();
  if (busy() == 0) {
    ParseStatusSrun acquired;
    acquire(acquired, driver);
  }
  {
    // The inner block ends the life of output before the busy flag is cleared.
    ListOutput output(*driver);
    char text[MaxNumberTextSrun];
    // Writes all size_ items, however many were stored.
    for (int i = 0; i < size_; ++i) {
      if (i > 0) {
        output.put(",", 1);
      }
      output.put(text, formatItem(items_[i], outputFormat(), text, static_cast<int>(sizeof text)));
    }
  }
  setBusy(0);
  status.setSuccess();
  endElements();
}

// NrfWfmDTO

NrfWfmDTO::NrfWfmDTO(const char* source, int pointsPerChunk, int outputWidth, int dataLength,
                     int bytesPerPoint, int repetitions, int stride, ConverterSrun converter)
    : source_(source),
      pointsPerChunk_(pointsPerChunk),
      outputWidth_(outputWidth),
      dataLength_(dataLength),
      bytesPerPoint_(bytesPerPoint),
      repetitions_(repetitions),
      stride_(stride),
      converter_(converter) {
  // Bad arguments are only reported here; writeResponse tests them again before using them.
  checkSrun(pointsPerChunk > 0 && dataLength >= 0 && converter != nullptr);
}

// Each repetition starts stride_ bytes after the one before and is converted in chunks: 10 points
// at 4 per chunk go out as 4, 4 and 2. One text buffer serves all the chunks.
void NrfWfmDTO::writeResponse(DriverSrun* driver, ParseStatusSrun& status) {
  if (!checkSrun(driver != nullptr)) {
    return;
  }
  status.setSuccess();
  if (dataLength_ <= 0 || repetitions_ <= 0) {
    setBusy(0);
    return;
  }
  if (!checkSrun(pointsPerChunk_ > 0 && converter_ != nullptr && source_ != nullptr)) {
    return;
  }
  const int textSize = pointsPerChunk_ * textPerPoint;
  std::unique_ptr<char[]> text(new (std::nothrow) char[static_cast<std::size_t>(textSize) + 1]);
  if (text == nullptr) {
    status.setError(225, "Out of memory");
    return;
  }
  for (int r = 0; r < repetitions_; ++r) {
    // The cast widens the product, so a large offset is not computed in int.
    const char* chunk = source_ + static_cast<std::ptrdiff_t>(r) * stride_;
    for (int done = 0; done < dataLength_;) {
      const int points = dataLength_ - done < pointsPerChunk_ ? dataLength_ - done : pointsPerChunk_;
      int length = converter_(points, points, outputWidth_, bytesPerPoint_, chunk, text.get());
      // A negative length counts as no text, and a longer one is held to the buffer size so that
      // putBufCopy does not read past it.
      length = length < 0 ? 0 : (length > textSize ? textSize : length);
      done += points;
      chunk += static_cast<std::ptrdiff_t>(points) * bytesPerPoint_;
      const bool last = r == repetitions_ - 1 && done == dataLength_;
      // The last character of the whole output is dropped, which suits a converter that ends its
      // text with a separator; earlier chunks keep theirs.
      driver->putBufCopy(text.get(), last && length > 0 ? length - 1 : length);
    }
  }
  setBusy(0);
}

// NrfWfmInDTO

NrfWfmInDTO::NrfWfmInDTO(int size, NumericOutputTypesSrun format) : NrfArrayDTO(size, format) {}

// Unlike the base class, the value that fills the last slot is stored and error 100 is set as
// well. With size 3, the third value is kept and the status already says the array is full.
void NrfWfmInDTO::storeForRepetition(ParseStatusSrun& status) {
  checkSrun(mode_ == CollectingModeSrun || mode_ == ChunkedModeSrun);
  if (fillIndex_ < size_) {
    items_[fillIndex_++] = storedValue();
    status.setSuccess();
  }
  if (fillIndex_ >= size_) {
    status.setError(100, "Too much data");
  }
}

// If data follows that does not end the element, the status stays as the caller set it.
void NrfWfmInDTO::checkTrailing(DriverSrun* driver, ParseStatusSrun& status) {
  if (!checkSrun(driver != nullptr)) {
    return;
  }
  driver->skipWhiteSpace();
  const DriverMsgSrun& next = driver->heldElement();
  if (!next.isDataStream()) {
    status.setFromElement(next);
    driver->consume();
  } else if (endsDataElementSrun(next)) {
    status.setSuccess();
  }
}

// True means the array is full and the caller should use it and call again; false means the list
// ended or failed, as the status tells. With size 4 and 6 values left, the first call answers true
// with 4 and the second false with 2. Each value must be preceded by a comma.
bool NrfWfmInDTO::readMoreElements(DriverSrun* driver, ParseStatusSrun& status) {
  if (!checkSrun(driver != nullptr)) {
    return false;
  }
  beginElements();
  while (driver->heldElement().isCharacter(',')) {
    driver->consume();
    driver->skipWhiteSpace();
    NrfDTO::parse(driver, status, nullptr);
    if (status.isSoft()) {
      // After a comma a number has to follow, so a soft error becomes a hard one.
      status.setError(104, "Unrecognized NRf data");
    }
    if (!status.isSuccess()) {
      return false;
    }
    storeForRepetition(status);
    // This can only be the full array, which is normal here, so the error is cleared.
    if (!status.isSuccess()) {
      status.setSuccess();
      return true;
    }
  }
  const DriverMsgSrun& next = driver->heldElement();
  if (!next.isDataStream()) {
    status.setFromElement(next);
    driver->consume();
  } else if (!next.endsMessage() && !next.isCharacter(';')) {
    status.setError(121, nullptr);
  }
  return false;
}

// Discards the remaining characters in pieces. A piece that comes back short means the raw data
// has run out, so the loop stops.
void NrfWfmInDTO::drainRest(DriverSrun* driver) {
  if (!checkSrun(driver != nullptr)) {
    return;
  }
  constexpr long long piece = 65536;
  while (!driver->heldElement().endsMessage() && driver->heldElement().isChar()) {
    if (discardRawSrun(*driver, piece) < piece) {
      return;
    }
  }
}
