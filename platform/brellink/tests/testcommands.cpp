/*
 * Adds a few :TEST commands to a parse tree, with which tests can read events, mark an operation
 * pending, report from another thread, move block data and provoke an error. Handlers and
 * parameter factories are reached through tables of untyped words: a flag word, then a parameter
 * node if there is one, then the handler addresses. gpibHostTestCmds registers the tables under
 * their headers and stops at the first error.
 */
#include "testcommands.h"

#include <cstring>
#include <string>
#include <thread>

#include "brellink/brellink.h"
#include "srun/basedto.h"
#include "srun/blockdto.h"
#include "srun/cp.h"
#include "srun/dtolist.h"
#include "srun/eeinfo.h"
#include "srun/iab.h"
#include "srun/numericdto.h"
#include "srun/parsetree.h"
#include "srun/pterror.h"
#include "srun/statushand.h"

namespace {

void readError(CPSrun* processor, DTOListSrun*, DTOListSrun* responses, DriverSrun* driver, HeaderSrun&,
               ParseStatusSrun& status) {
  EEInfoSrun record;
  processor->errorSystem()->getEvent(record, driver);
  // Either text may be null. With both present the answer reads like External application
  // error;queued.
  std::string text = record.primaryString() != nullptr ? record.primaryString() : "";
  if (record.secondaryString() != nullptr) text += std::string(";") + record.secondaryString();
  responses->addInt(record.errorCode(), status);
  responses->addString(text.c_str(), status);
}

void markPending(CPSrun*, DTOListSrun*, DriverSrun*, HeaderSrun&, ParseStatusSrun&) {
  AILsetOperationPending(-1);
}

void reportFromThread(CPSrun*, DTOListSrun* parameters, DriverSrun*, HeaderSrun&, ParseStatusSrun&) {
  // Relies on kNumberNode, whose factory creates the numeric parameter at index 0.
  const int code = static_cast<int>(parameters->fetch(0)->asNrf()->value());
  // The join makes sure that the report has been made before the handler returns, though from
  // another thread.
  std::thread([code] {
    std::string text = "reported;from a thread";
    AILReportError(code, text.data());
  }).join();
}

void answerBlock(CPSrun*, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun&,
                 ParseStatusSrun& status) {
  const float values[] = {1.0f, 2.0f, 3.0f, 4.0f};
  // Passes on 16 bytes, 4 floats in the machine's own byte order. The object is marked dynamic
  // before it goes to the response list, and the handler does not delete it.
  auto* block = new BlockDTO(reinterpret_cast<const char*>(values), sizeof values, 1, 1);
  block->makeDynamic();
  responses->add(block, status);
}

void takeBlock(CPSrun*, DTOListSrun*, DriverSrun*, HeaderSrun&, ParseStatusSrun&) {}

void fail(CPSrun*, DTOListSrun*, DriverSrun*, HeaderSrun&, ParseStatusSrun& status) {
  status.setError(200, "Test failure");
}

DTO* makeNumber() {
  return new NrfDTO();
}
DTO* makeBlock() {
  return new BlockDTO(nullptr, 4096, 1, 1);
}

// The flag word has to match the words that follow it in a table: kQuery and kSet stand before a
// lone handler, the other two before a node.
constexpr GrammarWordSrun kQuery = 0x50020;
constexpr GrammarWordSrun kSet = 0x50008;
constexpr GrammarWordSrun kSetWithNode = 0x5000a;
constexpr GrammarWordSrun kSetWithNodeAndQueryNotLearned = 0x3002a;

const GrammarWordSrun kNumberNode[] = {reinterpret_cast<GrammarWordSrun>("d"),
                                       reinterpret_cast<GrammarWordSrun>(&makeNumber)};
const GrammarWordSrun kErrorTable[] = {kQuery, reinterpret_cast<GrammarWordSrun>(&readError)};
const GrammarWordSrun kPendingTable[] = {kSet, reinterpret_cast<GrammarWordSrun>(&markPending)};
const GrammarWordSrun kReportTable[] = {kSetWithNode, reinterpret_cast<GrammarWordSrun>(kNumberNode),
                                        reinterpret_cast<GrammarWordSrun>(&reportFromThread)};
const GrammarWordSrun kBlockNode[] = {reinterpret_cast<GrammarWordSrun>("d"),
                                      reinterpret_cast<GrammarWordSrun>(&makeBlock)};
// The node comes first, then the set handler, then the query handler. The words carry no type, so
// the compiler cannot notice a wrong order.
const GrammarWordSrun kBlockTable[] = {
    kSetWithNodeAndQueryNotLearned, reinterpret_cast<GrammarWordSrun>(kBlockNode),
    reinterpret_cast<GrammarWordSrun>(&takeBlock), reinterpret_cast<GrammarWordSrun>(&answerBlock)};
const GrammarWordSrun kFailTable[] = {kSet, reinterpret_cast<GrammarWordSrun>(&fail)};

struct TestCommand {
  const char* header;
  const GrammarWordSrun* table;
};

const TestCommand kTestCommands[] = {
    {":TEST:ERRor", kErrorTable}, {":TEST:PENDing", kPendingTable}, {":TEST:REPort", kReportTable},
    {":TEST:BLOCk", kBlockTable}, {":TEST:FAIL", kFailTable},
};

}  // namespace

void gpibHostTestCmds(ParseTreeSrun* tree, int package, PTErrorSrun* error) {
  for (const TestCommand& command : kTestCommands) {
    tree->addCommand(command.header, command.table, CRRInheritSrun, package, error);
    // Leaves the error for the caller to read. Commands added before it are not removed, and later
    // ones are not tried.
    if (error->hasError()) return;
  }
}
