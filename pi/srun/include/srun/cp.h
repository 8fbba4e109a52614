// The command processor: reads program messages through a message driver, splits them into
// units, finds each unit's header in the command tree, parses its parameters, calls the
// command's handlers, writes the response units of queries, answers branch queries and *LRN
// by walking the tree, expands aliases and turns every failure into an event. It owns no
// thread and takes no lock: everything runs on the thread that calls processInput.
#pragma once

#include <array>
#include <memory>

#include "srun/dtolist.h"
#include "srun/dtonodes.h"
#include "srun/dtopool.h"
#include "srun/eeinfo.h"
#include "srun/headers.h"
#include "srun/iab.h"
#include "srun/parsetree.h"

class AliasTableSrun;
class StatusHandlerSrun;
struct AliasEntrySrun;

class CPSrun final : public TreeAnswerSrun, public CoupledListSrun {
 public:
  // Room for pending coupled routines; no command set of this system defines one, so every
  // set command with a coupled routine fails with 200 "Too many coupled commands".
  static constexpr int kCoupledCapacity = 0;
  // Alias bodies may nest this deep; one more level fails with 2276.
  static constexpr int kMaxAliasDepth = 10;

  // A null status handler or alias table makes the processor create and own one. The tree is
  // not owned; the pooled objects of every command registered in it by now are created here.
  CPSrun(ParseTreeSrun* tree, int hostWord1, StatusHandlerSrun* statusHandler, AliasTableSrun* aliasTable,
         bool aliasesEnabled, int hostWord2);
  ~CPSrun();
  CPSrun(const CPSrun&) = delete;
  CPSrun& operator=(const CPSrun&) = delete;

  // Runs program messages from the driver until its input ends. The host calls it with depth 0.
  void processInput(DriverSrun* driver, int depth);
  // Runs one alias body through the unit processing; neither reports nor skips.
  void processNested(DriverSrun* driver, ParseStatusSrun& status, int depth);
  // Answers *LRN: one response unit, with its header, per command that takes part.
  void learn(DriverSrun* driver, ParseStatusSrun& status);
  void checkInvariants() const;

  StatusHandlerSrun* errorSystem() const { return statusHandler_; }
  ParseTreeSrun* tree() const { return tree_; }
  DTOListSrun& usedList() { return usedList_; }
  DTOPoolSrun& pool() { return pool_; }
  AliasTableSrun& aliasTable() { return *aliasTable_; }
  // The entry of the command being run (its handlers see it here).
  IABSrun* currentEntry() const { return currentEntry_; }
  int hostWord1() const { return hostWord1_; }
  int hostWord2() const { return hostWord2_; }

  // A handler that wrote its answer itself sets this; the processor then writes no response
  // unit for it (or skips the surplus-parameter check after parameter parsing).
  bool responseHandled() const { return responseHandled_; }
  void setResponseHandled(bool value) { responseHandled_ = value; }
  // Response units begin with the command's header (default on).
  bool headersInResponses() const { return headersInResponses_; }
  void setHeadersInResponses(bool value) { headersInResponses_ = value; }
  // Response headers use the long form of each keyword (default on).
  bool longFormHeaders() const { return longFormHeaders_; }
  void setLongFormHeaders(bool value) { longFormHeaders_ = value; }
  // A query that names no command answers "Query not recognized" instead of event 113.
  bool answerUnknownQueries() const { return answerUnknownQueries_; }
  void setAnswerUnknownQueries(bool value) { answerUnknownQueries_ = value; }
  bool aliasesEnabled() const { return aliasesEnabled_; }
  void disableAliases() { aliasesEnabled_ = false; }

 private:
  struct Run;
  struct Unit;
  struct AnswerLists;
  // The header handed to the handlers of the last set or query, with what it was built from.
  struct CommandHeaderMemo {
    const IABSrun* entry = nullptr;
    const ParseTreeNodeSrun* found = nullptr;
    unsigned long long treeGeneration = 0;
    HeaderSrun received;
    HeaderSrun header;
  };
  // A header read before, with what its scan and lookup gave: a unit with the same header text
  // and lookup start in the unchanged tree takes them from here instead.
  // The fields that a recall reads come first, so that they share cache lines with the text.
  struct UnitMemo {
    int length = -1;
    // The canonical header of a header looked up from the root, once it is built.
    bool headerKept = false;
    const ParseTreeNodeSrun* start = nullptr;
    unsigned long long treeGeneration = 0;
    ParseTreeNodeSrun* found = nullptr;
    ParseTreeNodeSrun* currentNode = nullptr;
    IABSrun* entry = nullptr;
    char text[HeaderSrun::kMaxHeaderCharacters];
    HeaderSrun received;
    HeaderSrun header;
  };
  // The units of a message usually differ in their header texts' lengths and end characters,
  // which pick the slot.
  static constexpr int kUnitMemoSlots = 8;
  enum class NextUnit { Nothing, Header, Stop };
  enum class Mode { Set, Query, Branch, Alias };

  // Tree walks (branch queries, *LRN) answer each visited command here.
  bool answerCommand(DriverSrun& driver, const HeaderSrun& path, IABSrun& entry, ParseStatusSrun& status,
                     TreeWalkModeSrun mode) override;
  // Coupled routines: an entry adds its routine here.
  void addCoupled(CoupledRoutineSrun routine, ParseStatusSrun& status) override;
  // Applies the pending coupled routines. A successful status with nothing pending stays as it
  // is: applying would only set it to success again.
  void applyCoupled(ParseStatusSrun& status) {
    if (coupledCount_ != 0 || !status.isSuccess()) applyPendingCoupled(status);
  }
  void applyPendingCoupled(ParseStatusSrun& status);
  void discardCoupled();

  void finishRun(Run& run, bool clearUsedElements);
  // Forgets the current node and path: the next header is looked up from the root.
  void forgetPath(Run& run);
  void clearCurrentPath();
  // Copies a path that refers to a received header into currentPath_.
  void keepCurrentPath();
  void processUnits(Run& run);
  NextUnit nextUnit(Run& run, ParseTreeNodeSrun*& currentNode);
  void beginNewMessage(DriverSrun& driver, ParseTreeNodeSrun*& currentNode);
  void endOfMessage();
  void endUnit(Run& run);
  void skipRestOfMessage(DriverSrun& driver);

  // Reads the unit's header and looks it up; false when the header is refused.
  bool readUnit(Run& run, Unit& unit);
  bool recallUnit(const char* text, int length, Unit& unit);
  void rememberUnit(const char* text, int length, const ParseTreeNodeSrun* start, Unit& unit);
  ParseTreeNodeSrun* lookupStart(const HeaderSrun& received, const Unit& unit) const;
  void runUnit(Run& run, Unit& unit);
  // Answers where the lookup started (null: the root).
  const ParseTreeNodeSrun* findUnit(Unit& unit);
  void runSet(Run& run, Unit& unit);
  void runQuery(Run& run, Unit& unit);
  void runBranchQuery(Run& run, Unit& unit);
  void runAlias(Run& run, Unit& unit);
  void runNotFound(Run& run, const Unit& unit);
  void answerUnknownQuery(DriverSrun& driver, ParseStatusSrun& status);

  void prepare(Run& run, Unit& unit, Mode mode);
  // The canonical header of the current entry for the received header: the kept one when the
  // unit names the same command of the unchanged tree with the same keywords.
  void commandHeader(const Unit& unit, const HeaderSrun& received, HeaderSrun& out);
  bool updateCurrentPath(const Unit& unit, ParseStatusSrun& status);
  void parseParameters(Run& run, IABSrun* entry);
  void checkNothingFollows(Run& run);
  void expandAlias(Run& run, const char* body, int length);

  void writeResponseUnit(DTOListSrun& responses, const HeaderSrun& header, DTOListSrun& parameters,
                         DriverSrun& driver, ParseStatusSrun& status, bool forceHeader);

  bool takesPart(IABSrun& entry, HeaderSrun& command, TreeWalkModeSrun mode);
  int instanceCount(IABSrun& entry, HeaderSrun& command, const KWDefListSrun& definitions,
                    ParseStatusSrun& status);
  bool setInstanceSuffixes(IABSrun& entry, HeaderSrun& command, const KWDefListSrun& definitions,
                           int instance, ParseStatusSrun& status);
  bool answerInstance(DriverSrun& driver, IABSrun& entry, HeaderSrun& command,
                      const KWDefListSrun& definitions, ParseStatusSrun& status, TreeWalkModeSrun mode);
  bool takeInterruption(DriverSrun& driver, ParseStatusSrun& status);

  // Reports a failure; answers whether the rest of the message is skipped.
  bool reportError(ParseStatusSrun& status, DriverSrun& driver);
  bool reportBusMessage(ParseStatusSrun& status, DriverSrun& driver);
  bool reportEvent(ParseStatusSrun& status, DriverSrun& driver);
  void writeEventIntoResponse(const ParseStatusSrun& status, DriverSrun& driver);

  // The small fields that every unit reads come first, the headers, memos and lists after them.
  bool responseHandled_ = false;
  IABSrun* currentEntry_ = nullptr;
  CommaStateSrun commaState_ = CommaRequiredSrun;
  ParseTreeSrun* tree_;
  DTOPoolSrun pool_;
  std::array<CoupledRoutineSrun, kCoupledCapacity> coupledList_{};
  int coupledCount_ = 0;
  IABSrun* executingEntry_ = nullptr;
  int hostWord1_;
  int hostWord2_;
  bool messageEnded_ = false;
  bool messageCompleted_ = false;
  bool headersInResponses_ = true;
  bool longFormHeaders_ = true;
  bool aliasesEnabled_;
  bool answerUnknownQueries_ = false;
  bool separatorSeen_ = false;
  bool unitWritten_ = false;
  bool parametersParsed_ = false;
  // The current path: currentPath_, or the received header of the unit that became the whole
  // path (a memo slot's or the scanned one) until readUnit next writes those.
  const HeaderSrun* path_ = &currentPath_;
  StatusHandlerSrun* statusHandler_;
  std::unique_ptr<StatusHandlerSrun> ownedStatusHandler_;
  AliasTableSrun* aliasTable_;
  std::unique_ptr<AliasTableSrun> ownedAliasTable_;
  // The lists of the tree walk in progress (branch query or *LRN).
  AnswerLists* answerLists_ = nullptr;
  HeaderSrun currentPath_;
  HeaderSrun learnHeader_;
  CommandHeaderMemo commandHeader_;
  std::array<UnitMemo, kUnitMemoSlots> unitMemo_;
  DTOListSrun usedList_;
};
