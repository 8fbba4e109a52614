/*
 * Keeps a fixed table of aliases, each a keyword label with a body of text. Label texts pass
 * through one parser that checks their form and turns them into keywords, so definition, removal
 * and lookup compare labels in the same way. A separate in-use flag decides whether a slot counts;
 * the contents of a free slot are left over and must not be searched.
 */
#include "srun/aliases.h"

#include <cstring>

#include "charclass.h"
#include "srun/eeinfo.h"
#include "srun/headers.h"
#include "srun/parsetree.h"
#include "srun/utils.h"

namespace {

constexpr ErrorCodeSrun kIllegalLabel = 2273;
constexpr ErrorCodeSrun kNoMoreAliases = 2270;
constexpr ErrorCodeSrun kDuplicateLabel = 2277;
constexpr ErrorCodeSrun kLabelNotFound = 2278;

// Counts the digits at the end of the text: "AB12" gives 2, and "AB" gives 0.
int trailingDigits(const char* text, int length) {
  int digits = 0;
  while (digits < length && isAsciiDigit(text[length - 1 - digits])) ++digits;
  return digits;
}

// The reason a label text (without its leading ':') is refused, or null.
const char* labelFault(const char* text, int length) {
  if (length > AliasTableSrun::kMaxLabelLength) return "Alias label too long";
  if (length == 0) return "Empty alias label";
  if (!isAsciiLetter(text[0])) return "Illegal leading character";
  for (int i = 0; i < length; ++i) {
    // With letters, digits and '_' as the only characters allowed, a second ':' or a space inside
    // the label is refused here.
    if (!isAsciiLetter(text[i]) && !isAsciiDigit(text[i]) && text[i] != '_') return "Illegal character data";
  }
  if (trailingDigits(text, length) > AliasTableSrun::kMaxLabelSuffixDigits) return "Suffix too large";
  return nullptr;
}

// The keyword written back must read as the label did, ignoring case: so a suffix with a
// leading zero, which the keyword cannot keep, is refused.
bool readsBackAs(const char* written, const char* text, int length) {
  // For "AB01" the keyword is written as "AB1", so the lengths 3 and 4 already differ.
  if (static_cast<int>(std::strlen(written)) != length) return false;
  for (int i = 0; i < length; ++i) {
    if (toAsciiUpper(written[i]) != toAsciiUpper(text[i])) return false;
  }
  return true;
}

}  // namespace

void parseAliasLabel(const char* text, int length, KeywordSrun& label, ParseStatusSrun& status) {
  if (!checkSrun(length >= 0 && (text != nullptr || length == 0))) length = 0;
  // One leading ':' is optional and does not count towards the label length, so ":ABC" and "ABC"
  // name the same alias.
  if (length > 0 && text[0] == ':') {
    ++text;
    --length;
  }
  if (const char* fault = labelFault(text, length)) {
    status.setError(kIllegalLabel, fault);
    return;
  }
  TextCursor cursor(text, length);
  scanKeyword(cursor, label, status);
  if (!status.isSuccess()) return;
  // The extra byte holds the terminator, so a label of the greatest length still fits.
  char written[AliasTableSrun::kMaxLabelLength + 1];
  if (label.toText(written, sizeof written) == nullptr) {
    status.setError(kIllegalLabel, "Alias label too long");
    return;
  }
  if (!readsBackAs(written, text, length)) status.setError(kIllegalLabel, nullptr);
}

// All checks come before the first write to the table, so a refused definition leaves the existing
// aliases as they were.
void AliasTableSrun::defineAlias(const ParseTreeSrun& tree, const char* label, int labelLength,
                                 const char* body, int bodyLength, ParseStatusSrun& status) {
  KeywordSrun keyword;
  parseAliasLabel(label, labelLength, keyword, status);
  if (!status.isSuccess()) return;
  if (!checkSrun(bodyLength >= 0 && (body != nullptr || bodyLength == 0))) bodyLength = 0;
  if (bodyLength > AliasEntrySrun::kMaxBodyLength) {
    status.setError(kIllegalLabel, "Alias body too long");
    return;
  }
  // A label that the command tree already knows is refused, so an alias cannot share its name with
  // a built-in keyword.
  if (tree.containsKeyword(keyword)) {
    status.setError(kIllegalLabel, "Label conflicts with predefined keyword");
    return;
  }
  // Redefining needs a removal first. This test precedes the search for a slot, so a duplicate is
  // reported as such even when the table is full.
  if (findLabel(keyword) != nullptr) {
    status.setError(kDuplicateLabel, "Duplicate alias labels");
    return;
  }
  // The lowest free slot is taken, so a slot emptied by a removal is used again.
  int free = 0;
  while (free < kMaxAliases && inUse_[free]) ++free;
  if (free == kMaxAliases) {
    status.setError(kNoMoreAliases, "No more alias definitions allowed");
    return;
  }
  AliasEntrySrun& entry = entries_[free];
  entry.label = keyword;
  // An empty body may come with a null pointer, which must not reach memcpy.
  if (bodyLength > 0) std::memcpy(entry.body, body, static_cast<std::size_t>(bodyLength));
  entry.bodyLength = bodyLength;
  inUse_[free] = true;
  status.setSuccess();
}

void AliasTableSrun::removeAlias(const char* label, int labelLength, ParseStatusSrun& status) {
  status.setSuccess();
  // The lookup keeps its parse status to itself, so a malformed label is reported as not found and
  // not as illegal.
  const AliasEntrySrun* entry = findLabelText(label, labelLength);
  if (entry == nullptr) {
    status.setError(kLabelNotFound, nullptr);
    return;
  }
  // The entry points into entries_, so the subtraction gives its slot number. Clearing the flag is
  // enough, because the next definition overwrites the label and the body.
  inUse_[entry - entries_] = false;
}

bool AliasTableSrun::getAlias(const char* label, int labelLength, AliasEntrySrun& out) const {
  const AliasEntrySrun* entry = findLabelText(label, labelLength);
  if (entry == nullptr) return false;
  // The caller gets a copy that a later removal or redefinition does not change; on failure out is
  // left untouched.
  out = *entry;
  return true;
}

// The caller's array needs room for kMaxAliases labels. They come in slot order: after A, B and C
// are defined, A removed and D added, the list is D, B, C.
void AliasTableSrun::listLabels(KeywordSrun* labels, int& count) const {
  checkInvariants();
  count = 0;
  for (int i = 0; i < kMaxAliases; ++i) {
    if (inUse_[i]) labels[count++] = entries_[i].label;
  }
}

void AliasTableSrun::removeAllAliases() {
  for (bool& used : inUse_) used = false;
}

bool AliasTableSrun::findForHeader(const HeaderSrun& header, AliasEntrySrun& out) const {
  // An alias label is a single keyword, so a header with several keywords cannot name one.
  if (header.keywordCount() != 1) return false;
  const AliasEntrySrun* entry = findLabel(*header.keyword(0));
  if (entry == nullptr) return false;
  out = *entry;
  return true;
}

void AliasTableSrun::checkInvariants() const {
  // Free slots are checked too, so their leftover contents must stay valid.
  for (const AliasEntrySrun& entry : entries_) {
    entry.label.checkInvariants();
    checkSrun(entry.bodyLength >= 0 && entry.bodyLength <= AliasEntrySrun::kMaxBodyLength);
  }
}

const AliasEntrySrun* AliasTableSrun::findLabel(const KeywordSrun& label) const {
  for (int i = 0; i < kMaxAliases; ++i) {
    if (inUse_[i] && entries_[i].label == label) return &entries_[i];
  }
  return nullptr;
}

const AliasEntrySrun* AliasTableSrun::findLabelText(const char* label, int labelLength) const {
  KeywordSrun keyword;
  ParseStatusSrun status;
  parseAliasLabel(label, labelLength, keyword, status);
  return status.isSuccess() ? findLabel(keyword) : nullptr;
}
