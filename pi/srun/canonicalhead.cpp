/*
 * Builds command headers from the keyword definitions of a tree path. canonicalHeader completes a
 * received header: in the full form every keyword of the path appears in its long form, otherwise
 * short forms are used and optional keywords without an explicit suffix drop out. responseHeader
 * makes the header of an answer and shortens it against the previous one, which the caller keeps
 * between calls and clears to start afresh.
 */
#include "srun/canonicalhead.h"

#include "srun/keyworddef.h"
#include "srun/utils.h"

namespace {

int formLength(const KWDefSrun& definition, bool longForm) {
  return longForm ? definition.textLength() : definition.shortLength();
}

bool shownWithSuffix(const KWDefSrun& definition) {
  return definition.numbered() || definition.queryMarker();
}

bool sameLeadingKeywords(const HeaderSrun& a, const HeaderSrun& b, int count) {
  for (int i = 0; i < count; ++i)
    if (!(*a.keyword(i) == *b.keyword(i))) return false;
  return true;
}

// One keyword from a definition: the long form (longForm) or the long form cut to the short
// length; suffix and notReceived from source; explicit when the definition is numbered or
// query-marked.
void appendFromDefinition(HeaderSrun& out, const KWDefSrun& definition, const KeywordSrun& source,
                          bool longForm) {
  out.appendKeyword(definition.text(), formLength(definition, longForm), source.suffix(),
                    shownWithSuffix(definition), source.notReceived());
}

// As above with a suffix value: explicit for a numbered or query-marked definition when the
// suffix is at least 1; not received.
void appendFromDefinitionWithSuffix(HeaderSrun& out, const KWDefSrun& definition, unsigned suffix,
                                    bool longForm) {
  out.appendKeyword(definition.text(), formLength(definition, longForm), suffix,
                    shownWithSuffix(definition) && suffix >= 1, true);
}

void headerFromDefinitions(const KWDefListSrun& path, HeaderSrun& out, bool full) {
  const KeywordSrun none;
  out.clear();
  out.setCommon(path.isCommonDefinition());
  for (int i = 0; i < path.keywordCount(); ++i) {
    const KWDefSrun& definition = path.keywordAt(i);
    if (full || !definition.optional()) appendFromDefinition(out, definition, none, full);
  }
}

void headerForReceived(const KWDefListSrun& path, const HeaderSrun& received, HeaderSrun& out, bool full) {
  checkSrun(path.keywordCount() >= received.keywordCount());
  const KeywordSrun none;
  out.clear();
  out.setAbsolute(received.isAbsolute());
  out.setQuery(received.isQuery());
  out.setCommon(received.isCommon());
  // next moves on only when a received keyword matches, so optional keywords that were omitted are
  // passed over. For the path A:[B]:C and the received A:C, B does not match C; the full form
  // gives A:B:C, the other A:C.
  int next = 0;
  for (int i = 0; i < path.keywordCount(); ++i) {
    const KWDefSrun& definition = path.keywordAt(i);
    const KeywordSrun& source = next < received.keywordCount() ? *received.keyword(next) : none;
    if (definition.matches(source)) {
      ++next;
      // An explicit suffix keeps even an optional keyword in the short form, since dropping it
      // would lose the number.
      if (source.hasExplicitSuffix() || full || !definition.optional())
        appendFromDefinition(out, definition, source, full);
    } else if (full) {
      appendFromDefinition(out, definition, none, full);
    }
  }
}

}  // namespace

void canonicalHeader(const KWDefListSrun& path, const HeaderSrun* received, HeaderSrun& out, bool full) {
  if (received == nullptr || received->keywordCount() == 0)
    headerFromDefinitions(path, out, full);
  else
    headerForReceived(path, *received, out, full);
}

void responseHeader(const KWDefListSrun& path, HeaderSrun& out, HeaderSrun& previous,
                    const unsigned* suffixes, bool longForm) {
  out.clear();
  out.setAbsolute(true);
  for (int i = 0; i < path.keywordCount(); ++i) {
    const KWDefSrun& definition = path.keywordAt(i);
    // An optional keyword is left out only with suffix 1, as another number would be lost.
    // suffixes needs one entry for each keyword of the path.
    if (!longForm && definition.optional() && suffixes[i] == 1) continue;
    appendFromDefinitionWithSuffix(out, definition, suffixes[i], longForm);
  }
  out.setCommon(out.keywordCount() > 0 && out.keyword(0)->text()[0] == '*');
  // All but the last keyword of the previous header can be shared. After A:B:C, the header A:B:D
  // shares two and is sent as the relative D; after a cleared previous header, shared is -1 and
  // nothing is shortened.
  const int shared = previous.keywordCount() - 1;
  const bool shorten =
      shared > 0 && out.keywordCount() > shared && sameLeadingKeywords(out, previous, shared);
  // Saved before the keywords are removed, because the next call must compare with the full
  // header.
  previous = out;
  if (!shorten) return;
  out.removeLeadingKeywords(shared);
  out.setAbsolute(false);
}

void appendHeaderHelp(const KWDefListSrun& path, const HeaderSrun* received, HelpBufferSrun& help,
                      bool withRange) {
  const KeywordSrun none;
  const int receivedCount = received == nullptr ? 0 : received->keywordCount();
  for (int i = 0; i < path.keywordCount(); ++i)
    path.keywordAt(i).appendHelp(help, i < receivedCount ? *received->keyword(i) : none, withRange);
}
