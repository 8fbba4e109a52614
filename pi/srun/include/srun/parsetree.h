// The command tree: every registered program header as a path of keyword nodes, the node that
// ends a header carrying the header's command entry. Command sets fill it only through
// addCommand, a virtual call, so that the registration always runs in the copy of the runtime
// that owns the tree.
#pragma once

#include <cstdint>
#include <vector>

#include "srun/headerdef.h"
#include "srun/iab.h"

class DTOPoolSrun;
class DriverSrun;
class HeaderSrun;
class KWDefSrun;
class KeywordSrun;
class PTErrorSrun;
class ParseStatusSrun;

class ParseTreeNodeSrun {
 public:
  // The root: no definition, no parent.
  ParseTreeNodeSrun() = default;
  // Keeps its own copy of the definition.
  ParseTreeNodeSrun(const KWDefSrun& definition, ParseTreeNodeSrun* parent);
  // Deletes the definition, the entry and the children.
  ~ParseTreeNodeSrun();
  ParseTreeNodeSrun(const ParseTreeNodeSrun&) = delete;
  ParseTreeNodeSrun& operator=(const ParseTreeNodeSrun&) = delete;

  // Null at the root.
  const KWDefSrun* definition() const { return definition_; }
  bool isOptional() const;
  ParseTreeNodeSrun* parent() const { return parent_; }
  IABSrun* entry() const { return entry_; }
  // Stores the entry; the node owns it from then on. The previous entry is not deleted.
  void setEntry(IABSrun* entry) { entry_ = entry; }

  int childCount() const { return static_cast<int>(children_.size()); }
  ParseTreeNodeSrun* child(int i) const { return children_[static_cast<std::size_t>(i)]; }
  // The first child with an optional definition, or null.
  ParseTreeNodeSrun* optionalChild() const;
  ParseTreeNodeSrun* addChild(const KWDefSrun& definition);
  // The child whose definition the received keyword matches, or null. Registration refuses
  // siblings that could match the same keyword, so at most one does. The cost does not grow
  // with the number of children.
  ParseTreeNodeSrun* matchingChild(const KeywordSrun& keyword) const;

  // The keyword definitions from the root's child down to this node.
  KWDefListSrun definitionPath() const;

 private:
  KWDefSrun* definition_ = nullptr;
  IABSrun* entry_ = nullptr;
  // A child under the key of one of its short forms; child -1 marks a free slot.
  struct IndexSlot {
    std::uint64_t key = 0;
    int child = -1;
  };

  ParseTreeNodeSrun* scanChildren(const KeywordSrun& keyword) const;
  void rebuildIndex();
  void indexChild(int child);
  void addIndexKey(std::uint64_t key, int child);

  ParseTreeNodeSrun* parent_ = nullptr;
  std::vector<ParseTreeNodeSrun*> children_;
  // Nodes with many children find them by the short forms of their keywords (a received
  // keyword matches a definition only if it starts with the short form): an open-addressed
  // table over the keys of every short form, and the set of short-form lengths present.
  std::vector<IndexSlot> index_;
  std::uint32_t shortLengths_ = 0;
};

// Which answer a tree walk collects.
enum TreeWalkModeSrun : int {
  LearnWalkSrun = 0,   // *LRN
  BranchWalkSrun = 1,  // a branch query
};

// Answers the commands that a tree walk meets (the command processor implements it).
class TreeAnswerSrun {
 public:
  // Answers the entry of a visited node; path holds the walk's path header down to the node.
  // True when the command took part. A status that is not success stops the walk.
  virtual bool answerCommand(DriverSrun& driver, const HeaderSrun& path, IABSrun& entry,
                             ParseStatusSrun& status, TreeWalkModeSrun mode) = 0;

 protected:
  ~TreeAnswerSrun() = default;
};

class ParseTreeSrun {
 public:
  ParseTreeSrun() = default;
  virtual ~ParseTreeSrun();
  ParseTreeSrun(const ParseTreeSrun&) = delete;
  ParseTreeSrun& operator=(const ParseTreeSrun&) = delete;

  // Registers one command: parses the header definition text, builds the entry over the
  // table and inserts it. A refusal sets the error record's code and a text naming the
  // package and the header; nothing is registered then.
  virtual void addCommand(const char* header, const GrammarWordSrun* table, CRRSrun crr, int package,
                          PTErrorSrun* error);

  ParseTreeNodeSrun* root() { return &root_; }
  const ParseTreeNodeSrun* root() const { return &root_; }

  // Finds the node of a received header, keyword by keyword from start (the root when null),
  // descending through optional keywords. currentNode is set to each node matched before the
  // last keyword. Null when some keyword matches nothing.
  ParseTreeNodeSrun* lookup(ParseTreeNodeSrun* start, const HeaderSrun& header,
                            ParseTreeNodeSrun*& currentNode);
  // The node's entry, or that of its first optional child, recursively.
  static IABSrun* commandOf(const ParseTreeNodeSrun* node);
  // Some keyword definition of the tree matches the keyword.
  bool containsKeyword(const KeywordSrun& keyword) const;

  // The walk behind *LRN: every node from the root, depth first. Answers whether any command
  // was answered.
  bool learnWalk(TreeAnswerSrun& processor, DriverSrun& driver, ParseStatusSrun& status);
  // The walk behind a branch query, from the found node with the query's canonical header.
  bool branchWalk(ParseTreeNodeSrun* node, const HeaderSrun& header, TreeAnswerSrun& processor,
                  DriverSrun& driver, ParseStatusSrun& status);

  // Every entry (root first, then depth first in child order) registers its pooled objects.
  void registerPoolObjects(DTOPoolSrun& pool) const;
  // Removes every command of the package; the nodes stay.
  void removePackage(int package);
  void checkInvariants() const;
  // Counts the registrations and removals: what was derived from the tree before stays valid
  // while the number is the same.
  unsigned long long generation() const { return generation_; }

 private:
  ParseTreeNodeSrun root_;
  unsigned long long generation_ = 0;
};
