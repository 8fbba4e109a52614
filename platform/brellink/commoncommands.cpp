#include "commoncommands.h"

#include <array>
#include <cstdint>
#include <string>

#include "brellink_version.h"
#include "host.h"
#include "srun/aliasdriver.h"
#include "srun/arbasciidto.h"
#include "srun/basedto.h"
#include "srun/cp.h"
#include "srun/dtolist.h"
#include "srun/eeinfo.h"
#include "srun/headers.h"
#include "srun/iab.h"
#include "srun/numericdto.h"
#include "srun/parsetree.h"
#include "srun/pterror.h"
#include "srun/statushand.h"

namespace brellink {

namespace {

constexpr const char* kSerialNumber = "SIM000001";
constexpr int kOperationCompleteBit = 0;
constexpr int kLargestEnableValue = 255;
// The command sets' preset of the application, which *RST runs too.
constexpr char kPresetHeader[] = ":SYSTem:PRESet";

constexpr GrammarWordSrun bit(GrammarBitSrun which) {
  return GrammarWordSrun{1} << which;
}

// The default branch and *LRN rules.
constexpr GrammarWordSrun kDefaultRules = bit(GrammarBranchRuleValueBit) | bit(GrammarLearnRuleValueBit);
// The operation-complete handshake is no setting: never part of *LRN (the enables are, so that
// *LRN? answers something that restores them even before any command set is registered).
constexpr GrammarWordSrun kNeverLearned = bit(GrammarBranchRuleValueBit) | bit(GrammarLearnRuleGivenBit);

DTO* makeNumber() {
  return new NrfDTO();
}

const GrammarWordSrun kNumberNode[] = {reinterpret_cast<GrammarWordSrun>("d"),
                                       reinterpret_cast<GrammarWordSrun>(&makeNumber)};

// The status handler of the host's command processor.
StatusHandlerSrun& statusOf(CPSrun*) {
  return Host::instance().status();
}

// The NR1 value of an enable register, 0 to 255; false (222) outside that range.
bool readEnableValue(DTOListSrun* parameters, int& value, ParseStatusSrun& status) {
  NrfDTO* number = parameters->fetch(0)->asNrf();
  const double given = number->value();
  if (!(given >= -0.5 && given < kLargestEnableValue + 0.5)) {
    status.setError(222, "Enable value must lie in 0 to 255");
    return false;
  }
  value = roundToIntSrun(given);
  return true;
}

void clearStatus(CPSrun* processor, DTOListSrun*, DriverSrun* driver, HeaderSrun&, ParseStatusSrun&) {
  Host::instance().operations().cancelCompletionEvent();
  statusOf(processor).clear(driver);
}

template <int Selector>
void setEnable(CPSrun* processor, DTOListSrun* parameters, DriverSrun* driver, HeaderSrun&,
               ParseStatusSrun& status) {
  int value = 0;
  if (readEnableValue(parameters, value, status))
    statusOf(processor).setEnable(Selector, static_cast<std::uint16_t>(value), driver);
}

template <int Selector>
void queryEnable(CPSrun* processor, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun&,
                 ParseStatusSrun& status) {
  responses->addInt(statusOf(processor).readEnable(Selector), status);
}

template <int Selector>
void queryCondition(CPSrun* processor, DTOListSrun*, DTOListSrun* responses, DriverSrun* driver, HeaderSrun&,
                    ParseStatusSrun& status) {
  responses->addInt(statusOf(processor).readCondition(Selector, driver), status);
}

const std::string& identityText() {
  static const std::string text = std::string("ORVANTA,QUORVA,") + kSerialNumber + "," + kVersion;
  return text;
}

// The identity lives as long as the program: every query answers with the same object, which
// refers to the text instead of copying it. The object is never deleted, so output of it that
// the host has not sent yet stays valid whatever the release queue holds.
void queryIdentity(CPSrun*, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun&,
                   ParseStatusSrun& status) {
  static ArbAsciiDTO* const answer = [] {
    const std::string& text = identityText();
    return new ArbAsciiDTO(text.data(), static_cast<int>(text.size()));
  }();
  responses->add(answer, status);
}

void requestOperationComplete(CPSrun* processor, DTOListSrun*, DriverSrun* driver, HeaderSrun&,
                              ParseStatusSrun&) {
  Host& host = Host::instance();
  host.tasks().runPending();
  if (host.operations().requestCompletionEvent()) {
    statusOf(processor).setCondition(StandardEventRegisterSrun, kOperationCompleteBit, driver);
  }
}

void queryOperationComplete(CPSrun*, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun&,
                            ParseStatusSrun& status) {
  if (Host::instance().waitForNoOperationPending()) responses->addInt(1, status);
}

void waitToContinue(CPSrun*, DTOListSrun*, DriverSrun*, HeaderSrun&, ParseStatusSrun&) {
  Host::instance().waitForNoOperationPending();
}

// Runs the set handler of the command sets' preset command, when one is registered.
void presetApplication(CPSrun* processor, DriverSrun* driver, ParseStatusSrun& status) {
  HeaderSrun header;
  {
    AliasDriverSrun reader(driver, kPresetHeader, static_cast<int>(sizeof kPresetHeader) - 1);
    readHeader(header, reader, status);
  }
  if (!status.isSuccess()) return;
  ParseTreeNodeSrun* lastNode = nullptr;
  const ParseTreeNodeSrun* node = processor->tree()->lookup(nullptr, header, lastNode);
  IABSrun* entry = node != nullptr ? ParseTreeSrun::commandOf(node) : nullptr;
  if (entry == nullptr || !entry->hasSetForm(header)) return;
  DTOListSrun noParameters;
  entry->callSetHandler(processor, &noParameters, driver, header, status);
}

// *RST: the pending *OPC is forgotten and the application is preset as :SYSTem:PRESet does;
// the status registers, their enables and the error queue stay as they are.
void reset(CPSrun* processor, DTOListSrun*, DriverSrun* driver, HeaderSrun&, ParseStatusSrun& status) {
  Host::instance().operations().cancelCompletionEvent();
  presetApplication(processor, driver, status);
}

void querySelfTest(CPSrun*, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun&,
                   ParseStatusSrun& status) {
  responses->addInt(0, status);
}

void queryLearn(CPSrun* processor, DTOListSrun*, DTOListSrun*, DriverSrun* driver, HeaderSrun&,
                ParseStatusSrun& status) {
  processor->learn(driver, status);
  processor->setResponseHandled(true);
}

struct CommonCommand {
  const char* header;
  const GrammarWordSrun* setNode;
  SetHandlerSrun set;
  QueryHandlerSrun query;
  GrammarWordSrun attributes;
};

const CommonCommand kCommonCommands[] = {
    {"*CLS", nullptr, clearStatus, nullptr, kDefaultRules},
    {"*ESE", kNumberNode, setEnable<StandardEventRegisterSrun>, queryEnable<StandardEventRegisterSrun>,
     kDefaultRules},
    {"*ESR", nullptr, nullptr, queryCondition<StandardEventRegisterSrun>, kDefaultRules},
    {"*IDN", nullptr, nullptr, queryIdentity, kDefaultRules},
    {"*OPC", nullptr, requestOperationComplete, queryOperationComplete, kNeverLearned},
    {"*RST", nullptr, reset, nullptr, kDefaultRules},
    {"*SRE", kNumberNode, setEnable<StatusByteRegisterSrun>, queryEnable<StatusByteRegisterSrun>,
     kDefaultRules},
    {"*STB", nullptr, nullptr, queryCondition<StatusByteRegisterSrun>, kDefaultRules},
    {"*TST", nullptr, nullptr, querySelfTest, kDefaultRules},
    {"*WAI", nullptr, waitToContinue, nullptr, kDefaultRules},
    {"*LRN", nullptr, nullptr, queryLearn, kDefaultRules},
};

constexpr std::size_t kCommandCount = std::size(kCommonCommands);
// A flag word and at most three words: set node, set handler, query handler.
using GrammarTable = std::array<GrammarWordSrun, 4>;

GrammarTable grammarOf(const CommonCommand& command) {
  GrammarTable table{command.attributes};
  std::size_t next = 1;
  const auto addWord = [&](GrammarBitSrun which, GrammarWordSrun word) {
    if (word == 0) return;
    table[0] |= bit(which);
    table[next++] = word;
  };
  addWord(GrammarSetNodeBit, reinterpret_cast<GrammarWordSrun>(command.setNode));
  addWord(GrammarSetHandlerBit, reinterpret_cast<GrammarWordSrun>(command.set));
  addWord(GrammarQueryHandlerBit, reinterpret_cast<GrammarWordSrun>(command.query));
  return table;
}

// The tables live for the process: the tree refers to them.
const std::array<GrammarTable, kCommandCount>& grammarTables() {
  static const std::array<GrammarTable, kCommandCount> tables = [] {
    std::array<GrammarTable, kCommandCount> built{};
    for (std::size_t i = 0; i < kCommandCount; ++i) built[i] = grammarOf(kCommonCommands[i]);
    return built;
  }();
  return tables;
}

}  // namespace

const char* identity() {
  return identityText().c_str();
}

void registerCommonCommands(ParseTreeSrun* tree, int package, PTErrorSrun* error) {
  const auto& tables = grammarTables();
  for (std::size_t i = 0; i < kCommandCount && !error->hasError(); ++i) {
    tree->addCommand(kCommonCommands[i].header, tables[i].data(), CRRInheritSrun, package, error);
  }
}

}  // namespace brellink
