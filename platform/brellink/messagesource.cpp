#include "messagesource.h"

namespace brellink {

namespace {

constexpr std::size_t kReadChunk = 64 * 1024;

}  // namespace

MessageSource::MessageSource(Connection& connection, ServerLoop& loop, std::size_t maxMessageBytes,
                             bool runUnterminatedRest)
    : connection_(connection),
      loop_(loop),
      framer_(maxMessageBytes),
      runUnterminatedRest_(runUnterminatedRest),
      buffer_(kReadChunk) {}

Arrival MessageSource::next(FramedMessage& out, const std::function<void()>& whileIdle) {
  while (ready_.empty() && !ended_) {
    if (loop_.waitReadable(connection_.inFd(), whileIdle) == Wake::Stopped) return Arrival::Stopped;
    if (!readMore()) ended_ = true;
  }
  if (ready_.empty()) return Arrival::EndOfInput;
  out = std::move(ready_.front());
  ready_.pop_front();
  return Arrival::Message;
}

bool MessageSource::readMore() {
  const long got = connection_.readSome(buffer_.data(), buffer_.size());
  if (got == Connection::kNothingYet) return true;
  if (got <= 0) {
    FramedMessage rest;
    if (framer_.finish(rest) && runUnterminatedRest_ && got == 0) ready_.push_back(std::move(rest));
    return false;
  }
  framer_.feed(buffer_.data(), static_cast<std::size_t>(got), framed_);
  for (auto& message : framed_) ready_.push_back(std::move(message));
  framed_.clear();
  return true;
}

}  // namespace brellink
