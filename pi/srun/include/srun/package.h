// Command packages: when a second package registers a header that is already in the command
// tree, the existing entry merges with the new one into a package entry that holds the
// registrations of several packages and lets one of them (or, for some queries, all of them)
// answer.
#pragma once

#include <vector>

#include "srun/iab.h"

// The package whose member answers in supplement and multiplex entries. It is 0 for the life
// of the process: the runtime reads it and offers no way to change it.
int activePackageSrun();

// Merges a new registration into a plain command entry already in the tree (the rules of the
// entries' conflict rules). Answers the package entry that replaces existing, or null with
// error set; on error nothing changes and entry stays with the caller.
IABSrun* mergeCommandEntriesSrun(CommandIABSrun* existing, CommandIABSrun* entry, PTErrSrun& error);

// The entries of several packages for one header, in registration order (owned).
class PackageIABSrun : public IABSrun {
 public:
  PackageIABSrun(CommandIABSrun* existing, CommandIABSrun* entry);
  ~PackageIABSrun() override;

  bool hasSetForm(const HeaderSrun& header) const override;
  bool hasQueryForm(const HeaderSrun& header) const override;
  bool hasCoupledRoutine(const HeaderSrun& header) const override;
  bool hasInstanceCallback(const HeaderSrun& header) const override;
  bool hasAuxiliary(const HeaderSrun& header) const override;
  bool coupledAttribute(const HeaderSrun& header) const override;
  ParseTreeNodeSrun*& definitionNode() override;
  const ParseTreeNodeSrun* definitionNode() const override;
  int reserved(const HeaderSrun& header) const override;
  const GrammarWordSrun* setNodeFor(const HeaderSrun& header) const override;
  const GrammarWordSrun* queryNodeFor(const HeaderSrun& header) const override;
  CoupledRoutineSrun coupledRoutine(const HeaderSrun& header) const override;
  void addCoupled(CoupledListSrun& pending, const HeaderSrun& header, ParseStatusSrun& status) override;
  // Without an answering member the set fails with 100 "Command not allowed".
  void callSetHandler(CPSrun* processor, DTOListSrun* parameters, DriverSrun* driver, HeaderSrun& header,
                      ParseStatusSrun& status) override;
  // Without an answering member the query fails with 100 "Query not allowed".
  void callQueryHandler(CPSrun* processor, DTOListSrun* parameters, DTOListSrun* responses,
                        DriverSrun* driver, HeaderSrun& header, ParseStatusSrun& status) override;
  void callCleanup(CPSrun* processor, HeaderSrun& header, DTOListSrun* parameters) override;
  void callInstanceCallback(CPSrun* processor, HeaderSrun& header, int& value, int countMode,
                            ParseStatusSrun& status) override;
  void verifyHeader(CPSrun* processor, HeaderSrun& header, ParseStatusSrun& status) override;
  bool defaultBranchRule(const HeaderSrun& header) const override;
  bool includeInBranchQuery(HeaderSrun& header, CPSrun* processor) override;
  bool defaultLearnRule(const HeaderSrun& header) const override;
  bool includeInLearn(HeaderSrun& header, CPSrun* processor) override;
  void callAuxiliary(GrammarWordSrun a, GrammarWordSrun b, GrammarWordSrun c, GrammarWordSrun d,
                     GrammarWordSrun e) override;
  void validate() const override;
  void registerPoolObjects(DTOPoolSrun& pool) const override;
  IABSrun* mergeWith(CommandIABSrun* entry, PTErrSrun& error) override;
  bool belongsTo(int package) const override;
  IABSrun* removePackage(int package) override;

  // The member that answers for the header, or null.
  virtual CommandIABSrun* selectMember(const HeaderSrun& header) const = 0;

  int memberCount() const { return static_cast<int>(members_.size()); }
  CommandIABSrun* member(int i) const { return members_[static_cast<std::size_t>(i)]; }

 protected:
  // The first member registered under the active package, or null.
  CommandIABSrun* activeMember() const;

  template <class Test>
  bool anyMember(Test test) const {
    for (const CommandIABSrun* member : members_) {
      if (test(*member)) return true;
    }
    return false;
  }

 private:
  // The answering member for a call; a consistency report when there is none.
  CommandIABSrun* callee(const HeaderSrun& header) const;

  std::vector<CommandIABSrun*> members_;
  ParseTreeNodeSrun* noNode_ = nullptr;
};

// The last registered member answers.
class OverrideIABSrun : public PackageIABSrun {
 public:
  OverrideIABSrun(CommandIABSrun* existing, CommandIABSrun* entry);
  CRRSrun crr() const override { return CRROverrideSrun; }
  CommandIABSrun* selectMember(const HeaderSrun& header) const override;
};

// The member of the active package answers; the set form, the coupled routine and the coupled
// attribute combine all members.
class SupplementIABSrun : public PackageIABSrun {
 public:
  SupplementIABSrun(CommandIABSrun* existing, CommandIABSrun* entry);
  CRRSrun crr() const override { return CRRSupplementSrun; }
  bool hasSetForm(const HeaderSrun& header) const override;
  bool hasCoupledRoutine(const HeaderSrun& header) const override;
  bool coupledAttribute(const HeaderSrun& header) const override;
  void addCoupled(CoupledListSrun& pending, const HeaderSrun& header, ParseStatusSrun& status) override;
  CommandIABSrun* selectMember(const HeaderSrun& header) const override;

  // Calls every member's set handler in order until one leaves the status unsuccessful.
  virtual void callAllSetHandlers(CPSrun* processor, DTOListSrun* parameters, DriverSrun* driver,
                                  HeaderSrun& header, ParseStatusSrun& status);
};

// The member of the active package answers.
class MultiplexIABSrun : public PackageIABSrun {
 public:
  MultiplexIABSrun(CommandIABSrun* existing, CommandIABSrun* entry);
  CRRSrun crr() const override { return CRRMultiplexSrun; }
  CommandIABSrun* selectMember(const HeaderSrun& header) const override;
};
