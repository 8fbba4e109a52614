// Canonical headers built from a command's definition: the header handed to handlers, the
// short header of responses without long-form headers, the response headers of branch and
// *LRN answers, and the help text of a definition.
#pragma once

#include "srun/headerdef.h"
#include "srun/headers.h"

class HelpBufferSrun;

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
