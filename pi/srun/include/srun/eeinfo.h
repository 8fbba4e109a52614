// Error and event records: the event number with its texts, and the status of one step.
#pragma once

#include "srun/drivermsg.h"
#include "srun/utils.h"

class DriverSrun;

// An SCPI event number without its minus sign.
using ErrorCodeSrun = int;

// The primary text of an event number: "External application error" for 2900..2999,
// otherwise the first row of the event table with that number; null when none holds it.
const char* primaryStringSrun(ErrorCodeSrun code);

enum EEInfoKindSrun : int {
  EmptyInfoSrun = 0,
  EventInfoSrun = 1,
  BusMessageInfoSrun = 2,
};

class EEInfoSrun {
 public:
  static constexpr int textCapacity = 1020;
  static constexpr int maxTextLength = textCapacity - 1;

  EEInfoSrun();

  int kind() const { return kind_; }
  ErrorCodeSrun errorCode() const;
  const char* primaryString() const;
  const char* secondaryString() const;
  const char* ternaryString() const;
  int ternaryLength() const;
  int busMessageType() const;
  bool secondaryCopied() const { return secondaryCopied_ != 0; }

  // Stores the secondary text pointer itself (borrowed) and copies the ternary text.
  void setEvent(ErrorCodeSrun code, const char* secondary, const char* ternary);
  void setBusMessage(int elementType);
  // The ternary text becomes the driver's most recently received characters.
  void fillTernaryFromDriver(DriverSrun& driver);
  // Makes the record hold its own copy of the secondary text (the queue stores records so).
  void copySecondary();
  // The text buffers keep their bytes: they are read only while the copied flag or the ternary
  // length says they hold a text.
  void clear() {
    kind_ = EmptyInfoSrun;
    code_ = 0;
    secondary_ = nullptr;
    secondaryCopied_ = 0;
    ternaryLength_ = 0;
  }
  void checkInvariants() const;

 protected:
  void copySecondaryFrom(const char* text);

  // The text buffers come first: the fields that every status check and reset touches sit
  // together after them, beside the state of a ParseStatusSrun.
  char secondaryBuffer_[textCapacity];
  char ternaryBuffer_[textCapacity];
  int kind_;
  ErrorCodeSrun code_;
  const char* secondary_;
  int secondaryCopied_;
  int ternaryLength_;
};

enum ParseStateSrun : int {
  SuccessStateSrun = 0,
  SoftErrorStateSrun = 1,
  HardErrorStateSrun = 2,
};

// The outcome of one step of the runtime or of a handler.
class ParseStatusSrun : public EEInfoSrun {
 public:
  ParseStatusSrun();

  int state() const { return state_; }
  void setSuccess() {
    clear();
    state_ = SuccessStateSrun;
  }
  // A hard error. Both texts are copied, so neither needs to outlive the call.
  void setError(ErrorCodeSrun code, const char* text, const char* text2 = nullptr);
  // A soft error: the element was not of the expected type. The text is borrowed.
  void setSoftError(ErrorCodeSrun code, const char* text);
  // A bus message that interrupted a step (types other than none and character).
  void setFromElement(const DriverMsgSrun& element);
  void makeHard();

  BoolSrun isSuccess() const { return state_ == SuccessStateSrun ? 1 : 0; }
  bool isSoft() const { return state_ == SoftErrorStateSrun; }
  bool isHard() const { return state_ == HardErrorStateSrun; }

 private:
  int state_;
};
