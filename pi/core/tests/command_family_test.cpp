// The generated pattern on the small family Tiny: names and numbering of wrappers and factories,
// flag words, shared factories, the stop at a refused header, and the wrappers' catch-all.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "kestra/sim/control.h"
#include "kestra/sim/parameters.h"
#include "solvane_testing/recording_tree.h"
#include "solvane_testing/solvane_testing.h"
#include "srun/basedto.h"
#include "srun/cp.h"
#include "srun/dtolist.h"
#include "srun/headers.h"
#include "srun/iab.h"
#include "srun/parsetree.h"
#include "srun/pterror.h"
#include "srun/statushand.h"
#include "srun_testing/testdriver.h"
#include "tiny_family.h"
#include "tiny_handlers.h"

// The record that the handlers below write and the tests read. The fixture clears it before each
// test.
TinyCalls tinyCalls;
// Chooses what throwing() throws: a standard exception for 0, an int for any other value. The
// fixture does not reset it, so a test sets it before calling.
int throwingWhat = 0;

void setValue(HandlerContext& c) {
  ++tinyCalls.sets;
  c.status.setSuccess();
}
void queryValue(HandlerContext& c) {
  ++tinyCalls.queries;
  // The pointer is kept so that a test can check by address that the wrapper passed on its own
  // response list.
  tinyCalls.responses = c.responses;
  c.status.setSuccess();
}
// The constant comes from the wrapper, not from the message, so it shows which wrapper made the
// call.
void setMode(HandlerContext& c, int constant) {
  tinyCalls.modeConstant = constant;
  c.status.setSuccess();
}
void queryMode(HandlerContext& c) {
  c.status.setSuccess();
}
void throwing(HandlerContext&) {
  if (throwingWhat == 0) throw std::runtime_error("Tiny failed");
  // An int does not derive from std::exception, so only a handler for every type can stop it.
  throw 7;
}

// Empty until a test sets it. Being global, it outlives a test and has to be cleared by the one
// that used it.
std::shared_ptr<tiny::Device> tiny::theDevice;
// Required turns a missing device into the error "No device", so a getter that starts here need
// not report that itself.
std::shared_ptr<tiny::Device> tiny::device(HandlerContext& c) {
  return Orvanta::RF::Kestra::PiNativeWrapperdll::Required(theDevice, c.status, "No device");
}

namespace {

using solvane_testing::error;
using solvane_testing::Outcome;

// The table the tree holds for a header text; null when the header is not registered.
const GrammarWordSrun* tableOf(ParseTreeSrun& tree, const char* text) {
  HeaderSrun header;
  ParseStatusSrun status;
  // A text that does not scan gives null, just as an unregistered header does.
  scanHeaderText(text, static_cast<int>(std::strlen(text)), header, status);
  if (!status.isSuccess()) return nullptr;
  ParseTreeNodeSrun* current = nullptr;
  IABSrun* entry = ParseTreeSrun::commandOf(tree.lookup(nullptr, header, current));
  // An entry can exist without being a command, so both steps are tested before the table is read.
  return entry != nullptr && entry->asCommand() != nullptr ? entry->asCommand()->table() : nullptr;
}

// A template because set, query and verify wrappers and factories have different signatures, while
// the table stores them all as plain words.
template <class F>
GrammarWordSrun word(F* routine) {
  return grammarWordSrun(routine);
}

// The factory word of a node's terminal (0 = first).
GrammarWordSrun factoryOf(const GrammarWordSrun* table, int nodeBit, int terminal) {
  // Word 0 of a node is its pattern and the factories follow, so terminal 0 is at index 1.
  const auto* node = GrammarTableSrun(table).wordAs<const GrammarWordSrun*>(nodeBit);
  return node[1 + terminal];
}

// Reads word 0 of the node, which holds the address of the pattern text. The node must be present
// in the table, since its pointer is followed unchecked.
const char* patternOf(const GrammarWordSrun* table, int nodeBit) {
  return reinterpret_cast<const char*>(GrammarTableSrun(table).wordAs<const GrammarWordSrun*>(nodeBit)[0]);
}

// Each test gets an empty tree and a clean registration error, so headers registered in one test
// cannot collide with those of another.
class TinyFamily : public testing::Test {
 protected:
  TinyFamily() { tinyCalls = {}; }
  ParseTreeSrun tree;
  PTErrorSrun registration;
};

TEST_F(TinyFamily, TablesCarryFlagWordsAndWrappersNumberedInRegistrationAndBitOrder) {
  gpibTinyCmds(&tree, 3, &registration);
  ASSERT_FALSE(registration.hasError()) << registration.text();

  // A zero in a wrapper column means that the table has no such word, so the absence of a wrapper
  // is checked too.
  struct Expected {
    const char* header;
    GrammarWordSrun flags;
    GrammarWordSrun set, query, verify;
  };
  // The wrapper numbers run on from header to header, and within one in the order set, query,
  // verify: FIRSt takes 0 and 1, SECond has no query and takes 2 and 3, and MODE takes 4 to 6.
  const Expected rows[] = {
      {":TINY:FIRSt", 0x3002a, word(Func_gpibTinyCmds_0), word(Func_gpibTinyCmds_1), 0},
      {":TINY:SECond", 0x50408, word(Func_gpibTinyCmds_2), 0, word(Func_gpibTinyCmds_3)},
      {":TINY:CHANnel2:MODE", 0x5042a, word(Func_gpibTinyCmds_4), word(Func_gpibTinyCmds_5),
       word(Func_gpibTinyCmds_6)},
      {":TINY:FREQuency", 0x3002e, word(Func_gpibTinyCmds_7), word(Func_gpibTinyCmds_8), 0},
      {":TINY:FAIL", 0x50008, word(Func_gpibTinyCmds_9), 0, 0},
      {":TINY:COUNt", 0x48020, 0, word(Func_gpibTinyCmds_10), 0},
  };
  for (const Expected& row : rows) {
    SCOPED_TRACE(row.header);
    const GrammarWordSrun* table = tableOf(tree, row.header);
    // The check has to stop the test, because the next line reads through the pointer.
    ASSERT_NE(table, nullptr);
    const GrammarTableSrun grammar(table);
    EXPECT_EQ(grammar.flags(), row.flags);
    EXPECT_EQ(grammar.word(GrammarSetHandlerBit), row.set);
    EXPECT_EQ(grammar.word(GrammarQueryHandlerBit), row.query);
    EXPECT_EQ(grammar.word(GrammarHeaderVerifierBit), row.verify);
  }
}

TEST_F(TinyFamily, OneFactoryPerDistinctPrototypeNumberedByFirstUse) {
  // Numbers are given at first use: FIRSt brings factory 0, MODE brings 1, and FREQuency uses 0
  // again before adding 2 for its set and 3 for its query.
  gpibTinyCmds(&tree, 3, &registration);
  const GrammarWordSrun* first = tableOf(tree, ":TINY:FIRSt");
  const GrammarWordSrun* mode = tableOf(tree, ":TINY:CHAN:MODE");
  const GrammarWordSrun* frequency = tableOf(tree, ":TINY:FREQ");
  ASSERT_TRUE(first && mode && frequency);

  EXPECT_STREQ(patternOf(first, GrammarSetNodeBit), "d");
  EXPECT_EQ(factoryOf(first, GrammarSetNodeBit, 0), word(DTOstub_gpibTinyCmds_0));
  EXPECT_EQ(factoryOf(mode, GrammarSetNodeBit, 0), word(DTOstub_gpibTinyCmds_1));
  // "level" is the same prototype as "number": the same factory serves both.
  EXPECT_STREQ(patternOf(frequency, GrammarSetNodeBit), "Sdd");
  EXPECT_EQ(factoryOf(frequency, GrammarSetNodeBit, 0), word(DTOstub_gpibTinyCmds_0));
  EXPECT_EQ(factoryOf(frequency, GrammarSetNodeBit, 1), word(DTOstub_gpibTinyCmds_2));
  EXPECT_STREQ(patternOf(frequency, GrammarQueryNodeBit), "Od");
  EXPECT_EQ(factoryOf(frequency, GrammarQueryNodeBit, 0), word(DTOstub_gpibTinyCmds_3));
}

TEST_F(TinyFamily, EveryFactoryCallMakesANewObjectOfItsKind) {
  // The caller owns what a factory returns, hence the unique pointers. Both objects are alive at
  // once, so different addresses really mean different objects.
  const std::unique_ptr<DTO> a(DTOstub_gpibTinyCmds_0());
  const std::unique_ptr<DTO> b(DTOstub_gpibTinyCmds_0());
  ASSERT_TRUE(a && b);
  EXPECT_NE(a.get(), b.get());
  EXPECT_EQ(a->dtoClass(), NumericDTOClassSrun);
  EXPECT_EQ(std::unique_ptr<DTO>(DTOstub_gpibTinyCmds_1())->dtoClass(), EnumDTOClassSrun);
  EXPECT_EQ(std::unique_ptr<DTO>(DTOstub_gpibTinyCmds_2())->dtoClass(), SuffixDTOClassSrun);
  EXPECT_EQ(std::unique_ptr<DTO>(DTOstub_gpibTinyCmds_3())->dtoClass(), BoolDTOClassSrun);
}

TEST_F(TinyFamily, RegistrationStopsAtTheFirstRefusedHeader) {
  // A minimal table of flags and one set wrapper, enough to occupy a header that the family wants
  // later.
  const GrammarWordSrun earlier[] = {0x50008, word(Func_gpibTinyCmds_9)};
  // This header overlaps the third one of the family, so two registrations succeed before the
  // refusal.
  tree.addCommand(":TINY:CHANnel?:MODE", earlier, CRRInheritSrun, 1, &registration);
  ASSERT_FALSE(registration.hasError());

  gpibTinyCmds(&tree, 3, &registration);
  EXPECT_TRUE(registration.hasError());
  EXPECT_NE(tableOf(tree, ":TINY:FIRSt"), nullptr);
  EXPECT_NE(tableOf(tree, ":TINY:SECond"), nullptr);
  // The addresses are compared: the refused registration has left the earlier table in place.
  EXPECT_EQ(tableOf(tree, ":TINY:CHAN:MODE"), earlier);
  // These headers would not collide with anything; they are missing only because the registration
  // stopped before them.
  for (const char* later : {":TINY:FREQuency", ":TINY:FAIL", ":TINY:COUNt"}) {
    EXPECT_EQ(tableOf(tree, later), nullptr) << later;
  }
}

TEST_F(TinyFamily, WrappersPassTheirArgumentsAndConstantsToTheHandler) {
  HeaderSrun header;
  ParseStatusSrun status;
  DTOListSrun parameters, responses;
  // Wrappers are called directly, without a tree or parser. A set wrapper takes no response list,
  // while the query wrapper below takes one after the parameters.
  Func_gpibTinyCmds_4(nullptr, &parameters, nullptr, header, status);
  EXPECT_EQ(tinyCalls.modeConstant, 2);
  Func_gpibTinyCmds_1(nullptr, &parameters, &responses, nullptr, header, status);
  EXPECT_EQ(tinyCalls.responses, &responses);
  EXPECT_EQ(responses.size(), 0) << "a wrapper never appends itself";
}

TEST_F(TinyFamily, AnythingAHandlerThrowsBecomesError200) {
  HeaderSrun header;
  DTOListSrun parameters;
  ParseStatusSrun status;
  throwingWhat = 0;
  Func_gpibTinyCmds_9(nullptr, &parameters, nullptr, header, status);
  EXPECT_EQ(Outcome::of(status), error(200, "Tiny failed"));

  ParseStatusSrun other;
  throwingWhat = 1;
  Func_gpibTinyCmds_9(nullptr, &parameters, nullptr, header, other);
  // A thrown int carries no text, so only the code is checked.
  EXPECT_EQ(other.errorCode(), 200);
}

TEST_F(TinyFamily, AThrowingHandlerIsReportedAndTheNextMessageRuns) {
  gpibTinyCmds(&tree, 3, &registration);
  CPSrun processor(&tree, 0, nullptr, nullptr, false, 0);
  processor.setHeadersInResponses(false);
  throwingWhat = 0;
  // Each message has its own driver but shares the processor, so whatever the failure leaves
  // behind would show in the second message.
  for (const char* message : {":TINY:FAIL", ":TINY:COUNt?"}) {
    TestDriverSrun driver;
    driver.setAutoRelease(true);
    driver.play(message).playEOI();
    processor.processInput(&driver, 0);
  }
  // One query was counted, so the second message reached its handler after the first had failed.
  EXPECT_EQ(tinyCalls.queries, 1);
  StatusHandlerSrun& events = *processor.errorSystem();
  // The events are released before one is fetched, so the record read below is the one from the
  // failed message.
  events.releaseEvents();
  EEInfoSrun record;
  TestDriverSrun reader;
  events.getEvent(record, &reader);
  EXPECT_EQ(record.errorCode(), 200);
  EXPECT_STREQ(record.secondaryString(), "Tiny failed");
}

TEST_F(TinyFamily, VariantRowsExpandInPlaceOrPerBlockWithTheirConstants) {
  gpibTinyCmds(&tree, 3, &registration);
  for (const char* header :
       {":TINY:LOW", ":TINY:HIGH", ":TINY:LEFT:LOW", ":TINY:LEFT:HIGH", ":TINY:RIGHT:HIGH"})
    EXPECT_NE(tableOf(tree, header), nullptr) << header;
  EXPECT_EQ(tableOf(tree, ":TINY:RIGHT:LOW"), nullptr) << "left out by its only= list";
  HeaderSrun header;
  ParseStatusSrun status;
  // Numbering continues after COUNt, which has wrapper 10, and the HIGH row gets 12.
  Func_gpibTinyCmds_12(nullptr, nullptr, nullptr, header, status);
  EXPECT_EQ(tinyCalls.modeConstant, 20) << "the HIGH row's own constant";
  // Registration order: the rows in place, then the block once per side.
  solvane_testing::RecordingTree order;
  // Registering again with a tree that records the headers makes their order visible, which
  // lookups in the real tree cannot show.
  gpibTinyCmds(&order, 3, &registration);
  // Only the last six are compared, the five variant headers and SPAN after them, so the earlier
  // headers do not matter here.
  const std::vector<std::string> tail(order.registered.end() - 6, order.registered.end());
  EXPECT_EQ(tail, (std::vector<std::string>{":TINY:LOW", ":TINY:HIGH", ":TINY:LEFT:LOW", ":TINY:LEFT:HIGH",
                                            ":TINY:RIGHT:HIGH", ":TINY:SPAN"}));
}

TEST_F(TinyFamily, GettersFollowTheirChainAndNameTheMissingLink) {
  gpibTinyCmds(&tree, 3, &registration);
  auto control = std::make_shared<Orvanta::RF::Kestra::Simulation::SimControl>();
  auto span =
      std::make_shared<Orvanta::RF::Kestra::Simulation::SimNumericParameter>(control, "Span", 5, 0, 10);
  HeaderSrun header;
  ParseStatusSrun status;
  // The getters need only the status here, so the other members of the context stay null.
  HandlerContext context{nullptr, nullptr, nullptr, nullptr, header, status};
  tiny::theDevice = nullptr;
  EXPECT_EQ(tiny::span(context), nullptr);
  EXPECT_EQ(Outcome::of(context.status), error(200, "No device"));
  tiny::theDevice = std::make_shared<tiny::Device>();
  EXPECT_EQ(tiny::span(context), nullptr) << "settings missing";
  tiny::theDevice->settings = std::make_shared<tiny::Settings>();
  // The status still holds an earlier error; clearing it ensures that the text checked next comes
  // from this call.
  context.status.setSuccess();
  EXPECT_EQ(tiny::span(context), nullptr);
  EXPECT_EQ(Outcome::of(context.status), error(200, "Span is not available"));
  tiny::theDevice->settings->span = span;
  context.status.setSuccess();
  EXPECT_EQ(tiny::span(context), span);
  EXPECT_TRUE(context.status.isSuccess());
  // Clears the global device, so that later tests do not find this one.
  tiny::theDevice = nullptr;
}

TEST_F(TinyFamily, TheVerifierChecksTheNumberedKeyword) {
  // The pair sits on the edge of the accepted range: channel 4 passes and channel 5 is refused
  // with 130.
  for (const auto& [text, code] : {std::pair{":TINY:CHAN4:MODE", 0}, std::pair{":TINY:CHAN5:MODE", 130}}) {
    HeaderSrun header;
    ParseStatusSrun status;
    scanHeaderText(text, static_cast<int>(std::strlen(text)), header, status);
    Func_gpibTinyCmds_6(header, status);
    // Success is mapped to 0, so one expected number covers both outcomes.
    EXPECT_EQ(status.isSuccess() ? 0 : status.errorCode(), code) << text;
  }
}

}  // namespace
