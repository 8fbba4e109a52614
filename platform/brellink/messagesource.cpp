/*
 * Reads a connection in chunks, lets the framer cut them into messages and hands these out one per
 * call. A read may complete several messages or none, so next() reads again only after the framed
 * ones are used up. Once ended_ is set, it delivers what is left and then reports the end of
 * input.
 */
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
      buffer_(kReadChunk),
      readAttempt_([this] { return readWithoutWaiting(); }) {}

Arrival MessageSource::next(FramedMessage& out, const std::function<void()>& whileIdle) {
  const bool spins = connection_.isSocket();
  while (!haveFramed() && !ended_) {
    framed_.clear();
    delivered_ = 0;
    const Wake spun = spins ? loop_.spin(kSpinBudget, readAttempt_, whileIdle) : Wake::TimedOut;
    if (spun == Wake::Stopped) return Arrival::Stopped;
    if (spun == Wake::Ready) continue;
    if (loop_.waitReadable(connection_.inFd(), whileIdle) == Wake::Stopped) return Arrival::Stopped;
    if (!readMore()) ended_ = true;
  }
  if (!haveFramed()) return Arrival::EndOfInput;
  out = std::move(framed_[delivered_++]);
  return Arrival::Message;
}

bool MessageSource::readWithoutWaiting() {
  const long got = connection_.readSome(buffer_.data(), buffer_.size());
  if (got == Connection::kNothingYet) return false;
  // The end of the input also counts as success: it stops the spin, and next() then sees ended_.
  if (!take(got)) ended_ = true;
  return true;
}

bool MessageSource::readMore() {
  return take(connection_.readSome(buffer_.data(), buffer_.size()));
}

bool MessageSource::take(long got) {
  if (got == Connection::kNothingYet) return true;
  if (got <= 0) {
    FramedMessage rest;
    // The rest is delivered at a regular end (0) but not after a failed read (negative).
    if (framer_.finish(rest) && runUnterminatedRest_ && got == 0) framed_.push_back(std::move(rest));
    return false;
  }
  framer_.feed(buffer_.data(), static_cast<std::size_t>(got), framed_);
  return true;
}

}  // namespace brellink
