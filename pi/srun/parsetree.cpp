#include "srun/parsetree.h"

#include <bit>
#include <cstdio>

#include "srun/eeinfo.h"
#include "srun/headers.h"
#include "srun/keyworddef.h"
#include "srun/keywords.h"
#include "srun/pterror.h"
#include "srun/utils.h"

namespace {

// A path from the root holds at most one node per keyword of a header definition.
constexpr int kMaxDepth = HeaderDefinition::kMaxKeywords;

// Visits node, then its descendants depth first in child order. Node is the node type with
// the constness of the caller.
template <class Node, class Visit>
void forEachNode(Node& node, Visit& visit) {
  visit(node);
  for (int i = 0; i < node.childCount(); ++i) forEachNode(static_cast<Node&>(*node.child(i)), visit);
}

template <class Test>
bool anyNode(const ParseTreeNodeSrun& node, Test& test) {
  if (test(node)) return true;
  for (int i = 0; i < node.childCount(); ++i) {
    if (anyNode(*node.child(i), test)) return true;
  }
  return false;
}

ParseTreeNodeSrun* sameChild(const ParseTreeNodeSrun& node, const KWDefSrun& definition) {
  for (int i = 0; i < node.childCount(); ++i) {
    if (node.child(i)->definition()->sameAs(definition)) return node.child(i);
  }
  return nullptr;
}

// The child of node that a received keyword matches; when none does, the same search among
// the children of its optional child.
ParseTreeNodeSrun* matchingDescendant(const ParseTreeNodeSrun* node, const KeywordSrun& keyword) {
  for (; node != nullptr; node = node->optionalChild()) {
    if (ParseTreeNodeSrun* child = node->matchingChild(keyword)) return child;
  }
  return nullptr;
}

// Below this many children a scan is as quick as the index.
constexpr int kIndexedChildren = 8;

constexpr std::uint64_t kHashStart = 14695981039346656037ull;
constexpr std::uint64_t kHashPrime = 1099511628211ull;

// FNV-1a over the characters from..to of text, continued from hash: a lookup extends the hash
// of a keyword's shorter prefix to the next short length instead of starting again.
std::uint64_t continueHash(std::uint64_t hash, const char* text, int from, int to) {
  for (int i = from; i < to; ++i) hash = (hash ^ static_cast<unsigned char>(text[i])) * kHashPrime;
  return hash;
}

// The key of a keyword's first length characters, from the hash of those characters.
std::uint64_t shortFormKey(std::uint64_t charactersHash, int length) {
  return (charactersHash ^ static_cast<std::uint64_t>(length)) * kHashPrime;
}

std::uint32_t lengthBit(int length) {
  return std::uint32_t{1} << length;
}

// A child (or, through optional children, a descendant) whose definition is the same as or
// conflicts with the definition.
const ParseTreeNodeSrun* clashingNode(const ParseTreeNodeSrun& node, const KWDefSrun& definition) {
  for (int i = 0; i < node.childCount(); ++i) {
    const ParseTreeNodeSrun* child = node.child(i);
    if (child->definition()->sameAs(definition) || child->definition()->conflictsWith(definition))
      return child;
    if (child->isOptional()) {
      if (const ParseTreeNodeSrun* found = clashingNode(*child, definition)) return found;
    }
  }
  return nullptr;
}

// Whether a new child with the definition may be added under node.
PTErrSrun newChildConflict(const ParseTreeNodeSrun& node, const KWDefSrun& definition) {
  if (definition.optional() && node.optionalChild() != nullptr) return ConflictingDefaultNodesSrun;
  const ParseTreeNodeSrun* searchFrom = &node;
  while (searchFrom->isOptional()) searchFrom = searchFrom->parent();
  const ParseTreeNodeSrun* found = clashingNode(*searchFrom, definition);
  if (found == nullptr) return NoPTErrSrun;
  return found->definition()->sameAs(definition) ? ConflictingPromotedKeywordSrun : ConflictingKeywordSrun;
}

// Attaches the entry at the end of its definition, merging with an entry already there.
PTErrSrun attach(ParseTreeNodeSrun& node, CommandIABSrun* entry) {
  entry->definitionNode() = &node;
  IABSrun* existing = node.entry();
  if (existing == nullptr) {
    node.setEntry(entry);
    return NoPTErrSrun;
  }
  PTErrSrun error = NoPTErrSrun;
  IABSrun* merged = existing->mergeWith(entry, error);
  if (merged == nullptr) return error != NoPTErrSrun ? error : IncompatibleCCRSrun;
  node.setEntry(merged);
  merged->definitionNode() = &node;
  return NoPTErrSrun;
}

// Whether the definition from index on may end at node, which already resolves to a command.
PTErrSrun resolvedCommandConflict(const ParseTreeNodeSrun& node, const CommandIABSrun& entry, bool atEnd) {
  const IABSrun* existing = ParseTreeSrun::commandOf(&node);
  if (existing == nullptr) return NoPTErrSrun;
  if (existing->belongsTo(entry.package())) return PackageIDConflictSrun;
  // At the end the command must be the node's own (to merge with); before the end it must
  // come through an optional child, which the rest of the definition may still reach.
  const bool ownEntry = node.entry() != nullptr;
  return ownEntry == atEnd ? NoPTErrSrun : ConflictingCommandSrun;
}

PTErrSrun insert(ParseTreeNodeSrun& root, CommandIABSrun* entry, const KWDefListSrun& definitions) {
  ParseTreeNodeSrun* node = &root;
  for (int i = 0;; ++i) {
    const bool atEnd = i == definitions.keywordCount();
    if (definitions.remainingOptional(i)) {
      const PTErrSrun conflict = resolvedCommandConflict(*node, *entry, atEnd);
      if (conflict != NoPTErrSrun) return conflict;
    }
    if (atEnd) return attach(*node, entry);
    const KWDefSrun& definition = definitions.keywordAt(i);
    ParseTreeNodeSrun* next = sameChild(*node, definition);
    if (next == nullptr) {
      const PTErrSrun conflict = newChildConflict(*node, definition);
      if (conflict != NoPTErrSrun) return conflict;
      next = node->addChild(definition);
    }
    node = next;
  }
}

void reportRegistrationError(PTErrorSrun& error, PTErrSrun code, int package, const char* header) {
  char text[PTErrorSrun::maxTextLength + 1];
  std::snprintf(text, sizeof text, " - In Package %d,  at  %s", package, header);
  error.set(code, text);
}

// The state of one tree walk.
struct TreeWalk {
  TreeAnswerSrun& processor;
  DriverSrun& driver;
  ParseStatusSrun& status;
  TreeWalkModeSrun mode;
  bool answered = false;
};

// The number of instances the walk descends into below node: the definition's number when it
// is numbered or query-marked and its keyword in the path is still open, else 1 without
// fixing any suffix (0).
int openInstances(const ParseTreeNodeSrun& node, const HeaderSrun& path) {
  const KWDefSrun* definition = node.definition();
  if (definition == nullptr || path.keywordCount() == 0) return 0;
  if (!definition->numbered() && !definition->queryMarker()) return 0;
  if (!path.keyword(path.keywordCount() - 1)->notReceived()) return 0;
  return definition->number();
}

bool walkNode(ParseTreeNodeSrun& node, const HeaderSrun& path, TreeWalk& walk);

bool walkChildren(ParseTreeNodeSrun& node, const HeaderSrun& path, TreeWalk& walk) {
  for (int i = 0; i < node.childCount(); ++i) {
    ParseTreeNodeSrun& child = *node.child(i);
    HeaderSrun childPath = path;
    if (!checkSrun(childPath.appendDefinitionKeyword(*child.definition()))) continue;
    if (!walkNode(child, childPath, walk)) return false;
  }
  return true;
}

// Visits the node's own command, then its children (once per open instance of its keyword).
bool walkNode(ParseTreeNodeSrun& node, const HeaderSrun& path, TreeWalk& walk) {
  if (IABSrun* entry = node.entry()) {
    if (walk.processor.answerCommand(walk.driver, path, *entry, walk.status, walk.mode)) walk.answered = true;
    if (!walk.status.isSuccess()) return false;
  }
  const int instances = openInstances(node, path);
  if (instances == 0) return walkChildren(node, path, walk);
  HeaderSrun instancePath = path;
  KeywordSrun& keyword = *instancePath.keyword(instancePath.keywordCount() - 1);
  for (int instance = 1; instance <= instances; ++instance) {
    keyword.setSuffixValue(static_cast<unsigned>(instance), true);
    keyword.setNotReceived(false);
    if (!walkChildren(node, instancePath, walk)) return false;
  }
  return true;
}

}  // namespace

ParseTreeNodeSrun::ParseTreeNodeSrun(const KWDefSrun& definition, ParseTreeNodeSrun* parent)
    : definition_(definition.clone()), parent_(parent) {}

ParseTreeNodeSrun::~ParseTreeNodeSrun() {
  for (ParseTreeNodeSrun* child : children_) delete child;
  delete entry_;
  delete definition_;
}

bool ParseTreeNodeSrun::isOptional() const {
  return definition_ != nullptr && definition_->optional();
}

ParseTreeNodeSrun* ParseTreeNodeSrun::optionalChild() const {
  for (ParseTreeNodeSrun* child : children_) {
    if (child->isOptional()) return child;
  }
  return nullptr;
}

ParseTreeNodeSrun* ParseTreeNodeSrun::addChild(const KWDefSrun& definition) {
  children_.push_back(new ParseTreeNodeSrun(definition, this));
  rebuildIndex();
  return children_.back();
}

ParseTreeNodeSrun* ParseTreeNodeSrun::scanChildren(const KeywordSrun& keyword) const {
  for (ParseTreeNodeSrun* child : children_) {
    if (child->definition_->matches(keyword)) return child;
  }
  return nullptr;
}

ParseTreeNodeSrun* ParseTreeNodeSrun::matchingChild(const KeywordSrun& keyword) const {
  if (index_.empty()) return scanChildren(keyword);
  const std::size_t mask = index_.size() - 1;
  std::uint64_t hash = kHashStart;
  int hashed = 0;
  // The short lengths of the children that are not longer than the keyword, shortest first.
  for (std::uint32_t lengths = shortLengths_ & (lengthBit(keyword.textLength() + 1) - 1); lengths != 0;
       lengths &= lengths - 1) {
    const int shortLength = std::countr_zero(lengths);
    hash = continueHash(hash, keyword.text(), hashed, shortLength);
    hashed = shortLength;
    const std::uint64_t key = shortFormKey(hash, shortLength);
    for (std::size_t slot = key & mask; index_[slot].child >= 0; slot = (slot + 1) & mask) {
      if (index_[slot].key != key) continue;
      ParseTreeNodeSrun* child = children_[static_cast<std::size_t>(index_[slot].child)];
      if (child->definition_->matches(keyword)) return child;
    }
  }
  return nullptr;
}

// The table holds at least four slots per key, so that probes stay short.
void ParseTreeNodeSrun::rebuildIndex() {
  const int count = childCount();
  if (count < kIndexedChildren) return;
  std::size_t keys = 0;
  for (const ParseTreeNodeSrun* child : children_) {
    const AliasedKWDefSrun* aliased = child->definition_->asAliased();
    keys += 1 + static_cast<std::size_t>(aliased != nullptr ? aliased->alternativeCount() : 0);
  }
  std::size_t slots = 16;
  while (slots < 4 * keys) slots *= 2;
  index_.assign(slots, IndexSlot{});
  shortLengths_ = 0;
  for (int i = 0; i < count; ++i) indexChild(i);
}

void ParseTreeNodeSrun::indexChild(int child) {
  const KWDefSrun& definition = *children_[static_cast<std::size_t>(child)]->definition_;
  const auto addForm = [&](const KWDefSrun& form) {
    if (form.text()[0] == '\0') return;
    shortLengths_ |= lengthBit(form.shortLength());
    addIndexKey(
        shortFormKey(continueHash(kHashStart, form.text(), 0, form.shortLength()), form.shortLength()),
        child);
  };
  addForm(definition);
  if (const AliasedKWDefSrun* aliased = definition.asAliased()) {
    for (int i = 0; i < aliased->alternativeCount(); ++i) addForm(aliased->alternative(i));
  }
}

void ParseTreeNodeSrun::addIndexKey(std::uint64_t key, int child) {
  const std::size_t mask = index_.size() - 1;
  std::size_t slot = key & mask;
  while (index_[slot].child >= 0) slot = (slot + 1) & mask;
  index_[slot] = IndexSlot{key, child};
}

KWDefListSrun ParseTreeNodeSrun::definitionPath() const {
  const KWDefSrun* leafFirst[kMaxDepth + 1];
  int count = 0;
  int visited = 0;
  for (const ParseTreeNodeSrun* node = this; node != nullptr && visited <= kMaxDepth; node = node->parent_) {
    ++visited;
    if (node->definition_ != nullptr) leafFirst[count++] = node->definition_;
  }
  return KWDefListSrun(leafFirst, count);
}

ParseTreeSrun::~ParseTreeSrun() = default;

void ParseTreeSrun::addCommand(const char* header, const GrammarWordSrun* table, CRRSrun crr, int package,
                               PTErrorSrun* error) {
  if (!checkSrun(header != nullptr && error != nullptr)) return;
  ++generation_;
  HeaderDefinition definition;
  TextCursor cursor(header);
  PTErrSrun code = NoPTErrSrun;
  if (!parseHeaderDefinition(cursor, definition, code)) {
    reportRegistrationError(*error, code != NoPTErrSrun ? code : IllegalKeywordDefinitionSrun, package,
                            header);
    return;
  }
  auto* entry = new CommandIABSrun(table, crr, package);
  if (definition.keywordCount() == 0) {
    delete entry;
    return;
  }
  code = insert(root_, entry, KWDefListSrun(definition));
  if (code != NoPTErrSrun) {
    reportRegistrationError(*error, code, package, header);
    delete entry;
  }
}

ParseTreeNodeSrun* ParseTreeSrun::lookup(ParseTreeNodeSrun* start, const HeaderSrun& header,
                                         ParseTreeNodeSrun*& currentNode) {
  const int count = header.keywordCount();
  if (count == 0) return nullptr;
  ParseTreeNodeSrun* node = start != nullptr ? start : &root_;
  for (int k = 0; k < count; ++k) {
    node = matchingDescendant(node, *header.keyword(k));
    if (node == nullptr) return nullptr;
    if (k < count - 1) currentNode = node;
  }
  return node;
}

IABSrun* ParseTreeSrun::commandOf(const ParseTreeNodeSrun* node) {
  for (; node != nullptr; node = node->optionalChild()) {
    if (node->entry() != nullptr) return node->entry();
  }
  return nullptr;
}

bool ParseTreeSrun::containsKeyword(const KeywordSrun& keyword) const {
  auto matches = [&keyword](const ParseTreeNodeSrun& node) {
    return node.definition() != nullptr && node.definition()->matches(keyword);
  };
  return anyNode(root_, matches);
}

bool ParseTreeSrun::learnWalk(TreeAnswerSrun& processor, DriverSrun& driver, ParseStatusSrun& status) {
  TreeWalk walk{processor, driver, status, LearnWalkSrun};
  status.setSuccess();
  walkNode(root_, HeaderSrun(), walk);
  return walk.answered;
}

bool ParseTreeSrun::branchWalk(ParseTreeNodeSrun* node, const HeaderSrun& header, TreeAnswerSrun& processor,
                               DriverSrun& driver, ParseStatusSrun& status) {
  TreeWalk walk{processor, driver, status, BranchWalkSrun};
  status.setSuccess();
  if (checkSrun(node != nullptr)) walkNode(*node, header, walk);
  return walk.answered;
}

void ParseTreeSrun::registerPoolObjects(DTOPoolSrun& pool) const {
  auto registerEntry = [&pool](const ParseTreeNodeSrun& node) {
    if (const IABSrun* entry = node.entry()) entry->registerPoolObjects(pool);
  };
  forEachNode(root_, registerEntry);
}

void ParseTreeSrun::removePackage(int package) {
  ++generation_;
  auto removeFromNode = [package](ParseTreeNodeSrun& node) {
    IABSrun* entry = node.entry();
    if (entry == nullptr) return;
    if (entry->asCommand() != nullptr) {
      if (!entry->belongsTo(package)) return;
      node.setEntry(nullptr);
      delete entry;
    } else if (IABSrun* remaining = entry->removePackage(package)) {
      node.setEntry(remaining);
      remaining->definitionNode() = &node;
      delete entry;
    }
  };
  forEachNode(root_, removeFromNode);
}

void ParseTreeSrun::checkInvariants() const {
  auto checkNode = [](const ParseTreeNodeSrun& node) {
    if (node.definition() != nullptr) node.definition()->checkInvariants();
    if (node.entry() != nullptr) node.entry()->validate();
    int optionalChildren = 0;
    for (int i = 0; i < node.childCount(); ++i) optionalChildren += node.child(i)->isOptional() ? 1 : 0;
    checkSrun(optionalChildren <= 1);
  };
  forEachNode(root_, checkNode);
}
