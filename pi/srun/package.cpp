/*
 * Keeps the command entries that several packages register for one header together in one object,
 * which picks the entry that answers. mergeCommandEntriesSrun pairs two plain entries under a
 * conflict rule, and mergeWith adds later ones to that object. Calls then pass through
 * selectMember, which the derived types define: override takes the newest entry, supplement and
 * multiplex the one of the active package. A successful merge hands the entries over to the
 * container; after a refused one they stay with the caller.
 */
#include "srun/package.h"

#include <algorithm>

#include "srun/eeinfo.h"
#include "srun/headers.h"
#include "srun/utils.h"

namespace {

constexpr int kActivePackage = 0;

// Answer is deduced from none as well as from the parameter type, so none must already have the
// exact type the caller returns.
template <class Answer, class Ask>
Answer askMember(const CommandIABSrun* member, Answer none, Ask ask) {
  return member != nullptr ? ask(*member) : none;
}

// Both entries belong to the returned object, whose destructor deletes them. With a null result
// nothing has been taken over and the caller still owns both.
IABSrun* newPackageEntry(CRRSrun rule, CommandIABSrun* existing, CommandIABSrun* entry, PTErrSrun& error) {
  error = NoPTErrSrun;
  switch (rule) {
    case CRROverrideSrun:
      return new OverrideIABSrun(existing, entry);
    case CRRSupplementSrun:
      return new SupplementIABSrun(existing, entry);
    case CRRMultiplexSrun:
      return new MultiplexIABSrun(existing, entry);
    default:
      // A rule outside the known ones cannot combine: refuse it rather than lose either entry.
      assertFailedSrun();
      error = IncompatibleCCRSrun;
      return nullptr;
  }
}

}  // namespace

int activePackageSrun() {
  return kActivePackage;
}

// The tests run in a fixed order and the first that fails decides the error: two entries of the
// same package report the ID conflict even when one of them is also fixed. On every failure the
// result is null and neither entry has been changed or deleted.
IABSrun* mergeCommandEntriesSrun(CommandIABSrun* existing, CommandIABSrun* entry, PTErrSrun& error) {
  if (!checkSrun(existing != nullptr && entry != nullptr)) {
    error = IncompatibleCCRSrun;
    return nullptr;
  }
  if (existing->package() == entry->package()) {
    error = PackageIDConflictSrun;
    return nullptr;
  }
  // A fixed entry can neither be joined by a later one nor join an earlier one, so one fixed side
  // is enough to refuse.
  if (existing->crr() == CRRFixedSrun || entry->crr() == CRRFixedSrun) {
    error = FixedCCRModifiedSrun;
    return nullptr;
  }
  // The new entry has to bring a rule of its own, because the container's constructor and validate
  // accept an inheriting entry only in first place.
  if (entry->crr() == CRRInheritSrun) {
    error = BothInheritCCRSrun;
    return nullptr;
  }
  // An inheriting first entry takes on the rule of the newcomer: existing Inherit with entry
  // Override gives Override, and so an OverrideIABSrun.
  const CRRSrun rule = existing->crr() == CRRInheritSrun ? entry->crr() : existing->crr();
  return newPackageEntry(rule, existing, entry, error);
}

// The order of members_ is the order of registration, and other code relies on it: the first
// member may inherit and holds the definition node, and the last one wins under override.
PackageIABSrun::PackageIABSrun(CommandIABSrun* existing, CommandIABSrun* entry) : members_{existing, entry} {
  checkSrun(entry->crr() != CRRInheritSrun);
  checkSrun(existing->crr() == CRRInheritSrun || existing->crr() == entry->crr());
}

PackageIABSrun::~PackageIABSrun() {
  for (CommandIABSrun* member : members_) delete member;
}

// Package IDs are unique among the members, since both merge paths refuse a duplicate, so the
// first match is the only one. Null means that the active package has no entry here.
CommandIABSrun* PackageIABSrun::activeMember() const {
  for (CommandIABSrun* member : members_) {
    if (member->belongsTo(activePackageSrun())) return member;
  }
  return nullptr;
}

// For the paths that are about to run something, where having no member is an error and gets
// reported. The has... queries call selectMember directly, because for them a missing member is
// just a negative answer.
CommandIABSrun* PackageIABSrun::callee(const HeaderSrun& header) const {
  CommandIABSrun* member = selectMember(header);
  checkSrun(member != nullptr);
  return member;
}

bool PackageIABSrun::hasSetForm(const HeaderSrun& header) const {
  return askMember(selectMember(header), false,
                   [&](const CommandIABSrun& m) { return m.hasSetForm(header); });
}

bool PackageIABSrun::hasQueryForm(const HeaderSrun& header) const {
  return askMember(selectMember(header), false,
                   [&](const CommandIABSrun& m) { return m.hasQueryForm(header); });
}

bool PackageIABSrun::hasCoupledRoutine(const HeaderSrun& header) const {
  return askMember(selectMember(header), false,
                   [&](const CommandIABSrun& m) { return m.hasCoupledRoutine(header); });
}

bool PackageIABSrun::hasInstanceCallback(const HeaderSrun& header) const {
  return askMember(selectMember(header), false,
                   [&](const CommandIABSrun& m) { return m.hasInstanceCallback(header); });
}

bool PackageIABSrun::hasAuxiliary(const HeaderSrun& header) const {
  return askMember(selectMember(header), false,
                   [&](const CommandIABSrun& m) { return m.hasAuxiliary(header); });
}

bool PackageIABSrun::coupledAttribute(const HeaderSrun& header) const {
  return askMember(selectMember(header), false,
                   [&](const CommandIABSrun& m) { return m.coupledAttribute(header); });
}

// Hands out a reference into the first member, so the tree's assignment through it stores the node
// in that member and not in the container. With no members, noNode_ gives the reference something
// to refer to.
ParseTreeNodeSrun*& PackageIABSrun::definitionNode() {
  if (!checkSrun(!members_.empty())) return noNode_;
  return members_.front()->definitionNode();
}

const ParseTreeNodeSrun* PackageIABSrun::definitionNode() const {
  if (!checkSrun(!members_.empty())) return nullptr;
  // The members are stored as pointers to non-const, so the constness of this method does not
  // reach them; the cast picks the const overload.
  return static_cast<const CommandIABSrun*>(members_.front())->definitionNode();
}

int PackageIABSrun::reserved(const HeaderSrun& header) const {
  return askMember(selectMember(header), 0, [&](const CommandIABSrun& m) { return m.reserved(header); });
}

const GrammarWordSrun* PackageIABSrun::setNodeFor(const HeaderSrun& header) const {
  // A bare nullptr would make Answer std::nullptr_t, hence the typed null.
  return askMember(selectMember(header), static_cast<const GrammarWordSrun*>(nullptr),
                   [&](const CommandIABSrun& m) { return m.setNodeFor(header); });
}

const GrammarWordSrun* PackageIABSrun::queryNodeFor(const HeaderSrun& header) const {
  return askMember(selectMember(header), static_cast<const GrammarWordSrun*>(nullptr),
                   [&](const CommandIABSrun& m) { return m.queryNodeFor(header); });
}

CoupledRoutineSrun PackageIABSrun::coupledRoutine(const HeaderSrun& header) const {
  return askMember(selectMember(header), static_cast<CoupledRoutineSrun>(nullptr),
                   [&](const CommandIABSrun& m) { return m.coupledRoutine(header); });
}

bool PackageIABSrun::defaultBranchRule(const HeaderSrun& header) const {
  return askMember(selectMember(header), false,
                   [&](const CommandIABSrun& m) { return m.defaultBranchRule(header); });
}

bool PackageIABSrun::defaultLearnRule(const HeaderSrun& header) const {
  return askMember(selectMember(header), false,
                   [&](const CommandIABSrun& m) { return m.defaultLearnRule(header); });
}

// A missing member simply leaves the command out of the branch query; no check fails, as it would
// through callee.
bool PackageIABSrun::includeInBranchQuery(HeaderSrun& header, CPSrun* processor) {
  CommandIABSrun* member = selectMember(header);
  return member != nullptr && member->includeInBranchQuery(header, processor);
}

bool PackageIABSrun::includeInLearn(HeaderSrun& header, CPSrun* processor) {
  CommandIABSrun* member = selectMember(header);
  return member != nullptr && member->includeInLearn(header, processor);
}

void PackageIABSrun::addCoupled(CoupledListSrun& pending, const HeaderSrun& header, ParseStatusSrun& status) {
  if (CommandIABSrun* member = callee(header)) member->addCoupled(pending, header, status);
}

// Only the selected member runs, under supplement too; callAllSetHandlers is the way to reach them
// all.
void PackageIABSrun::callSetHandler(CPSrun* processor, DTOListSrun* parameters, DriverSrun* driver,
                                    HeaderSrun& header, ParseStatusSrun& status) {
  if (CommandIABSrun* member = callee(header)) {
    member->callSetHandler(processor, parameters, driver, header, status);
  } else {
    // The caller sees a missing member through the status as well, so the command is not taken as
    // carried out.
    status.setError(100, "Command not allowed");
  }
}

void PackageIABSrun::callQueryHandler(CPSrun* processor, DTOListSrun* parameters, DTOListSrun* responses,
                                      DriverSrun* driver, HeaderSrun& header, ParseStatusSrun& status) {
  if (CommandIABSrun* member = callee(header)) {
    member->callQueryHandler(processor, parameters, responses, driver, header, status);
  } else {
    status.setError(100, "Query not allowed");
  }
}

void PackageIABSrun::callCleanup(CPSrun* processor, HeaderSrun& header, DTOListSrun* parameters) {
  if (CommandIABSrun* member = callee(header)) member->callCleanup(processor, header, parameters);
}

void PackageIABSrun::callInstanceCallback(CPSrun* processor, HeaderSrun& header, int& value, int countMode,
                                          ParseStatusSrun& status) {
  if (CommandIABSrun* member = callee(header)) {
    member->callInstanceCallback(processor, header, value, countMode, status);
  }
}

void PackageIABSrun::verifyHeader(CPSrun* processor, HeaderSrun& header, ParseStatusSrun& status) {
  if (CommandIABSrun* member = callee(header)) member->verifyHeader(processor, header, status);
}

// There is no header to choose by, so an empty one stands in. This works because the selectMember
// versions below ignore their argument.
void PackageIABSrun::callAuxiliary(GrammarWordSrun a, GrammarWordSrun b, GrammarWordSrun c, GrammarWordSrun d,
                                   GrammarWordSrun e) {
  const HeaderSrun noHeader;
  if (CommandIABSrun* member = callee(noHeader)) member->callAuxiliary(a, b, c, d, e);
}

// Expects at least two members, as removePackage gives a single survivor back to the tree. Each
// member must carry the container's rule, except that the first may still say Inherit.
void PackageIABSrun::validate() const {
  checkSrun(members_.size() >= 2);
  for (std::size_t i = 0; i < members_.size(); ++i) {
    const CommandIABSrun* member = members_[i];
    member->validate();
    checkSrun(member->crr() == crr() || (i == 0 && member->crr() == CRRInheritSrun));
  }
}

void PackageIABSrun::registerPoolObjects(DTOPoolSrun& pool) const {
  for (const CommandIABSrun* member : members_) member->registerPoolObjects(pool);
}

// Returns this on success, so the tree node keeps the same object as its entry. On null the list
// is unchanged and the entry still belongs to the caller, which has to delete it.
IABSrun* PackageIABSrun::mergeWith(CommandIABSrun* entry, PTErrSrun& error) {
  if (entry->crr() != crr()) {
    error = IncompatibleCCRSrun;
    return nullptr;
  }
  // Keeps package IDs unique, which activeMember and removePackage need in order to stop at the
  // first match.
  if (belongsTo(entry->package())) {
    error = PackageIDConflictSrun;
    return nullptr;
  }
  members_.push_back(entry);
  error = NoPTErrSrun;
  return this;
}

bool PackageIABSrun::belongsTo(int package) const {
  return anyMember([package](const CommandIABSrun& m) { return m.belongsTo(package); });
}

// Null covers two cases: the package had no member here, or two or more members remain and the
// container stays in use. A non-null result is the sole survivor, now owned by the caller, who
// replaces the container with it and deletes the container. With packages 0, 3 and 4, removing 3
// returns null; removing 4 next returns the entry of 0.
IABSrun* PackageIABSrun::removePackage(int package) {
  if (!checkSrun(members_.size() > 1)) return nullptr;
  const auto found = std::find_if(members_.begin(), members_.end(), [package](const CommandIABSrun* member) {
    return member->belongsTo(package);
  });
  if (found == members_.end()) return nullptr;
  delete *found;
  members_.erase(found);
  if (members_.size() != 1) return nullptr;
  CommandIABSrun* last = members_.front();
  // Emptying the list keeps the destructor from deleting the survivor when the caller deletes this
  // container.
  members_.clear();
  return last;
}

OverrideIABSrun::OverrideIABSrun(CommandIABSrun* existing, CommandIABSrun* entry)
    : PackageIABSrun(existing, entry) {
  checkSrun(existing->crr() == CRROverrideSrun || existing->crr() == CRRInheritSrun);
  checkSrun(entry->crr() == CRROverrideSrun);
}

// The newest entry is last because mergeWith appends. Removing its package makes the one
// registered before it answer again; the active package plays no part.
CommandIABSrun* OverrideIABSrun::selectMember(const HeaderSrun&) const {
  return memberCount() > 0 ? member(memberCount() - 1) : nullptr;
}

SupplementIABSrun::SupplementIABSrun(CommandIABSrun* existing, CommandIABSrun* entry)
    : PackageIABSrun(existing, entry) {}

// Picks the member for whatever is not overridden below, such as the query form and the query
// handler.
CommandIABSrun* SupplementIABSrun::selectMember(const HeaderSrun&) const {
  return activeMember();
}

// The header has a set form if any member offers one, even when the active package has no entry;
// the base version would ask the selected member alone.
bool SupplementIABSrun::hasSetForm(const HeaderSrun& header) const {
  return anyMember([&](const CommandIABSrun& m) { return m.hasSetForm(header); });
}

bool SupplementIABSrun::hasCoupledRoutine(const HeaderSrun& header) const {
  return anyMember([&](const CommandIABSrun& m) { return m.hasCoupledRoutine(header); });
}

bool SupplementIABSrun::coupledAttribute(const HeaderSrun& header) const {
  return anyMember([&](const CommandIABSrun& m) { return m.coupledAttribute(header); });
}

// Every member adds its coupled commands in order of registration, until one leaves an error in
// status. The members after it are skipped, but what earlier ones added to pending is not taken
// back.
void SupplementIABSrun::addCoupled(CoupledListSrun& pending, const HeaderSrun& header,
                                   ParseStatusSrun& status) {
  status.setSuccess();
  for (int i = 0; i < memberCount() && status.isSuccess(); ++i)
    member(i)->addCoupled(pending, header, status);
}

void SupplementIABSrun::callAllSetHandlers(CPSrun* processor, DTOListSrun* parameters, DriverSrun* driver,
                                           HeaderSrun& header, ParseStatusSrun& status) {
  // The loop condition reads status, so an error left from before would otherwise keep the first
  // handler from running.
  status.setSuccess();
  for (int i = 0; i < memberCount() && status.isSuccess(); ++i) {
    member(i)->callSetHandler(processor, parameters, driver, header, status);
  }
}

MultiplexIABSrun::MultiplexIABSrun(CommandIABSrun* existing, CommandIABSrun* entry)
    : PackageIABSrun(existing, entry) {}

// Exactly one package's entry is in effect at a time, with no combined answers from the others as
// under supplement.
CommandIABSrun* MultiplexIABSrun::selectMember(const HeaderSrun&) const {
  return activeMember();
}
