// The launcher against client libraries built for the test: each case runs in a child process of
// its own (a process loads a library once), places one kind of client beside the executable as
// "Kestra/Vortlink.so", calls the entry and reports what the client saw.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "palisor.h"

namespace {

namespace fs = std::filesystem;

fs::path ExecutableFolder() {
  return fs::read_symlink("/proc/self/exe").parent_path();
}

// What the client in `folder` reports, or -1 when no client library is loaded from there.
int ClientReport(const fs::path& folder) {
  void* library = dlopen((folder / "Kestra" / "Vortlink.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (!library) return -1;
  const auto probe = reinterpret_cast<int (*)()>(dlsym(library, "VortlinkTestStarts"));
  return probe ? probe() : -2;
}

// Runs `calls` entries in a child with client kind `kind` beside the executable (none for an
// empty kind), from the working folder `workingFolder`; gives the child's report.
int RunChild(const std::string& kind, int calls, const fs::path& workingFolder) {
  const pid_t child = fork();
  if (child == 0) {
    const fs::path kestra = ExecutableFolder() / "Kestra";
    fs::remove_all(kestra);
    if (!kind.empty()) {
      fs::create_directories(kestra);
      fs::copy_file(ExecutableFolder() / "vortlink" / kind / "Vortlink.so", kestra / "Vortlink.so");
    }
    fs::current_path(workingFolder);
    for (int call = 0; call < calls; ++call) PiLoadGrammarPackage();
    const int beside = ClientReport(ExecutableFolder());
    const int planted = ClientReport(workingFolder);
    fs::remove_all(kestra);
    std::_Exit(planted >= 0 ? 250 : (beside < 0 ? 251 : beside % 250));
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One test, so that no two cases share the folder beside the executable at once.
TEST(Launcher, StartsOnlyAClientOfTheRightShapeFromItsOwnFolderAndStaysSilentOtherwise) {
  const fs::path planted = fs::temp_directory_path() / ("planted_" + std::to_string(getpid()));
  fs::create_directories(planted / "Kestra");
  fs::copy_file(ExecutableFolder() / "vortlink" / "correct" / "Vortlink.so",
                planted / "Kestra" / "Vortlink.so", fs::copy_options::overwrite_existing);
  struct Case {
    const char* name;
    const char* kind;
    int calls;
    int report;  // starts * 100 + first flag * 10 + second flag; 251 when nothing was loaded
  };
  const Case cases[] = {
      {"a correct client is started with (true, false)", "correct", 1, 110},
      {"a second call starts a second client", "correct", 2, 210},
      {"a client without its factory is not started", "no_factory", 1, 1},
      {"a client with only the other start-up form is not started", "other_startup", 1, 1},
      {"a client whose start-up throws ends the sequence silently", "throwing", 1, 1},
      {"no client beside the executable, one planted in the working folder: nothing is loaded", "", 1, 251},
  };
  for (const Case& c : cases) EXPECT_EQ(RunChild(c.kind, c.calls, planted), c.report) << c.name;
  fs::remove_all(planted);
}

}  // namespace
