// One input element of a program message, as the message driver delivers it.
#pragma once

#include "srun/utils.h"

enum MsgTypeSrun : int {
  NoMsgSrun = 0,
  CharMsgSrun = 1,
  EOIMsgSrun = 2,
  ResetMsgSrun = 3,
  DeviceClearMsgSrun = 4,
  QueryInterruptedMsgSrun = 5,
  QueryUnterminatedMsgSrun = 6,
  QueryUnterminatedIndefMsgSrun = 7,
  QueryDeadlockedMsgSrun = 8,
  GETMsgSrun = 9,
  EOFMsgSrun = 10,
  EOMacroMsgSrun = 11,
  FreeObjMsgSrun = 12,
  ParserIsReadyMsgSrun = 13,
  RMTMsgSrun = 14,
};

// Character classes of the bulk readers: bit masks over the class table.
enum CharClassSrun : unsigned char {
  AnyCharClassSrun = 0x01,
  LetterClassSrun = 0x02,
  DigitClassSrun = 0x04,
  HeaderPunctClassSrun = 0x08,  // '*', ':', '?', '_'
  NumberPunctClassSrun = 0x10,  // '+', '-', '.'
  ControlClassSrun = 0x20,      // 0 to 32 except line feed
};

// Mask of the header reader: letters, digits and the header punctuation.
constexpr int HeaderCharsMaskSrun = LetterClassSrun | DigitClassSrun | HeaderPunctClassSrun;
// Mask of the number reader: digits, number punctuation, control characters and space.
constexpr int NumberCharsMaskSrun = DigitClassSrun | NumberPunctClassSrun | ControlClassSrun;

// The 256-entry class table; the upper 128 entries equal the lower 128.
const unsigned char* charClassTableSrun();

// The class byte of a character, indexed as an unsigned byte.
inline unsigned char charClassSrun(char ch) {
  return charClassTableSrun()[static_cast<unsigned char>(ch)];
}

// The qualifier by which a host marks input in which a carriage return ends a message.
constexpr int CarriageReturnEndsQualifierSrun = 2;

class DriverMsgSrun {
 public:
  // The empty element (type NoMsgSrun, qualifier 0).
  DriverMsgSrun() = default;
  // A character element; its qualifier must not be 0.
  DriverMsgSrun(char ch, int qualifier)
      : type_(CharMsgSrun), qualifier_(qualifier), value_(static_cast<unsigned char>(ch)) {
    checkSrun(qualifier != 0);
  }
  // Any element that carries no character, such as a bus message.
  explicit DriverMsgSrun(MsgTypeSrun type, int value = 0);
  // The host's release notice for the response unit tag.
  static DriverMsgSrun freeObject(int tag);

  MsgTypeSrun type() const { return type_; }
  int qualifier() const { return qualifier_; }
  // The low seven bits of a character element.
  char character() const {
    checkSrun(isChar());
    return low7();
  }
  // All eight bits of a character element.
  char rawCharacter() const {
    checkSrun(isChar());
    return static_cast<char>(value_);
  }
  // The response unit of a FreeObjMsgSrun element.
  int tag() const;

  bool isEmpty() const { return type_ == NoMsgSrun; }
  bool isChar() const { return type_ == CharMsgSrun; }
  // Characters compare on their low seven bits.
  bool isCharacter(char ch) const { return isChar() && low7() == ch; }
  bool isWhiteSpace() const { return isChar() && low7() <= 32 && !isLineFeed() && !isEndingCarriageReturn(); }
  bool isMessageTerminator() const { return type_ == EOIMsgSrun || isLineFeed() || isEndingCarriageReturn(); }
  bool isEndOfInput() const { return type_ == EOFMsgSrun || type_ == EOMacroMsgSrun; }
  bool endsMessage() const { return isMessageTerminator() || isEndOfInput(); }
  // Characters and message ends; everything else is a bus message or a release notice.
  bool isDataStream() const { return type_ == CharMsgSrun || type_ == EOIMsgSrun || isEndOfInput(); }
  bool isNotCharacter() const { return type_ != NoMsgSrun && type_ != CharMsgSrun; }
  // A letter or digit, '#', a quote, '(', '+' or '-'.
  bool canBeginData() const;
  bool isExponentMarker() const { return isCharacter('E') || isCharacter('e'); }
  bool isControl() const {
    return (type_ >= ResetMsgSrun && type_ <= QueryDeadlockedMsgSrun) || type_ == FreeObjMsgSrun;
  }
  bool isClearing() const {
    return type_ == DeviceClearMsgSrun || type_ == QueryInterruptedMsgSrun ||
           type_ == QueryUnterminatedMsgSrun || type_ == QueryDeadlockedMsgSrun;
  }

  bool operator==(const DriverMsgSrun&) const = default;

 private:
  char low7() const { return static_cast<char>(value_ & 0x7F); }
  bool isLineFeed() const { return isChar() && low7() == '\n'; }
  bool isEndingCarriageReturn() const {
    return isChar() && low7() == '\r' && qualifier_ == CarriageReturnEndsQualifierSrun;
  }

  MsgTypeSrun type_ = NoMsgSrun;
  int qualifier_ = 0;
  int value_ = 0;
};
