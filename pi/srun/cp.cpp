#include "srun/cp.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <span>

#include "srun/aliasdriver.h"
#include "srun/aliases.h"
#include "srun/basedto.h"
#include "srun/canonicalhead.h"
#include "srun/driver.h"
#include "srun/statushand.h"
#include "srun/utils.h"

// One program message unit: the received header and what its lookup found.
struct CPSrun::Unit {
  Unit() = default;
  Unit(const Unit&) = delete;
  Unit& operator=(const Unit&) = delete;

  const HeaderSrun& received() const { return *receivedHeader; }

  // The received header: the memo slot's for a header met before, else the one scanned here.
  // A slot's header stays as it is while its unit runs: only units that name no node, which
  // are not kept, run nested units.
  const HeaderSrun* receivedHeader = &scanned;
  HeaderSrun scanned;
  // The node under which a later relative header of the same message is looked up.
  ParseTreeNodeSrun* currentNode = nullptr;
  ParseTreeNodeSrun* found = nullptr;
  // The header was looked up from the current node rather than from the root.
  bool relative = false;
  // The memo slot that holds this unit's header, or null.
  UnitMemo* memo = nullptr;
  AliasEntrySrun alias;
};

// The working storage of one processInput or processNested call: its lists, the header
// handed to handlers and the status. Nothing of it is allocated per unit.
struct CPSrun::Run {
  Run(DriverSrun& runDriver, ParseStatusSrun& runStatus, int runDepth)
      : driver(runDriver), status(runStatus), depth(runDepth) {}

  DriverSrun& driver;
  ParseStatusSrun& status;
  int depth;
  DTOListSrun parameters;
  DTOListSrun responses;
  HeaderSrun header;
  Unit unit;
};

// The empty parameter list and the response list of a branch-query or *LRN walk.
struct CPSrun::AnswerLists {
  DTOListSrun parameters;
  DTOListSrun responses;
};

namespace {

constexpr const char kQueryNotRecognized[] = "\"Query not recognized\"";
constexpr const char kSuffixErrorText[] = "Internal header suffix error";
constexpr const char kArbitraryDataText[] =
    "No further parameters allowed following output of arbitrary data";

// How a bus message that stopped a unit is reported and what follows it.
struct BusMessageRule {
  MsgTypeSrun type;
  ErrorCodeSrun event;  // 0: no event
  const char* text;
  bool clearDevice;       // the driver's deviceClear
  bool clearUnitWritten;  // the response message is abandoned
  bool clearResponseHandled;
  bool disableAliases;
  bool skipRest;
};

constexpr BusMessageRule kBusMessageRules[] = {
    {ResetMsgSrun, 0, nullptr, false, false, false, true, true},
    {DeviceClearMsgSrun, 0, nullptr, true, false, true, false, false},
    {QueryInterruptedMsgSrun, 410, nullptr, true, true, true, false, false},
    {QueryUnterminatedMsgSrun, 420, nullptr, true, true, true, false, false},
    {QueryUnterminatedIndefMsgSrun, 440, nullptr, false, false, false, false, true},
    {QueryDeadlockedMsgSrun, 430, nullptr, true, false, true, false, false},
    {GETMsgSrun, 105, "Illegal Group Execute Trigger", false, false, false, false, true},
};

const BusMessageRule* busMessageRule(int type) {
  for (const BusMessageRule& rule : kBusMessageRules) {
    if (rule.type == type) return &rule;
  }
  return nullptr;
}

bool startsHeader(const DriverMsgSrun& element) {
  if (!element.isChar()) return false;
  const char ch = element.character();
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == ':' ||
         ch == '*';
}

// The memo slot of a header text, picked by its length and end characters.
std::size_t unitMemoSlot(const char* text, int length, std::size_t slots) {
  const auto first = static_cast<unsigned char>(text[0]);
  const auto last = static_cast<unsigned char>(text[length - 1]);
  return (static_cast<std::size_t>(length) * 7 + first + last) % slots;
}

bool isCommandError(const ParseStatusSrun& status) {
  return status.isHard() && status.kind() == EventInfoSrun && status.errorCode() >= 100 &&
         status.errorCode() <= 199;
}

// The definitions from the root to the entry's node (the found node when the entry has none).
KWDefListSrun entryDefinitions(const IABSrun& entry, const ParseTreeNodeSrun& found) {
  const ParseTreeNodeSrun* node = entry.definitionNode();
  return checkSrun(node != nullptr) ? node->definitionPath() : found.definitionPath();
}

void putText(DriverSrun& driver, const char* text) {
  driver.putBufCopy(text, static_cast<int>(std::strlen(text)));
}

}  // namespace

CPSrun::CPSrun(ParseTreeSrun* tree, int hostWord1, StatusHandlerSrun* statusHandler,
               AliasTableSrun* aliasTable, bool aliasesEnabled, int hostWord2)
    : tree_(tree),
      hostWord1_(hostWord1),
      hostWord2_(hostWord2),
      aliasesEnabled_(aliasesEnabled),
      statusHandler_(statusHandler),
      aliasTable_(aliasTable) {
  if (statusHandler_ == nullptr) {
    ownedStatusHandler_ = std::make_unique<StatusHandlerSrun>();
    statusHandler_ = ownedStatusHandler_.get();
  }
  if (aliasTable_ == nullptr) {
    ownedAliasTable_ = std::make_unique<AliasTableSrun>();
    aliasTable_ = ownedAliasTable_.get();
  }
  if (checkSrun(tree_ != nullptr)) tree_->registerPoolObjects(pool_);
}

CPSrun::~CPSrun() = default;

void CPSrun::checkInvariants() const {
  pool_.checkInvariants();
  if (tree_ != nullptr) tree_->checkInvariants();
  statusHandler_->checkInvariants();
  aliasTable_->checkInvariants();
}

// ---------------------------------------------------------------------------------------------
// Message loop

void CPSrun::processInput(DriverSrun* driver, int depth) {
  if (!checkSrun(driver != nullptr && tree_ != nullptr)) return;
  ParseStatusSrun status;
  Run run(*driver, status, depth);
  // The start of the input is the start of a message, as after every message end.
  messageEnded_ = true;
  messageCompleted_ = false;
  forgetPath(run);
  for (;;) {
    processUnits(run);
    finishRun(run, true);
    const bool inputEnded = driver->endOfInput();
    const bool failedEvent = !status.isSuccess() && status.kind() == EventInfoSrun;
    // A failure is reported even when the input ended behind it.
    const bool skipRest = !status.isSuccess() && reportError(status, *driver);
    status.setSuccess();
    if (inputEnded) break;
    if (skipRest && !messageEnded_) skipRestOfMessage(*driver);
    // After an event that lets the message go on, the next relative unit is looked up as after
    // a unit that succeeded; after a bus message the units begin afresh.
    if (!failedEvent || skipRest) forgetPath(run);
  }
  if (unitWritten_) {
    driver->endResponseMessage();
    unitWritten_ = false;
  }
}

void CPSrun::processNested(DriverSrun* driver, ParseStatusSrun& status, int depth) {
  if (!checkSrun(driver != nullptr && tree_ != nullptr)) return;
  Run run(*driver, status, depth);
  forgetPath(run);
  processUnits(run);
  finishRun(run, false);
}

void CPSrun::forgetPath(Run& run) {
  run.unit.currentNode = nullptr;
  clearCurrentPath();
  separatorSeen_ = false;
}

void CPSrun::clearCurrentPath() {
  currentPath_.clear();
  path_ = &currentPath_;
}

void CPSrun::keepCurrentPath() {
  if (path_ == &currentPath_) return;
  currentPath_ = *path_;
  path_ = &currentPath_;
}

// What every run does after its units: cleanup of a command that failed while it was being
// prepared, and the release of every object the run used.
void CPSrun::finishRun(Run& run, bool clearUsedElements) {
  if (clearUsedElements && !run.status.isSuccess() && parametersParsed_) {
    for (int i = 0; i < usedList_.size(); ++i) usedList_.fetch(i)->clearElements();
  }
  if (executingEntry_ != nullptr && run.status.isHard()) {
    executingEntry_->callCleanup(this, run.header, &run.parameters);
  }
  executingEntry_ = nullptr;
  parametersParsed_ = false;
  discardCoupled();
  usedList_.releaseAll();
  run.responses.releaseAll();
  run.parameters.clear();
}

void CPSrun::skipRestOfMessage(DriverSrun& driver) {
  for (;;) {
    driver.skipToEndOfMessage();
    DriverMsgSrun element;
    driver.take(element);
    if (element.endsMessage()) {
      endOfMessage();
      return;
    }
    if (element.type() == DeviceClearMsgSrun) return;
    if (element.type() == GETMsgSrun) continue;
    ParseStatusSrun busMessage;
    busMessage.setFromElement(element);
    reportError(busMessage, driver);
  }
}

// ---------------------------------------------------------------------------------------------
// Units

void CPSrun::processUnits(Run& run) {
  Unit& unit = run.unit;
  executingEntry_ = nullptr;
  parametersParsed_ = false;
  coupledCount_ = 0;
  run.driver.clearLastCharacters();
  run.header.clear();
  for (;;) {
    const NextUnit next = nextUnit(run, unit.currentNode);
    if (next == NextUnit::Stop) return;
    if (next == NextUnit::Nothing) continue;
    if (!readUnit(run, unit)) return;
    if (unit.received().keywordCount() == 0) continue;
    runUnit(run, unit);
    if (!run.status.isSuccess()) return;
    endUnit(run);
  }
}

CPSrun::NextUnit CPSrun::nextUnit(Run& run, ParseTreeNodeSrun*& currentNode) {
  DriverSrun& driver = run.driver;
  if (messageEnded_) {
    applyCoupled(run.status);
    if (!run.status.isSuccess()) return NextUnit::Stop;
  }
  if (messageCompleted_) {
    driver.setResponsePending(0);
    messageCompleted_ = false;
  }
  if (driver.endOfInput()) {
    DriverMsgSrun busMessage;
    if (driver.takePendingBusMessage(busMessage)) run.status.setFromElement(busMessage);
    return NextUnit::Stop;
  }
  if (messageEnded_) beginNewMessage(driver, currentNode);
  if (startsHeader(driver.heldElement())) {
    messageEnded_ = false;
    return NextUnit::Header;
  }
  if (messageEnded_ && driver.heldElement().type() == GETMsgSrun) {
    driver.consume();
    if (run.status.isSuccess() && unitWritten_) {
      driver.setResponsePending(0);
      driver.endResponseMessage();
      driver.beginMessage();
      unitWritten_ = false;
    }
    return NextUnit::Nothing;
  }
  messageEnded_ = false;
  driver.skipWhiteSpace();
  const DriverMsgSrun& held = driver.heldElement();
  if (held.endsMessage()) {
    endOfMessage();
    driver.consume();
    return NextUnit::Nothing;
  }
  if (held.isCharacter(';')) {
    separatorSeen_ = true;
    driver.consume();
    return NextUnit::Nothing;
  }
  if (held.isDataStream()) return NextUnit::Header;
  run.status.setFromElement(held);
  driver.consume();
  return NextUnit::Stop;
}

// The current path is left as it is: without a current node the message's first header is
// looked up from the root, and it becomes the path before anything reads the path.
void CPSrun::beginNewMessage(DriverSrun& driver, ParseTreeNodeSrun*& currentNode) {
  if (unitWritten_) {
    driver.endResponseMessage();
    unitWritten_ = false;
  }
  currentNode = nullptr;
  driver.clearLastCharacters();
  driver.beginMessage();
}

void CPSrun::endOfMessage() {
  messageEnded_ = true;
  messageCompleted_ = true;
  separatorSeen_ = false;
}

void CPSrun::endUnit(Run& run) {
  usedList_.releaseAll();
  run.parameters.clear();
  run.responses.releaseAll();
  DriverSrun& driver = run.driver;
  const DriverMsgSrun& held = driver.heldElement();
  if (held.endsMessage()) {
    endOfMessage();
    driver.consume();
  } else if (held.isCharacter(';')) {
    separatorSeen_ = true;
    driver.consume();
  } else if (held.isChar()) {
    assertFailedSrun();
  }
  // A bus message (where an unknown query skipped to) stays held: the next unit reports it.
}

// A header received before in the same place is neither scanned nor looked up again.
bool CPSrun::readUnit(Run& run, Unit& unit) {
  char buffer[HeaderSrun::kMaxHeaderCharacters];
  int length = 0;
  const char* text = readHeaderText(run.driver, buffer, length, run.status);
  if (text != nullptr && length > 0 && recallUnit(text, length, unit)) {
    run.status.setSuccess();
    return true;
  }
  // The scanned header and the memo slots are written below: a path that lies there is copied.
  keepCurrentPath();
  unit.scanned.clear();
  unit.receivedHeader = &unit.scanned;
  if (text == nullptr) return false;
  scanHeaderText(text, length, unit.scanned, run.status);
  if (!run.status.isSuccess()) return false;
  if (unit.scanned.keywordCount() == 0) return true;
  const ParseTreeNodeSrun* start = findUnit(unit);
  rememberUnit(text, length, start, unit);
  return true;
}

bool CPSrun::recallUnit(const char* text, int length, Unit& unit) {
  UnitMemo& slot = unitMemo_[unitMemoSlot(text, length, kUnitMemoSlots)];
  if (slot.length != length || slot.treeGeneration != tree_->generation() ||
      !sameCharactersSrun(slot.text, text, length))
    return false;
  const ParseTreeNodeSrun* start = lookupStart(slot.received, unit);
  if (start != slot.start) return false;
  unit.receivedHeader = &slot.received;
  unit.relative = start != nullptr;
  unit.found = slot.found;
  if (!slot.received.isCommon()) unit.currentNode = slot.currentNode;
  unit.memo = &slot;
  currentEntry_ = slot.entry;
  return true;
}

// Only headers that name a node are kept.
void CPSrun::rememberUnit(const char* text, int length, const ParseTreeNodeSrun* start, Unit& unit) {
  if (unit.found == nullptr) {
    unit.memo = nullptr;
    return;
  }
  UnitMemo& slot = unitMemo_[unitMemoSlot(text, length, kUnitMemoSlots)];
  std::memcpy(slot.text, text, static_cast<std::size_t>(length));
  slot.length = length;
  slot.start = start;
  slot.treeGeneration = tree_->generation();
  slot.received = unit.scanned;
  slot.found = unit.found;
  slot.currentNode = unit.currentNode;
  slot.entry = currentEntry_;
  slot.headerKept = false;
  unit.memo = &slot;
}

// A relative header after ';' is looked up from the current node; a common command and any other
// header from the root (null).
ParseTreeNodeSrun* CPSrun::lookupStart(const HeaderSrun& received, const Unit& unit) const {
  const bool relative = separatorSeen_ && !received.isCommon() && !received.isAbsolute();
  return relative ? unit.currentNode : nullptr;
}

// A common command is looked up without touching the current node.
const ParseTreeNodeSrun* CPSrun::findUnit(Unit& unit) {
  const HeaderSrun& received = unit.received();
  ParseTreeNodeSrun* const start = lookupStart(received, unit);
  unit.relative = start != nullptr;
  if (received.isCommon()) {
    ParseTreeNodeSrun* unused = nullptr;
    unit.found = tree_->lookup(nullptr, received, unused);
  } else {
    unit.currentNode = start;
    unit.found = tree_->lookup(start, received, unit.currentNode);
  }
  currentEntry_ = unit.found != nullptr ? ParseTreeSrun::commandOf(unit.found) : nullptr;
  return start;
}

void CPSrun::runUnit(Run& run, Unit& unit) {
  const HeaderSrun& received = unit.received();
  if (unit.found != nullptr) {
    if (currentEntry_ == nullptr) {
      if (received.isQuery())
        runBranchQuery(run, unit);
      else
        runNotFound(run, unit);
    } else if (!received.isQuery()) {
      runSet(run, unit);
    } else if (unit.found->childCount() == 0 || currentEntry_->hasQueryForm(received)) {
      runQuery(run, unit);
    } else {
      runBranchQuery(run, unit);
    }
    return;
  }
  if (aliasesEnabled_ && !unit.relative && aliasTable_->findForHeader(received, unit.alias))
    runAlias(run, unit);
  else
    runNotFound(run, unit);
}

void CPSrun::runSet(Run& run, Unit& unit) {
  IABSrun& entry = *currentEntry_;
  ParseStatusSrun& status = run.status;
  if (!entry.hasSetForm(unit.received())) {
    status.setError(100, "Command not allowed");
    return;
  }
  prepare(run, unit, Mode::Set);
  if (!status.isSuccess()) return;
  const bool coupledRoutine = entry.hasCoupledRoutine(run.header);
  const bool coupledAttribute = entry.coupledAttribute(run.header);
  checkSrun(!(coupledRoutine && coupledAttribute));
  if (coupledRoutine) {
    entry.addCoupled(*this, run.header, status);
    if (!status.isSuccess()) return;
  }
  if (coupledAttribute) {
    applyCoupled(status);
    if (!status.isSuccess()) return;
  }
  executingEntry_ = nullptr;
  parametersParsed_ = false;
  entry.callSetHandler(this, &run.parameters, &run.driver, run.header, status);
}

void CPSrun::runQuery(Run& run, Unit& unit) {
  IABSrun& entry = *currentEntry_;
  ParseStatusSrun& status = run.status;
  if (!entry.hasQueryForm(unit.received())) {
    status.setError(100, "Query not allowed");
    return;
  }
  prepare(run, unit, Mode::Query);
  if (!status.isSuccess()) return;
  applyCoupled(status);
  if (!status.isSuccess()) return;
  run.driver.setResponsePending(1);
  executingEntry_ = nullptr;
  parametersParsed_ = false;
  entry.callQueryHandler(this, &run.parameters, &run.responses, &run.driver, run.header, status);
  // A failing handler's responses are not written; its status is what gets reported.
  if (!status.isSuccess()) {
    responseHandled_ = false;
    return;
  }
  if (!longFormHeaders_) {
    const bool common = run.header.isCommon();
    const HeaderSrun& received = common ? unit.received() : *path_;
    canonicalHeader(entryDefinitions(entry, *unit.found), &received, run.header, false);
    run.header.setCommon(common);
  }
  if (responseHandled_) {
    responseHandled_ = false;
    return;
  }
  run.header.setAbsolute(true);
  writeResponseUnit(run.responses, run.header, run.parameters, run.driver, status, false);
}

void CPSrun::runBranchQuery(Run& run, Unit& unit) {
  ParseStatusSrun& status = run.status;
  prepare(run, unit, Mode::Branch);
  if (!status.isSuccess()) return;
  executingEntry_ = nullptr;
  parametersParsed_ = false;
  run.driver.setResponsePending(1);
  learnHeader_.clear();
  AnswerLists lists;
  AnswerLists* const enclosing = answerLists_;
  answerLists_ = &lists;
  const bool answered = tree_->branchWalk(unit.found, run.header, *this, run.driver, status);
  answerLists_ = enclosing;
  if (!answered) status.setError(100, "Query not allowed");
}

void CPSrun::runAlias(Run& run, Unit& unit) {
  ParseStatusSrun& status = run.status;
  unit.currentNode = nullptr;
  currentEntry_ = nullptr;
  if (unit.received().isQuery()) {
    status.setError(113, "Aliases can not be queries");
    return;
  }
  prepare(run, unit, Mode::Alias);
  if (status.isSuccess()) {
    expandAlias(run, unit.alias.body, unit.alias.bodyLength);
  } else if (status.kind() == EventInfoSrun && status.errorCode() == 108) {
    status.setError(108, "Aliases cannot have parameters");
  }
}

void CPSrun::runNotFound(Run& run, const Unit& unit) {
  if (unit.received().isQuery() && answerUnknownQueries_)
    answerUnknownQuery(run.driver, run.status);
  else
    run.status.setError(113, "Command not found");
}

void CPSrun::answerUnknownQuery(DriverSrun& driver, ParseStatusSrun& status) {
  driver.skipToEndOfMessage();
  driver.setResponsePending(1);
  if (unitWritten_) driver.putCharacter(';');
  unitWritten_ = false;
  driver.putBufCopy(kQueryNotRecognized, static_cast<int>(sizeof kQueryNotRecognized) - 1);
  driver.endResponseMessage();
  status.setSuccess();
}

// ---------------------------------------------------------------------------------------------
// Preparing a command

void CPSrun::prepare(Run& run, Unit& unit, Mode mode) {
  // Every branch below builds the header from scratch.
  HeaderSrun& header = run.header;
  const HeaderSrun& received = unit.received();
  if (received.isCommon()) {
    if (currentEntry_ != nullptr)
      commandHeader(unit, received, header);
    else
      header.clear();
  } else {
    if (!updateCurrentPath(unit, run.status)) {
      header.clear();
      return;
    }
    switch (mode) {
      case Mode::Set:
      case Mode::Query:
        commandHeader(unit, *path_, header);
        break;
      case Mode::Branch:
        canonicalHeader(unit.found->definitionPath(), path_, header, true);
        break;
      case Mode::Alias:
        header = received;
        break;
    }
  }
  executingEntry_ = currentEntry_;
  parseParameters(run, currentEntry_);
  parametersParsed_ = true;
  if (run.status.isSuccess() && currentEntry_ != nullptr)
    currentEntry_->verifyHeader(this, header, run.status);
}

void CPSrun::commandHeader(const Unit& unit, const HeaderSrun& received, HeaderSrun& out) {
  // The received header of a unit looked up from the root is its memo slot's one.
  if (unit.memo != nullptr && !unit.relative) {
    UnitMemo& slot = *unit.memo;
    if (!slot.headerKept) {
      canonicalHeader(entryDefinitions(*currentEntry_, *unit.found), &received, slot.header, true);
      slot.headerKept = true;
    }
    out = slot.header;
    return;
  }
  CommandHeaderMemo& memo = commandHeader_;
  const bool kept = memo.entry == currentEntry_ && memo.found == unit.found &&
                    memo.treeGeneration == tree_->generation() && memo.received.sameAs(received);
  if (!kept) {
    canonicalHeader(entryDefinitions(*currentEntry_, *unit.found), &received, memo.header, true);
    memo.entry = currentEntry_;
    memo.found = unit.found;
    memo.treeGeneration = tree_->generation();
    memo.received = received;
  }
  out = memo.header;
}

// The SCPI current path: a header looked up from the current node replaces the last keyword
// of the path; any other header becomes the path, which then refers to it instead of copying it.
bool CPSrun::updateCurrentPath(const Unit& unit, ParseStatusSrun& status) {
  if (!unit.relative) {
    path_ = &unit.received();
    return true;
  }
  keepCurrentPath();
  if (mergeInto(currentPath_, unit.received())) return true;
  status.setError(110, "Too many keywords in header");
  return false;
}

void CPSrun::parseParameters(Run& run, IABSrun* entry) {
  DriverSrun& driver = run.driver;
  ParseStatusSrun& status = run.status;
  const HeaderSrun& header = run.header;
  const GrammarWordSrun* node = nullptr;
  if (entry != nullptr) node = header.isQuery() ? entry->queryNodeFor(header) : entry->setNodeFor(header);
  if (node != nullptr) {
    driver.skipWhiteSpace();
    commaState_ = ParametersStartSrun;
    PatternContextSrun context{commaState_, responseHandled_, usedList_, pool_};
    status.setSuccess();
    runPattern(node, context, &driver, run.parameters, status);
    if (status.isHard()) return;
    if (status.isSoft()) {
      // Every parsed object is also on the used list, which releases it at the end of the unit.
      run.parameters.clear();
      const DriverMsgSrun& held = driver.heldElement();
      if (held.isDataStream()) {
        status.makeHard();
      } else {
        status.setFromElement(held);
        driver.consume();
      }
      return;
    }
    if (commaState_ == CommaConsumedSrun) {
      driver.skipWhiteSpace();
      if (driver.heldElement().endsMessage())
        status.setError(103, "Unexpected comma found");
      else
        status.setError(108, "Unexpected character found");
      return;
    }
  }
  if (responseHandled_) {
    responseHandled_ = false;
    status.setSuccess();
    return;
  }
  checkNothingFollows(run);
}

void CPSrun::checkNothingFollows(Run& run) {
  DriverSrun& driver = run.driver;
  ParseStatusSrun& status = run.status;
  status.setSuccess();
  driver.skipWhiteSpace();
  const DriverMsgSrun& held = driver.heldElement();
  if (held.endsMessage() || held.isCharacter(';')) return;
  if (!held.isChar()) {
    status.setFromElement(held);
    driver.consume();
    return;
  }
  const bool comma = held.isCharacter(',');
  if (comma && run.parameters.size() == 0)
    status.setError(103, "Illegal comma detected");
  else if (comma || held.canBeginData())
    status.setError(108, "Too many parameters");
  else
    status.setError(101, "Unexpected character found");
}

void CPSrun::expandAlias(Run& run, const char* body, int length) {
  ParseStatusSrun& status = run.status;
  if (run.depth > kMaxAliasDepth) {
    status.setError(2276, "Too many levels of alias expansion");
    return;
  }
  // The body runs inside the enclosing message: its end does not end that message.
  const HeaderSrun savedPath = *path_;
  const bool savedEnded = messageEnded_;
  const bool savedCompleted = messageCompleted_;
  const bool savedSeparator = separatorSeen_;
  {
    AliasDriverSrun aliasDriver(&run.driver, body, length);
    processNested(&aliasDriver, status, run.depth + 1);
  }
  currentPath_ = savedPath;
  path_ = &currentPath_;
  messageEnded_ = savedEnded;
  messageCompleted_ = savedCompleted;
  separatorSeen_ = savedSeparator;
  if (isCommandError(status)) status.setError(2271, nullptr, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Response units

void CPSrun::writeResponseUnit(DTOListSrun& responses, const HeaderSrun& header, DTOListSrun& parameters,
                               DriverSrun& driver, ParseStatusSrun& status, bool forceHeader) {
  const bool wantHeader = forceHeader || (headersInResponses_ && !header.isCommon());
  const bool echoParameters = wantHeader && parameters.size() > 0;
  const bool respond = responses.size() > 0;
  status.setSuccess();
  if (!wantHeader && !echoParameters && !respond) return;
  if (driver.indefiniteBlockWritten()) {
    status.setError(440, kArbitraryDataText);
    return;
  }
  if (unitWritten_) driver.putCharacter(';');
  unitWritten_ = true;
  if (wantHeader) {
    header.writeHeader(driver);
    if (echoParameters || respond) driver.putCharacter(' ');
  }
  if (echoParameters) {
    // The echoed objects leave the used list: the driver's release queue releases them now.
    parameters.writeResponses(&driver, status, &usedList_);
    if (!status.isSuccess() || !respond) return;
    if (driver.indefiniteBlockWritten()) {
      status.setError(440, kArbitraryDataText);
      return;
    }
    driver.putCharacter(',');
  }
  if (respond) responses.writeResponses(&driver, status, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Branch queries and *LRN

void CPSrun::learn(DriverSrun* driver, ParseStatusSrun& status) {
  if (!checkSrun(driver != nullptr && tree_ != nullptr)) return;
  learnHeader_.clear();
  AnswerLists lists;
  AnswerLists* const enclosing = answerLists_;
  answerLists_ = &lists;
  tree_->learnWalk(*this, *driver, status);
  answerLists_ = enclosing;
}

bool CPSrun::answerCommand(DriverSrun& driver, const HeaderSrun& path, IABSrun& entry,
                           ParseStatusSrun& status, TreeWalkModeSrun mode) {
  status.setSuccess();
  const ParseTreeNodeSrun* node = entry.definitionNode();
  if (!checkSrun(node != nullptr && answerLists_ != nullptr)) return false;
  const KWDefListSrun definitions = node->definitionPath();
  HeaderSrun command;
  canonicalHeader(definitions, &path, command, true);
  if (!checkSrun(command.keywordCount() == definitions.keywordCount())) return false;
  if (!takesPart(entry, command, mode)) return false;
  const int count = instanceCount(entry, command, definitions, status);
  for (int instance = 1; instance <= count && status.isSuccess(); ++instance) {
    if (!setInstanceSuffixes(entry, command, definitions, instance, status)) {
      status.setError(286, kSuffixErrorText);
      return true;
    }
    if (!answerInstance(driver, entry, command, definitions, status, mode)) return true;
  }
  // Only the instance callback's count can have failed here.
  if (!status.isSuccess()) status.setError(286, kSuffixErrorText);
  return true;
}

bool CPSrun::takesPart(IABSrun& entry, HeaderSrun& command, TreeWalkModeSrun mode) {
  if (mode == BranchWalkSrun) {
    if (!entry.defaultBranchRule(command)) return entry.includeInBranchQuery(command, this);
    return entry.hasQueryForm(command) && entry.queryNodeFor(command) == nullptr;
  }
  if (!entry.defaultLearnRule(command)) return entry.includeInLearn(command, this);
  // A set form without parameters could not take the learned value back.
  return entry.hasSetForm(command) && entry.setNodeFor(command) != nullptr && entry.hasQueryForm(command) &&
         entry.queryNodeFor(command) == nullptr;
}

// The number of instances a command answers: the instance callback's count, or the product
// of the numbers of the numbered keywords whose instance the path leaves open.
int CPSrun::instanceCount(IABSrun& entry, HeaderSrun& command, const KWDefListSrun& definitions,
                          ParseStatusSrun& status) {
  if (entry.hasInstanceCallback(command)) {
    int count = 0;
    entry.callInstanceCallback(this, command, count, 1, status);
    return count;
  }
  long long count = 1;
  for (int i = 0; i < command.keywordCount(); ++i) {
    if (command.keyword(i)->notReceived()) count *= definitions.keywordAt(i).number();
    if (count > INT_MAX) return INT_MAX;
  }
  return static_cast<int>(count);
}

// Sets the open keywords' suffixes for an instance, counting in mixed radix from the last
// keyword; received keywords keep theirs.
bool CPSrun::setInstanceSuffixes(IABSrun& entry, HeaderSrun& command, const KWDefListSrun& definitions,
                                 int instance, ParseStatusSrun& status) {
  if (entry.hasInstanceCallback(command)) {
    int value = instance;
    entry.callInstanceCallback(this, command, value, 0, status);
    return status.isSuccess();
  }
  long long weight = 1;
  for (int i = command.keywordCount() - 1; i >= 0; --i) {
    KeywordSrun& keyword = *command.keyword(i);
    if (!keyword.notReceived()) continue;
    const int radix = definitions.keywordAt(i).number();
    if (!checkSrun(radix >= 1)) return false;
    const auto suffix = static_cast<unsigned>((instance - 1) / weight % radix + 1);
    keyword.setSuffixValue(suffix, suffix != 1);
    weight *= radix;
  }
  return true;
}

// Answers one instance of a command; false when the walk must stop (the status tells why).
bool CPSrun::answerInstance(DriverSrun& driver, IABSrun& entry, HeaderSrun& command,
                            const KWDefListSrun& definitions, ParseStatusSrun& status,
                            TreeWalkModeSrun mode) {
  // An instance that the header verifier refuses is no command of the tree: a message that
  // named it would be refused, so it stays out of the answer.
  ParseStatusSrun verdict;
  entry.verifyHeader(this, command, verdict);
  if (!verdict.isSuccess()) return true;
  AnswerLists& lists = *answerLists_;
  unsigned suffixes[HeaderSrun::kMaxKeywords];
  for (int i = 0; i < command.keywordCount(); ++i) suffixes[i] = command.keyword(i)->suffix();
  HeaderSrun responseHead;
  responseHeader(definitions, responseHead, learnHeader_, suffixes, longFormHeaders_);
  currentEntry_ = &entry;
  entry.callQueryHandler(this, &lists.parameters, &lists.responses, &driver, command, status);
  if (!status.isSuccess()) {
    lists.responses.releaseAll();
    if (status.kind() == EventInfoSrun) {
      status.setError(status.errorCode(),
                      mode == BranchWalkSrun ? "Branch query failed" : "*LRN query failed",
                      status.ternaryString());
    }
    return false;
  }
  if (driver.indefiniteBlockWritten()) {
    status.setError(440, kArbitraryDataText);
    lists.responses.releaseAll();
    return false;
  }
  if (responseHandled_) {
    responseHandled_ = false;
  } else {
    writeResponseUnit(lists.responses, responseHead, lists.parameters, driver, status, mode == LearnWalkSrun);
  }
  lists.responses.releaseAll();
  if (!status.isSuccess()) return false;
  return !takeInterruption(driver, status);
}

// A bus message that arrived while a walk was answering stops the walk; a device clear also
// abandons the response message.
bool CPSrun::takeInterruption(DriverSrun& driver, ParseStatusSrun& status) {
  DriverMsgSrun element;
  if (!driver.takePendingBusMessage(element)) return false;
  status.setFromElement(element);
  if (element.type() == DeviceClearMsgSrun) {
    if (unitWritten_) {
      driver.endResponseMessage();
      unitWritten_ = false;
    }
    driver.clearLastCharacters();
    driver.beginMessage();
    clearCurrentPath();
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Coupled commands

void CPSrun::addCoupled(CoupledRoutineSrun routine, ParseStatusSrun& status) {
  status.setSuccess();
  for (CoupledRoutineSrun pending : std::span(coupledList_.data(), coupledCount_)) {
    if (pending == routine) return;
  }
  if (coupledCount_ < kCoupledCapacity) {
    std::span(coupledList_.data(), kCoupledCapacity)[coupledCount_++] = routine;
    return;
  }
  status.setError(200, "Too many coupled commands");
}

void CPSrun::applyPendingCoupled(ParseStatusSrun& status) {
  status.setSuccess();
  bool failed = false;
  for (CoupledRoutineSrun routine : std::span(coupledList_.data(), coupledCount_)) {
    if (!failed) {
      routine(status, 1);
      failed = !status.isSuccess();
    } else {
      ParseStatusSrun scratch;
      routine(scratch, 0);
    }
  }
  coupledCount_ = 0;
}

void CPSrun::discardCoupled() {
  for (CoupledRoutineSrun routine : std::span(coupledList_.data(), coupledCount_)) {
    ParseStatusSrun scratch;
    routine(scratch, 0);
  }
  coupledCount_ = 0;
}

// ---------------------------------------------------------------------------------------------
// Reporting failures

bool CPSrun::reportError(ParseStatusSrun& status, DriverSrun& driver) {
  if (status.kind() == BusMessageInfoSrun) return reportBusMessage(status, driver);
  if (!checkSrun(status.kind() == EventInfoSrun)) return true;
  return reportEvent(status, driver);
}

bool CPSrun::reportBusMessage(ParseStatusSrun& status, DriverSrun& driver) {
  const BusMessageRule* rule = busMessageRule(status.busMessageType());
  if (rule == nullptr) return true;
  if (rule->event != 0) {
    status.setError(rule->event, rule->text);
    reportEvent(status, driver);
  }
  if (rule->clearDevice) driver.deviceClear();
  if (rule->clearResponseHandled) responseHandled_ = false;
  if (rule->clearUnitWritten) unitWritten_ = false;
  if (rule->disableAliases) aliasesEnabled_ = false;
  return rule->skipRest;
}

// Queues the event (or writes it into the response in the driver's error-in-response mode, unless
// indefinite-length block data, which end a response, were written). Device-dependent and
// execution errors let the rest of the message run.
bool CPSrun::reportEvent(ParseStatusSrun& status, DriverSrun& driver) {
  const int eventBit = standardEventBitSrun(status.errorCode());
  const bool processRest = eventBit == 3 || eventBit == 4;
  if (driver.errorsInResponse() && !driver.indefiniteBlockWritten()) {
    writeEventIntoResponse(status, driver);
  } else {
    if (status.ternaryLength() == 0) status.fillTernaryFromDriver(driver);
    statusHandler_->report(status, &driver);
  }
  discardCoupled();
  return !processRest;
}

void CPSrun::writeEventIntoResponse(const ParseStatusSrun& status, DriverSrun& driver) {
  char code[16];
  const int length = std::snprintf(code, sizeof code, "%i", status.errorCode());
  driver.putBufCopy(code, length);
  putText(driver, ",\"");
  if (const char* primary = status.primaryString()) putText(driver, primary);
  putText(driver, "; ");
  if (const char* secondary = status.secondaryString()) putText(driver, secondary);
  if (status.ternaryLength() > 0) {
    putText(driver, "; ");
    driver.putBufCopy(status.ternaryString(), status.ternaryLength());
  }
  putText(driver, ";\"  ");
}
