/*
 * Reads and writes unit suffixes with an optional multiplier, such as KHZ. Parsing gathers the
 * letters from the driver in upper case, then looks for a known unit at the end of the word and
 * takes the letters before it as the multiplier prefix. A response writes the prefix for the
 * stored multiplier and then the unit. The units live in a list that several suffix objects can
 * share and that deletes itself when its use count runs out.
 */
#include "srun/suffixdto.h"

#include <cstring>

#include "charclass.h"
#include "srun/driver.h"
#include "srun/helpbuffer.h"
#include "srun/utils.h"

namespace {

struct MultiplierPrefix {
  const char* prefix;
  double value;
};

// Tried in this order; "M" is milli except directly before HZ and OHM.
constexpr MultiplierPrefix kPrefixes[] = {
    {"EX", 1E18}, {"PE", 1E15}, {"T", 1E12}, {"G", 1E9},   {"MA", 1E6},  {"K", 1E3},
    {"M", 1E-3},  {"U", 1E-6},  {"N", 1E-9}, {"P", 1E-12}, {"F", 1E-15}, {"A", 1E-18},
};

// The lengths must agree as well, so that M does not match the start of MA.
const MultiplierPrefix* prefixNamed(const char* letters, int length) {
  for (const MultiplierPrefix& p : kPrefixes)
    if (static_cast<int>(std::strlen(p.prefix)) == length && std::strncmp(p.prefix, letters, length) == 0)
      return &p;
  return nullptr;
}

// Exact comparison works because parsing stores the values of this same table. The neutral 1.0 is
// not in it and gives null, so no prefix is written; 1E6 gives MA, so a parsed MHZ is written as
// MAHZ.
const MultiplierPrefix* prefixOfValue(double value) {
  for (const MultiplierPrefix& p : kPrefixes)
    if (p.value == value) return &p;
  return nullptr;
}

// Units are a few letters long: compared in place rather than through a library call.
bool sameWord(const char* a, const char* b) {
  while (*a != '\0' && *a == *b) {
    ++a;
    ++b;
  }
  return *a == *b;
}

// The character is looked at only once the element is known to be one.
bool isLetterElement(const DriverMsgSrun& element) {
  return element.isChar() && isAsciiLetter(element.character());
}

}  // namespace

// Starts with a use count of 1, which belongs to the creator. Names are taken up to the first null
// argument.
SuffixListSrun::SuffixListSrun(const char* u1, const char* u2, const char* u3, const char* u4, const char* u5,
                               const char* u6)
    : useCount_(1), count_(0), units_(), hertzIndex_(-1), ohmIndex_(-1) {
  const char* const given[kMaxUnits] = {u1, u2, u3, u4, u5, u6};
  checkSrun(u1 != nullptr);
  for (const char* unit : given) {
    if (unit == nullptr) break;
    const int length = static_cast<int>(std::strlen(unit));
    checkSrun(length > 0 && length <= kMaxUnitLength);
    // Stored in upper case because parse raises the received letters too and find compares
    // exactly. The copy stops at the maximum length even after a failed check.
    for (int i = 0; i < length && i < kMaxUnitLength; ++i) units_[count_][i] = toAsciiUpper(unit[i]);
    if (std::strcmp(units_[count_], "HZ") == 0 && hertzIndex_ < 0) hertzIndex_ = count_;
    if (std::strcmp(units_[count_], "OHM") == 0 && ohmIndex_ < 0) ohmIndex_ = count_;
    ++count_;
  }
}

SuffixListSrun::~SuffixListSrun() = default;

int SuffixListSrun::find(const char* word) const {
  for (int i = 0; i < count_; ++i)
    if (sameWord(units_[i], word)) return i;
  return -1;
}

void SuffixListSrun::writeUnit(int index, DriverSrun& driver, ParseStatusSrun& status) const {
  status.setSuccess();
  // A negative index means that no unit was received; nothing is written and the status stays
  // success.
  if (index < 0 || !checkSrun(index < count_)) return;
  driver.putBufCopy(units_[index], static_cast<int>(std::strlen(units_[index])));
}

bool SuffixListSrun::isHertzOrOhm(int index) const {
  // A list without HZ or OHM keeps -1 for it, so a negative index must be ruled out or it would
  // match.
  return index >= 0 && (index == hertzIndex_ || index == ohmIndex_);
}

void SuffixListSrun::addUse() {
  ++useCount_;
}

// May delete the list, so the caller must not touch it afterwards, and the list must come from
// new.
void SuffixListSrun::dropUse() {
  if (--useCount_ <= 0) delete this;
}

void SuffixListSrun::checkInvariants() const {
  checkSrun(useCount_ > 0);
  checkSrun(count_ >= 0 && count_ <= kMaxUnits);
  for (int i = 0; i < count_; ++i) checkSrun(units_[i][0] != '\0');
}

// The new list's initial use already counts for this object, so no addUse is needed.
SuffixDTO::SuffixDTO(const char* u1, const char* u2, const char* u3, const char* u4, const char* u5,
                     const char* u6)
    : multiplier_(1.0), unitIndex_(-1), list_(new SuffixListSrun(u1, u2, u3, u4, u5, u6)) {}

SuffixDTO::SuffixDTO(SuffixListSrun* list) : multiplier_(1.0), unitIndex_(-1), list_(list) {
  if (!checkSrun(list_ != nullptr)) return;
  // The list's units were checked when it was made; a shared list must still be in use.
  checkSrun(list_->useCount() > 0);
  // Balances the dropUse in the destructor; the other users keep their own uses.
  list_->addUse();
}

SuffixDTO::~SuffixDTO() {
  if (list_ != nullptr) list_->dropUse();
}

void SuffixDTO::parse(DriverSrun* driver, ParseStatusSrun& status, SuffixDTO* suffix) {
  checkSrun(suffix == nullptr);
  if (!checkSrun(driver != nullptr) || !checkSrun(list_ != nullptr)) return;
  driver->skipWhiteSpace();
  status.setSuccess();
  const DriverMsgSrun& first = driver->heldElement();
  if (!first.isDataStream()) {
    status.setFromElement(first);
    driver->consume();
    return;
  }
  if (!isLetterElement(first)) {
    status.setSoftError(130, "Unrecognized suffix");
    // Nothing has been consumed except white space, so the element is still there for another
    // reader.
    return;
  }
  char word[SuffixListSrun::kMaxUnitLength + 1];
  int length = 0;
  // Forgets the earlier unit, so a parse that fails from here on leaves none selected.
  unitIndex_ = -1;
  while (isLetterElement(driver->heldElement())) {
    // The limit covers prefix and unit together, and leaves room for the terminator.
    if (length == SuffixListSrun::kMaxUnitLength) {
      status.setError(134, "Too many characters in suffix");
      return;
    }
    word[length++] = toAsciiUpper(driver->heldElement().character());
    driver->consume();
  }
  word[length] = '\0';
  const DriverMsgSrun& after = driver->heldElement();
  if (!after.isDataStream()) {
    status.setFromElement(after);
    driver->consume();
    return;
  }
  resolve(word, length, status);
}

// Tries the whole word first and then ever shorter endings, so a full unit name wins over a prefix
// with a shorter unit. With V in the list, MV finds V at start 1 and takes M as 1E-3; MHZ would
// take 1E6.
void SuffixDTO::resolve(const char* word, int length, ParseStatusSrun& status) {
  for (int start = 0; start < length; ++start) {
    const int unit = list_->find(word + start);
    if (unit < 0) continue;
    if (start == 0) {
      multiplier_ = 1.0;
    } else if (start == 1 && word[0] == 'M' && list_->isHertzOrOhm(unit)) {
      multiplier_ = 1E6;
    } else {
      const MultiplierPrefix* prefix = prefixNamed(word, start);
      // The first matching ending decides: an unknown prefix before it is an error, and shorter
      // units are not tried.
      if (prefix == nullptr) {
        status.setError(102, "Invalid Suffix Multiplier");
        return;
      }
      multiplier_ = prefix->value;
    }
    unitIndex_ = unit;
    status.setSuccess();
    return;
  }
  status.setError(130, "Unrecognized suffix");
}

DTOClassSrun SuffixDTO::dtoClass() const {
  return SuffixDTOClassSrun;
}

void SuffixDTO::unexpectedInput(int& code, const char*& text) const {
  code = 131;
  text = "Invalid characters encountered in suffix";
}

void SuffixDTO::helpType(HelpBufferSrun& help) const {
  help.append("<amplitude_unit>");
}

SuffixDTO* SuffixDTO::asSuffix() {
  return this;
}

void SuffixDTO::checkInvariants() const {
  if (!checkSrun(list_ != nullptr)) return;
  // The value -1 is valid and means that no unit is selected.
  checkSrun(unitIndex_ >= -1 && unitIndex_ < list_->count());
  list_->checkInvariants();
}

void SuffixDTO::writeResponse(DriverSrun* driver, ParseStatusSrun& status) {
  status.setSuccess();
  if (!checkSrun(driver != nullptr)) return;
  const MultiplierPrefix* prefix = prefixOfValue(multiplier_);
  // The prefix goes out directly before the unit, with no space between, the form that parse
  // accepts.
  if (prefix != nullptr) driver->putBufCopy(prefix->prefix, static_cast<int>(std::strlen(prefix->prefix)));
  if (list_ != nullptr) list_->writeUnit(unitIndex_, *driver, status);
  setBusy(0);
}
