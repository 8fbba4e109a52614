// The whole command tree as quorva loads it: the core's basic command set, then every plug-in
// in the Subsystems folder beside the program. The host's registration entry is taken over here,
// so that each family's headers land, in order, in one recording tree; every family's order is
// compared with the transcribed list in registration_order.txt.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "brellink/brellink.h"
#include "solvane/pi_native_wrapper.h"
#include "solvane_testing/recording_tree.h"

namespace {

// One registration function's share of the tree: the deliverable that handed it over, and the
// headers it registered.
struct Registration {
  std::string deliverable;
  std::vector<std::string> headers;
  bool failed = false;
};

solvane_testing::RecordingTree& Tree() {
  static solvane_testing::RecordingTree tree;
  return tree;
}

std::vector<Registration>& Registrations() {
  static std::vector<Registration> registrations;
  return registrations;
}

// The file name of the shared object that holds the function, without folder and suffix.
std::string DeliverableOf(PiGrammarFunction function) {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(function), &info) == 0 || info.dli_fname == nullptr) return "?";
  return std::filesystem::path(info.dli_fname).stem().string();
}

}  // namespace

// Takes the host's place: every registration function is called back at once with the recording
// tree, as the host does with its own.
extern "C" bool PiGrammarAdd(PiGrammarFunction registration) {
  auto& tree = Tree();
  const std::size_t before = tree.registered.size();
  PTErrorSrun error;
  registration(&tree, static_cast<int>(Registrations().size()) + 1, &error);
  Registration entry{DeliverableOf(registration),
                     {tree.registered.begin() + static_cast<std::ptrdiff_t>(before), tree.registered.end()},
                     error.hasError()};
  Registrations().push_back(std::move(entry));
  return true;
}

namespace {

using Orvanta::RF::Kestra::PiNativeWrapperdll::PiNativeWrapper;

struct GoldenFamily {
  std::string name;
  std::size_t count = 0;
  std::vector<std::string> headers;
};

// Deliverable ("basic" for the core's own set) -> its families in order.
using Golden = std::map<std::string, std::vector<GoldenFamily>>;

Golden ReadGolden() {
  std::ifstream file(REGISTRATION_ORDER_FILE);
  Golden golden;
  std::vector<GoldenFamily>* families = nullptr;
  for (std::string line; std::getline(file, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string keyword;
    words >> keyword;
    if (keyword == "plugin") {
      std::string name;
      words >> name;
      families = &golden[name];
    } else if (keyword == "family") {
      GoldenFamily family;
      words >> family.name >> family.count;
      families->push_back(family);
    } else {
      families->back().headers.push_back(line);
    }
  }
  return golden;
}

// The registrations of one deliverable, in the order they reached the host.
std::vector<const Registration*> RegistrationsOf(const std::string& deliverable) {
  std::vector<const Registration*> found;
  for (const auto& registration : Registrations())
    if (registration.deliverable == deliverable) found.push_back(&registration);
  return found;
}

class WholeTree : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (Registrations().empty()) PiNativeWrapper::LoadGrammars();
  }
  static std::string DeliverableName(const std::string& golden) {
    return golden == "basic" ? "libSolvane" : golden;
  }
};

TEST_F(WholeTree, EveryDeliverableRegistersItsHeadersWithoutError) {
  const std::map<std::string, std::size_t> expected{
      {"libSolvane", 111}, {"KorbelPI", 559}, {"VintaraPI", 368}, {"OstrelPI", 309},
      {"TaldorPI", 243},   {"BriscaPI", 150}, {"FeldanePI", 16}};
  std::map<std::string, std::size_t> counted;
  for (const auto& registration : Registrations()) {
    EXPECT_FALSE(registration.failed) << registration.deliverable;
    counted[registration.deliverable] += registration.headers.size();
  }
  EXPECT_EQ(counted, expected);
  EXPECT_EQ(Tree().registered.size(), 1756u);
  EXPECT_EQ(Registrations().front().deliverable, "libSolvane");
}

TEST_F(WholeTree, EveryFamilyRegistersItsHeadersInTheTranscribedOrder) {
  const Golden golden = ReadGolden();
  ASSERT_EQ(golden.size(), 7u);
  for (const auto& [name, families] : golden) {
    const auto registrations = RegistrationsOf(DeliverableName(name));
    ASSERT_EQ(registrations.size(), families.size()) << name;
    for (std::size_t i = 0; i < families.size(); ++i) {
      const auto& family = families[i];
      ASSERT_EQ(family.headers.size(), family.count) << family.name;
      const auto& headers = registrations[i]->headers;
      EXPECT_EQ(headers.size(), family.count) << name << " " << family.name;
      for (std::size_t h = 0; h < std::min(headers.size(), family.headers.size()); ++h)
        if (headers[h] != family.headers[h]) {
          ADD_FAILURE() << family.name << " header " << h << ": registered \"" << headers[h]
                        << "\", expected \"" << family.headers[h] << "\"";
          break;
        }
    }
  }
}

TEST_F(WholeTree, EveryRegisteredHeaderIsFoundInTheTree) {
  for (const auto& header : Tree().registered)
    EXPECT_TRUE(solvane_testing::Resolves(Tree(), solvane_testing::Received(header))) << header;
}

}  // namespace
