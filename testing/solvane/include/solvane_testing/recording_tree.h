// A command tree that records what a family's registration function hands it: the headers in
// order, their flag words and conflict rules; a check that a registered header resolves; and the
// comparison of a family's whole registration with its expected table.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "srun/eeinfo.h"
#include "srun/headers.h"
#include "srun/iab.h"
#include "srun/parsetree.h"
#include "srun/pterror.h"

namespace solvane_testing {

class RecordingTree : public ParseTreeSrun {
 public:
  void addCommand(const char* header, const GrammarWordSrun* table, CRRSrun crr, int package,
                  PTErrorSrun* error) override {
    registered.emplace_back(header);
    flags.push_back(table[0]);
    rules.push_back(crr);
    ParseTreeSrun::addCommand(header, table, crr, package, error);
  }
  // The flag word the header was registered with; 0 when it was not registered.
  GrammarWordSrun flagOf(const std::string& header) const {
    for (std::size_t i = 0; i < registered.size(); ++i)
      if (registered[i] == header) return flags[i];
    return 0;
  }
  std::vector<std::string> registered;
  std::vector<GrammarWordSrun> flags;
  std::vector<CRRSrun> rules;
};

// The header as a controller sends it: optional keywords kept, of alternative keywords
// "(A|B)" the first, numbered keywords without digits.
inline std::string Received(const std::string& definition) {
  std::string text;
  bool laterAlternative = false;
  for (const char c : definition) {
    if (c == '|') laterAlternative = true;
    if (c == ')') laterAlternative = false;
    if (!laterAlternative && std::strchr("[]?()", c) == nullptr) text += c;
  }
  return text;
}

// Whether `text` names a command of the tree.
inline bool Resolves(ParseTreeSrun& tree, const std::string& text) {
  HeaderSrun header;
  ParseStatusSrun status;
  scanHeaderText(text.c_str(), static_cast<int>(text.size()), header, status);
  if (!status.isSuccess()) return false;
  ParseTreeNodeSrun* current = nullptr;
  return ParseTreeSrun::commandOf(tree.lookup(nullptr, header, current)) != nullptr;
}

// A family's expected registration: each header in order with its flag word.
using Registration = std::vector<std::pair<std::string, GrammarWordSrun>>;
using Family = void (*)(ParseTreeSrun*, int, PTErrorSrun*);

// Expects `tree` to hold `expected` and nothing more, in order: each header with its flag word and
// the conflict rule INHERIT, and found again in the tree.
inline void ExpectRegistration(RecordingTree& tree, const Registration& expected) {
  ASSERT_EQ(tree.registered.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto& [header, flag] = expected[i];
    EXPECT_EQ(tree.registered[i], header) << i;
    EXPECT_EQ(tree.flags[i], flag) << header;
    EXPECT_EQ(tree.rules[i], CRRInheritSrun) << header;
    EXPECT_TRUE(Resolves(tree, Received(header))) << header;
  }
}

// Registers `family` as package `package` into a fresh tree and expects it to register `expected`
// without error (as above).
inline void ExpectRegistration(Family family, const Registration& expected, int package = 3) {
  RecordingTree tree;
  PTErrorSrun error;
  family(&tree, package, &error);
  ASSERT_FALSE(error.hasError());
  ExpectRegistration(tree, expected);
}

}  // namespace solvane_testing
