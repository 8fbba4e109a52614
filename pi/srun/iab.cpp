/*
 * Gives access to a command's grammar table, a compact array in which a set of flags tells which
 * optional words follow. GrammarTableSrun::word() finds a word by its bit, and CommandIABSrun
 * builds its queries and handler calls on that lookup. An absent word reads as 0, so an optional
 * routine turns into a null pointer that the call methods test first. The header is passed on to
 * the routines but does not affect which table entry is used.
 */
#include "srun/iab.h"

#include <array>
#include <bit>
#include <cstdint>

#include "srun/dtonodes.h"
#include "srun/eeinfo.h"
#include "srun/package.h"
#include "srun/utils.h"

namespace {

// The set bits of each byte value, so that counting the word bits below a bit takes two
// lookups instead of a library call on targets without a population-count instruction.
constexpr auto kBitsSet = [] {
  std::array<unsigned char, 256> counts{};
  for (unsigned value = 0; value < counts.size(); ++value)
    counts[value] = static_cast<unsigned char>(std::popcount(value));
  return counts;
}();

static_assert(kGrammarLastWordBit < 16, "the word bits fit in two bytes");

}  // namespace

// Words are stored in bit order without gaps, so a word's place is the number of set bits below
// its own, plus 1 to step over the first entry. If bits 0, 2 and 5 are set, bit 5 has two below it
// and is read from table_[3]. Adding a flag bit without its word would shift all later lookups.
GrammarWordSrun GrammarTableSrun::word(int bit) const {
  if (!checkSrun(bit >= 0 && bit <= kGrammarLastWordBit) || !hasBit(bit)) return 0;
  const auto below = static_cast<std::uintptr_t>(flags()) & ((std::uintptr_t{1} << bit) - 1);
  return table_[1 + kBitsSet[below & 0xff] + kBitsSet[below >> 8 & 0xff]];
}

IABSrun::~IABSrun() = default;

CommandIABSrun* IABSrun::asCommand() {
  return nullptr;
}

// The table is kept by pointer and not copied, so it must outlive the entry.
CommandIABSrun::CommandIABSrun(const GrammarWordSrun* table, CRRSrun crr, int package)
    : table_(table), crr_(crr), package_(package) {
  validate();
}

// The mark bit alone is enough, so this can be true for a command without a handler;
// callSetHandler() then succeeds without doing anything.
bool CommandIABSrun::hasSetForm(const HeaderSrun&) const {
  return grammar().hasBit(GrammarSetHandlerBit) || grammar().hasBit(GrammarSetMarkBit);
}

bool CommandIABSrun::hasQueryForm(const HeaderSrun&) const {
  return grammar().hasBit(GrammarQueryHandlerBit) || grammar().hasBit(GrammarQueryMarkBit);
}

bool CommandIABSrun::hasCoupledRoutine(const HeaderSrun&) const {
  return grammar().word(GrammarCoupledRoutineBit) != 0;
}

bool CommandIABSrun::hasInstanceCallback(const HeaderSrun&) const {
  return grammar().word(GrammarInstanceCallbackBit) != 0;
}

bool CommandIABSrun::hasAuxiliary(const HeaderSrun&) const {
  return grammar().word(GrammarAuxiliaryBit) != 0;
}

bool CommandIABSrun::coupledAttribute(const HeaderSrun&) const {
  return grammar().hasBit(GrammarCoupledAttributeBit);
}

int CommandIABSrun::reserved(const HeaderSrun&) const {
  return reserved_;
}

const GrammarWordSrun* CommandIABSrun::setNodeFor(const HeaderSrun&) const {
  return setParamNode();
}

const GrammarWordSrun* CommandIABSrun::queryNodeFor(const HeaderSrun&) const {
  return queryParamNode();
}

CoupledRoutineSrun CommandIABSrun::coupledRoutine(const HeaderSrun&) const {
  return grammar().wordAs<CoupledRoutineSrun>(GrammarCoupledRoutineBit);
}

// A command without a coupled routine succeeds and leaves the pending list as it was.
void CommandIABSrun::addCoupled(CoupledListSrun& pending, const HeaderSrun& header, ParseStatusSrun& status) {
  const CoupledRoutineSrun routine = coupledRoutine(header);
  if (routine == nullptr) {
    status.setSuccess();
    return;
  }
  pending.addCoupled(routine, status);
}

// Success is set here only when there is no handler. Otherwise the status is what the handler
// leaves, so a handler has to set it itself if the caller's earlier value must not remain.
void CommandIABSrun::callSetHandler(CPSrun* processor, DTOListSrun* parameters, DriverSrun* driver,
                                    HeaderSrun& header, ParseStatusSrun& status) {
  const auto handler = grammar().wordAs<SetHandlerSrun>(GrammarSetHandlerBit);
  if (handler == nullptr) {
    status.setSuccess();
    return;
  }
  handler(processor, parameters, driver, header, status);
}

void CommandIABSrun::callQueryHandler(CPSrun* processor, DTOListSrun* parameters, DTOListSrun* responses,
                                      DriverSrun* driver, HeaderSrun& header, ParseStatusSrun& status) {
  const auto handler = grammar().wordAs<QueryHandlerSrun>(GrammarQueryHandlerBit);
  if (handler == nullptr) {
    status.setSuccess();
    return;
  }
  handler(processor, parameters, responses, driver, header, status);
}

void CommandIABSrun::callCleanup(CPSrun* processor, HeaderSrun& header, DTOListSrun* parameters) {
  const auto cleanup = grammar().wordAs<CleanupRoutineSrun>(GrammarCleanupBit);
  if (cleanup != nullptr) cleanup(processor, parameters, header);
}

// Without a callback the status is success but value is not written, so the caller must give it a
// usable value beforehand.
void CommandIABSrun::callInstanceCallback(CPSrun* processor, HeaderSrun& header, int& value, int countMode,
                                          ParseStatusSrun& status) {
  const auto callback = grammar().wordAs<InstanceCallbackSrun>(GrammarInstanceCallbackBit);
  if (callback == nullptr) {
    status.setSuccess();
    return;
  }
  callback(processor, header, value, countMode, status);
}

void CommandIABSrun::verifyHeader(CPSrun*, HeaderSrun& header, ParseStatusSrun& status) {
  const auto verifier = grammar().wordAs<HeaderVerifierSrun>(GrammarHeaderVerifierBit);
  if (verifier == nullptr) {
    status.setSuccess();
    return;
  }
  verifier(header, status);
}

// True when the table has neither a callback nor a fixed rule, which is the case where
// includeInBranchQuery() falls back to including the command.
bool CommandIABSrun::defaultBranchRule(const HeaderSrun&) const {
  return grammar().word(GrammarBranchCallbackBit) == 0 && !grammar().hasBit(GrammarBranchRuleGivenBit);
}

// The callback decides first, then the fixed rule, and a command with neither is included. With
// the rule-given bit set and the value bit clear the answer is false.
bool CommandIABSrun::includeInBranchQuery(HeaderSrun& header, CPSrun* processor) {
  if (const auto callback = grammar().wordAs<BranchCallbackSrun>(GrammarBranchCallbackBit)) {
    return callback(header, processor);
  }
  return !grammar().hasBit(GrammarBranchRuleGivenBit) || grammar().hasBit(GrammarBranchRuleValueBit);
}

bool CommandIABSrun::defaultLearnRule(const HeaderSrun&) const {
  return grammar().word(GrammarLearnCallbackBit) == 0 && !grammar().hasBit(GrammarLearnRuleGivenBit);
}

// Same precedence as includeInBranchQuery(), but with its own callback and bits, so a command can
// be left out of one and kept in the other.
bool CommandIABSrun::includeInLearn(HeaderSrun& header, CPSrun* processor) {
  if (const auto callback = grammar().wordAs<LearnCallbackSrun>(GrammarLearnCallbackBit)) {
    return callback(header, processor);
  }
  return !grammar().hasBit(GrammarLearnRuleGivenBit) || grammar().hasBit(GrammarLearnRuleValueBit);
}

void CommandIABSrun::callAuxiliary(GrammarWordSrun a, GrammarWordSrun b, GrammarWordSrun c, GrammarWordSrun d,
                                   GrammarWordSrun e) {
  if (const auto routine = grammar().wordAs<AuxiliaryRoutineSrun>(GrammarAuxiliaryBit))
    routine(a, b, c, d, e);
}

// Checks that each flagged word is nonzero, since a flag with a zero word would look present to
// hasBit() and absent to callers that test the word. A null table returns early because the flags
// are read from it.
void CommandIABSrun::validate() const {
  if (!checkSrun(table_ != nullptr)) return;
  for (int bit = GrammarSetNodeBit; bit <= kGrammarLastWordBit; ++bit) {
    if (grammar().hasBit(bit)) checkSrun(grammar().word(bit) != 0);
  }
}

// Set and query parameters have separate nodes and either may be absent, so each is registered on
// its own.
void CommandIABSrun::registerPoolObjects(DTOPoolSrun& pool) const {
  if (const GrammarWordSrun* node = setParamNode()) registerPoolWords(node, pool);
  if (const GrammarWordSrun* node = queryParamNode()) registerPoolWords(node, pool);
}

IABSrun* CommandIABSrun::mergeWith(CommandIABSrun* entry, PTErrSrun& error) {
  return mergeCommandEntriesSrun(this, entry, error);
}

// Not a valid request for a plain command entry: it is reported as a failed assertion and answered
// with null.
IABSrun* CommandIABSrun::removePackage(int) {
  assertFailedSrun();
  return nullptr;
}

const GrammarWordSrun* CommandIABSrun::setParamNode() const {
  return grammar().wordAs<const GrammarWordSrun*>(GrammarSetNodeBit);
}

const GrammarWordSrun* CommandIABSrun::queryParamNode() const {
  return grammar().wordAs<const GrammarWordSrun*>(GrammarQueryNodeBit);
}
