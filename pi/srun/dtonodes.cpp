/*
 * Interprets a compact pattern string that describes parameters, and reads them from the driver
 * into DTO objects. Word 0 of a node points at the pattern; the following words belong to its
 * terminals 'd', 'p' and 's', in order. runPattern starts a PatternRunner, whose element method
 * dispatches on the letter and recurses for composite ones. All levels share the status and the
 * comma state: a soft failure lets an optional, alternative or repeated element give way, while a
 * hard one is passed up. registerPoolWords must have handled a node before its 's' terminals can
 * be found in the pool.
 */
#include "srun/dtonodes.h"

#include "srun/basedto.h"
#include "srun/driver.h"
#include "srun/dtolist.h"
#include "srun/numericdto.h"
#include "srun/utils.h"

namespace {

// A position in a pattern: the next letter and the index of the next terminal's word.
struct Cursor {
  const char* letter;
  int word;
};

bool isTerminal(char letter) {
  return letter == 'd' || letter == 'p' || letter == 's';
}

bool isDigit(char ch) {
  return ch >= '0' && ch <= '9';
}

// Reads the operand count of A and Q: one digit, or two when the second is a digit too.
int readCount(Cursor& cursor) {
  if (!checkSrun(isDigit(*cursor.letter))) {
    return 0;
  }
  // For "A12" this gives 1 and then 1 * 10 + 2 = 12. A third digit would be left to be read as an
  // element.
  int count = *cursor.letter++ - '0';
  if (isDigit(*cursor.letter)) {
    count = count * 10 + (*cursor.letter++ - '0');
  }
  return count;
}

// Moves the cursor past one whole element. A letter outside the alphabet is a consistency
// report; it is stepped over as one letter without a word (the end of the text is not).
void skipElement(Cursor& cursor) {
  const char letter = *cursor.letter;
  if (letter == '\0') {
    assertFailedSrun();
    return;
  }
  ++cursor.letter;
  if (isTerminal(letter)) {
    ++cursor.word;
  } else if (letter == 'S') {
    skipElement(cursor);
    skipElement(cursor);
  } else if (letter == 'O' || letter == 'R') {
    skipElement(cursor);
  } else if (letter == 'A' || letter == 'Q') {
    // For "A2dOs" the two rounds pass 'd' and "Os", which moves the word index on by 2.
    for (int n = readCount(cursor); n > 0; --n) {
      skipElement(cursor);
    }
  } else {
    assertFailedSrun();
  }
}

// One run of a parameter node.
class PatternRunner {
 public:
  PatternRunner(ParamNodeSrun node, PatternContextSrun& context, DriverSrun& driver, DTOListSrun& parameters,
                ParseStatusSrun& status)
      : node_(node), context_(context), driver_(driver), parameters_(parameters), status_(status) {}

  // Runs the element at the cursor and moves the cursor past it, whatever the outcome.
  void element(Cursor& cursor, DTOListSrun* repetition);

 private:
  // The added 1 passes over word 0, which holds the pattern's address.
  const ParamWordSrun* wordAt(const Cursor& cursor) const { return node_ + 1 + cursor.word; }
  CommaStateSrun& comma() { return context_.commaState; }

  // repetition is the list of the innermost enclosing 'R', or null outside one.
  void terminal(char letter, const ParamWordSrun* word, DTOListSrun* repetition);
  void suffixed(Cursor operands, DTOListSrun* repetition);
  void optional(Cursor operand, DTOListSrun* repetition);
  void alternatives(Cursor operands, DTOListSrun* repetition);
  void group(Cursor operands, DTOListSrun* repetition);
  void repeat(Cursor operand);

  DTO* makeObject(char letter, const ParamWordSrun* word);
  DTO* obtain(char letter, const ParamWordSrun* word, DTOListSrun* repetition);
  bool separator();
  void failOnBusMessage();
  void settleSuffix(DTO* number, DTO* object, const SuffixDTO* suffix);
  void appendParsed(DTO* object);
  void restoreComma(CommaStateSrun saved);
  static void endRepetition(DTOListSrun& repetition);

  ParamNodeSrun node_;
  PatternContextSrun& context_;
  DriverSrun& driver_;
  DTOListSrun& parameters_;
  ParseStatusSrun& status_;
};

void PatternRunner::element(Cursor& cursor, DTOListSrun* repetition) {
  // The element runs on this copy while the caller's cursor skips ahead, so a failure halfway down
  // cannot leave the caller inside the element.
  Cursor operands = cursor;
  skipElement(cursor);
  const char letter = *operands.letter++;
  switch (letter) {
    case 'd':
    case 'p':
    case 's':
      terminal(letter, node_ + 1 + operands.word, repetition);
      break;
    case 'S':
      suffixed(operands, repetition);
      break;
    case 'O':
      optional(operands, repetition);
      break;
    case 'A':
      alternatives(operands, repetition);
      break;
    case 'Q':
      group(operands, repetition);
      break;
    case 'R':
      repeat(operands);
      break;
    default:
      assertFailedSrun();
      break;
  }
}

// The word is read differently for each letter: for 'd' it holds a factory that is called on each
// run, for 'p' the address of an existing object. For 's' the address of the word itself is the
// key into the pool.
DTO* PatternRunner::makeObject(char letter, const ParamWordSrun* word) {
  switch (letter) {
    case 'd': {
      const DTOFactorySrun factory = reinterpret_cast<DTOFactorySrun>(*word);
      return checkSrun(factory != nullptr) ? factory() : nullptr;
    }
    case 'p':
      return reinterpret_cast<DTO*>(*word);
    case 's':
      return context_.pool.get(word);
    default:
      return nullptr;
  }
}

// The object of a terminal letter, acquired and on the used list; null (and a failed
// status) when there is none.
DTO* PatternRunner::obtain(char letter, const ParamWordSrun* word, DTOListSrun* repetition) {
  status_.setSuccess();
  DTO* object = checkSrun(isTerminal(letter)) ? makeObject(letter, word) : nullptr;
  if (!checkSrun(object != nullptr)) {
    // A factory that returns nothing could not allocate; anything else is a pattern fault.
    if (letter == 'd') {
      status_.setError(225, "Out of memory");
    } else {
      status_.setError(100, "Parameter pattern fault");
    }
    return nullptr;
  }
  if (letter == 'd') {
    object->makeDynamic();
  }
  // In a repetition a 'p' or 's' object comes back in each round. It is acquired and told to begin
  // its elements only the first time, so that later rounds add to what it has collected.
  if (repetition == nullptr) {
    object->acquire(status_, &driver_);
  } else if (!repetition->contains(object)) {
    object->acquire(status_, &driver_);
    if (status_.isSuccess()) {
      object->beginElements();
      repetition->addUnchecked(object);
    }
  }
  if (!status_.isSuccess()) {
    if (repetition != nullptr || letter == 'd') {
      object->release();
    }
    return nullptr;
  }
  if (!context_.usedList.contains(object)) {
    context_.usedList.add(object, status_);
    if (!status_.isSuccess()) {
      object->release();
      return nullptr;
    }
  }
  return object;
}

void PatternRunner::failOnBusMessage() {
  // The status is taken from the held element before consume moves the driver on.
  status_.setFromElement(driver_.heldElement());
  driver_.consume();
}

// The comma before a further parameter; false when it failed.
bool PatternRunner::separator() {
  status_.setSuccess();
  // The first parameter needs no comma, and a comma consumed by an earlier attempt must not be
  // asked for again.
  if (comma() == ParametersStartSrun || comma() == CommaConsumedSrun) {
    return true;
  }
  const DriverMsgSrun& held = driver_.heldElement();
  if (held.isCharacter(',')) {
    driver_.consume();
    driver_.skipWhiteSpace();
    comma() = CommaConsumedSrun;
    return true;
  }
  if (!held.isDataStream()) {
    failOnBusMessage();
  } else if (comma() == CommaRequiredSrun) {
    status_.setError(109, "Comma not found");
  } else {
    // The soft error lets the enclosing element treat the parameter as left out, and a comma is
    // due again for whatever follows.
    comma() = CommaRequiredSrun;
    status_.setSoftError(102, "Missing separator");
  }
  return false;
}

void PatternRunner::appendParsed(DTO* object) {
  object->checkTrailing(&driver_, status_);
  if (status_.isSoft()) {
    assertFailedSrun();
  }
  // An object joins the parameters only once the input behind it has been checked. In a repetition
  // the same object is added once per element, so the list may hold it several times.
  if (status_.isSuccess()) {
    comma() = CommaRequiredSrun;
    parameters_.add(object, status_);
  }
}

void PatternRunner::terminal(char letter, const ParamWordSrun* word, DTOListSrun* repetition) {
  DTO* object = obtain(letter, word, repetition);
  if (object == nullptr || !separator()) {
    return;
  }
  const DriverMsgSrun& held = driver_.heldElement();
  // This is soft so that an optional parameter may be missing at the end of a message.
  if (held.endsMessage() || held.isCharacter(';')) {
    status_.setSoftError(109, "Unexpected termination detected");
    return;
  }
  object->parse(&driver_, status_, nullptr);
  // A soft failure stays soft only when the held character could begin another kind of data. After
  // a '(' the next alternative may still try, whereas a ')' becomes the hard error 101.
  if (status_.isSoft()) {
    const DriverMsgSrun& after = driver_.heldElement();
    if (!after.isDataStream()) {
      failOnBusMessage();
    } else if (!after.canBeginData()) {
      status_.setError(101, "Unexpected character found");
    }
  }
  if (!status_.isSuccess()) {
    return;
  }
  object->storeForRepetition(status_);
  if (!status_.isSuccess()) {
    // A list-like object that can take no more elements closes the parameter list.
    status_.setSuccess();
    context_.responseHandled = true;
  }
  appendParsed(object);
}

// A 'd' suffix object stays static while the number reads, so that releasing it on a failed
// read does not destroy it; afterwards it goes with the number when the number kept it, and
// is destroyed here otherwise.
void PatternRunner::settleSuffix(DTO* number, DTO* object, const SuffixDTO* suffix) {
  NrfDTO* nrf = number->asNrf();
  // The attached suffix decides here, not the status, so a failed read is settled by the same
  // test.
  if (nrf != nullptr && nrf->attachedSuffix() == suffix) {
    object->makeDynamic();
  } else if (checkSrun(object->busy() == 0)) {
    object->deleteSelf(1);
  }
}

// The operands are two terminals, the number and then its suffix. Letter and word of each are
// noted before the cursor moves on, because the suffix has to exist before the number is parsed.
void PatternRunner::suffixed(Cursor operands, DTOListSrun* repetition) {
  const char numberLetter = *operands.letter;
  const ParamWordSrun* numberWord = wordAt(operands);
  skipElement(operands);
  const char suffixLetter = *operands.letter;
  const ParamWordSrun* suffixWord = wordAt(operands);

  DTO* number = obtain(numberLetter, numberWord, repetition);
  if (number == nullptr) {
    return;
  }
  // A fresh suffix object was made by this call, so each early return before settleSuffix has to
  // delete it; 'p' and 's' objects are left alone.
  const bool fresh = suffixLetter == 'd';
  DTO* suffixObject = checkSrun(isTerminal(suffixLetter)) ? makeObject(suffixLetter, suffixWord) : nullptr;
  SuffixDTO* suffix = suffixObject != nullptr ? suffixObject->asSuffix() : nullptr;
  if (!checkSrun(suffix != nullptr)) {
    status_.setError(fresh && suffixObject == nullptr ? 225 : 100,
                     fresh && suffixObject == nullptr ? "Out of memory" : "Parameter pattern fault");
    if (fresh && suffixObject != nullptr) {
      suffixObject->deleteSelf(1);
    }
    return;
  }
  if (!separator()) {
    if (fresh) {
      suffixObject->deleteSelf(1);
    }
    return;
  }
  number->parse(&driver_, status_, suffix);
  // This comes before the status check, since a fresh suffix object needs an owner or its
  // destruction after a failed read too.
  if (fresh) {
    settleSuffix(number, suffixObject, suffix);
  }
  if (!status_.isSuccess()) {
    return;
  }
  number->storeForRepetition(status_);
  if (status_.isSuccess()) {
    appendParsed(number);
  }
}

// A consumed comma is gone from the input, so that state outlives a soft failure. Setting the
// older state back would make the next element ask for a second comma.
void PatternRunner::restoreComma(CommaStateSrun saved) {
  if (comma() != CommaConsumedSrun) {
    comma() = saved;
  }
}

void PatternRunner::optional(Cursor operand, DTOListSrun* repetition) {
  const CommaStateSrun saved = comma();
  // With the state softened, data other than a comma gives the soft error 102 in separator instead
  // of the hard 109, and the parameter counts as absent.
  if (comma() == CommaRequiredSrun) {
    comma() = CommaOptionalSrun;
  }
  element(operand, repetition);
  if (status_.isSoft()) {
    restoreComma(saved);
    status_.setSuccess();
  }
}

void PatternRunner::alternatives(Cursor operands, DTOListSrun* repetition) {
  const CommaStateSrun saved = comma();
  for (int n = readCount(operands); n > 0; --n) {
    // Each alternative starts from the comma state the first one met, unless a comma has been
    // consumed meanwhile.
    restoreComma(saved);
    status_.setSuccess();
    element(operands, repetition);
    // Success and a hard error both end the search; only a soft failure moves on to the next
    // alternative.
    if (!status_.isSoft()) {
      return;
    }
  }
  status_.setSoftError(104, "No Alternate Data Types Succeeded");
}

void PatternRunner::group(Cursor operands, DTOListSrun* repetition) {
  const int before = parameters_.size();
  const int count = readCount(operands);
  for (int i = 0; i < count; ++i) {
    element(operands, repetition);
    if (!status_.isSuccess()) {
      // Once the group has begun, a missing later member is an error.
      if (i > 0 && status_.isSoft() && parameters_.size() > before) {
        status_.makeHard();
      }
      return;
    }
  }
  status_.setSuccess();
}

// Closes what obtain opened with beginElements, once for each object in the list.
void PatternRunner::endRepetition(DTOListSrun& repetition) {
  for (int i = 0; i < repetition.size(); ++i) {
    repetition.fetch(i)->endElements();
  }
}

void PatternRunner::repeat(Cursor operand) {
  // Each 'R' has its own list, so a nested repetition does not share objects' element state with
  // the outer one through it.
  DTOListSrun repetition;
  for (;;) {
    const int before = parameters_.size();
    const CommaStateSrun saved = comma();
    if (comma() == CommaRequiredSrun) {
      comma() = CommaOptionalSrun;
    }
    // Every round starts from the same operand and therefore uses the same words again.
    Cursor again = operand;
    element(again, &repetition);
    if (context_.responseHandled || status_.isHard()) {
      return;
    }
    // A soft failure is the normal end. With a terminal operand and three values followed by data
    // that is no comma, the fourth round fails with 102 and the repetition still succeeds.
    if (status_.isSoft()) {
      restoreComma(saved);
      endRepetition(repetition);
      status_.setSuccess();
      return;
    }
    // A round can succeed without adding anything, for example when its operand is optional and
    // absent; without this test the loop would never end.
    if (parameters_.size() == before) {
      endRepetition(repetition);
      return;
    }
  }
}

}  // namespace

void runPattern(ParamNodeSrun node, PatternContextSrun& context, DriverSrun* driver, DTOListSrun& parameters,
                ParseStatusSrun& status) {
  if (!checkSrun(node != nullptr && driver != nullptr)) {
    return;
  }
  const char* pattern = reinterpret_cast<const char*>(node[0]);
  if (!checkSrun(pattern != nullptr)) {
    return;
  }
  PatternRunner runner(node, context, *driver, parameters, status);
  Cursor cursor{pattern, 0};
  // Only one element is run, so a pattern for several parameters needs a composite letter such as
  // 'Q' at its head.
  runner.element(cursor, nullptr);
}

void registerPoolWords(ParamNodeSrun node, DTOPoolSrun& pool) {
  if (!checkSrun(node != nullptr)) {
    return;
  }
  const char* pattern = reinterpret_cast<const char*>(node[0]);
  if (!checkSrun(pattern != nullptr)) {
    return;
  }
  int word = 0;
  // A flat scan is enough, because digits and composite letters have no word. The numbering has to
  // agree with skipElement, since the pool finds an object by the address of its word.
  for (const char* letter = pattern; *letter != '\0'; ++letter) {
    if (*letter == 's') {
      pool.registerWord(node + 1 + word);
    }
    if (isTerminal(*letter)) {
      ++word;
    }
  }
}
