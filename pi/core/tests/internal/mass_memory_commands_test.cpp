// The mass memory commands through the host: each asks the simulated application for the full
// file name and then for its file operation, with the name exactly as the controller sent it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kestra/sim/analysis.h"
#include "kestra/sim/system.h"
#include "stdio_host_testing.h"

namespace {

using namespace Orvanta::RF::Kestra;

// One command and the application call it makes: member and recorded argument ("file;subset..."
// as the simulation records it).
struct FileCase {
  const char* command;
  const char* member;
  // The simulation joins the call's arguments with semicolons, file name first, so one string
  // comparison covers the name and the options. Export calls carry two numbers after the name, the
  // other calls one.
  const char* argument;
};

// GoogleTest finds this operator by argument-dependent lookup when it prints a parameter, so it
// has to stay in the namespace of FileCase. Without it a failing case would be shown as raw bytes.
std::ostream& operator<<(std::ostream& out, const FileCase& c) {
  return out << c.command;
}

class MassMemoryCommands : public solvane_testing::StdioHost, public testing::WithParamInterface<FileCase> {
 protected:
  MassMemoryCommands() { app->System()->AddAnalysis("SignalAnalysis"); }
  std::vector<Simulation::ReceivedCall> FileCalls(const std::string& member) const {
    return app->Control().CallsOf("System", member);
  }
};

TEST_P(MassMemoryCommands, AsksTheApplication) {
  const FileCase& c = GetParam();
  // The command doubles as the case name. The empty answer list says that a file command sends
  // nothing back.
  Check({c.command, {c.command}, {}});
  const auto calls = FileCalls(c.member);
  // Exactly one call also rules out a repeated file operation, and the ASSERT keeps calls[0] from
  // being read on an empty list.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].argument, c.argument);
}

// STOR:IQ:CSV and STOR:IQ:MAT add their extension to a bare name, so "data" becomes data.csv or
// data.mat, while plain LOAD:IQ and STOR:IQ pass it on as it is. The last case holds a semicolon,
// quotes and a pipe inside the string: none of them may split or alter the name.
INSTANTIATE_TEST_SUITE_P(
    Files, MassMemoryCommands,
    testing::Values(FileCase{":MMEM:LOAD:IQ \"record\"", "RestoreData", "record;0"},
                    FileCase{":MMEM:LOAD:IQ \"record.qif\"", "RestoreData", "record.qif;0"},
                    FileCase{":MMEM:LOAD:STAT \"setup.set\"", "Restore", "setup.set;16"},
                    FileCase{":MMEM:LOAD:TRAC \"trace.trc\"", "Restore", "trace.trc;32"},
                    FileCase{":MMEM:STOR:IQ \"data\"", "SaveData", "data;0"},
                    FileCase{":MMEM:STOR:IQ:CSV \"data\"", "SaveData", "data.csv;2"},
                    FileCase{":MMEM:STOR:IQ:MAT \"data\"", "SaveData", "data.mat;2"},
                    FileCase{":MMEM:STOR:MST \"settings.txt\"", "Export", "settings.txt;2048;1"},
                    FileCase{":MMEM:STOR:SCR \"screen.png\"", "Export", "screen.png;512;2"},
                    FileCase{":MMEM:STOR:RES \"results.csv\"", "Export", "results.csv;64;0"},
                    FileCase{":MMEM:STOR:STAT \"setup.set\"", "Save", "setup.set;16"},
                    FileCase{":MMEMory:STORe:TRACe \"trace.trc\"", "Save", "trace.trc;32"},
                    FileCase{":MMEM:STOR:STAT \"$(touch x); `id` | y > z\"", "Save",
                             "$(touch x); `id` | y > z;16"}));

TEST_F(MassMemoryCommands, TraceFilesNeedAnExtension) {
  // The expected errors repeat the command with its quotes doubled, because the error text is
  // itself a quoted string: "trace" comes back as ""trace"".
  Check({"",
         {":MMEM:STOR:TRAC \"trace\"", ":MMEM:LOAD:TRAC \"trace\""},
         {},
         {"200,\"Execution error,Selected measurement does not support Save Trace,:MMEM:STOR:TRAC "
          "\"\"trace\"\"\"",
          "200,\"Execution error,Selected measurement does not support Load Trace,:MMEM:LOAD:TRAC "
          "\"\"trace\"\"\""}});
  EXPECT_TRUE(FileCalls("Save").empty());
  EXPECT_TRUE(FileCalls("Restore").empty());
}

TEST_F(MassMemoryCommands, ApplicationFailuresCarryTheReason) {
  // The injected reason takes the place where other errors repeat the command, after the text
  // "Error Saving Setups.".
  app->Control().FailWith("System", "Save", "read-only medium");
  Check(
      {"", {":MMEM:STOR:STAT \"s\""}, {}, {"200,\"Execution error,Error Saving Setups.,read-only medium\""}});
}

TEST_F(MassMemoryCommands, AFailedNameLookupStopsTheCommand) {
  // One FailWith covers both commands below, since each looks up its name before it saves.
  app->Control().FailWith("System", "GenerateSaveFilename", "no such folder");
  Check({"",
         {":MMEM:STOR:IQ \"d\"", ":MMEM:STOR:TRAC \"t.trc\""},
         {},
         {"200,\"Execution error,no such folder,:MMEM:STOR:IQ \"\"d\"\"\"",
          "200,\"Execution error,no such folder,:MMEM:STOR:TRAC \"\"t.trc\"\"\""}});
  // The two commands end in different members, SaveData for IQ and Save for traces, so both have
  // to be checked for calls.
  EXPECT_TRUE(FileCalls("SaveData").empty());
  EXPECT_TRUE(FileCalls("Save").empty());
}

}  // namespace
