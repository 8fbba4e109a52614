/*
 * Sorts characters into class bits through a 256-entry table built at compile time, and makes and
 * queries driver messages made of a type and a value. The table is indexed by the whole byte, but
 * the low seven bits decide, so 0xC1 gets the same bits as 'A'. What the value means depends on
 * the type, so the accessors test the type first.
 */
#include "srun/drivermsg.h"

#include "srun/utils.h"

#include <array>

namespace {

constexpr unsigned char classOf(int ch) {
  const int c = ch & 0x7F;
  unsigned char bits = AnyCharClassSrun;
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
    bits |= LetterClassSrun;
  }
  if (c >= '0' && c <= '9') {
    bits |= DigitClassSrun;
  }
  if (c == '*' || c == ':' || c == '?' || c == '_') {
    bits |= HeaderPunctClassSrun;
  }
  if (c == '+' || c == '-' || c == '.') {
    bits |= NumberPunctClassSrun;
  }
  // Space (32) counts as control, while newline (10) is left with only the any-character bit.
  if (c <= 32 && c != '\n') {
    bits |= ControlClassSrun;
  }
  return bits;
}

constexpr std::array<unsigned char, 256> buildClassTable() {
  std::array<unsigned char, 256> table{};
  for (int ch = 0; ch < 256; ++ch) {
    table[static_cast<std::size_t>(ch)] = classOf(ch);
  }
  return table;
}

constexpr std::array<unsigned char, 256> classTable = buildClassTable();

}  // namespace

const unsigned char* charClassTableSrun() {
  return classTable.data();
}

DriverMsgSrun::DriverMsgSrun(MsgTypeSrun type, int value) : type_(type), value_(value) {
  checkSrun(type != CharMsgSrun);
}

DriverMsgSrun DriverMsgSrun::freeObject(int tag) {
  return DriverMsgSrun(FreeObjMsgSrun, tag);
}

int DriverMsgSrun::tag() const {
  checkSrun(type_ == FreeObjMsgSrun);
  return value_;
}

// Other characters, such as ',' or ')', give false, which the pattern code turns into a hard
// error.
bool DriverMsgSrun::canBeginData() const {
  if (!isChar()) {
    return false;
  }
  const char c = low7();
  const unsigned char bits = charClassSrun(c);
  return (bits & (LetterClassSrun | DigitClassSrun)) != 0 || c == '#' || c == '"' || c == '\'' || c == '(' ||
         c == '+' || c == '-';
}
