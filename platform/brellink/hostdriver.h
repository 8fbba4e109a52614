// The host's message driver: it hands the parser one whole program message at a time as
// character elements and collects the response message, which it sends when the parser asks
// for input beyond the message (or closes the response itself).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "srun/driver.h"

namespace brellink {

// Where the driver's messages come from and its responses go.
class DriverLink {
 public:
  virtual ~DriverLink() = default;
  // The current program message is done and its response sent: wait for the next one.
  // False when the input has ended.
  virtual bool nextMessage(std::string& bytes) = 0;
  virtual void send(std::string_view response) = 0;
  // A query is about to answer: everything reported before it must be visible to it.
  virtual void responseBegins() {}
};

class HostDriver final : public DriverSrun {
 public:
  // On these line-oriented links a carriage return also ends a message, and indefinite-length
  // blocks cannot be received.
  static constexpr int kQualifier = CarriageReturnEndsQualifierSrun;

  explicit HostDriver(DriverLink& link);
  ~HostDriver() override;

  // Sends the response message collected so far, closed by a newline.
  void flushResponse();

  void deviceClear() override;
  void beginMessage() override;
  void endResponseMessage() override;
  int characterQualifier() override;
  void putCharacter(char ch) override;
  void putBuf(const char* text, int length) override;
  void putBufCopy(const char* text, int length) override;
  void statusByteChanged(int condition, int enable) override;
  void setResponsePending(int flag) override;
  void readElementWaiting(DriverMsgSrun& out) override;
  int readCharacters(char* buffer, int max, const unsigned char* classTable, int mask, bool takeAll,
                     DriverMsgSrun& out) override;
  void responseUnitEnded(int tag) override;
  void readElement(DriverMsgSrun& out) override;
  bool putBack(const DriverMsgSrun& element) override;
  // Offers the rest of the current message, or the next message once it is used up, when
  // nothing is queued in front of it.
  void offerBufferedInput() override;

 private:
  bool haveSentUnits() const { return firstSentUnit_ < sentUnits_.size(); }
  // True when a put-back element or a release notice waits; it is moved to out.
  bool takeQueued(DriverMsgSrun& out);
  // Steps back over the offered characters not read yet, before something is queued in front
  // of them or the input is discarded.
  void withdrawOffered();
  // True when the current message has characters left, fetching the next message when the
  // current one is used up.
  bool haveInput();
  // Copies up to max characters of the current message at once; answers the count.
  int copyInput(char* buffer, int max);
  // Copies up to max characters of the current message while they are in the class.
  int copyClassRun(char* buffer, int max, const unsigned char* classTable, int mask);

  DriverLink& link_;
  std::string input_;
  std::size_t position_ = 0;
  bool inputEnded_ = false;
  std::vector<DriverMsgSrun> putBack_;
  // The units sent whose release notices wait, from firstSentUnit_ on.
  std::vector<int> sentUnits_;
  std::size_t firstSentUnit_ = 0;
  std::string response_;
};

}  // namespace brellink
