// The basic command set as registered: its 111 headers in their order, each reachable in the
// tree by its long and short spellings, placeholders that answer a clear error, and the preset.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "basic_family.h"
#include "solvane_testing/solvane_testing.h"
#include "srun/headers.h"
#include "srun/iab.h"
#include "srun/parsetree.h"
#include "srun/pterror.h"

namespace {

using solvane_testing::error;
using solvane_testing::Outcome;

// The registration order of the basic set.
const std::vector<std::string> BasicHeaders = {":DEBug:UPDate:RATE",
                                               ":DEBug:UPDate:RATE:LMSA",
                                               ":DISplay:WINDow:ACTive:MEASurement",
                                               ":DISplay:WINDow:OPTimized:MEASurement",
                                               ":DISplay:WINDow:COLor:SCHeme",
                                               ":CALCulate:MARKer:AOFF",
                                               ":CALCulate:MARKer:ADD",
                                               ":CALCulate:MARKer:DELete",
                                               ":CALCulate:MARKer:MODEsea",
                                               ":CALCulate:MARKer:PEAK:THReshold",
                                               ":CALCulate:MARKer:PEAK:EXCursion",
                                               ":CALCulate:MARKer:DENSity:THReshold",
                                               ":CALCulate:MARKer:DENSity:EXCursion",
                                               ":CALCulate:MARKer:DENSity:SMOothing",
                                               ":CALCulate:SEARch:LIMit[:STATe]",
                                               ":CALCulate:SEARch:LIMit:MATCh:BEEP[:STATe]",
                                               ":CALCulate:SEARch:LIMit:MATCh:SACQuire[:STATe]",
                                               ":CALCulate:SEARch:LIMit:MATCh:SDATa[:STATe]",
                                               ":CALCulate:SEARch:LIMit:MATCh:SPICture[:STATe]",
                                               ":CALCulate:SEARch:LIMit:MATCh:STRace[:STATe]",
                                               ":CALCulate:SEARch:LIMit:OPERation",
                                               ":CALCulate:SEARch:LIMit:OPERation:FEED",
                                               ":CALCulate:SEARch:LIMit:OPERation:MASK:LOAD",
                                               ":CALCulate:SEARch:LIMit:OPERation:MASK:STORE",
                                               ":CALCulate:SEARch:LIMit:OPERation:SLIMit",
                                               ":CALCulate:SEARch:LIMit:FAIL",
                                               ":CALCulate:SEARch:LIMit:REPort[:DATA]",
                                               ":CALCulate:SEARch:LIMit:REPort:POINts",
                                               ":MMEMory:LOAD:IQ",
                                               ":MMEMory:LOAD:STATe",
                                               ":MMEMory:LOAD:TRACe",
                                               ":MMEMory:LOAD:CORRection:EXTernal:EDIT?",
                                               ":MMEMory:STORe:IQ",
                                               ":MMEMory:STORe:IQ:SELEct:LENGth",
                                               ":MMEMory:STORe:IQ:SELEct:FRAMes",
                                               ":MMEMory:STORe:IQ:CSV",
                                               ":MMEMory:STORe:IQ:MAT",
                                               ":MMEMory:STORe:MSTate",
                                               ":MMEMory:STORe:SCReen",
                                               ":MMEMory:STORe:RESults",
                                               ":MMEMory:STORe:STATe",
                                               ":MMEMory:STORe:TRACe",
                                               ":MMEMory:STORe:CORRection:EXTernal:EDIT?",
                                               "[:SENSe]:ANALysis:LENGth",
                                               "[:SENSe]:ANALysis:LENGth:ACTual",
                                               "[:SENSe]:ANALysis:LENGth:AUTO",
                                               "[:SENSe]:ANALysis:REFerence",
                                               "[:SENSe]:ANALysis:STARt",
                                               "[:SENSe]:ANALysis:STARt:AUTO",
                                               "[:SENSe]:POWer:UNITs",
                                               "[:SENSe]:FREQuency",
                                               "[:SENSe]:FREQuency:CENTer:LOCK",
                                               "[:SENSe]:SPECtrum:TIMe:MODe",
                                               "[:SENSe]:SPECtrum:STARt",
                                               "[:SENSe]:SPECtrum:LENGth",
                                               "[:SENSe]:SPECtrum:LENGth:AUTO",
                                               "[:SENSe]:SPECtrum:LENGth:ACTual",
                                               "[:SENSe]:REANalyze",
                                               "[:SENSe]:REANalyze:FFRAme",
                                               "[:SENSe]:REANalyze:FIRSt",
                                               "[:SENSe]:REANalyze:PREVious",
                                               "[:SENSe]:REANalyze:CURRent",
                                               "[:SENSe]:REANalyze:NEXT",
                                               "[:SENSe]:REANalyze:LAST",
                                               "[:SENSe]:REANalyze:ALL",
                                               "[:SENSe]:REANalyze:PAUSe",
                                               "[:SENSe]:REANalyze:STOP",
                                               "[:SENSe]:REANalyze:SELect:ALL",
                                               "[:SENSe]:REANalyze:SELect:ACQuisition:STARt",
                                               "[:SENSe]:REANalyze:SELect:ACQuisition:STARt:TIMestamp",
                                               "[:SENSe]:REANalyze:SELect:ACQuisition:STOP",
                                               "[:SENSe]:REANalyze:SELect:ACQuisition:STOP:TIMestamp",
                                               "[:SENSe]:REANalyze:SELect:ACQuisition:FIRSt",
                                               "[:SENSe]:REANalyze:SELect:ACQuisition:FIRSt:TIMestamp",
                                               "[:SENSe]:REANalyze:SELect:ACQuisition:LAST",
                                               "[:SENSe]:REANalyze:SELect:ACQuisition:LAST:TIMestamp",
                                               "[:SENSe]:REANalyze:SELect:FRAMe:STARt",
                                               "[:SENSe]:REANalyze:SELect:FRAMe:STARt:TIMestamp",
                                               "[:SENSe]:REANalyze:SELect:FRAMe:STOP",
                                               "[:SENSe]:REANalyze:SELect:FRAMe:STOP:TIMestamp",
                                               "[:SENSe]:REANalyze:SELect:FRAMe:FIRSt",
                                               "[:SENSe]:REANalyze:SELect:FRAMe:FIRSt:TIMestamp",
                                               "[:SENSe]:REANalyze:SELect:FRAMe:LAST",
                                               "[:SENSe]:REANalyze:SELect:FRAMe:LAST:TIMestamp",
                                               "[:SENSe]:REANalyze:ACQuisition:SETTings",
                                               "[:SENSe]:REANalyze:TIMestamp:DECimal",
                                               "[:SENSe]:REANalyze:SPEed",
                                               "[:SENSe]:REANalyze:DELete:DATA",
                                               "[:SENSe]:REANalyze:CURRent:TIMestamp",
                                               "[:SENSe]:REANalyze:CURRent:ACQuisition",
                                               "[:SENSe]:REANalyze:CURRent:FRAMe",
                                               ":INPut:RLEVel",
                                               ":INPut:MLEVel",
                                               ":INPut:CORRection:EXTernal:GAIN:STATe",
                                               ":INPut:CORRection:EXTernal:GAIN[:MAGNitude]",
                                               ":INPut:CORRection:EXTernal:TYPE",
                                               ":INPut:CORRection:EXTernal:EDIT?:STATe",
                                               ":INPut:CORRection:EXTernal:EDIT?:LABel",
                                               ":INPut:CORRection:EXTernal:EDIT?:INTerpolation",
                                               ":INPut:CORRection:EXTernal:EDIT?:NEW",
                                               ":USETtings",
                                               ":ABORt",
                                               ":SYSTem:ERRor:ALL",
                                               ":SYSTem:ERRor:CODE:ALL",
                                               ":SYSTem:ERRor:CODE[:NEXT]",
                                               ":SYSTem:ERRor:COUNt",
                                               ":SYSTem:ERRor[:NEXT]",
                                               ":SYSTem:PRESet",
                                               ":INITiate:CONTinuous",
                                               ":INITiate[:IMMediate]",
                                               ":INITiate:RESume"};

// A tree that records the order of the headers registered into it.
class RecordingTree : public ParseTreeSrun {
 public:
  // Overrides the tree's registration call, so that gpibBasicCmds records into the two lists while
  // it fills the tree. Header and rule are noted before the call is passed on, so the record shows
  // what was asked for, whatever the tree makes of it. Without the forwarded call the lookups in
  // the tests would find nothing.
  void addCommand(const char* header, const GrammarWordSrun* table, CRRSrun crr, int package,
                  PTErrorSrun* error) override {
    // Stored as a string of its own, so the record does not depend on how long the caller's text
    // lives.
    registered.emplace_back(header);
    rules.push_back(crr);
    ParseTreeSrun::addCommand(header, table, crr, package, error);
  }
  // The two lists run in step: the rule at an index belongs to the header at the same index.
  std::vector<std::string> registered;
  std::vector<CRRSrun> rules;
};

// A received header for a definition: optional keywords kept (long) or left out (short form),
// numbered keywords without a suffix.
std::string Received(const std::string& definition, bool withOptional) {
  // For [:SENSe]:FREQuency the result is :SENSe:FREQuency with the optional part and :FREQuency
  // without it. :INPut:CORRection:EXTernal:EDIT?:NEW loses its question mark either way.
  std::string text;
  // One flag is enough because the brackets in the definitions are not nested: a closing bracket
  // ends the optional part.
  bool inOptional = false;
  for (const char c : definition) {
    if (c == '[' || c == ']') {
      // An opening bracket sets the flag and a closing one clears it; neither reaches the result.
      inOptional = c == '[';
    } else if (c != '?' && (withOptional || !inOptional)) {
      text += c;
    }
  }
  return text;
}

// Scans the text into a header, looks it up in the tree and returns the grammar table of the
// command found there. The result is null if the text does not scan, finds no entry, or finds an
// entry that is not a command. The tests compare the returned pointers: two spellings that give
// the same table lead to the same command.
const GrammarWordSrun* TableOf(ParseTreeSrun& tree, const std::string& text) {
  HeaderSrun header;
  ParseStatusSrun status;
  scanHeaderText(text.c_str(), static_cast<int>(text.size()), header, status);
  // A text that does not scan must not reach the lookup, since its header cannot be relied on.
  if (!status.isSuccess()) return nullptr;
  // Starts as null on each call, so no position from an earlier lookup carries over into this one.
  ParseTreeNodeSrun* current = nullptr;
  IABSrun* entry = ParseTreeSrun::commandOf(tree.lookup(nullptr, header, current));
  // The entry is checked first and then its command, since either may be null.
  return entry != nullptr && entry->asCommand() != nullptr ? entry->asCommand()->table() : nullptr;
}

// Registers the basic set into a new recording tree for each test, on top of the simulated
// application in which the handlers look for their objects. Faults found while registering are
// kept in the registration member, which the first test reads.
class BasicSet : public solvane_testing::SimulatedApplication {
 protected:
  BasicSet() { gpibBasicCmds(&tree, 1, &registration); }
  RecordingTree tree;
  PTErrorSrun registration;
};

TEST_F(BasicSet, RegistersThe111HeadersInOrderWithInheritance) {
  // Checked first, with its text printed, so that a faulty registration explains the differences
  // that follow.
  EXPECT_FALSE(registration.hasError()) << registration.text();
  // The whole lists are compared, so a missing, extra, repeated or moved header fails.
  EXPECT_EQ(tree.registered, BasicHeaders);
  // The expected list holds the inherit rule once for each header, so a single header registered
  // with another rule fails.
  EXPECT_EQ(tree.rules, std::vector<CRRSrun>(BasicHeaders.size(), CRRInheritSrun));
}

TEST_F(BasicSet, EveryHeaderResolvesByItsLongAndShortSpellings) {
  for (const std::string& definition : BasicHeaders) {
    // Both texts keep the long form of the keywords and differ in the optional ones:
    // :SYSTem:ERRor:NEXT and :SYSTem:ERRor come from the same definition. A definition without
    // brackets gives the same text twice.
    const std::string full = Received(definition, true), brief = Received(definition, false);
    const GrammarWordSrun* table = TableOf(tree, full);
    // Needed beside the comparison below, because two failed lookups both give null and would
    // count as equal.
    EXPECT_NE(table, nullptr) << full;
    EXPECT_EQ(TableOf(tree, brief), table) << brief;
  }
}

TEST_F(BasicSet, KeywordsAreRegisteredExactlyAsWritten) {
  // The capitals of a definition give the short form and the whole word the long one. MODEsea is
  // also reached by the lengths in between, so MODE, MODES, MODESE and modesea lead to one table,
  // in either case of letters.
  const GrammarWordSrun* mode = TableOf(tree, ":CALCulate:MARKer:MODEsea");
  for (const char* spelling :
       {":CALC:MARK:MODE", ":CALC:MARK:MODES", ":CALC:MARK:MODESE", ":calc:mark:modesea"}) {
    EXPECT_EQ(TableOf(tree, spelling), mode) << spelling;
  }
  // STORE is written in capitals throughout, so it has no shorter form: STORE is found and STOR is
  // not. Registering it as STORe would change what a controller may send.
  EXPECT_NE(TableOf(tree, ":CALC:SEAR:LIM:OPER:MASK:STORE"), nullptr);
  EXPECT_EQ(TableOf(tree, ":CALC:SEAR:LIM:OPER:MASK:STOR"), nullptr);
  // One header is the beginning of the other, and still they are separate commands: RATE has a
  // table of its own and is also the parent of LMSA.
  EXPECT_NE(TableOf(tree, ":DEBug:UPDate:RATE"), TableOf(tree, ":DEBug:UPDate:RATE:LMSA"));
}

// Every header runs its own handler: without markers or a selected analysis they report their
// own findings, never a placeholder's "Not implemented".
TEST_F(BasicSet, HandlersReportTheirOwnFindings) {
  HeaderSrun header;
  DTOListSrun parameters, responses;
  // Separate statuses, so the error of the set handler cannot be taken for that of the query.
  ParseStatusSrun set, query;
  // The handler is taken out of the command's table by its bit and called directly, so the command
  // processor plays no part. The type named in wordAs must be that of the handler the bit selects,
  // because the call is made through it.
  GrammarTableSrun(TableOf(tree, ":CALCulate:MARKer:AOFF"))
      .wordAs<SetHandlerSrun>(GrammarSetHandlerBit)(nullptr, &parameters, nullptr, header, set);
  EXPECT_EQ(Outcome::of(set), error(200, "Markers are unavailable."));
  // A query handler takes the response list as well, which the call of the set handler above does
  // not have.
  GrammarTableSrun(TableOf(tree, ":DEBug:UPDate:RATE"))
      .wordAs<QueryHandlerSrun>(GrammarQueryHandlerBit)(nullptr, &parameters, &responses, nullptr, header,
                                                        query);
  EXPECT_EQ(Outcome::of(query), error(200, "No selected application"));
  // A query that fails must leave no partial answer beside its error.
  EXPECT_EQ(responses.size(), 0);
}

TEST_F(BasicSet, PresetTellsTheSystemAndSucceedsEvenWithoutOne) {
  // Fetched once and called twice below, with a system and without one.
  const auto preset =
      GrammarTableSrun(TableOf(tree, ":SYSTem:PRESet")).wordAs<SetHandlerSrun>(GrammarSetHandlerBit);
  HeaderSrun header;
  DTOListSrun parameters;
  ParseStatusSrun status;
  preset(nullptr, &parameters, nullptr, header, status);
  EXPECT_TRUE(status.isSuccess());
  // Success alone would not show that the system was told, as the handler also succeeds without
  // one; the recorded call does.
  EXPECT_EQ(app->Control().CallsOf("System", "Preset").size(), 1u);

  ca.SetSystem(nullptr);
  ParseStatusSrun without;
  // The status starts with an earlier error, so the success below shows that the handler sets the
  // outcome itself and does not just leave a fresh status as it was.
  without.setError(100, "earlier");
  preset(nullptr, &parameters, nullptr, header, without);
  EXPECT_TRUE(without.isSuccess());
}

}  // namespace
