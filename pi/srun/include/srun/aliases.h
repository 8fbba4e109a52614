// Aliases (macros): labels that stand for a stored piece of program message text. The command
// processor owns a table (or is given one by the host), expands a defined label received as a
// one-keyword header, and the host defines, lists and removes aliases through the table.
#pragma once

#include "srun/keywords.h"

class HeaderSrun;
class ParseStatusSrun;
class ParseTreeSrun;

// One alias: its label and its body (not terminated).
struct AliasEntrySrun {
  static constexpr int kMaxBodyLength = 256;

  KeywordSrun label;
  char body[kMaxBodyLength] = {};
  int bodyLength = 0;
};

class AliasTableSrun {
 public:
  static constexpr int kMaxAliases = 10;
  static constexpr int kMaxLabelLength = 20;
  static constexpr int kMaxLabelSuffixDigits = 6;

  AliasTableSrun() = default;

  // Adds an alias. Refused (2273, 2277, 2270) when the label is malformed or conflicts with a
  // keyword of the command tree, the body is too long, the label is already defined or all
  // entries are in use; an existing alias is never replaced.
  void defineAlias(const ParseTreeSrun& tree, const char* label, int labelLength, const char* body,
                   int bodyLength, ParseStatusSrun& status);
  // Frees the alias with this label; 2278 when there is none.
  void removeAlias(const char* label, int labelLength, ParseStatusSrun& status);
  // Copies the alias with this label; false when there is none (or the label is malformed).
  bool getAlias(const char* label, int labelLength, AliasEntrySrun& out) const;
  // Copies the labels in use, in table order, into labels (room for kMaxAliases).
  void listLabels(KeywordSrun* labels, int& count) const;
  void removeAllAliases();
  // The alias that a received header names: only a header of exactly one keyword can.
  bool findForHeader(const HeaderSrun& header, AliasEntrySrun& out) const;
  void checkInvariants() const;

 private:
  const AliasEntrySrun* findLabel(const KeywordSrun& label) const;
  const AliasEntrySrun* findLabelText(const char* label, int labelLength) const;

  AliasEntrySrun entries_[kMaxAliases];
  bool inUse_[kMaxAliases] = {};
};

// Checks an alias label text (an optional leading ':' is dropped) and scans it into a keyword:
// upper-cased, trailing digits as its suffix. Failures are 2273 with the reason as text.
void parseAliasLabel(const char* text, int length, KeywordSrun& label, ParseStatusSrun& status);
