/*
 * Builds a command tree whose handlers are free functions working on one process-wide state. Each
 * row of a command table ties a header to parameter nodes and handlers; the constructor resets the
 * state, has the rows turned into grammar tables on first use, and registers them in row order.
 * The nodes' factories make the data objects for parameters, which handlers fetch by position and
 * convert to the kind their node produces. Query handlers mostly append response objects to a
 * list. Since the state is shared, building another fixture also resets what the handlers of an
 * earlier one see.
 */
#include "srun_testing/commandfixture.h"

#include <array>
#include <cstddef>
#include <limits>

#include "srun/blockdto.h"
#include "srun/booldto.h"
#include "srun/chardto.h"
#include "srun/cp.h"
#include "srun/driver.h"
#include "srun/dtolist.h"
#include "srun/dtonodes.h"
#include "srun/enumdto.h"
#include "srun/headers.h"
#include "srun/iab.h"
#include "srun/nondecimaldto.h"
#include "srun/numericdto.h"
#include "srun/pterror.h"
#include "srun/statushand.h"
#include "srun/stringdto.h"
#include "srun/suffixdto.h"
#include "srun/utils.h"
#include "srun_testing/probedto.h"

namespace {

using State = CommandFixtureStateSrun;

constexpr int kFixturePackage = 1;
constexpr int kBlockCapacity = 64;
// The value DEF gives every frequency setting, whatever its initial value: the span starts at 1
// MHz, but DEF sets it to 1 GHz.
constexpr double kDefaultFrequency = 1.0e9;
// Short forms of the trace modes, in list order.
constexpr const char* kTraceModes[] = {"WRIT", "AVER", "MAXH"};

// The order must match kTraceModes and the meaning of traceMode: a match on AVERage stores index
// 1, which the query turns back into "AVER". The list is created once and never deleted, so the
// enum objects may share it.
EnumListSrun* traceModeList() {
  static EnumListSrun* const list = new EnumListSrun("WRITe", "AVERage", "MAXHold");
  return list;
}

// Shared by every suffix object, so that reading a unit allocates no list of its own.
SuffixListSrun* hertzList() {
  static SuffixListSrun* const list = new SuffixListSrun("HZ");
  return list;
}

// The node factories take no arguments, so whatever an object needs beyond constants, such as a
// keyword list or a counter's address, has to come from static storage.
DTO* makeNumeric() {
  return new NumericDTO();
}
DTO* makeHertz() {
  return new SuffixDTO(hertzList());
}
DTO* makeNrf() {
  return new NrfDTO();
}
DTO* makeBool() {
  return new BoolDTO(0);
}
DTO* makeTraceMode() {
  return new EnumDTO(traceModeList(), nullptr);
}
DTO* makeString() {
  return new StringBufDTO();
}
DTO* makeBlock() {
  return new BlockDTO(nullptr, kBlockCapacity, 0, 0);
}
DTO* makeChar() {
  return new CharDTO();
}
DTO* makeNonDecimal() {
  return new NonDecimalDTO();
}
// The counter's address stays valid across fixtures because the state is reset in place. A probe
// destroyed after a reset therefore counts towards the new fixture.
DTO* makeProbe() {
  return new ProbeDTO({}, ProbeDTO::Output::Copied, &CommandFixtureSrun::state().probesDestroyed);
}

// In each of these nodes the pattern has one d for each factory word that follows, in the same
// order. A change to the pattern needs the matching change to the factories.
const ParamWordSrun kFrequencyNode[] = {patternWordSrun("Sdd"), factoryWordSrun(makeNumeric),
                                        factoryWordSrun(makeHertz)};
const ParamWordSrun kNumberNode[] = {patternWordSrun("d"), factoryWordSrun(makeNrf)};
const ParamWordSrun kBoolNode[] = {patternWordSrun("d"), factoryWordSrun(makeBool)};
const ParamWordSrun kTraceModeNode[] = {patternWordSrun("d"), factoryWordSrun(makeTraceMode)};
const ParamWordSrun kStringNode[] = {patternWordSrun("d"), factoryWordSrun(makeString)};
const ParamWordSrun kBlockNode[] = {patternWordSrun("d"), factoryWordSrun(makeBlock)};
const ParamWordSrun kCharNode[] = {patternWordSrun("d"), factoryWordSrun(makeChar)};
const ParamWordSrun kNonDecimalNode[] = {patternWordSrun("d"), factoryWordSrun(makeNonDecimal)};
const ParamWordSrun kProbeNode[] = {patternWordSrun("d"), factoryWordSrun(makeProbe)};
const ParamWordSrun kListNode[] = {patternWordSrun("Rd"), factoryWordSrun(makeNrf)};
const ParamWordSrun kPairNode[] = {patternWordSrun("Q2dd"), factoryWordSrun(makeNrf),
                                   factoryWordSrun(makeNrf)};
const ParamWordSrun kOptionalNode[] = {patternWordSrun("Od"), factoryWordSrun(makeNrf)};
// A2 spans the two sub-patterns d and Sdd: the first uses the trace mode factory, the second the
// numeric and hertz factories.
const ParamWordSrun kChoiceNode[] = {patternWordSrun("RA2dSdd"), factoryWordSrun(makeTraceMode),
                                     factoryWordSrun(makeNumeric), factoryWordSrun(makeHertz)};
// The outer Q2 holds d and OQ2dd, so the first number stands alone and the second and third form
// one optional pair.
const ParamWordSrun kGroupNode[] = {patternWordSrun("Q2dOQ2dd"), factoryWordSrun(makeNrf),
                                    factoryWordSrun(makeNrf), factoryWordSrun(makeNrf)};

// Adds a response object that the runtime deletes after use.
void addDynamic(DTO* response, DTOListSrun& responses, ParseStatusSrun& status) {
  // The object is marked dynamic before the list gets it. If the add ends in an error, the object
  // is deleted here, so callers must not touch it after this call.
  response->makeDynamic();
  responses.add(response, status);
  if (!status.isSuccess()) response->deleteSelf(1);
}

// The value a frequency parameter names: MIN, MAX and DEF, or a number within range.
bool frequencyValue(DTOListSrun& parameters, double& value, ParseStatusSrun& status) {
  // The size is tested first so that an empty list is never fetched from; a missing parameter and
  // one of another kind both end in error 200.
  NumericDTO* number = parameters.size() > 0 ? parameters.fetch(0)->asNumeric() : nullptr;
  if (number == nullptr) {
    status.setError(200, "Frequency expected");
    return false;
  }
  // The named values are settled before the number is read, so they bypass the range check.
  switch (number->kind()) {
    case MinNumericSrun:
      value = 0.0;
      return true;
    case MaxNumericSrun:
      value = CommandFixtureSrun::kMaxFrequency;
      return true;
    case DefNumericSrun:
      value = kDefaultFrequency;
      return true;
    default:
      value = number->value();
      // Both limits are inclusive: 26.5e9 is accepted and 26.6e9 gives 222. A NaN fails both
      // comparisons and is refused too.
      if (value >= 0.0 && value <= CommandFixtureSrun::kMaxFrequency) return true;
      status.setError(222, "Data out of range");
      return false;
  }
}

// The field is a template argument, so each setting gets a plain function pointer of its own for
// the command table. The settings are independent: a new center leaves start and stop alone.
template <double State::*Field>
void setFrequency(CPSrun*, DTOListSrun* parameters, DriverSrun*, HeaderSrun&, ParseStatusSrun& status) {
  double value = 0.0;
  // The value goes through a local, so a refused parameter leaves the previous setting in place.
  if (frequencyValue(*parameters, value, status)) CommandFixtureSrun::state().*Field = value;
}

template <double State::*Field>
void queryDouble(CPSrun*, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun&,
                 ParseStatusSrun& status) {
  responses->addDouble(CommandFixtureSrun::state().*Field, status);
}

void setLevel(CPSrun*, DTOListSrun* parameters, DriverSrun*, HeaderSrun&, ParseStatusSrun&) {
  // The unchecked asNrf relies on kNumberNode, whose factory makes an NrfDTO. Giving the row
  // another node means changing this conversion as well.
  CommandFixtureSrun::state().level = parameters->fetch(0)->asNrf()->value();
}

// The trace a DISplay:TRACe<n> header names, 0..4; -1 with 130 when the suffix is out of range.
int traceIndex(HeaderSrun& header, ParseStatusSrun& status) {
  // Keywords count from 0, so index 1 is TRACe, the one that carries the number.
  const unsigned suffix = header.keyword(1)->suffix();
  // Suffix 1 gives index 0 and suffix 5 gives index 4; 0 and 6 are refused before they can index
  // the state arrays.
  if (suffix >= 1 && suffix <= State::kTraces) return static_cast<int>(suffix) - 1;
  status.setError(130, "Invalid header suffix");
  return -1;
}

void setTraceMode(CPSrun*, DTOListSrun* parameters, DriverSrun*, HeaderSrun& header,
                  ParseStatusSrun& status) {
  const int trace = traceIndex(header, status);
  // On a bad suffix nothing is stored, and the status already carries the error from traceIndex.
  if (trace >= 0)
    CommandFixtureSrun::state().traceMode[trace] = parameters->fetch(0)->asEnum()->matchedIndex();
}

void queryTraceMode(CPSrun*, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun& header,
                    ParseStatusSrun& status) {
  const int trace = traceIndex(header, status);
  if (trace < 0) return;
  // The stored index selects the short form, so mode 2 answers "MAXH". The object is made anew for
  // each query, hence the dynamic add.
  addDynamic(new EnumDTO(traceModeList(), kTraceModes[CommandFixtureSrun::state().traceMode[trace]]),
             *responses, status);
}

void setTraceState(CPSrun*, DTOListSrun* parameters, DriverSrun*, HeaderSrun& header,
                   ParseStatusSrun& status) {
  const int trace = traceIndex(header, status);
  if (trace >= 0)
    CommandFixtureSrun::state().traceState[trace] = parameters->fetch(0)->asBool()->isTrue() != 0;
}

void queryTraceState(CPSrun*, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun& header,
                     ParseStatusSrun& status) {
  const int trace = traceIndex(header, status);
  if (trace >= 0) responses->addBool(CommandFixtureSrun::state().traceState[trace], status);
}

// The counter stops at the largest int: a set to that value may be followed by any number of
// increments.
void incrementCounter(CPSrun*, DTOListSrun*, DriverSrun*, HeaderSrun&, ParseStatusSrun&) {
  int& counter = CommandFixtureSrun::state().counter;
  // The test comes before the increment because overflowing a signed int is undefined behaviour.
  if (counter < std::numeric_limits<int>::max()) ++counter;
}

void setCounter(CPSrun*, DTOListSrun* parameters, DriverSrun*, HeaderSrun&, ParseStatusSrun&) {
  CommandFixtureSrun::state().counter = roundToIntSrun(parameters->fetch(0)->asNrf()->value());
}

void queryCounter(CPSrun*, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun&,
                  ParseStatusSrun& status) {
  responses->addInt(CommandFixtureSrun::state().counter, status);
}

void failAction(CPSrun*, DTOListSrun*, DriverSrun*, HeaderSrun&, ParseStatusSrun& status) {
  // Counted before the error is set, so the state shows that the action ran although the command
  // reports a failure.
  ++CommandFixtureSrun::state().failures;
  status.setError(200, "Action failed");
}

void queryFault(CPSrun*, DTOListSrun*, DTOListSrun*, DriverSrun*, HeaderSrun&, ParseStatusSrun& status) {
  // No response object is added; the status alone carries the outcome.
  status.setError(200, "Fault not readable");
}

void clearStatus(CPSrun* processor, DTOListSrun*, DriverSrun* driver, HeaderSrun&, ParseStatusSrun&) {
  // Only the processor's error system is cleared; the fixture's settings and counters keep their
  // values.
  processor->errorSystem()->clear(driver);
}

// The identity never changes: every query answers with the same constant-string object, which
// copies its text into the response and so is idle again once written.
StringConstDTO identity("QUORVA,FIXTURE,0,1.0", -1);

void queryIdentity(CPSrun*, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun&,
                   ParseStatusSrun& status) {
  // Added directly rather than through addDynamic, since an object with static storage must not be
  // marked for deletion.
  responses->add(&identity, status);
}

void queryLearn(CPSrun* processor, DTOListSrun*, DTOListSrun*, DriverSrun* driver, HeaderSrun&,
                ParseStatusSrun& status) {
  // The answer is produced through the driver and the response list stays unused, so the processor
  // is told that the response has been handled.
  processor->learn(driver, status);
  processor->setResponseHandled(true);
}

// One response object holding the value of a parsed parameter, of the parameter's kind.
void echoOne(DTO& parameter, DTOListSrun& responses, ParseStatusSrun& status) {
  // The first conversion that succeeds decides the kind of the response. A parameter that matches
  // none of them adds nothing and leaves the status as it was.
  if (NumericDTO* number = parameter.asNumeric()) {
    auto* copy = new NumericDTO(number->value(), EngineeringOutputSrun);
    // The kind is copied along with the value, so that MIN, MAX or DEF is not reduced to a plain
    // number.
    copy->setKind(number->kind());
    addDynamic(copy, responses, status);
  } else if (NrfDTO* nrf = parameter.asNrf()) {
    responses.addDouble(nrf->value(), status);
  } else if (BoolDTO* flag = parameter.asBool()) {
    responses.addBool(flag->isTrue() != 0, status);
  } else if (EnumDTO* mnemonic = parameter.asEnum()) {
    char text[KeywordSrun::kMaxTextLength + 1];
    addDynamic(new EnumDTO(mnemonic->list(), mnemonic->canonicalValue(text, sizeof text)), responses, status);
  } else if (StringBufDTO* string = parameter.asStringBuf()) {
    int length = 0;
    const char* text = string->value(length);
    addDynamic(new StringBufDTO(text, length, 1, 1), responses, status);
  } else if (BlockDTO* block = parameter.asBlock()) {
    int capacity = 0;
    int length = 0;
    const char* data = block->value(capacity, length);
    // The copy is sized by the data received, not by the parameter's capacity: a 3-byte block read
    // into a 64-byte object is echoed as 3 bytes.
    addDynamic(new BlockDTO(data, length, 1, 1), responses, status);
  } else if (CharDTO* character = parameter.asChar()) {
    addDynamic(new CharDTO(character->value()), responses, status);
  } else if (NonDecimalDTO* nonDecimal = parameter.asNonDecimal()) {
    responses.addDouble(nonDecimal->value(), status);
  }
}

void echoParameters(CPSrun*, DTOListSrun* parameters, DTOListSrun* responses, DriverSrun*, HeaderSrun&,
                    ParseStatusSrun& status) {
  // Stops at the first failure, so responses added before it stay in the list. An empty parameter
  // list adds nothing and is not an error.
  for (int i = 0; i < parameters->size() && status.isSuccess(); ++i)
    echoOne(*parameters->fetch(i), *responses, status);
}

// A null handler means the command lacks that form: *IDN can only be queried, and :FAIL only set.
// A null node beside a handler means that form declares no parameters.
struct CommandRow {
  const char* header;
  const ParamWordSrun* setNode;
  const ParamWordSrun* queryNode;
  SetHandlerSrun set;
  QueryHandlerSrun query;
};

// The tree receives the rows in this order. A handler that fetches parameters depends on the node
// in its own row, so the two must be changed together.
const CommandRow kCommands[] = {
    {"*CLS", nullptr, nullptr, clearStatus, nullptr},
    {"*IDN", nullptr, nullptr, nullptr, queryIdentity},
    {"*LRN", nullptr, nullptr, nullptr, queryLearn},
    {"[:SENSe]:FREQuency:CENTer", kFrequencyNode, nullptr, setFrequency<&State::center>,
     queryDouble<&State::center>},
    {"[:SENSe]:FREQuency:SPAN", kFrequencyNode, nullptr, setFrequency<&State::span>,
     queryDouble<&State::span>},
    {"[:SENSe]:FREQuency:STARt", kFrequencyNode, nullptr, setFrequency<&State::start>,
     queryDouble<&State::start>},
    {"[:SENSe]:FREQuency:STOP", kFrequencyNode, nullptr, setFrequency<&State::stop>,
     queryDouble<&State::stop>},
    {":DISplay:TRACe5:MODE", kTraceModeNode, nullptr, setTraceMode, queryTraceMode},
    {":DISplay:TRACe5:STATe", kBoolNode, nullptr, setTraceState, queryTraceState},
    {":COUNter:INCRement", nullptr, nullptr, incrementCounter, nullptr},
    {":COUNter[:VALue]", kNumberNode, nullptr, setCounter, queryCounter},
    {":FAIL", nullptr, nullptr, failAction, nullptr},
    {":DIAGnostic:LEVel", kNumberNode, nullptr, setLevel, queryDouble<&State::level>},
    {":DIAGnostic:FAULt", nullptr, nullptr, nullptr, queryFault},
    {":ECHO:NUMBer", nullptr, kFrequencyNode, nullptr, echoParameters},
    {":ECHO:BOOLean", nullptr, kBoolNode, nullptr, echoParameters},
    {":ECHO:ENUMeration", nullptr, kTraceModeNode, nullptr, echoParameters},
    {":ECHO:STRing", nullptr, kStringNode, nullptr, echoParameters},
    {":ECHO:BLOCk", nullptr, kBlockNode, nullptr, echoParameters},
    {":ECHO:CHARacter", nullptr, kCharNode, nullptr, echoParameters},
    {":ECHO:NONDecimal", nullptr, kNonDecimalNode, nullptr, echoParameters},
    {":ECHO:PROBe", nullptr, kProbeNode, nullptr, echoParameters},
    {":ECHO:LIST", nullptr, kListNode, nullptr, echoParameters},
    {":ECHO:PAIR", nullptr, kPairNode, nullptr, echoParameters},
    {":ECHO:OPTional", nullptr, kOptionalNode, nullptr, echoParameters},
    {":ECHO:CHOice", nullptr, kChoiceNode, nullptr, echoParameters},
    {":ECHO:GROup", nullptr, kGroupNode, nullptr, echoParameters},
};

// Taken from the table itself, so a new row also extends the grammar tables and the registration
// loop.
constexpr std::size_t kCommandCount = std::size(kCommands);
// Neither the branch nor the *LRN attribute is given: both default rules apply.
constexpr GrammarWordSrun kDefaultRules = 0x50000;
using GrammarTable = std::array<GrammarWordSrun, 5>;

// The grammar table of a row: the flag word, then the words of bits 1, 2, 3 and 5 in bit order.
GrammarTable grammarTable(const CommandRow& row) {
  // Five words are enough for the flag word and all four optional ones; slots left over stay 0.
  GrammarTable table{};
  int next = 1;
  // Sets the flag bit and fills the next free slot together, so the words are packed without gaps.
  // An absent word takes neither a bit nor a slot.
  auto announce = [&](int bit, GrammarWordSrun word) {
    if (word == 0) return;
    table[0] |= GrammarWordSrun{1} << bit;
    table[static_cast<std::size_t>(next++)] = word;
  };
  // Has to come before the announcements, which only OR bits into this word. For
  // :COUNter:INCRement, with just a set handler at bit 3, the result is 0x50008 with the handler
  // in slot 1.
  table[0] = kDefaultRules;
  // The calls must stay in ascending bit order, because a word's position follows from the order
  // of the calls alone. :ECHO:LIST sets bits 2 and 5, giving 0x50024 with the query node in slot 1
  // and the handler in slot 2.
  announce(GrammarSetNodeBit, grammarWordSrun(row.setNode));
  announce(GrammarQueryNodeBit, grammarWordSrun(row.queryNode));
  announce(GrammarSetHandlerBit, row.set != nullptr ? grammarWordSrun(row.set) : 0);
  announce(GrammarQueryHandlerBit, row.query != nullptr ? grammarWordSrun(row.query) : 0);
  return table;
}

// The tables live as long as the process: the tree's entries do not own them.
const std::array<GrammarTable, kCommandCount>& grammarTables() {
  // Built once, on the first call; later fixtures register pointers into the same array.
  static const std::array<GrammarTable, kCommandCount> tables = [] {
    std::array<GrammarTable, kCommandCount> built{};
    for (std::size_t i = 0; i < kCommandCount; ++i) built[i] = grammarTable(kCommands[i]);
    return built;
  }();
  return tables;
}

}  // namespace

CommandFixtureStateSrun& CommandFixtureSrun::state() {
  // Created on first use, and later resets assign to this same object, so references and field
  // addresses taken earlier remain valid.
  static CommandFixtureStateSrun shared;
  return shared;
}

CommandFixtureSrun::CommandFixtureSrun(TreeFillerSrun fillFirst) {
  state() = CommandFixtureStateSrun();
  // Runs after the state reset, so changes the filler makes to the state are kept.
  if (fillFirst != nullptr) fillFirst(tree_);
  const auto& tables = grammarTables();
  for (std::size_t i = 0; i < kCommandCount; ++i) {
    // A fresh error object per row keeps each check tied to that row's registration.
    PTErrorSrun error;
    // Row i and table i belong together, as grammarTables builds them by the same index.
    tree_.addCommand(kCommands[i].header, tables[i].data(), CRRInheritSrun, kFixturePackage, &error);
    checkSrun(!error.hasError());
  }
}
