// The message driver: the runtime's only channel to the outside. The base class keeps what
// every driver shares; the host's concrete driver reads input and writes output.
#pragma once

#include "srun/drivermsg.h"
#include "srun/dtoqueue.h"

class DTO;

class DriverSrun {
 public:
  static constexpr int lastCharsCapacity = 128;
  // lastCharacters never gives more than this many characters.
  static constexpr int maxLastCharacters = 1019;

  DriverSrun() = default;
  DriverSrun(const DriverSrun&) = delete;
  DriverSrun& operator=(const DriverSrun&) = delete;

  virtual ~DriverSrun();
  // Queues an output object under the current response unit number.
  virtual void deferRelease(DTO* object);
  // Tells the host the current unit's number and starts the next unit.
  virtual void endResponseUnit();
  // Host: discard pending input and output.
  virtual void deviceClear() = 0;
  virtual DriverSrun* baseDriver();
  // Host: a new response message begins.
  virtual void beginMessage() = 0;
  // Clears the indefinite-block mark; a concrete driver also ends its response message.
  virtual void endResponseMessage();
  // Host: the qualifier of the driver's character elements; never 0.
  virtual int characterQualifier() = 0;
  // Host: appends one character to the response.
  virtual void putCharacter(char ch) = 0;
  // Appends text that stays valid until the host's release notice for the current unit.
  // The base makes the checks only; a concrete driver calls it and then appends.
  virtual void putBuf(const char* text, int length);
  // As putBuf, but the concrete driver appends a copy of the text.
  virtual void putBufCopy(const char* text, int length);
  // Moves a held bus message to out and answers true; false otherwise.
  virtual bool takeBusMessage(DriverMsgSrun& out);
  // Host: the status byte or its enable mask changed.
  virtual void statusByteChanged(int condition, int enable) = 0;
  virtual void setMode(int mode);
  // Host: a response is expected (1) or no longer expected (0).
  virtual void setResponsePending(int flag) = 0;
  // True makes the processor write events into the response.
  virtual bool errorsInResponse();
  virtual void checkInvariants();
  // Reserved for the host; answers 0 and is not called by the runtime.
  virtual int reservedQuery();
  // Reserved slots that no driver supports: each is a consistency report.
  virtual void reservedOperationA();
  virtual void reservedOperationB();
  // Host: delivers the next element, waiting until there is one.
  virtual void readElementWaiting(DriverMsgSrun& out) = 0;
  // Host: reads up to max characters of the mask's classes (any character when takeAll)
  // into buffer; the element that ends the run is left in out (empty when max were stored).
  // Answers the number of characters stored.
  virtual int readCharacters(char* buffer, int max, const unsigned char* classTable, int mask, bool takeAll,
                             DriverMsgSrun& out) = 0;
  // Host: the response unit with this number is complete.
  virtual void responseUnitEnded(int tag) = 0;
  // Host: delivers the next element; never an empty one.
  virtual void readElement(DriverMsgSrun& out) = 0;
  // Host: may offer its next input characters (offerInput) when they are in memory and nothing
  // is queued in front of them. Called before an element or a run of characters is read while
  // nothing offered is left; the default offers nothing.
  virtual void offerBufferedInput();
  // Host: takes the element back so that it is delivered again next; false when it cannot.
  virtual bool putBack(const DriverMsgSrun& element) = 0;
  // Releases the leading queued objects of a unit (the release queue's releaseTag).
  virtual void releaseTag(int tag, DTO* keep);

  // The held element, read first when none is held. Release notices are handled here and
  // never seen by the parser.
  void peek() {
    if (!held_.isEmpty()) return;
    if (hasOffered())
      holdOffered();
    else
      fetchHeld();
  }
  const DriverMsgSrun& heldElement() {
    peek();
    return held_;
  }
  void consume() {
    checkSrun(!held_.isEmpty());
    held_ = DriverMsgSrun();
    heldOffered_ = false;
  }
  void take(DriverMsgSrun& out);
  void skipWhiteSpace() {
    peek();
    while (held_.isWhiteSpace()) {
      consume();
      peek();
    }
  }
  // Skips the characters up to the end of the message, then clears the indefinite-block mark.
  void skipToEndOfMessage();
  // Reads a run of characters of the mask's classes into buffer (see readCharacters); the
  // element that ended the run becomes the held element. Answers the characters stored.
  int readCharacterRun(char* buffer, int max, int mask, bool takeAll, bool record);
  // When the held element is an offered character: the run of 7-bit characters of the mask's
  // classes that begins with it, read in place from the offered text (length gives its size).
  // The run is recorded and the character after it becomes the held element, as after
  // readCharacterRun. Null, with nothing read, when the held element is not offered or the run
  // reaches max characters, the end of the offered text or a character with its eighth bit set.
  const char* takeOfferedRun(int max, int mask, int& length);
  // Gives the held element back to the host and holds element instead; false when refused.
  bool putBackElement(const DriverMsgSrun& element);
  // Copies the recorded characters, oldest first, into buffer; answers their number.
  int lastCharacters(char* buffer) const;
  void clearLastCharacters() {
    lastCharsPosition_ = 0;
    lastCharsCount_ = 0;
  }
  // Waits for the host's release notice of a busy, non-dynamic object; false when another
  // element ended the wait (it is given in ending).
  bool waitUntilReleased(DTO* object, DriverMsgSrun& ending);
  // Takes a held bus message, handling release notices on the way.
  bool takePendingBusMessage(DriverMsgSrun& out);

  bool indefiniteBlockWritten() const { return indefiniteBlockWritten_; }
  void setIndefiniteBlockWritten() { indefiniteBlockWritten_ = true; }
  void clearIndefiniteBlockWritten() { indefiniteBlockWritten_ = false; }
  bool endOfInput() const { return endOfInput_; }
  int mode() const { return mode_; }
  int unitNumber() const { return unitNumber_; }
  DTOQueueSrun& releaseQueue() { return releaseQueue_; }

 protected:
  // The checks of putBuf and putBufCopy.
  void checkOutput(const char* text, int length) const;
  // Bookkeeping of an element that becomes held: end of input and the character record.
  void noteHeld(const DriverMsgSrun& element);
  // Gives the held element back to the host; false when refused.
  bool returnHeld();
  // Called from offerBufferedInput: the driver's next input characters, which are in memory.
  // The base takes them as character elements of the qualifier without calling readElement
  // or readCharacters, and gives one back by stepping over it again. The driver counts them
  // as delivered; the text must stay valid until they are read or withdrawn.
  void offerInput(const char* text, int length, int qualifier);
  // Takes the unread offered characters back and answers their number, which the driver
  // delivers again. A driver withdraws before it places anything in front of them (a put-back
  // element, a release notice) and when it discards its input.
  int withdrawInput();
  int offeredCount() const { return static_cast<int>(offeredEnd_ - offered_); }
  void recordCharacter(char ch) {
    lastChars_[lastCharsPosition_] = static_cast<char>(ch & 0x7F);
    lastCharsPosition_ = (lastCharsPosition_ + 1) & kLastCharsMask;
    if (lastCharsCount_ < lastCharsCapacity) ++lastCharsCount_;
  }
  void recordCharacters(const char* text, int count);
  void recordSevenBitCharacters(const char* text, int count);
  // The record holds count more characters, up to its capacity.
  void countRecorded(int count) {
    lastCharsCount_ =
        count < lastCharsCapacity - lastCharsCount_ ? lastCharsCount_ + count : lastCharsCapacity;
  }
  static constexpr int kLastCharsMask = lastCharsCapacity - 1;
  void forgetLastCharacter();

  DriverMsgSrun held_;

 private:
  // Reads the next element into held_ (none is held), from the offered text when there is some.
  void fetchHeld();
  bool hasOffered() const { return offered_ != offeredEnd_; }
  void holdOffered() {
    held_ = DriverMsgSrun(*offered_++, offeredQualifier_);
    heldOffered_ = true;
    recordCharacter(held_.rawCharacter());
  }
  // The next offered character as an element.
  DriverMsgSrun takeOffered();
  // Copies offered characters of the mask's classes (any when takeAll), at most max.
  int copyOffered(char* buffer, int max, int mask, bool takeAll);

  const char* offered_ = nullptr;
  const char* offeredEnd_ = nullptr;
  int offeredQualifier_ = 0;
  // The held element is the offered character just before offered_.
  bool heldOffered_ = false;
  int mode_ = 0;
  char lastChars_[lastCharsCapacity] = {};
  int lastCharsPosition_ = 0;
  int lastCharsCount_ = 0;
  int unitNumber_ = 0;
  bool indefiniteBlockWritten_ = false;
  bool endOfInput_ = false;
  DTOQueueSrun releaseQueue_;
};
