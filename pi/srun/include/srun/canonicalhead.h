// Canonical headers built from a command's definition: the header handed to handlers, the
// short header of responses without long-form headers, the response headers of branch and
// *LRN answers, and the help text of a definition.
#pragma once

#include "srun/headerdef.h"
#include "srun/headers.h"

class HelpBufferSrun;

// One keyword from a definition: the long form (longForm) or the long form cut to the short
// length; suffix and notReceived from source; explicit when the definition is numbered or
// query-marked.
KeywordSrun keywordFromDefinition(const KWDefSrun& definition, const KeywordSrun& source, bool longForm);
// As above with a suffix value: explicit for a numbered or query-marked definition when the
// suffix is at least 1; not received.
KeywordSrun keywordFromDefinitionWithSuffix(const KWDefSrun& definition, unsigned suffix, bool longForm);

// With full set: one long-form keyword per definition of the path. With full clear: short
// forms of the required definitions and of the optional ones received with an explicit
// suffix. A null or empty received header builds the header from the definitions alone.
void canonicalHeader(const KWDefListSrun& path, const HeaderSrun* received, HeaderSrun& out, bool full);

// The absolute response header of a branch or *LRN answer (suffixes: one per definition),
// shortened against the previous answer's header, which then becomes the full new header.
void responseHeader(const KWDefListSrun& path, HeaderSrun& out, HeaderSrun& previous,
                    const unsigned* suffixes, bool longForm);

// The help text of a whole definition, each keyword definition with the received keyword at
// the same index (none beyond the received keywords).
void appendHeaderHelp(const KWDefListSrun& path, const HeaderSrun* received, HelpBufferSrun& help,
                      bool withRange);
