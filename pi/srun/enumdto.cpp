/*
 * Parses, checks and writes enumeration values against a shared list of allowed mnemonics.
 * EnumListSrun turns the mnemonics into definitions and finds the entry that fits a keyword;
 * EnumDTO stores the keyword it was given in current_ and asks the list for the index whenever it
 * needs it. setValue() and parse() both fill current_ and then clear it if nothing matches. The
 * list counts its users and deletes itself when the last one leaves.
 */
#include "srun/enumdto.h"

#include "srun/driver.h"
#include "srun/helpbuffer.h"

#include <cstdio>
#include <cstring>

namespace {

char lower(char ch) {
  return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

bool splitText(const char* text, KeywordSrun& keyword, ParseStatusSrun& status) {
  if (!checkSrun(text != nullptr)) {
    return false;
  }
  splitSuffix(text, static_cast<int>(std::strlen(text)), keyword, status);
  return status.isSuccess() != 0;
}

}  // namespace

// EnumListSrun

EnumListSrun::EnumListSrun(int count, const char* const* mnemonics) {
  if (!checkSrun(count >= 1 && mnemonics != nullptr)) {
    return;
  }
  for (int i = 0; i < count; ++i) {
    addEnum(mnemonics[i]);
  }
}

void EnumListSrun::addUpToNull(const char* const* mnemonics, int count) {
  for (int i = 0; i < count && mnemonics[i] != nullptr; ++i) {
    addEnum(mnemonics[i]);
  }
}

void EnumListSrun::addEnum(const char* mnemonic) {
  if (!checkSrun(mnemonic != nullptr && count_ < capacity)) {
    return;
  }
  if (!checkSrun(mnemonic[0] >= 'A' && mnemonic[0] <= 'Z')) {
    return;
  }
  // The mnemonic is parsed in place into the first free slot, and count_ rises only on success. A
  // rejected one is reset and its slot used again, so the indexes have no gaps.
  KWDefSrun& definition = definitions_[count_];
  if (!checkSrun(definition.parseMnemonic(mnemonic))) {
    definition.reset();
    return;
  }
  enabled_[count_] = 1;
  ++count_;
}

void EnumListSrun::setEnabled(const char* longForm, bool enabled) {
  if (!checkSrun(longForm != nullptr)) {
    return;
  }
  for (int i = 0; i < count_; ++i) {
    if (std::strcmp(definitions_[i].text(), longForm) == 0) {
      enabled_[i] = enabled ? 1 : 0;
    }
  }
}

int EnumListSrun::match(const KeywordSrun& keyword) const {
  for (int i = 0; i < count_; ++i) {
    const KWDefSrun& definition = definitions_[i];
    // A definition with number 4 fits suffix 4 and not 5; one with a query marker fits suffix 0 as
    // well. The first enabled entry that fits wins.
    const bool numberFits = static_cast<unsigned>(definition.number()) == keyword.suffix() ||
                            (keyword.suffix() == 0 && definition.queryMarker());
    if (enabled_[i] != 0 && definition.matches(keyword) && numberFits) {
      return i;
    }
  }
  return -1;
}

bool EnumListSrun::validIndex(int index) const {
  return checkSrun(index >= 0 && index < count_);
}

void EnumListSrun::writeShortForm(int index, DriverSrun* driver) const {
  if (!validIndex(index) || !checkSrun(driver != nullptr)) {
    return;
  }
  char shortForm[KWDefSrun::kMaxTextLength + 1];
  definitions_[index].shortForm(shortForm);
  driver->putBufCopy(shortForm, static_cast<int>(std::strlen(shortForm)));
}

char* EnumListSrun::canonicalText(int index, char* buffer, int size) const {
  if (!checkSrun(buffer != nullptr && size > 0)) {
    return buffer;
  }
  buffer[0] = '\0';
  if (!validIndex(index)) {
    return buffer;
  }
  const KWDefSrun& definition = definitions_[index];
  const std::size_t room = static_cast<std::size_t>(size);
  if (definition.numbered() || definition.queryMarker()) {
    std::snprintf(buffer, room, "%s%d", definition.text(),
                  definition.queryMarker() ? 0 : definition.number());
  } else {
    std::snprintf(buffer, room, "%s", definition.text());
  }
  return buffer;
}

void EnumListSrun::helpText(HelpBufferSrun& help) const {
  for (int i = 0; i < count_; ++i) {
    const KWDefSrun& definition = definitions_[i];
    if (i > 0) {
      help.append("|");
    }
    const char* text = definition.text();
    for (int c = 0; text[c] != '\0'; ++c) {
      // A text RELATIVE with a short length of 3 comes out as RELative.
      help.appendChar(c < definition.shortLength() ? text[c] : lower(text[c]));
    }
    if (definition.numbered() || definition.queryMarker()) {
      help.append("[1]");
    }
  }
}

void EnumListSrun::checkInvariants() const {
  checkSrun(useCount_ > 0);
  checkSrun(count_ >= 0 && count_ <= capacity);
  for (int i = 0; i < count_; ++i) {
    definitions_[i].checkInvariants();
  }
}

// The list must have been created with new, and a caller must not touch it after giving up its
// use.
void EnumListSrun::dropUse() {
  if (--useCount_ == 0) {
    delete this;
  }
}

// EnumDTO

EnumDTO::EnumDTO(EnumListSrun* list, const char* defaultValue) : list_(list) {
  if (!checkSrun(list != nullptr)) {
    return;
  }
  // Checked before addUse(), so the list must arrive with a use count above 0.
  list->checkInvariants();
  list->addUse();
  if (defaultValue != nullptr) {
    ParseStatusSrun status;
    setValue(defaultValue, status);
    checkSrun(status.isSuccess() != 0);
  }
}

EnumDTO::~EnumDTO() {
  if (list_ != nullptr) {
    list_->dropUse();
  }
}

// Worked out afresh on each call, so disabling an entry in the shared list can make an object that
// holds it lose its match, and writeResponse() then omits the mnemonic.
int EnumDTO::matchedIndex() const {
  return list_ != nullptr ? list_->match(current_) : -1;
}

char* EnumDTO::getValue(char* buffer, int size) const {
  if (!checkSrun(buffer != nullptr)) {
    return nullptr;
  }
  return current_.toText(buffer, size);
}

void EnumDTO::setValue(const char* text, ParseStatusSrun& status) {
  status.setSuccess();
  if (!splitText(text, current_, status)) {
    return;
  }
  if (matchedIndex() < 0) {
    // The split has already written to current_, so a text that fits no entry leaves the object
    // without a value instead of restoring the former one.
    current_.clear();
    status.setError(141, "Invalid Enumeration");
  }
}

bool EnumDTO::isValue(const char* text) const {
  KeywordSrun keyword;
  ParseStatusSrun status;
  if (list_ == nullptr || !splitText(text, keyword, status)) {
    return false;
  }
  const int index = list_->match(keyword);
  // Comparing indexes lets different spellings of one entry count as equal. The test for 0 or more
  // is needed because an unmatched text and an unmatched value both give -1.
  return index >= 0 && index == matchedIndex();
}

char* EnumDTO::canonicalValue(char* buffer, int size) const {
  if (!checkSrun(buffer != nullptr && size > 0)) {
    return buffer;
  }
  const int index = matchedIndex();
  if (index < 0) {
    buffer[0] = '\0';
    return buffer;
  }
  return list_->canonicalText(index, buffer, size);
}

void EnumDTO::parse(DriverSrun* driver, ParseStatusSrun& status, SuffixDTO* suffix) {
  checkSrun(suffix == nullptr);
  if (!checkSrun(driver != nullptr && list_ != nullptr)) {
    return;
  }
  status.setSuccess();
  readCharacterData(*driver, current_, status);
  if (!status.isSuccess()) {
    return;
  }
  if (matchedIndex() < 0) {
    current_.clear();
    status.setError(141, "Invalid enumeration");
  }
}

void EnumDTO::unexpectedInput(int& code, const char*& text) const {
  code = 141;
  text = "Unexpected input following character data";
}

void EnumDTO::helpType(HelpBufferSrun& help) const {
  if (list_ != nullptr) {
    list_->helpText(help);
  }
}

void EnumDTO::checkInvariants() const {
  if (checkSrun(list_ != nullptr)) {
    list_->checkInvariants();
  }
  current_.checkInvariants();
}

void EnumDTO::writeResponse(DriverSrun* driver, ParseStatusSrun& status) {
  if (!checkSrun(driver != nullptr)) {
    return;
  }
  const int index = matchedIndex();
  if (index >= 0) {
    list_->writeShortForm(index, driver);
  }
  // The number comes from the stored keyword and not from the definition, so an explicit suffix of
  // 4 is echoed as 4 behind the short form. A 32-bit unsigned value needs at most 10 digits and
  // the terminator, which fits in 16 bytes.
  if (current_.hasExplicitSuffix()) {
    char suffix[16];
    const int length = std::snprintf(suffix, sizeof suffix, "%u", current_.suffix());
    driver->putBufCopy(suffix, length);
  }
  setBusy(0);
  status.setSuccess();
}
