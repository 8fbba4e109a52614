// The plug-in manager on a folder with a matching plug-in, a file whose name does not match, a
// matching file without entry point and a matching file that cannot be loaded.
#include "kestra/plugin_manager.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "kestra/system.h"
#include "test_plugin_interfaces.h"

namespace {

namespace fs = std::filesystem;
using namespace Orvanta::RF::Kestra::Shared;

// Runs the plug-in manager against a real folder filled with shared objects and text files.
// Listing picks files by name pattern, opens them and sorts the types they offer by requested
// interface; an entry from such a list is then handed to CreateInstance, and the instance is
// viewed through As. The folder is a setting shared by the whole process, so the fixture saves and
// restores it. The tests without the fixture check path, pattern and creation rules that need no
// files.
const std::string kPattern = std::string("*PI") + PluginManager::LibrarySuffix;

class PluginFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number and the test name keep runs side by side, and tests within one run, out
    // of each other's folder.
    folder = fs::temp_directory_path() / ("kestra-plugins-" + std::to_string(getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A process number can come round again, so leftovers of an earlier run are removed before the
    // folder is made.
    fs::remove_all(folder);
    fs::create_directories(folder);
    previousPath = PluginManager::PluginPath();
    PluginManager::SetPluginPath(folder.string());
  }
  void TearDown() override {
    PluginManager::SetPluginPath(previousPath);
    fs::remove_all(folder);
  }
  void Copy(const char* file, const std::string& as) { fs::copy_file(file, folder / as); }
  void Write(const std::string& as, const std::string& content) { std::ofstream(folder / as) << content; }

  fs::path folder;
  std::string previousPath;
};

TEST_F(PluginFolder, ListsTypesOfMatchingFilesPerInterfaceInFileOrder) {
  Copy(KESTRA_TEST_PLUGIN, "KestraTestPI.so");
  Copy(KESTRA_TEST_OTHER_PLUGIN, "KestraTestOther.so");
  Copy(KESTRA_TEST_NO_ENTRY_PLUGIN, "KestraNoEntryPI.so");
  // The result has one list per requested interface, in the order asked for, so lists[0] belongs
  // to the greeter. An interface nobody implements gets an empty list instead of being left out,
  // which keeps the positions valid.
  const auto lists =
      PluginManager::LoadPluginTypes({KestraTest::IGreeter::PluginInterfaceName,
                                      KestraTest::ICounter::PluginInterfaceName, "Nobody.IImplements"},
                                     kPattern);
  ASSERT_EQ(lists.size(), 3u);
  // The two greeters come from one file. The file named KestraTestOther.so does not match the
  // pattern, and KestraNoEntryPI.so matches but has no entry point, so it is passed over without
  // an error.
  ASSERT_EQ(lists[0].size(), 2u);
  EXPECT_EQ(lists[0][0].TypeName, "KestraTest.Hello");
  EXPECT_EQ(lists[0][1].TypeName, "KestraTest.Hola");
  EXPECT_EQ(lists[0][0].File, (folder / "KestraTestPI.so").string());
  ASSERT_EQ(lists[1].size(), 1u);
  EXPECT_EQ(lists[1][0].TypeName, "KestraTest.Counter");
  EXPECT_TRUE(lists[2].empty());
}

TEST_F(PluginFolder, CreatesInstancesSeenAsTheirInterface) {
  Copy(KESTRA_TEST_PLUGIN, "KestraTestPI.so");
  const auto lists = PluginManager::LoadPluginTypes(
      {KestraTest::IGreeter::PluginInterfaceName, KestraTest::ICounter::PluginInterfaceName}, kPattern);
  std::vector<std::string> greetings;
  for (const auto& type : lists[0]) {
    const auto instance = PluginManager::CreateInstance(type);
    // Asking for an interface the type was not listed under gives null rather than a wrongly typed
    // pointer.
    EXPECT_EQ(instance.As<KestraTest::ICounter>(), nullptr);
    const auto greeter = instance.As<KestraTest::IGreeter>();
    ASSERT_NE(greeter, nullptr);
    greetings.push_back(greeter->Greet());
  }
  EXPECT_EQ(greetings, (std::vector<std::string>{"hello", "hola"}));
  // The instance is a temporary that ends with this statement, so the calls below rely on the
  // interface pointer keeping the object alive.
  const auto counter = PluginManager::CreateInstance(lists[1][0]).As<KestraTest::ICounter>();
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->Next(), 1);
  EXPECT_EQ(counter->Next(), 2);
  // A second instance counts from 1 again, so instances share no state.
  EXPECT_EQ(PluginManager::CreateInstance(lists[1][0]).As<KestraTest::ICounter>()->Next(), 1);
}

TEST_F(PluginFolder, AMatchingFileThatCannotBeLoadedIsReportedWithItsName) {
  Copy(KESTRA_TEST_PLUGIN, "KestraTestPI.so");
  Write("BrokenPI.so", "not a shared object");
  try {
    // One bad file fails the whole listing, even though a good plug-in lies beside it. The
    // exception gives the full path, and its message names the file.
    PluginManager::LoadPluginTypes({KestraTest::IGreeter::PluginInterfaceName}, kPattern);
    FAIL() << "no failure reported";
  } catch (const PluginLoadException& failure) {
    EXPECT_EQ(failure.File(), (folder / "BrokenPI.so").string());
    EXPECT_NE(std::string(failure.what()).find("BrokenPI.so"), std::string::npos);
  }
}

TEST_F(PluginFolder, NonMatchingFilesAreNotOpened) {
  Write("Broken.so", "not a shared object");
  // The pattern must cover the whole name, so the trailing ".txt" rules this file out. If either
  // text file were opened, the call would throw as in the test above.
  Write("BrokenPI.so.txt", "not a shared object");
  Copy(KESTRA_TEST_OTHER_PLUGIN, "KestraTestOther.so");
  const auto lists = PluginManager::LoadPluginTypes({KestraTest::IGreeter::PluginInterfaceName}, kPattern);
  EXPECT_TRUE(lists[0].empty());
}

TEST_F(PluginFolder, MissingFolderHoldsNoPlugins) {
  // A missing folder counts as an empty one: no exception, and still one empty list per interface.
  PluginManager::SetPluginPath((folder / "absent").string());
  const auto lists = PluginManager::LoadPluginTypes({KestraTest::IGreeter::PluginInterfaceName}, kPattern);
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_TRUE(lists[0].empty());
}

TEST(PluginManager, TypeThatCannotCreateAnInstanceFails) {
  // Two ways to fail are tried: a type whose create function returns null, and an entry with no
  // native type behind it. Both must throw, so that callers never receive an empty instance.
  static const KestraPluginType failing{"KestraTest.Failing", "KestraTest.IGreeter",
                                        []() -> void* { return nullptr; }, [](void*) {}};
  EXPECT_THROW(
      PluginManager::CreateInstance(PluginType{"KestraTest.Failing", "KestraTest.IGreeter", "", &failing}),
      std::runtime_error);
  EXPECT_THROW(
      PluginManager::CreateInstance(PluginType{"KestraTest.Nothing", "KestraTest.IGreeter", "", nullptr}),
      std::runtime_error);
}

TEST(PluginManager, DefaultPathIsTheSubsystemsFolderBesideTheApplication) {
  EXPECT_EQ(PluginManager::DefaultPluginPath(), KestraSystem::KestraDirectoryRelative() + "Subsystems");
  // The folder name is appended by plain concatenation, so the directory has to end with a slash.
  EXPECT_EQ(KestraSystem::KestraDirectoryRelative().back(), '/');
}

// The star takes any run of characters, even none, so "PI.so" matches "*PI.so". In "aPIbPI.so" the
// first "PI" is not followed by ".so", so the star has to reach further, to "aPIb". The question
// mark stands for exactly one character, and case matters, so "Korbelpi.so" does not match.
TEST(PluginManager, PatternMatching) {
  const struct {
    const char* name;
    const char* pattern;
    bool matches;
  } cases[] = {{"KorbelPI.so", "*PI.so", true},
               {"PI.so", "*PI.so", true},
               {"KorbelPI.so.1", "*PI.so", false},
               {"Korbelpi.so", "*PI.so", false},
               {"libSolvane.so", "*PI.so", false},
               {"aPIbPI.so", "*PI.so", true},
               {"x.so", "?.so", true},
               {"xy.so", "?.so", false},
               {"", "*", true}};
  for (const auto& c : cases)
    EXPECT_EQ(PluginManager::MatchesPattern(c.name, c.pattern), c.matches) << c.name;
}

}  // namespace
