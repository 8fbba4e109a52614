// The self-check of the bit matrix, on b = {{0, 1}, {1, 1}, {1, 0}, {0, 0}}: the code words 1, 3, 2
// and 0 of two bits, most significant bit first.
#include <array>

#include "dspl/bit_vector.h"
#include "dspl/unit_test_recorder.h"
#include "dspl/vectors.h"
#include "temporary_file.h"

namespace DSPL {
namespace {

// Compares a small matrix of four words with copies of itself that come by other routes: copying,
// packed words, exported bytes and a dumped file. The logic operations are judged against matrices
// filled with ones or zeros, for which the result is known in advance. Each outcome goes to the
// recorder under one class name, and the routine returns true whatever was recorded.
constexpr const char* kClassName = "BitVector";
constexpr const char* kDumpFile = "BitVectTest.txt";
constexpr int kWords = 4;
constexpr int kBits = 2;
constexpr std::array<unsigned char, kWords* kBits> kBitsOfB = {0, 1, 1, 1, 1, 0, 0, 0};
constexpr std::array<short, kWords> kWordsOfB = {1, 3, 2, 0};

BitVector MakeB() {
  BitVector b;
  b.Import(kBitsOfB.data(), kWords, kBits);
  return b;
}

VecInt16 MakeWords() {
  VecInt16 words(kWords);
  for (int i = 0; i < kWords; ++i) {
    words[i] = kWordsOfB[static_cast<std::size_t>(i)];
  }
  return words;
}

// The sizing constructor fixes the 4 by 2 shape before Set fills it, so the result can be combined
// bit by bit with b.
BitVector Filled(unsigned char bit) {
  BitVector filled(kWords, kBits);
  filled.Set(bit);
  return filled;
}

}  // namespace

bool BitVector::UnitTest(UnitTestRecorder& recorder) {
  auto record = [&recorder](const char* testName, bool passed) {
    recorder.AddTestRecord(kClassName, testName, passed);
  };
  const BitVector b = MakeB();
  const VecInt16 words = MakeWords();

  record("Validate", b.Validate());
  record("Copy bit", BitVector(b).IsEqual(b));
  record("Copy int", BitVector(words, kBits).IsEqual(b));
  BitVector imported;
  imported.Import(words, kBits);
  record("Import int", imported.IsEqual(b));
  BitVector shorter;
  const std::array<unsigned char, 2> shorterBits = {0, 1};
  shorter.Import(shorterBits.data(), 1, 2);
  BitVector assigned(b);
  // The target starts with four words and the source has one, so the assignment must take over the
  // shape as well as the bits.
  assigned = shorter;
  record("Assign", assigned.IsEqual(shorter));

  const BitVector ones = Filled(1);
  const BitVector zeros = Filled(0);
  BitVector anded(b);
  anded.And(zeros);
  record("And/Set", anded.IsEqual(zeros));
  BitVector ored(b);
  ored.Or(ones);
  record("Or", ored.IsEqual(ones));
  BitVector xored(b);
  xored.Xor(ones);
  BitVector negated(b);
  negated.Not();
  // XOR with 1 flips a bit, so both routes must turn the first word {0, 1} into {1, 0}.
  record("XOr/Not", xored.IsEqual(negated));

  std::array<unsigned char, kWords * kBits> exported{};
  b.Export(exported.data(), kWords);
  BitVector reimported;
  reimported.Import(exported.data(), kWords, kBits);
  record("Import/Export Data", reimported.IsEqual(b));

  // One name serves the dump and the import, so the object has to stay in scope until the file has
  // been read back.
  const detail::TemporaryFile file(kDumpFile);
  b.Dump(file.Name(), false, false);
  BitVector fromFile;
  fromFile.Import(file.Name(), kBits, false);
  record("Import/Export File", fromFile.IsEqual(b));
  return true;
}

}  // namespace DSPL
