// The generator refuses a table with a fault and names the line: every flag word is checked
// against the bits its row implies, and nodes, prototypes and handlers against the pattern.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// What one run of the generator left behind: its exit code and the text it wrote to standard
// error. The tests compare the code and search the text for the message they expect.
struct GeneratorRun {
  int exitCode;
  std::string message;
};

// Runs the generator on a table text written to a file of its own.
GeneratorRun generate(const std::string& name, const std::string& table) {
  // The process id keeps test programs that run at the same time in separate folders. Within one
  // process the runs share the folder, and each removes it at its end, so two runs must not
  // overlap.
  const fs::path folder = fs::temp_directory_path() / ("family_generator_test_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const fs::path input = folder / (name + ".cmds");
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // table before the generator opens it.
  std::ofstream(input) << table;
  const fs::path messages = folder / (name + ".txt");
  const std::string command = std::string(QUORVA_PYTHON) + " " + QUORVA_FAMILY_GENERATOR + " " +
                              input.string() + " " + (folder / (name + ".cpp")).string() + " " +
                              (folder / (name + ".h")).string() + " 2> " + messages.string();
  const int status = std::system(command.c_str());
  std::stringstream text;
  text << std::ifstream(messages).rdbuf();
  fs::remove_all(folder);
  // std::system returns a wait status rather than the exit code, so the code has to be unpacked. A
  // run that did not exit normally gives -1, which matches neither the 0 nor the 1 that the tests
  // expect.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

const std::string Preamble =
    "family Probe\n"
    "prototype number numeric\n"
    "prototype hertz unit HZ\n";

TEST(FamilyGenerator, AcceptsAConsistentTable) {
  const GeneratorRun run =
      generate("good", Preamble +
                           "\":A:B\" 0x3002a set-node=\"Sdd number hertz\" set=f query=g\n"
                           "\":A:C\" branch-off query=g\n");
  EXPECT_EQ(run.exitCode, 0) << run.message;
}

TEST(FamilyGenerator, RefusesFaultyRowsNamingTheLine) {
  struct Case {
    const char* name;
    std::string rows;
    const char* message;
  };
  // The first two flag words differ from the implied ones by one bit each: 0x50028 less 0x50008
  // leaves 0x20 for the query handler, and 0x3002a less 0x30028 leaves 0x2 for the set node.
  const Case cases[] = {
      {"flag word without its query bit", "\":A\" 0x50008 set=f query=g\n",
       "probe.cmds:5: :A: flag word 0x50008 does not match its row, which implies 0x50028"},
      {"flag word with a node the row lacks", "\":A\" 0x3002a set=f query=g\n", "which implies 0x30028"},
      {"attribute bits of no rule", "\":A\" 0x10008 set=f\n", "attribute bits 0x10000"},
      {"unknown rule", "\":A\" sometimes set=f\n", "expected a flag word"},
      {"node without its handler", "\":A\" default set-node=\"d number\" query=g\n",
       "set-node without a set handler"},
      {"no handler", "\":A\" default\n", "neither a set nor a query handler"},
      {"unknown prototype", "\":A\" default set-node=\"d volts\" set=f\n", "unknown prototype 'volts'"},
      {"too few prototypes", "\":A\" default set-node=\"Sdd number\" set=f\n", "needs 2 prototype(s), got 1"},
      {"unit out of place", "\":A\" default set-node=\"Sdd hertz number\" set=f\n", "does not fit its place"},
      {"not a pattern", "\":A\" default set-node=\"dX number\" set=f\n", "'dX' is not a parameter pattern"},
      {"header twice", "\":A\" default set=f\n\":A\" default set=f\n", ":A: registered twice"},
      {"unknown key", "\":A\" default reset=f\n", "not 'reset=f'"},
      {"unknown variant set", "\":A:{Band}\" set=f\n", "unknown variant set 'Band'"},
      {"missing variant constant", "variants Band LOW top=1 HIGH\n\":A:{Band}\" set=f({Band.top})\n",
       "variant HIGH of Band has no constant 'top'"},
      {"variant header twice", "variants Band LOW HIGH\n\":A\" set=f({Band})\n", ":A: registered twice"},
      {"block without its end", "variants Band LOW HIGH\neach Band\n\":A:{Band}\" set=f\n",
       "each without its end"},
      {"block of no variant set", "each Band\nend\n", "each names no variant set"},
      {"getter without a member", "namespace n\ngetter g root \"text\"\n", "names no member of its root"},
      {"getter without the namespace", "getter g root.Member \"text\"\n", "need the family's namespace"},
      {"wrong header count", "headers 3\n", "registers 1 headers, not 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const GeneratorRun run =
        generate("probe", Preamble + "\":Z\" default set-node=\"Sdd number hertz\" set=f\n" + c.rows);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.message.find(c.message), std::string::npos) << run.message;
  }
}

TEST(FamilyGenerator, RefusesFaultyPrototypes) {
  struct Case {
    const char* prototype;
    const char* message;
  };
  const Case cases[] = {
      {"prototype volts unit V2", "unknown unit 'V2'"},
      {"prototype many enum-words A B C D E F G H I", "enum-words takes 1 to 8 keywords"},
      {"prototype odd complex", "unknown prototype kind 'complex'"},
      {"prototype number boolean", "prototype 'number' defined twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prototype);
    const GeneratorRun run =
        generate("probe", Preamble + c.prototype + "\n\":Z\" default set-node=\"Sdd number hertz\" set=f\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.message.find(c.message), std::string::npos) << run.message;
  }
  const GeneratorRun unused = generate("probe", Preamble + "\":Z\" default set-node=\"d number\" set=f\n");
  EXPECT_NE(unused.message.find("probe.cmds:3: prototype 'hertz' is never used"), std::string::npos)
      << unused.message;
}

}  // namespace
