/*
 * Cuts a byte stream into messages at newlines with a state machine that lives across calls, so a
 * chunk may end anywhere, even inside a length field. feed copies in bulk the bytes that cannot
 * change the state and hands advance just the byte that stops a run; block data bypasses advance
 * and is counted down instead. A newline inside quotes still ends the message, so a quote left
 * open does not swallow the next one. finish gives out the unterminated rest.
 */
#include "framing.h"

#include <algorithm>
#include <array>

namespace brellink {

namespace {

bool isDigit(char ch) {
  return ch >= '0' && ch <= '9';
}

// The bytes that end a message or change the state outside quotes and blocks.
constexpr std::array<bool, 256> kPlainMarks = [] {
  std::array<bool, 256> marks{};
  for (const unsigned char ch : {'\n', '"', '\'', '#'}) marks[ch] = true;
  return marks;
}();

bool isPlainMark(char ch) {
  // The cast keeps bytes above 127 from becoming negative indexes where char is signed.
  return kPlainMarks[static_cast<unsigned char>(ch)];
}

}  // namespace

MessageFramer::MessageFramer(std::size_t maxMessageBytes) : maxMessageBytes_(maxMessageBytes) {}

void MessageFramer::feed(const char* data, std::size_t length, std::vector<FramedMessage>& out) {
  std::size_t i = 0;
  while (i < length) {
    if (state_ == State::BlockData) {
      i += takeBlockData(data + i, length - i);
      continue;
    }
    const std::size_t run = unmarkedRun(data + i, length - i);
    if (run == length - i) {
      append(data + i, run);
      return;
    }
    // The byte that stops the run is appended with it.
    append(data + i, run + 1);
    i += run;
    if (advance(data[i++])) endMessage(out);
  }
}

// In AfterHash and LengthDigits the run is 0, so feed passes those bytes to advance one at a time.
std::size_t MessageFramer::unmarkedRun(const char* data, std::size_t length) const {
  std::size_t run = 0;
  if (state_ == State::Plain) {
    while (run < length && !isPlainMark(data[run])) ++run;
  } else if (state_ == State::Quoted) {
    while (run < length && data[run] != quote_ && data[run] != '\n') ++run;
  }
  return run;
}

std::size_t MessageFramer::takeBlockData(const char* data, std::size_t length) {
  const std::size_t run = static_cast<std::size_t>(std::min<std::uint64_t>(length, blockBytesLeft_));
  append(data, run);
  blockBytesLeft_ -= run;
  if (blockBytesLeft_ == 0) state_ = State::Plain;
  return run;
}

bool MessageFramer::finish(FramedMessage& out) {
  const bool any = hasPartialMessage();
  if (any) out = std::move(current_);
  reset();
  return any;
}

void MessageFramer::endMessage(std::vector<FramedMessage>& out) {
  out.push_back(std::move(current_));
  // A moved-from string has unspecified content; reset clears it before the next message is
  // collected.
  reset();
}

// The length keeps counting after the bytes are dropped, so an oversized message stays oversized
// until its end is found. A message of exactly the limit, newline included, is kept.
void MessageFramer::append(const char* data, std::size_t length) {
  currentLength_ += length;
  if (currentLength_ > maxMessageBytes_) {
    current_.oversized = true;
    std::string().swap(current_.bytes);
    return;
  }
  current_.bytes.append(data, length);
}

bool MessageFramer::advance(char ch) {
  switch (state_) {
    case State::Plain:
      return advancePlain(ch);
    case State::Quoted:
      // A doubled quote needs no case of its own: the first closes the string and the second opens
      // it again.
      if (ch == quote_) state_ = State::Plain;
      return ch == '\n';
    case State::AfterHash:
      if (ch >= '1' && ch <= '9') {
        lengthDigitsLeft_ = ch - '0';
        blockBytesLeft_ = 0;
        state_ = State::LengthDigits;
        return false;
      }
      // "#0" (indefinite length) and the non-decimal forms (#H, #Q, #B) are plain data.
      state_ = State::Plain;
      return advancePlain(ch);
    case State::LengthDigits:
      if (!isDigit(ch)) {
        // A broken length field is the parser's to report; the message goes on plainly.
        state_ = State::Plain;
        return advancePlain(ch);
      }
      advanceLengthDigit(ch);
      return false;
    case State::BlockData:
      break;
  }
  return false;
}

bool MessageFramer::advancePlain(char ch) {
  if (ch == '"' || ch == '\'') {
    quote_ = ch;
    state_ = State::Quoted;
  } else if (ch == '#') {
    state_ = State::AfterHash;
  }
  return ch == '\n';
}

// For "#215" the 2 announces two digits, which build 1 and then 15, and the next 15 bytes are
// data. "#10" declares no data and returns to Plain at once.
void MessageFramer::advanceLengthDigit(char ch) {
  blockBytesLeft_ = blockBytesLeft_ * 10 + static_cast<std::uint64_t>(ch - '0');
  if (--lengthDigitsLeft_ > 0) return;
  state_ = blockBytesLeft_ > 0 ? State::BlockData : State::Plain;
}

// The quote and the block length are set afresh whenever their states are entered.
void MessageFramer::reset() {
  current_.bytes.clear();
  current_.oversized = false;
  currentLength_ = 0;
  state_ = State::Plain;
}

}  // namespace brellink
