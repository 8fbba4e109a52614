/*
 * Runs whole command messages through CPSrun and compares the response messages and the queued
 * events. A script is played into a TestDriverSrun, processInput works through it, and readEvents
 * empties the event queue afterwards. The table tests build a ProcessorRun per case, with a
 * command set, a processor, a driver and optional aliases, and run each script twice: with input
 * offered as text and element by element. The later tests build small parse trees of their own to
 * check pooling, cleanup after failures, and headers met again after the tree has changed.
 */
#include "srun/cp.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "srun/aliases.h"
#include "srun/basedto.h"
#include "srun/eeinfo.h"
#include "srun/numericdto.h"
#include "srun/pterror.h"
#include "srun/statushand.h"
#include "srun_testing/commandfixture.h"
#include "srun_testing/reportcapture.h"
#include "srun_testing/testdriver.h"

namespace {

// Scripts are text with bus elements written as <GET>, <DCL> (device clear), <QI> (query
// interrupted), <RST> (reset) and <EOI>.
struct ScriptElement {
  std::string_view name;
  MsgTypeSrun type;
};

constexpr ScriptElement kScriptElements[] = {
    {"<GET>", GETMsgSrun},   {"<DCL>", DeviceClearMsgSrun}, {"<QI>", QueryInterruptedMsgSrun},
    {"<RST>", ResetMsgSrun}, {"<EOI>", EOIMsgSrun},
};

// Tries the element names at the current position and otherwise plays one character. In
// "COUN?<QI>;" five characters go in as text, then one bus element, then the separator. A '<' that
// starts no known name is played as plain text.
void playScript(TestDriverSrun& driver, std::string_view script) {
  while (!script.empty()) {
    bool element = false;
    for (const ScriptElement& candidate : kScriptElements) {
      if (script.starts_with(candidate.name)) {
        driver.playElement(candidate.type);
        script.remove_prefix(candidate.name.size());
        element = true;
        break;
      }
    }
    if (element) continue;
    driver.play(script.substr(0, 1));
    script.remove_prefix(1);
  }
}

// Every queued event as "code secondary text", in order.
std::vector<std::string> readEvents(CPSrun& processor, TestDriverSrun& driver) {
  StatusHandlerSrun& events = *processor.errorSystem();
  // Must come before getEvent, so that the events queued by the run can be read.
  events.releaseEvents();
  std::vector<std::string> out;
  for (;;) {
    EEInfoSrun record;
    events.getEvent(record, &driver);
    // Code 0 means the queue is empty and ends the loop.
    if (record.errorCode() == 0) return out;
    std::string text = std::to_string(record.errorCode());
    // An event without a secondary text is listed by its code alone, as "410" and "2271" are in
    // the table.
    if (const char* secondary = record.secondaryString()) text += std::string(" ") + secondary;
    out.push_back(text);
  }
}

// The values are single bits, so that a case can combine them.
enum Option : unsigned {
  kHeaders = 1,         // response headers on
  kShortHeaders = 2,    // short-form response headers
  // The units after such a query are still skipped: in UnknownQueryAnswered the count remains 0.
  kUnknownQueries = 4,  // unknown queries answered with "Query not recognized"
  kAliases = 8,         // aliases enabled, with TWICE, LOOP, BADMAC and ASKMAC defined
  kErrorsInResponse = 16,
};

// A processor over the fixture's command set with its own status handler and alias table.
class ProcessorRun {
 public:
  explicit ProcessorRun(unsigned options = 0)
      : processor_(&fixture_.tree(), 0, nullptr, nullptr, (options & kAliases) != 0, 0) {
    processor_.setHeadersInResponses((options & kHeaders) != 0);
    processor_.setLongFormHeaders((options & kShortHeaders) == 0);
    processor_.setAnswerUnknownQueries((options & kUnknownQueries) != 0);
    driver_.setErrorsInResponse((options & kErrorsInResponse) != 0);
    // The scripts hold no release notices, so the driver has to supply them; otherwise objects
    // written by reference would stay busy.
    driver_.setAutoRelease(true);
    // Done last, since defining an alias needs the tree and the processor's alias table.
    if ((options & kAliases) != 0) defineAliases();
  }

  // The script is queued in full before processing starts, so one call sees all its messages.
  void run(std::string_view script) {
    playScript(driver_, script);
    processor_.processInput(&driver_, 0);
  }

  CPSrun& processor() { return processor_; }
  TestDriverSrun& driver() { return driver_; }
  std::vector<std::string> events() { return readEvents(processor_, driver_); }

 private:
  // The label and body are passed with their sizes, since a string_view needn't end with a zero. A
  // failed ASSERT leaves just this function, and the remaining aliases are still defined.
  void define(std::string_view label, std::string_view body) {
    ParseStatusSrun status;
    processor_.aliasTable().defineAlias(fixture_.tree(), label.data(), static_cast<int>(label.size()),
                                        body.data(), static_cast<int>(body.size()), status);
    ASSERT_TRUE(status.isSuccess()) << label;
  }

  // LOOP calls itself to reach the depth limit, BADMAC fails in its middle unit, and ASKMAC holds
  // two queries whose answers must join those of the calling message.
  void defineAliases() {
    define("TWICE", "COUN:INCR;INCR");
    define("LOOP", "COUN:INCR;:LOOP");
    define("BADMAC", "COUN:INCR;NOSUCH;INCR");
    define("ASKMAC", "COUN?;FREQ:SPAN?");
  }

  // Declared before processor_, whose constructor takes the fixture's tree; members are built in
  // the order of declaration.
  CommandFixtureSrun fixture_;
  CPSrun processor_;
  TestDriverSrun driver_;
};

struct MessageCase {
  // Also becomes part of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  const char* script;
  unsigned options;
  // One string for each response message; the answers within a message are joined by ';'.
  std::vector<std::string> responses;
  std::vector<std::string> events;
};

// A unit after ';' is looked up under the path of the unit before it, a leading ':' goes back to
// the root, and common commands leave the path alone. Thus "COUN:INCR;COUN:INCR" counts once and
// then fails with 113. A command error drops the rest of its message, while an execution error
// such as 200 or 222 lets it go on. Inside an alias a command error ends just the expansion:
// BADMAC counts once, the unit after it counts again, and the answer is 2. A device clear drops no
// later text, so the unit behind it starts a new message.
const MessageCase kMessageCases[] = {
    {"SetThenQuery", "FREQ:CENT 2.5MHZ\nFREQ:CENT?\n", 0, {"2.5000E+6"}, {}},
    {"CompoundQueries", "FREQ:CENT?;SPAN?\n", 0, {"1.0000E+9;1.0000E+6"}, {}},
    {"HeadersOnCompound",
     "FREQ:CENT?;SPAN?\n",
     kHeaders,
     {":SENSE:FREQUENCY:CENTER 1.0000E+9;:SENSE:FREQUENCY:SPAN 1.0000E+6"},
     {}},
    {"ShortHeaders",
     "SENS:FREQ:CENT?;:COUN?\n",
     kHeaders | kShortHeaders,
     {":FREQ:CENT 1.0000E+9;:COUN 0"},
     {}},
    {"RelativeAfterSeparator", "SENS:FREQ:STAR 1;STOP 2\nFREQ:STAR?;STOP?\n", 0, {"1.0000;2.0000"}, {}},
    {"AbsoluteAfterSeparator", "SENS:FREQ:STAR 1;:STOP 2\n", 0, {}, {"113 Command not found"}},
    {"CommonKeepsCurrentNode", "FREQ:STAR 5;*CLS;STOP 6\nFREQ:STOP?\n", 0, {"6.0000"}, {}},
    {"OptionalKeywords", "SENSE:FREQ:SPAN 7HZ;:FREQUENCY:SPAN?;:COUN:VAL 3;:COUN?\n", 0, {"7.0000;3"}, {}},
    {"UnitSuffixes", "FREQ:CENT 1.5GHZ;CENT?;SPAN 10KHZ;SPAN?\n", 0, {"1.5000E+9;10.0000E+3"}, {}},
    {"MinMaxDefault",
     "FREQ:SPAN MAX;SPAN?;SPAN MIN;SPAN?;SPAN DEF;SPAN?\n",
     0,
     {"26.5000E+9;0.0000;1.0000E+9"},
     {}},
    {"OutOfRangeIsExecutionError",
     "FREQ:SPAN 30GHZ;:FREQ:SPAN?\n",
     0,
     {"1.0000E+6"},
     {"222 Data out of range"}},
    {"SuffixedMnemonic", "DISP:TRAC3:MODE AVER;MODE?;:DISP:TRAC:MODE?\n", 0, {"AVER;WRIT"}, {}},
    {"CommonKeepsCurrentPath", "DISP:TRAC3:MODE AVER;*CLS;MODE?\n", 0, {"AVER"}, {}},
    {"SameCommandWithOtherSuffixes",
     "DISP:TRAC2:MODE MAXH;:DISP:TRAC2:MODE?;:DISP:TRAC3:MODE?;:DISP:TRAC2:MODE?;:DISPLAY:TRACE2:MODE?\n",
     0,
     {"MAXH;WRIT;MAXH;MAXH"},
     {}},
    {"SuffixOutOfRange", "DISP:TRAC6:MODE AVER\n", 0, {}, {"113 Command not found"}},
    {"Strings", "ECHO:STR? 'it''s'\n", 0, {"\"it's\""}, {}},
    {"Blocks", "ECHO:BLOC? #15ab;cd\n", 0, {"#15ab;cd"}, {}},
    {"EmptyUnitsAndWhiteSpace", " ;; COUN:INCR ;;\n   \n", 0, {}, {}},
    {"CounterStopsAtLargestInt",
     "COUN 2147483647;COUN:INCR;INCR\nCOUN?\nCOUN 3E12;:COUN:INCR;:COUN?\n",
     0,
     {"2147483647", "2147483647"},
     {}},
    {"CommaErrors",
     "COUN 1,2\nCOUN 1,\nCOUN ,1\nCOUN:INCR ,1\n",
     0,
     {},
     {"108 Too many parameters", "108 Too many parameters", "101 Unexpected character found",
      "103 Illegal comma detected"}},
    {"SurplusNumber", "COUN 1 2\n", 0, {}, {"120 Unrecognized NRf data"}},
    {"SurplusNumberWithUnit", "FREQ:SPAN 1 2\n", 0, {}, {"120 Unrecognized NRf data"}},
    {"RepeatedTrailingComma", "ECHO:LIST? 1,\n", 0, {}, {"103 Unexpected comma found"}},
    {"MissingParameter", "COUN\n", 0, {}, {"109 Unexpected termination detected"}},
    {"SkipAfterCommandError", "COUN:INCR;NOSUCH;COUN:INCR\nCOUN?\n", 0, {"1"}, {"113 Command not found"}},
    {"ContinueAfterExecutionError", "FAIL;:COUN:INCR\nCOUN?\n", 0, {"1"}, {"200 Action failed"}},
    // The next relative unit is looked up under the failed unit's path, as after a success.
    {"RelativeUnitAfterExecutionError",
     "FREQ:SPAN 30GHZ;SPAN?;CENT?\n",
     0,
     {"1.0000E+6;1.0000E+9"},
     {"222 Data out of range"}},
    {"RelativeUnitAfterCommandError",
     "FREQ:SPAN 1,2;SPAN?\nSPAN?\n",
     0,
     {},
     {"108 Too many parameters", "113 Command not found"}},
    // A header met before is looked up again where its place differs.
    {"SameRelativeHeaderUnderAnotherNode",
     "SENS:FREQ:STAR 1;STOP 2;:DISP:TRAC2:STAT ON;STOP 3\nFREQ:STOP?\n",
     0,
     {"2.0000"},
     {"113 Command not found"}},
    {"RepeatedHeaderAsRelative",
     "COUN:INCR;COUN:INCR\nCOUN:INCR\nCOUN?\n",
     0,
     {"2"},
     {"113 Command not found"}},
    {"RelativeHeaderAtMessageStart",
     "FREQ:STAR 1;STOP 2\nSTOP 3\nFREQ:STOP?\n",
     0,
     {"2.0000"},
     {"113 Command not found"}},
    {"SuffixedHeadersInResponses",
     "DISP:TRAC2:MODE?\nDISP:TRAC3:MODE?\nDISP:TRAC2:MODE?\n",
     kHeaders,
     {":DISPLAY:TRACE2:MODE WRIT", ":DISPLAY:TRACE3:MODE WRIT", ":DISPLAY:TRACE2:MODE WRIT"},
     {}},
    {"SetFormNotAllowed", "DIAG:FAULT 1\n", 0, {}, {"100 Command not allowed"}},
    {"QueryFormNotAllowed", "COUN:INCR?\n", 0, {}, {"100 Query not allowed"}},
    {"EchoWithHeaders",
     "ECHO:NUMB? 2KHZ;:ECHO:BOOL? ON\n",
     kHeaders,
     {":ECHO:NUMBER 2.0000E+3,2.0000E+3;:ECHO:BOOLEAN 1,1"},
     {}},
    {"EchoKinds",
     "ECHO:ENUM? maxh;:ECHO:CHAR? abc_1;:ECHO:NOND? #HFF;:ECHO:PAIR? 1,2;:ECHO:OPT?;:ECHO:OPT? 4\n",
     0,
     {"MAXH;ABC_1;255.0000;1.0000,2.0000;4.0000"},
     {}},
    {"Alternatives", "ECHO:CHO? aver,3MHZ,4\n", 0, {"AVER,3.0000E+6,4.0000"}, {}},
    {"GroupWithOptionalTail",
     "ECHO:GRO? 1;GRO? 1,2,3\nECHO:GRO? 1,2\n",
     0,
     {"1.0000;1.0000,2.0000,3.0000"},
     {"109 Comma not found"}},
    {"TriggerAtMessageStart", "COUN:INCR\n<GET>COUN?\n", 0, {"1"}, {}},
    {"TriggerInsideMessage",
     "COUN:INCR;<GET>COUN:INCR\nCOUN?\n",
     0,
     {"1"},
     {"105 Illegal Group Execute Trigger"}},
    {"QueryInterrupted", "COUN?<QI>;COUN:INCR\nCOUN?\n", 0, {"1"}, {"410"}},
    {"UnknownQueryAnswered",
     "COUN?;NOSUCH?;COUN:INCR\nCOUN?\n",
     kUnknownQueries,
     {"0;\"Query not recognized\"", "0"},
     {}},
    {"BranchQuery",
     "FREQ?\n",
     kHeaders,
     {":SENSE:FREQUENCY:CENTER 1.0000E+9;SPAN 1.0000E+6;START 0.0000;STOP 2.0000E+9"},
     {}},
    {"BranchQueryHeadersOff", "COUN:VAL 4;:FREQ?\n", 0, {"1.0000E+9;1.0000E+6;0.0000;2.0000E+9"}, {}},
    {"BranchQueryOverNumberedKeyword",
     "DISP:TRAC2:STAT ON;:DISP:TRAC4:MODE MAXH;:DISP?\n",
     kHeaders,
     {":DISPLAY:TRACE1:MODE WRIT;STATE 0;:DISPLAY:TRACE2:MODE WRIT;STATE 1;:DISPLAY:TRACE3:MODE WRIT;STATE 0;"
      ":DISPLAY:TRACE4:MODE MAXH;STATE 0;:DISPLAY:TRACE5:MODE WRIT;STATE 0"},
     {}},
    {"BranchQueryWithoutAnswers", "ECHO?\n", 0, {}, {"100 Query not allowed"}},
    {"BranchQueryHandlerFails", "DIAG?\n", 0, {"0.0000"}, {"200 Branch query failed"}},
    {"Learn",
     "COUN 2;*LRN?\n",
     kHeaders,
     {":SENSE:FREQUENCY:CENTER 1.0000E+9;SPAN 1.0000E+6;START 0.0000;STOP 2.0000E+9;"
      ":DISPLAY:TRACE1:MODE WRIT;STATE 0;:DISPLAY:TRACE2:MODE WRIT;STATE 0;:DISPLAY:TRACE3:MODE WRIT;STATE 0;"
      ":DISPLAY:TRACE4:MODE WRIT;STATE 0;:DISPLAY:TRACE5:MODE WRIT;STATE 0;:COUNTER:VALUE "
      "2;:DIAGNOSTIC:LEVEL "
      "0.0000"},
     {}},
    {"CommonQueryHasNoHeader", "*IDN?\n", kHeaders, {"\"QUORVA,FIXTURE,0,1.0\""}, {}},
    {"AliasExpands", "TWICE;COUN?\n", kAliases, {"2"}, {}},
    {"AliasResponsesStayInMessage", "ASKMAC;COUN?\n", kAliases, {"0;1.0000E+6;0"}, {}},
    {"AliasRelativeIsNotFound", "COUN:INCR;TWICE\nCOUN?\n", kAliases, {"1"}, {"113 Command not found"}},
    {"AliasAbsoluteAfterSeparator", "COUN:INCR;:TWICE\nCOUN?\n", kAliases, {"3"}, {}},
    {"AliasQuery", "TWICE?\n", kAliases, {}, {"113 Aliases can not be queries"}},
    {"AliasParameters", "TWICE 1\n", kAliases, {}, {"108 Aliases cannot have parameters"}},
    {"AliasSyntaxError", "BADMAC;COUN:INCR\nCOUN?\n", kAliases, {"2"}, {"2271"}},
    {"AliasDepthLimit", "LOOP\nCOUN?\n", kAliases, {"11"}, {"2276 Too many levels of alias expansion"}},
    {"AliasesDisabled", "TWICE\n", 0, {}, {"113 Command not found"}},
    {"ResetDisablesAliases", "TWICE\n<RST>TWICE\nTWICE\nCOUN?\n", kAliases, {"2"}, {"113 Command not found"}},
    {"DeviceClearInsideMessage", "COUN:INCR;<DCL>COUN:INCR\nCOUN?\n", 0, {"2"}, {}},
    {"LastUnitWithoutTerminator", "COUN", 0, {}, {"109 Unexpected termination detected"}},
};

void PrintTo(const MessageCase& c, std::ostream* out) {
  *out << c.name;
}

class MessageTest : public testing::TestWithParam<MessageCase> {};

TEST_P(MessageTest, RespondsAndQueuesEvents) {
  const MessageCase& c = GetParam();
  // Created before the processor, so that assertions raised while it is built count too.
  ReportCaptureSrun reports;
  ProcessorRun run(c.options);
  run.run(c.script);
  EXPECT_EQ(run.driver().responses(), c.responses);
  // Read after the responses have been compared, since reading takes the events out of the queue.
  EXPECT_EQ(run.events(), c.events);
  EXPECT_EQ(reports.asserts(), 0) << reports.text();
}

// A driver that offers no in-memory text gives the same outcome element by element.
TEST_P(MessageTest, RespondsAndQueuesEventsElementByElement) {
  const MessageCase& c = GetParam();
  ReportCaptureSrun reports;
  ProcessorRun run(c.options);
  // Set before the script is played, so the whole input arrives as single elements.
  run.driver().setOffersInput(false);
  run.run(c.script);
  EXPECT_EQ(run.driver().responses(), c.responses);
  EXPECT_EQ(run.events(), c.events);
  EXPECT_EQ(reports.asserts(), 0) << reports.text();
}

INSTANTIATE_TEST_SUITE_P(Processor, MessageTest, testing::ValuesIn(kMessageCases),
                         [](const testing::TestParamInfo<MessageCase>& info) { return info.param.name; });

// The answer 0 is followed directly by the event, whose text starts with code 113, hence "0113".
// The event queue must then be empty.
TEST(ProcessorTest, ErrorsInResponseModeWritesTheEventInsteadOfQueuingIt) {
  ProcessorRun run(kErrorsInResponse);
  run.run("COUN?;:NOSUCH 1\n");
  EXPECT_EQ(run.driver().responses(),
            std::vector<std::string>{"0113,\"Undefined header; Command not found;\"  "});
  EXPECT_TRUE(run.events().empty());
}

// Events are to go into the response here, but nothing may follow an indefinite block. The error
// about this is therefore queued instead, and the response ends with the block's own newline.
TEST(ProcessorTest, NothingFollowsAnIndefiniteBlockAndItsErrorIsQueued) {
  ProcessorRun run(kHeaders | kErrorsInResponse);
  run.run("ECHO:BLOC? #0abc\n");
  EXPECT_EQ(run.driver().responses(), std::vector<std::string>{":ECHO:BLOCK #0abc\n"});
  EXPECT_EQ(run.events(),
            std::vector<std::string>{"440 No further parameters allowed following output of arbitrary data"});
}

// Each query sends its parameter back as the response, so the same object passes through the
// parameter list and the release queue. Two destructions for two queries and an empty used list
// show that a single owner freed each of them.
TEST(ProcessorTest, EchoedParametersAreReleasedOnceByTheReleaseQueue) {
  ProcessorRun run(kHeaders);
  run.run("ECHO:PROB? abc;PROB? def\n");
  EXPECT_EQ(run.driver().responses(), std::vector<std::string>{":ECHO:PROBE abc;:ECHO:PROBE def"});
  EXPECT_EQ(CommandFixtureSrun::state().probesDestroyed, 2);
  EXPECT_EQ(run.processor().usedList().size(), 0);
}

// The script has no final newline; reaching the end of the input must still close the response
// message.
TEST(ProcessorTest, ResponseMessageClosesWhenTheInputEnds) {
  ProcessorRun run;
  run.run("COUN?");
  EXPECT_EQ(run.driver().responses(), std::vector<std::string>{"0"});
  EXPECT_TRUE(run.driver().openResponse().empty());
}

DTO* makePooledNumber() {
  return new NrfDTO();
}
// Reports error 200 when its parameter isn't a pooled object, so an empty event list proves that
// the pool was used.
void setPooled(CPSrun*, DTOListSrun* parameters, DriverSrun*, HeaderSrun&, ParseStatusSrun& status) {
  if (parameters->fetch(0)->storageClass() != PooledDTOSrun) status.setError(200, "Not pooled");
}
const ParamWordSrun kPooledNode[] = {patternWordSrun("s"), factoryWordSrun(makePooledNumber)};
const GrammarWordSrun kPooledTable[] = {0x5000a, grammarWordSrun(kPooledNode), grammarWordSrun(setPooled)};

TEST(ProcessorTest, ConstructorPoolsTheSharedObjectsOfTheTree) {
  ParseTreeSrun tree;
  PTErrorSrun error;
  tree.addCommand(":POOLed", kPooledTable, CRRInheritSrun, 1, &error);
  ASSERT_FALSE(error.hasError());
  // Built after the command was added, because the constructor fills the pool from the tree; the
  // pool is checked before any input is processed.
  CPSrun processor(&tree, 0, nullptr, nullptr, false, 0);
  EXPECT_EQ(processor.pool().size(), 1);
  TestDriverSrun driver;
  // Two messages share the one pooled number, so it must be free again before the second is read.
  driver.play("POOL 1\nPOOL 2\n");
  processor.processInput(&driver, 0);
  EXPECT_EQ(readEvents(processor, driver), std::vector<std::string>{});
}

// A command with a coupled routine, a cleanup routine and a header verifier that accepts
// suffixes 1 to 3.
int cleanups = 0;
// Like cleanups, this lives across tests, so a test that reads it sets it to 0 first.
int setCalls = 0;
void coupled(ParseStatusSrun&, int) {}
void cleanup(CPSrun*, DTOListSrun*, HeaderSrun&) {
  ++cleanups;
}
void countSet(CPSrun*, DTOListSrun*, DriverSrun*, HeaderSrun&, ParseStatusSrun&) {
  ++setCalls;
}
// The tree accepts VER4 as a header, so its refusal with 130 comes from this check and not from
// the lookup.
void verifyUpToThree(HeaderSrun& header, ParseStatusSrun& status) {
  if (header.keyword(0)->suffix() > 3) status.setError(130, "Invalid header suffix");
}
DTO* makeNumber() {
  return new NrfDTO();
}
const ParamWordSrun kNumberNode[] = {patternWordSrun("d"), factoryWordSrun(makeNumber)};
const GrammarWordSrun kCoupledTable[] = {0x5018a, grammarWordSrun(kNumberNode), grammarWordSrun(countSet),
                                         grammarWordSrun(coupled), grammarWordSrun(cleanup)};
const GrammarWordSrun kVerifiedTable[] = {0x5050a, grammarWordSrun(kNumberNode), grammarWordSrun(countSet),
                                          grammarWordSrun(cleanup), grammarWordSrun(verifyUpToThree)};

// COUP, VER4 and the surplus parameter fail before their handlers run, and each calls the cleanup
// routine. VER2 succeeds and accounts for the one handler call; with 3 cleanups in all, it added
// none.
TEST(ProcessorTest, PreparationFailuresRunTheCleanupRoutineAndSkipTheHandler) {
  ParseTreeSrun tree;
  PTErrorSrun error;
  tree.addCommand(":COUPled", kCoupledTable, CRRInheritSrun, 1, &error);
  tree.addCommand(":VERified9", kVerifiedTable, CRRInheritSrun, 1, &error);
  ASSERT_FALSE(error.hasError());
  CPSrun processor(&tree, 0, nullptr, nullptr, false, 0);
  TestDriverSrun driver;
  cleanups = 0;
  setCalls = 0;
  // Each command is a message of its own, so a command error can't skip the ones behind it.
  driver.play("COUP 1\nVER2 1\nVER4 1\nVER 1,2\n");
  processor.processInput(&driver, 0);
  EXPECT_EQ(readEvents(processor, driver),
            (std::vector<std::string>{"200 Too many coupled commands", "130 Invalid header suffix",
                                      "108 Too many parameters"}));
  EXPECT_EQ(setCalls, 1);
  EXPECT_EQ(cleanups, 3);
}

// A header met before names what the tree holds now.
TEST(ProcessorTest, RepeatedHeaderFollowsTheTreeWhenItChanges) {
  ParseTreeSrun tree;
  PTErrorSrun error;
  tree.addCommand(":VERified9", kVerifiedTable, CRRInheritSrun, 1, &error);
  ASSERT_FALSE(error.hasError());
  CPSrun processor(&tree, 0, nullptr, nullptr, false, 0);
  // Uses a fresh driver for each call and the same processor, so whatever is remembered about a
  // header between calls is held by the processor.
  const auto run = [&processor](const char* text) {
    TestDriverSrun driver;
    driver.play(text);
    processor.processInput(&driver, 0);
    return readEvents(processor, driver);
  };
  setCalls = 0;
  EXPECT_EQ(run("VER 1\n"), std::vector<std::string>{});
  // Takes out the command added as package 1. The header that just worked must now be looked up
  // again and fail.
  tree.removePackage(1);
  EXPECT_EQ(run("VER 1\n"), std::vector<std::string>{"113 Command not found"});
  // VERified9 is back, but merely as the parent of DEEP: "VER:DEEP 1" runs and "VER 1" still finds
  // no command. With the very first run this makes two handler calls.
  tree.addCommand(":VERified9:DEEP", kVerifiedTable, CRRInheritSrun, 2, &error);
  ASSERT_FALSE(error.hasError());
  EXPECT_EQ(run("VER:DEEP 1\nVER 1\n"), std::vector<std::string>{"113 Command not found"});
  EXPECT_EQ(setCalls, 2);
}

}  // namespace
