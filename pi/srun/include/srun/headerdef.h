// Header definitions: the parsed form of a registered header text such as
// "[:SENSe]:FREQuency:CENTer", and the definition path of a command (its keyword definitions
// from the root of the command tree down to its node).
#pragma once

#include "srun/keyworddef.h"
#include "srun/pterror.h"

class TextCursor;

// A parsed header definition; owns its keyword definitions.
class HeaderDefinition {
 public:
  static constexpr int kMaxKeywords = 13;

  HeaderDefinition() = default;
  ~HeaderDefinition();
  HeaderDefinition(const HeaderDefinition&) = delete;
  HeaderDefinition& operator=(const HeaderDefinition&) = delete;

  int keywordCount() const { return count_; }
  const KWDefSrun& keyword(int i) const { return *keywords_[i]; }
  bool isCommon() const { return common_ != 0; }
  void clear();

  // Parses a whole header definition text; error receives 0, 5 (illegal keyword definition)
  // or 6 (more than 13 keyword definitions). An empty text gives no keywords and error 0.
  bool parse(TextCursor& cursor, PTErrSrun& error);

 private:
  bool parseKeywords(TextCursor& cursor, PTErrSrun& error);

  KWDefSrun* keywords_[kMaxKeywords] = {};
  int count_ = 0;
  int common_ = 0;
};

bool parseHeaderDefinition(TextCursor& cursor, HeaderDefinition& definition, PTErrSrun& error);

// One link of a definition path: the keyword definition of a tree node and the link of its
// parent node. The root's link holds no definition. Paths live on the stack of the walk that
// builds them.
class CanonicalHeaderDefSrun {
 public:
  CanonicalHeaderDefSrun() = default;
  CanonicalHeaderDefSrun(const KWDefSrun* definition, const CanonicalHeaderDefSrun* parent)
      : definition_(definition), parent_(parent) {}

  const KWDefSrun* definition() const { return definition_; }
  const CanonicalHeaderDefSrun* parent() const { return parent_; }

 private:
  const KWDefSrun* definition_ = nullptr;
  const CanonicalHeaderDefSrun* parent_ = nullptr;
};

// The keyword definitions of a header definition or of a definition path, root first; a view
// that borrows the definitions.
class KWDefListSrun {
 public:
  KWDefListSrun(const HeaderDefinition& definition);  // NOLINT: a view of either form
  KWDefListSrun(const CanonicalHeaderDefSrun& path);  // NOLINT
  // The count definitions given nearest the leaf first; more than 13 give an empty list.
  KWDefListSrun(const KWDefSrun* const* leafFirst, int count);

  int keywordCount() const { return count_; }
  // Index 0 is the definition nearest the root.
  const KWDefSrun& keywordAt(int i) const { return *items_[i]; }
  // Every definition from i on is optional (also true at the end).
  bool remainingOptional(int i) const;
  int requiredCount() const;
  bool hasQueryMarker() const;
  // Exactly one keyword, and its text begins with '*'.
  bool isCommonDefinition() const;

 private:
  const KWDefSrun* items_[HeaderDefinition::kMaxKeywords] = {};
  int count_ = 0;
};
