#include "srun/drivermsg.h"

#include "srun/utils.h"

#include <array>
#include <initializer_list>

namespace {

constexpr unsigned char classOf(int ch)
{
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
    if (c <= 32 && c != '\n') {
        bits |= ControlClassSrun;
    }
    return bits;
}

constexpr std::array<unsigned char, 256> buildClassTable()
{
    std::array<unsigned char, 256> table{};
    for (int ch = 0; ch < 256; ++ch) {
        table[static_cast<std::size_t>(ch)] = classOf(ch);
    }
    return table;
}

constexpr std::array<unsigned char, 256> classTable = buildClassTable();

bool typeIn(MsgTypeSrun type, std::initializer_list<MsgTypeSrun> types)
{
    for (MsgTypeSrun each : types) {
        if (each == type) {
            return true;
        }
    }
    return false;
}

} // namespace

const unsigned char* charClassTableSrun()
{
    return classTable.data();
}

DriverMsgSrun::DriverMsgSrun(char ch, int qualifier)
    : type_(CharMsgSrun), qualifier_(qualifier), value_(static_cast<unsigned char>(ch))
{
    checkSrun(qualifier != 0);
}

DriverMsgSrun::DriverMsgSrun(MsgTypeSrun type, int value) : type_(type), value_(value)
{
    checkSrun(type != CharMsgSrun);
}

DriverMsgSrun DriverMsgSrun::freeObject(int tag)
{
    return DriverMsgSrun(FreeObjMsgSrun, tag);
}

char DriverMsgSrun::character() const
{
    checkSrun(isChar());
    return low7();
}

char DriverMsgSrun::rawCharacter() const
{
    checkSrun(isChar());
    return static_cast<char>(value_);
}

int DriverMsgSrun::tag() const
{
    checkSrun(type_ == FreeObjMsgSrun);
    return value_;
}

bool DriverMsgSrun::isLineFeed() const
{
    return isChar() && low7() == '\n';
}

bool DriverMsgSrun::isEndingCarriageReturn() const
{
    return isChar() && low7() == '\r' && qualifier_ == CarriageReturnEndsQualifierSrun;
}

bool DriverMsgSrun::isWhiteSpace() const
{
    return isChar() && low7() <= 32 && !isLineFeed() && !isEndingCarriageReturn();
}

bool DriverMsgSrun::endsMessage() const
{
    return isMessageTerminator() || isEndOfInput();
}

bool DriverMsgSrun::isMessageTerminator() const
{
    return type_ == EOIMsgSrun || isLineFeed() || isEndingCarriageReturn();
}

bool DriverMsgSrun::isDataStream() const
{
    return typeIn(type_, {CharMsgSrun, EOIMsgSrun, EOFMsgSrun, EOMacroMsgSrun});
}

bool DriverMsgSrun::isEndOfInput() const
{
    return type_ == EOFMsgSrun || type_ == EOMacroMsgSrun;
}

bool DriverMsgSrun::isNotCharacter() const
{
    return type_ != NoMsgSrun && type_ != CharMsgSrun;
}

bool DriverMsgSrun::canBeginData() const
{
    if (!isChar()) {
        return false;
    }
    const char c = low7();
    const unsigned char bits = charClassSrun(c);
    return (bits & (LetterClassSrun | DigitClassSrun)) != 0 || c == '#' || c == '"' || c == '\'' || c == '('
        || c == '+' || c == '-';
}

bool DriverMsgSrun::isCharacter(char ch) const
{
    return isChar() && low7() == ch;
}

bool DriverMsgSrun::isExponentMarker() const
{
    return isCharacter('E') || isCharacter('e');
}

bool DriverMsgSrun::isControl() const
{
    return (type_ >= ResetMsgSrun && type_ <= QueryDeadlockedMsgSrun) || type_ == FreeObjMsgSrun;
}

bool DriverMsgSrun::isClearing() const
{
    return typeIn(type_, {DeviceClearMsgSrun, QueryInterruptedMsgSrun, QueryUnterminatedMsgSrun, QueryDeadlockedMsgSrun});
}
