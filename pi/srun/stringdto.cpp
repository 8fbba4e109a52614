/*
 * Implements string data elements for a parser and its responses. One kind reads a quoted string
 * from the driver into a buffer, one refers to constant text, and one calls a writer function when
 * the response is due; the last two cannot be parsed into. Buffered and constant strings share a
 * response path that writes the text in double quotes with inner quotes doubled. A list helper at
 * the end builds a buffered string in a single memory block and hands it to the list.
 */
#include "srun/stringdto.h"

#include "copiedoutput.h"

#include "srun/driver.h"
#include "srun/dtolist.h"
#include "srun/dtomemory.h"
#include "srun/helpbuffer.h"

#include <cstring>
#include <new>

namespace {

// A length of -1 asks for measuring. Other negative values, and -1 with a null text, come back
// unchanged for the caller to judge.
int textLength(const char* text, int length) {
  return length == -1 && text != nullptr ? static_cast<int>(std::strlen(text)) : length;
}

constexpr int kPieceCapacity = 512;
using CopiedOutput = CopiedOutputSrun<kPieceCapacity>;

// Writes the text between double quotes, each quote in it twice. A text without quotes that
// fits one piece goes out with its quotes in a single copy; otherwise runs between quotes go
// out in pieces.
void writeQuoted(DriverSrun& driver, const char* text, int length) {
  const auto size = static_cast<std::size_t>(length);
  // The two bytes held back are for the enclosing quotes, so 510 characters is the longest text
  // for the single copy. An empty text takes this way too and gives two quotes.
  if (length <= kPieceCapacity - 2 && std::memchr(text, '"', size) == nullptr) {
    char piece[kPieceCapacity];
    piece[0] = '"';
    std::memcpy(piece + 1, text, size);
    piece[length + 1] = '"';
    driver.putBufCopy(piece, length + 2);
    return;
  }
  CopiedOutput output(driver);
  output.put('"');
  const char* const end = text + length;
  while (text != end) {
    const char* quote =
        static_cast<const char*>(std::memchr(text, '"', static_cast<std::size_t>(end - text)));
    // The run includes the quote it found, and the extra put doubles it. For a"b the output is a
    // quote, a", a second quote, b and the closing quote: "a""b".
    const char* runEnd = quote != nullptr ? quote + 1 : end;
    output.put(text, static_cast<int>(runEnd - text));
    if (quote != nullptr) output.put('"');
    text = runEnd;
  }
  output.put('"');
}

}  // namespace

// GenericStringSrun

void GenericStringSrun::unexpectedInput(int& code, const char*& text) const {
  code = 151;
  text = "Unexpected input following string data";
}

void GenericStringSrun::helpType(HelpBufferSrun& help) const {
  help.append("<string>");
}

void GenericStringSrun::writeResponse(DriverSrun* driver, ParseStatusSrun& status) {
  if (!checkSrun(driver != nullptr)) {
    return;
  }
  // An empty string is written from a literal, so characters() is not needed for it.
  writeQuoted(*driver, length_ > 0 ? characters() : "", length_);
  setBusy(0);
  status.setSuccess();
}

// StringBufDTO

StringBufDTO::StringBufDTO() : StringBufDTO(defaultCapacity, 1) {}

StringBufDTO::StringBufDTO(int capacity, BoolSrun owns) {
  checkSrun(capacity >= 0);
  buffer_.create(capacity, nullptr, 0, owns);
}

// A null text cannot be borrowed, so it gets an owned buffer even when no copy was asked for. In
// that branch the owns argument has no effect, and a negative length counts as 0.
StringBufDTO::StringBufDTO(const char* text, int length, BoolSrun copy, BoolSrun owns) {
  checkSrun(length >= 0);
  const int size = length > 0 ? length : 0;
  if (copy != 0 || text == nullptr) {
    buffer_.create(size, text, size, 1);
  } else {
    buffer_.borrow(text, size, owns);
  }
  length_ = size;
}

StringBufDTO::StringBufDTO(char* storage, int capacity, const char* text, int length) {
  buffer_.place(storage, capacity, text, length, 1);
  length_ = buffer_.length();
}

// Object and characters share one allocation, with the characters directly behind the object.
// Returns null when no memory is left, so the caller must test the result.
StringBufDTO* StringBufDTO::createDynamic(const char* text, int length) {
  constexpr std::size_t kObjectBytes = sizeof(StringBufDTO);
  void* block = allocateDTOMemory(kObjectBytes + defaultCapacity + 1);
  if (block == nullptr) return nullptr;
  char* const storage = static_cast<char*>(block) + kObjectBytes;
  auto* item = ::new (block) StringBufDTO(storage, defaultCapacity, text, length);
  item->makeDynamic();
  return item;
}

// A null text or a negative length other than -1 leaves the old value in place. With copy the
// stored length is what copyIn returns; without it the buffer refers to the caller's text and owns
// tells whether it takes that over.
void StringBufDTO::setValue(const char* text, int length, BoolSrun copy, BoolSrun owns) {
  if (!checkSrun(text != nullptr)) {
    return;
  }
  length = textLength(text, length);
  if (!checkSrun(length >= 0)) {
    return;
  }
  if (copy != 0) {
    length_ = buffer_.copyIn(text, length);
  } else {
    buffer_.borrow(text, length, owns);
    length_ = length;
  }
}

// Hands out the buffer itself, so writing through the pointer changes this string.
char* StringBufDTO::value(int& length) const {
  length = length_;
  return buffer_.data();
}

char StringBufDTO::charAt(int index) const {
  // The index equal to the length is allowed if the buffer reaches that far: with length 3, index
  // 3 passes at capacity 256 but fails at capacity 3.
  if (!checkSrun(index >= 0 && index <= length_ && index < buffer_.capacity())) {
    return '\0';
  }
  return buffer_.data()[index];
}

void StringBufDTO::store(char ch, ParseStatusSrun& status) {
  if (length_ >= buffer_.capacity()) {
    status.setError(150, "String too large");
    return;
  }
  buffer_.data()[length_++] = ch;
}

// Accepts either quote character and reads up to the same one. Elements are examined while held
// and consumed only once dealt with, so a wrong first character or one that does not fit stays
// with the driver.
void StringBufDTO::parse(DriverSrun* driver, ParseStatusSrun& status, SuffixDTO* suffix) {
  checkSrun(suffix == nullptr);
  checkSrun(buffer_.data() != nullptr);
  if (!checkSrun(driver != nullptr)) {
    return;
  }
  status.setSuccess();
  driver->skipWhiteSpace();
  const DriverMsgSrun& first = driver->heldElement();
  if (!first.isDataStream()) {
    status.setFromElement(first);
    driver->consume();
    return;
  }
  if (!first.isCharacter('\'') && !first.isCharacter('"')) {
    status.setSoftError(104, "Unrecognized string data");
    return;
  }
  // Copied before consume, because first refers to the element the driver holds.
  const char quote = first.character();
  driver->consume();
  // Reset only after an opening quote was seen, so a refused start keeps the old value.
  length_ = 0;
  while (status.isSuccess()) {
    const DriverMsgSrun& element = driver->heldElement();
    if (!element.isDataStream()) {
      status.setFromElement(element);
      driver->consume();
      return;
    }
    // Any end of the message stops the string, an end of line on a stream link too:
    // a missing closing quote must not swallow the messages that follow.
    if (element.endsMessage() || !element.isChar()) {
      status.setError(151, "Premature termination");
      return;
    }
    const char ch = element.character();
    // A quote may be the end or the first half of a doubled one, which only the next element
    // tells. In 'it''s' the second of the pair is stored once, giving it's; anything else ends the
    // string and stays held.
    if (ch == quote) {
      driver->consume();
      if (!driver->heldElement().isCharacter(quote)) {
        return;
      }
    }
    store(ch, status);
    if (status.isSuccess()) {
      driver->consume();
    }
  }
}

void StringBufDTO::checkInvariants() const {
  checkSrun(dtoClass() == StringDTOClassSrun);
  buffer_.checkInvariants();
  checkSrun(length_ >= 0 && length_ <= buffer_.capacity());
}

// Allowed only when the object does not own its buffer.
void StringBufDTO::makePooled() {
  if (checkSrun(buffer_.owns() == 0)) {
    setStorageClass(PooledDTOSrun);
  }
}

// StringConstDTO

StringConstDTO::StringConstDTO() : text_("") {}

// The empty literal goes in first, so a null argument still leaves text_ pointing to something.
StringConstDTO::StringConstDTO(const char* text, int length) : text_("") {
  setValue(text, length);
}

// Keeps the pointer without copying, so the text must outlive this object.
void StringConstDTO::setValue(const char* text, int length) {
  if (!checkSrun(text != nullptr)) {
    return;
  }
  text_ = text;
  length_ = textLength(text, length);
}

char StringConstDTO::charAt(int index) const {
  // Stricter than the buffered string: the index equal to the length is refused.
  if (!checkSrun(index >= 0 && index < length_)) {
    return '\0';
  }
  return text_[index];
}

void StringConstDTO::parse(DriverSrun*, ParseStatusSrun&, SuffixDTO*) {
  assertFailedSrun();
}

void StringConstDTO::unexpectedInput(int& code, const char*& text) const {
  assertFailedSrun();
  GenericStringSrun::unexpectedInput(code, text);
}

void StringConstDTO::checkInvariants() const {
  checkSrun(dtoClass() == StringDTOClassSrun);
  checkSrun(text_ != nullptr);
}

// StringFftsDTO

StringFftsDTO::StringFftsDTO(int a0, int a1, int a2, int a3, WriterSrun writer)
    : arguments_{a0, a1, a2, a3}, writer_(writer) {}

void StringFftsDTO::parse(DriverSrun*, ParseStatusSrun&, SuffixDTO*) {
  assertFailedSrun();
}

void StringFftsDTO::unexpectedInput(int& code, const char*& text) const {
  assertFailedSrun();
  code = 151;
  text = "Unexpected input following string data";
}

void StringFftsDTO::writeResponse(DriverSrun* driver, ParseStatusSrun& status) {
  // Without a driver or writer nothing is written, yet the element still leaves the busy state
  // with success.
  if (checkSrun(driver != nullptr) && writer_ != nullptr) {
    writer_(driver, arguments_[0], arguments_[1], arguments_[2], arguments_[3]);
  }
  setBusy(0);
  status.setSuccess();
}

// The list's string helper: a dynamic StringBufDTO holding at most 256 characters.
void DTOListSrun::addString(const char* text, ParseStatusSrun& status) {
  // The search for the terminator stops at the capacity, so a longer text is cut without an error.
  // A null text becomes an empty string.
  const int length = text != nullptr ? static_cast<int>(strnlen(text, StringBufDTO::defaultCapacity)) : 0;
  StringBufDTO* item = StringBufDTO::createDynamic(text != nullptr ? text : "", length);
  if (item == nullptr) {
    status.setError(225, "Out of memory");
    return;
  }
  add(item, status);
  if (!status.isSuccess()) {
    // The list did not take the item, so it is deleted here.
    item->deleteSelf(1);
  }
}
