// The error-queue commands read by a controller over TCP: from quorva itself, and from a server
// that serves the core's commands through the host in the same way and can report an event of
// its own first.
#include <gtest/gtest.h>

#include "served_testing.h"

namespace {

using solvane_testing::Served;

TEST(QuorvaOverTcp, AnEmptyQueueAnswersInEveryForm) {
  Served quorva({QUORVA_EXECUTABLE, "--listen", "127.0.0.1:0"});
  ASSERT_TRUE(quorva.connected());
  EXPECT_EQ(quorva.ask(":SYSTem:ERRor?"), "0,\"Queue empty - No events to report\"");
  EXPECT_EQ(quorva.ask(":SYST:ERR:NEXT?"), "0,\"Queue empty - No events to report\"");
  EXPECT_EQ(quorva.ask(":SYST:ERR:ALL?"),
            "0,\"No events to report - queue empty;Queue empty - No events to report\"");
  EXPECT_EQ(quorva.ask(":SYST:ERR:CODE?"), "0");
  EXPECT_EQ(quorva.ask(":SYST:ERR:CODE:NEXT?"), "0");
  EXPECT_EQ(quorva.ask(":SYST:ERR:CODE:ALL?"), "0");
  EXPECT_EQ(quorva.ask(":SYST:ERR:COUN?"), "0");
}

TEST(QuorvaOverTcp, ThreeEventsAreReadOldestFirstInBothFormats) {
  Served quorva({QUORVA_EXECUTABLE, "--listen", "127.0.0.1:0"});
  ASSERT_TRUE(quorva.connected());
  quorva.tell(":SENSe:REANalyze:PAUSe ON;:REAN:PAUS 1;:REAN:PAUSe ON");
  EXPECT_EQ(quorva.ask(":SYST:ERR:COUN?"), "3");
  // The third text is what the controller sent for the unit, up to its separator.
  EXPECT_EQ(quorva.ask(":SYST:ERR:ALL?"),
            "200,\"Execution error;Not reanlysing, so cant pause,:SENSe:REANalyze:PAUSe ON;\","
            "200,\"Execution error;Not reanlysing, so cant pause,:REAN:PAUS 1;\","
            "200,\"Execution error;Not reanlysing, so cant pause,:REAN:PAUSe ON\"");
  EXPECT_EQ(quorva.ask(":SYST:ERR:COUN?"), "0");

  quorva.tell(":REAN:PAUS ON;:REAN:PAUS ON");
  EXPECT_EQ(quorva.ask(":SYST:ERR:CODE?"), "200");
  EXPECT_EQ(quorva.ask(":SYST:ERR?"), "200,\"Execution error,Not reanlysing, so cant pause,:REAN:PAUS ON\"");
  EXPECT_EQ(quorva.ask(":SYST:ERR:CODE:ALL?"), "0");
}

TEST(QuorvaOverTcp, PresetSucceeds) {
  Served quorva({QUORVA_EXECUTABLE, "--listen", "127.0.0.1:0"});
  ASSERT_TRUE(quorva.connected());
  quorva.tell(":SYSTem:PRESet");
  EXPECT_EQ(quorva.ask(":SYST:ERR:COUN?"), "0");
}

// The default scenario's analysis produces results on the application's timer thread some time
// after an acquisition starts: *OPC? answers only once they are in, and the analysis has stopped.
TEST(QuorvaOverTcp, OperationCompleteFollowsASingleAcquisition) {
  Served quorva({QUORVA_EXECUTABLE, "--listen", "127.0.0.1:0"});
  ASSERT_TRUE(quorva.connected());
  EXPECT_EQ(quorva.ask(":INIT;*OPC?"), "1");
  EXPECT_EQ(quorva.ask(":INIT:CONT?;:SYST:ERR:COUN?"), "0;0");
  EXPECT_EQ(quorva.ask(":INIT:RES;*OPC?;:INIT;*OPC?"), "1;1");
  EXPECT_EQ(quorva.ask(":SENS:REAN;*OPC?;:SYST:ERR:COUN?"), "1;0");
}

TEST(CoreServedOverTcp, ALongEventTextIsCutTo1023Characters) {
  Served server({QUORVA_BASIC_SET_SERVER, "1019"});
  ASSERT_TRUE(server.connected());
  const std::string text = "External application error," + std::string(1019, 'x') + ",";
  EXPECT_EQ(server.ask(":SYST:ERR?"), "2950,\"" + text.substr(0, 1023) + "\"");
  EXPECT_EQ(server.ask(":SYST:ERR?"), "0,\"Queue empty - No events to report\"");
}

}  // namespace
