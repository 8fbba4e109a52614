// Command entries: the binding of one registered header to its grammar table, a constant
// array of pointer-sized words that names the command's parameter nodes, handlers and
// attributes. The command processor reaches everything a command defines only through the
// virtual operations of IABSrun, so an entry built by the host's copy of the runtime works the
// same whoever calls it.
#pragma once

#include <cstdint>

#include "srun/pterror.h"

class CPSrun;
class DTOListSrun;
class DTOPoolSrun;
class DriverSrun;
class HeaderSrun;
class ParseStatusSrun;
class ParseTreeNodeSrun;
class CommandIABSrun;

// One word of a grammar table or parameter node: a flag word, or the address of a node or of
// a routine.
using GrammarWordSrun = std::intptr_t;

// Conflict rule of a registration, given with every addCommand call.
enum CRRSrun : int {
  CRRFixedSrun = 0,       // the command must not be combined with another package's
  CRRInheritSrun = 1,     // the command takes the rule of the command it meets
  CRROverrideSrun = 2,    // the last registered package answers
  CRRSupplementSrun = 3,  // the active package answers; some queries combine all packages
  CRRMultiplexSrun = 4,   // the active package answers
};

// Bits of a grammar table's flag word. Bits 0 to 13 each announce one word, stored after the
// flag word in bit order; bits 14 to 18 are attributes without words.
enum GrammarBitSrun : int {
  GrammarReservedBit = 0,
  GrammarSetNodeBit = 1,
  GrammarQueryNodeBit = 2,
  GrammarSetHandlerBit = 3,
  GrammarSetMarkBit = 4,
  GrammarQueryHandlerBit = 5,
  GrammarQueryMarkBit = 6,
  GrammarCoupledRoutineBit = 7,
  GrammarCleanupBit = 8,
  GrammarInstanceCallbackBit = 9,
  GrammarHeaderVerifierBit = 10,
  GrammarBranchCallbackBit = 11,
  GrammarLearnCallbackBit = 12,
  GrammarAuxiliaryBit = 13,
  GrammarCoupledAttributeBit = 14,
  GrammarBranchRuleGivenBit = 15,
  GrammarBranchRuleValueBit = 16,
  GrammarLearnRuleGivenBit = 17,
  GrammarLearnRuleValueBit = 18,
};

// The highest flag bit that carries a word.
constexpr int kGrammarLastWordBit = GrammarAuxiliaryBit;

// Routine shapes stored in grammar tables.
using SetHandlerSrun = void (*)(CPSrun*, DTOListSrun* parameters, DriverSrun*, HeaderSrun& header,
                                ParseStatusSrun& status);
using QueryHandlerSrun = void (*)(CPSrun*, DTOListSrun* parameters, DTOListSrun* responses, DriverSrun*,
                                  HeaderSrun& header, ParseStatusSrun& status);
using HeaderVerifierSrun = void (*)(HeaderSrun& header, ParseStatusSrun& status);
using CoupledRoutineSrun = void (*)(ParseStatusSrun& status, int apply);
using CleanupRoutineSrun = void (*)(CPSrun*, DTOListSrun* parameters, HeaderSrun& header);
// countMode 1 answers the number of instances in value; countMode 0 sets the header's
// suffixes for instance value.
using InstanceCallbackSrun = void (*)(CPSrun*, HeaderSrun& header, int& value, int countMode,
                                      ParseStatusSrun& status);
using BranchCallbackSrun = bool (*)(HeaderSrun& header, CPSrun*);
using LearnCallbackSrun = bool (*)(HeaderSrun& header, CPSrun*);
using AuxiliaryRoutineSrun = void (*)(GrammarWordSrun, GrammarWordSrun, GrammarWordSrun, GrammarWordSrun,
                                      GrammarWordSrun);

static_assert(sizeof(GrammarWordSrun) >= sizeof(void*), "a grammar word must hold a data pointer");
static_assert(sizeof(GrammarWordSrun) >= sizeof(SetHandlerSrun),
              "a grammar word must hold a routine address");
static_assert(sizeof(GrammarWordSrun) >= sizeof(QueryHandlerSrun),
              "a grammar word must hold a routine address");

// The word for a node, a text or a routine in a grammar table or parameter node.
template <class T>
GrammarWordSrun grammarWordSrun(T* address) {
  return reinterpret_cast<GrammarWordSrun>(address);
}

// Reading a grammar table: the word of a flag bit, or a shared zero word when the bit is clear.
class GrammarTableSrun {
 public:
  explicit GrammarTableSrun(const GrammarWordSrun* table) : table_(table) {}

  // A null table reads as a table without words.
  GrammarWordSrun flags() const { return table_ != nullptr ? table_[0] : 0; }
  bool hasBit(int bit) const { return (flags() >> bit & 1) != 0; }
  // The word of bit (0..13) stands at 1 + the number of set bits below it.
  GrammarWordSrun word(int bit) const;

  // The word of bit as the node or routine pointer it holds.
  template <class Pointer>
  Pointer wordAs(int bit) const {
    return reinterpret_cast<Pointer>(word(bit));
  }

 private:
  const GrammarWordSrun* table_;
};

// The pending coupled routines of a command processor, as a command entry adds to them.
class CoupledListSrun {
 public:
  virtual void addCoupled(CoupledRoutineSrun routine, ParseStatusSrun& status) = 0;

 protected:
  ~CoupledListSrun() = default;
};

// The command entry of one registered header. The header arguments are the canonical header
// of the unit being run. The order of these operations is part of the layout that every copy
// of the runtime agrees on.
class IABSrun {
 public:
  IABSrun() = default;
  IABSrun(const IABSrun&) = delete;
  IABSrun& operator=(const IABSrun&) = delete;
  virtual ~IABSrun();

  virtual bool hasSetForm(const HeaderSrun& header) const = 0;
  virtual bool hasQueryForm(const HeaderSrun& header) const = 0;
  virtual bool hasCoupledRoutine(const HeaderSrun& header) const = 0;
  virtual bool hasInstanceCallback(const HeaderSrun& header) const = 0;
  virtual bool hasAuxiliary(const HeaderSrun& header) const = 0;
  virtual bool coupledAttribute(const HeaderSrun& header) const = 0;
  // The tree node the entry is attached to; the tree writes it.
  virtual ParseTreeNodeSrun*& definitionNode() = 0;
  virtual const ParseTreeNodeSrun* definitionNode() const = 0;
  virtual int reserved(const HeaderSrun& header) const = 0;
  virtual const GrammarWordSrun* setNodeFor(const HeaderSrun& header) const = 0;
  virtual const GrammarWordSrun* queryNodeFor(const HeaderSrun& header) const = 0;
  virtual CoupledRoutineSrun coupledRoutine(const HeaderSrun& header) const = 0;
  // Adds the coupled routine to the processor's pending list; success when there is none.
  virtual void addCoupled(CoupledListSrun& pending, const HeaderSrun& header, ParseStatusSrun& status) = 0;
  virtual void callSetHandler(CPSrun* processor, DTOListSrun* parameters, DriverSrun* driver,
                              HeaderSrun& header, ParseStatusSrun& status) = 0;
  virtual void callQueryHandler(CPSrun* processor, DTOListSrun* parameters, DTOListSrun* responses,
                                DriverSrun* driver, HeaderSrun& header, ParseStatusSrun& status) = 0;
  virtual void callCleanup(CPSrun* processor, HeaderSrun& header, DTOListSrun* parameters) = 0;
  virtual void callInstanceCallback(CPSrun* processor, HeaderSrun& header, int& value, int countMode,
                                    ParseStatusSrun& status) = 0;
  virtual void verifyHeader(CPSrun* processor, HeaderSrun& header, ParseStatusSrun& status) = 0;
  virtual bool defaultBranchRule(const HeaderSrun& header) const = 0;
  virtual bool includeInBranchQuery(HeaderSrun& header, CPSrun* processor) = 0;
  virtual bool defaultLearnRule(const HeaderSrun& header) const = 0;
  virtual bool includeInLearn(HeaderSrun& header, CPSrun* processor) = 0;
  virtual void callAuxiliary(GrammarWordSrun a, GrammarWordSrun b, GrammarWordSrun c, GrammarWordSrun d,
                             GrammarWordSrun e) = 0;
  virtual void validate() const = 0;
  // Registers the pooled ('s') data objects of the parameter nodes with the processor's pool.
  virtual void registerPoolObjects(DTOPoolSrun& pool) const = 0;
  // The entry itself when it is a plain command entry; null for package entries.
  virtual CommandIABSrun* asCommand();
  virtual CRRSrun crr() const = 0;
  // Combines this entry, already in the tree, with a new registration of the same header. The
  // result replaces this entry in its node; null with error set when the merge is refused.
  virtual IABSrun* mergeWith(CommandIABSrun* entry, PTErrSrun& error) = 0;
  virtual bool belongsTo(int package) const = 0;
  // Removes the package's member; answers the single remaining member, which then replaces
  // this entry, or null.
  virtual IABSrun* removePackage(int package) = 0;
};

// The entry over one grammar table (not owned).
class CommandIABSrun : public IABSrun {
 public:
  // Validates the table: a word that the flag word announces must not be null.
  CommandIABSrun(const GrammarWordSrun* table, CRRSrun crr, int package);

  bool hasSetForm(const HeaderSrun& header) const override;
  bool hasQueryForm(const HeaderSrun& header) const override;
  bool hasCoupledRoutine(const HeaderSrun& header) const override;
  bool hasInstanceCallback(const HeaderSrun& header) const override;
  bool hasAuxiliary(const HeaderSrun& header) const override;
  bool coupledAttribute(const HeaderSrun& header) const override;
  ParseTreeNodeSrun*& definitionNode() override { return node_; }
  const ParseTreeNodeSrun* definitionNode() const override { return node_; }
  int reserved(const HeaderSrun& header) const override;
  const GrammarWordSrun* setNodeFor(const HeaderSrun& header) const override;
  const GrammarWordSrun* queryNodeFor(const HeaderSrun& header) const override;
  CoupledRoutineSrun coupledRoutine(const HeaderSrun& header) const override;
  void addCoupled(CoupledListSrun& pending, const HeaderSrun& header, ParseStatusSrun& status) override;
  void callSetHandler(CPSrun* processor, DTOListSrun* parameters, DriverSrun* driver, HeaderSrun& header,
                      ParseStatusSrun& status) override;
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
  CommandIABSrun* asCommand() override { return this; }
  CRRSrun crr() const override { return crr_; }
  IABSrun* mergeWith(CommandIABSrun* entry, PTErrSrun& error) override;
  bool belongsTo(int package) const override { return package_ == package; }
  IABSrun* removePackage(int package) override;

  virtual const GrammarWordSrun* setParamNode() const;
  virtual const GrammarWordSrun* queryParamNode() const;

  int package() const { return package_; }
  const GrammarWordSrun* table() const { return table_; }

 private:
  GrammarTableSrun grammar() const { return GrammarTableSrun(table_); }

  const GrammarWordSrun* table_;
  int reserved_ = 0;
  CRRSrun crr_;
  int package_;
  ParseTreeNodeSrun* node_ = nullptr;
};
