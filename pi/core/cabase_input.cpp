// Parameter input: plain values read out of a command's parsed parameter list. The text helpers
// share one buffer that only grows.
#include <algorithm>
#include <cstring>

#include "solvane/cabase.h"
#include "solvane/conversions.h"
#include "srun/blockdto.h"
#include "srun/booldto.h"
#include "srun/dtolist.h"
#include "srun/enumdto.h"
#include "srun/nrfarraydto.h"
#include "srun/numericdto.h"
#include "srun/stringdto.h"

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

namespace {

// The entry `index` of the list as the expected kind. The grammar tables guarantee the kind; a
// table that does not is reported instead of being followed into a null object.
template <class Kind>
Kind& Entry(DTOListSrun* list, int index, Kind* (DTO::*downcast)()) {
  DTO* entry = list && index >= 0 && index < list->size() ? list->fetch(index) : nullptr;
  Kind* typed = entry ? (entry->*downcast)() : nullptr;
  // A null list, an index out of range and an entry of another kind all end here. Indexes count
  // from zero but the message counts from one, so index 0 is reported as "Parameter 1".
  if (!typed)
    throw ParameterInputError("Parameter " + std::to_string(index + 1) + " is missing or of another kind");
  return *typed;
}

// The keyword a number was given as, or null for a number.
const char* NumericKeyword(NrfDTO& number) {
  // The table is indexed by the numeric kind, so its order must match the enumerators from the
  // minimum up to DownNumericSrun. The bound check below keeps larger kinds, which stand for real
  // numbers, from reading past its end.
  static constexpr const char* keywords[] = {"MINimum", "MAXimum", "DEFault", "UP", "DOWN"};
  NumericDTO* numeric = number.asNumeric();
  if (!numeric || numeric->kind() > DownNumericSrun) return nullptr;
  return keywords[numeric->kind()];
}

[[noreturn]] void RefuseKeyword(const char* keyword) {
  throw ParameterInputError(std::string(keyword) + " is not supported by this command");
}

NrfDTO& PlainNumber(DTOListSrun* list, int index) {
  NrfDTO& number = Entry(list, index, &DTO::asNrf);
  if (const char* keyword = NumericKeyword(number)) RefuseKeyword(keyword);
  return number;
}

}  // namespace

double CABase::InputDouble(DTOListSrun* list, int index) {
  return PlainNumber(list, index).value();
}

// MINimum and MAXimum are answered from the limits and must be tested before NumericKeyword, which
// would refuse them as well. DEFault, UP and DOWN still throw.
double CABase::InputDouble(DTOListSrun* list, const Shared::INumericParameter& limits, int index) {
  NrfDTO& number = Entry(list, index, &DTO::asNrf);
  const NumericDTO* numeric = number.asNumeric();
  if (numeric && numeric->kind() == MinNumericSrun) return limits.Minimum();
  if (numeric && numeric->kind() == MaxNumericSrun) return limits.Maximum();
  if (const char* keyword = NumericKeyword(number)) RefuseKeyword(keyword);
  return number.value();
}

int CABase::InputInteger(DTOListSrun* list, int index) {
  return roundToIntSrun(PlainNumber(list, index).value());
}

bool CABase::InputBool(DTOListSrun* list, int index) {
  return Entry(list, index, &DTO::asBool).isTrue() == 1;
}

// The result points into the shared buffer and holds only until the next text is read, so copy it
// if it must last. A mnemonic that cannot be fetched comes back as an empty string.
const char* CABase::InputEnum(DTOListSrun* list, int index) {
  EnumDTO& mnemonic = Entry(list, index, &DTO::asEnum);
  char* buffer = m_buffer.data();
  if (!mnemonic.getValue(buffer, BufferSize())) buffer[0] = '\0';
  return buffer;
}

// The copy goes by length and not by terminator, so zero bytes inside the text survive. The result
// lives in the same shared buffer as that of InputEnum.
const char* CABase::InputString(DTOListSrun* list, int index) {
  int length = 0;
  const char* text = Entry(list, index, &DTO::asStringBuf).value(length);
  char* buffer = BufferFor(length);
  if (length > 0) std::memcpy(buffer, text, static_cast<std::size_t>(length));
  buffer[length] = '\0';
  return buffer;
}

void CABase::InputIntegerArray(DTOListSrun* list, int* destination, int maximum, int& count, int index) {
  NrfArrayDTO& array = Entry(list, index, &DTO::asNrfArray);
  // Surplus values are dropped without an error: 12 values with a maximum of 8 give a count of 8.
  // The inner max keeps the upper bound from falling below zero, which std::clamp does not permit.
  count = std::clamp(array.arraySize(), 0, std::max(maximum, 0));
  std::transform(array.data(), array.data() + count, destination,
                 [](float value) { return SaturatingTruncate<int>(value); });
}

void CABase::InputBlock(DTOListSrun* list, char* destination, int maximum, int& length, int index) {
  int capacity = 0;
  int blockLength = 0;
  const char* data = Entry(list, index, &DTO::asBlock).value(capacity, blockLength);
  // Missing data gives length 0 and a longer block is cut to the maximum. No terminator is added,
  // so the caller must go by length.
  length = data ? std::clamp(blockLength, 0, std::max(maximum, 0)) : 0;
  if (length > 0) std::memcpy(destination, data, static_cast<std::size_t>(length));
}

int CABase::BufferSize() const {
  return static_cast<int>(m_buffer.size());
}

char* CABase::BufferFor(int length) {
  // One byte more is kept for the terminator, so 5 characters need 6. Growing replaces the vector,
  // which discards the old contents and invalidates pointers handed out earlier.
  const auto needed = static_cast<std::size_t>(length) + 1;
  if (needed > m_buffer.size()) m_buffer = std::vector<char>(needed);
  return m_buffer.data();
}

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
