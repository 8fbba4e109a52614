// Splits the byte stream of a line-oriented link into program messages: a newline ends a
// message, except inside the data of a definite-length block (#<n><length><bytes>).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace brellink {

struct FramedMessage {
  // The message's bytes, including the newline that ended it (none at the end of the input).
  std::string bytes;
  // The message grew beyond the limit; its bytes were discarded.
  bool oversized = false;
};

class MessageFramer {
 public:
  explicit MessageFramer(std::size_t maxMessageBytes);

  // Takes the next bytes of the stream and appends every message they complete to out.
  void feed(const char* data, std::size_t length, std::vector<FramedMessage>& out);
  // The end of the stream: answers the unterminated rest, if any, and starts afresh.
  bool finish(FramedMessage& out);
  // True while bytes of an unfinished message are held.
  bool hasPartialMessage() const { return !current_.bytes.empty() || current_.oversized; }
  // True while the unfinished message is inside the data of a definite-length block.
  bool insideBlock() const { return state_ == State::BlockData; }

 private:
  enum class State { Plain, Quoted, AfterHash, LengthDigits, BlockData };

  // The bytes from data on that leave the state as it is and end no message: they are
  // appended in one run.
  std::size_t unmarkedRun(const char* data, std::size_t length) const;
  // Moves the message just ended to out.
  void endMessage(std::vector<FramedMessage>& out);
  // Appends block data in one run; answers the bytes taken.
  std::size_t takeBlockData(const char* data, std::size_t length);
  // Runs the state machine for one byte; true when the byte ends the message.
  bool advance(char ch);
  bool advancePlain(char ch);
  void advanceLengthDigit(char ch);
  void append(const char* data, std::size_t length);
  void reset();

  std::size_t maxMessageBytes_;
  FramedMessage current_;
  std::size_t currentLength_ = 0;
  State state_ = State::Plain;
  char quote_ = 0;
  int lengthDigitsLeft_ = 0;
  std::uint64_t blockBytesLeft_ = 0;
};

}  // namespace brellink
