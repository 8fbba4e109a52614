/*
 * Parses header definition text into keyword definitions and flattens such definitions into
 * root-first lists for matching. HeaderDefinition allocates its keywords and deletes them in
 * clear(), which both parse() and the destructor run. KWDefListSrun stores plain pointers to
 * keywords held elsewhere, so a list must not be used after its source is cleared or destroyed.
 */
#include "srun/headerdef.h"

#include "srun/keywords.h"
#include "srun/utils.h"

HeaderDefinition::~HeaderDefinition() {
  clear();
}

void HeaderDefinition::clear() {
  for (int i = 0; i < count_; ++i) {
    delete keywords_[i];
    keywords_[i] = nullptr;
  }
  count_ = 0;
  common_ = 0;
}

bool HeaderDefinition::parse(TextCursor& cursor, PTErrSrun& error) {
  clear();
  error = NoPTErrSrun;
  if (cursor.atEnd()) return true;
  if (cursor.peek() != '*') return parseKeywords(cursor, error);
  auto* keyword = new KWDefSrun;
  // Stored before it is parsed, so that clear() also frees a keyword whose parsing failed.
  keywords_[count_++] = keyword;
  common_ = 1;
  if (keyword->parse(cursor, error) && cursor.atEnd()) return true;
  // Replaces whatever error the keyword's own parse left, and also covers text that goes on after
  // the common keyword.
  error = IllegalKeywordDefinitionSrun;
  return false;
}

bool HeaderDefinition::parseKeywords(TextCursor& cursor, PTErrSrun& error) {
  while (!cursor.atEnd()) {
    if (count_ == kMaxKeywords) {
      error = TooManyKeywordsSrun;
      return false;
    }
    KWDefSrun* keyword = cursor.peek() == '(' ? new AliasedKWDefSrun : new KWDefSrun;
    keywords_[count_++] = keyword;
    // A '*' is refused inside the text: only a common command begins with one.
    if (!keyword->parse(cursor, error)) return false;
  }
  return true;
}

bool parseHeaderDefinition(TextCursor& cursor, HeaderDefinition& definition, PTErrSrun& error) {
  return definition.parse(cursor, error);
}

KWDefListSrun::KWDefListSrun(const HeaderDefinition& definition) : count_(definition.keywordCount()) {
  for (int i = 0; i < count_; ++i) items_[i] = &definition.keyword(i);
}

// The links run from leaf to root, so a first walk counts the definitions and a second fills the
// list from its end: with three, the leaf goes to items_[2] and the topmost to items_[0]. Links
// without a definition take no place.
KWDefListSrun::KWDefListSrun(const CanonicalHeaderDefSrun& path) {
  int depth = 0;
  for (const CanonicalHeaderDefSrun* link = &path; link != nullptr; link = link->parent())
    if (link->definition() != nullptr) ++depth;
  if (!checkSrun(depth <= HeaderDefinition::kMaxKeywords)) return;
  count_ = depth;
  for (const CanonicalHeaderDefSrun* link = &path; link != nullptr; link = link->parent())
    if (link->definition() != nullptr) items_[--depth] = link->definition();
}

KWDefListSrun::KWDefListSrun(const KWDefSrun* const* leafFirst, int count) {
  if (!checkSrun(count <= HeaderDefinition::kMaxKeywords)) return;
  count_ = count;
  for (int i = 0; i < count; ++i) items_[i] = leafFirst[count - 1 - i];
}

// Also true when i is at or past the end, as nothing required is left.
bool KWDefListSrun::remainingOptional(int i) const {
  for (; i < count_; ++i)
    if (!items_[i]->optional()) return false;
  return true;
}

int KWDefListSrun::requiredCount() const {
  int required = 0;
  for (int i = 0; i < count_; ++i)
    if (!items_[i]->optional()) ++required;
  return required;
}

bool KWDefListSrun::hasQueryMarker() const {
  for (int i = 0; i < count_; ++i)
    if (items_[i]->queryMarker()) return true;
  return false;
}

bool KWDefListSrun::isCommonDefinition() const {
  return count_ == 1 && items_[0]->text()[0] == '*';
}
