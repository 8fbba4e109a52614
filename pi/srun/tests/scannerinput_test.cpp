// Arbitrary bytes fed to the header, definition and number scanners: every input must end in
// success or a reported error, never in a fault (the sanitizer build checks memory use).
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "srun/canonicalhead.h"
#include "srun/eeinfo.h"
#include "srun/headerdef.h"
#include "srun/headers.h"
#include "srun/nondecimaldto.h"
#include "srun/numericdto.h"
#include "srun/suffixdto.h"
#include "srun_testing/reportcapture.h"
#include "srun_testing/testdriver.h"

namespace {

// Texts mostly of the characters the scanners care about, with some arbitrary bytes.
std::string randomText(std::mt19937& random) {
  static const std::string alphabet = "AaEeMmHhZzKk019#.+-:;?*_[]()| \t\r\n\"'";
  std::uniform_int_distribution<int> length(0, 120);
  // The distribution includes its upper bound, hence the size minus one.
  std::uniform_int_distribution<int> pick(0, static_cast<int>(alphabet.size()) - 1);
  std::uniform_int_distribution<int> byte(0, 255);
  std::string text;
  const int n = length(random);
  // Every seventh character can be any byte value, zero included; texts shorter than seven
  // characters have none of these.
  for (int i = 0; i < n; ++i)
    text.push_back(i % 7 == 6 ? static_cast<char>(byte(random))
                              : alphabet[static_cast<std::size_t>(pick(random))]);
  return text;
}

void expectReported(const ParseStatusSrun& status) {
  EXPECT_TRUE(status.isSuccess() || status.kind() == EventInfoSrun || status.kind() == BusMessageInfoSrun);
}

TEST(ScannerInput, ArbitraryBytesAreAcceptedOrReported) {
  ReportCaptureSrun capture;
  // The fixed seed repeats the same texts from run to run, so a failure can be reproduced, and the
  // trace below prints the text concerned.
  std::mt19937 random(20261227);
  for (int round = 0; round < 3000; ++round) {
    const std::string text = randomText(random);
    SCOPED_TRACE(text);
    ParseStatusSrun status;

    TestDriverSrun headerInput;
    headerInput.play(text).playEOI();
    HeaderSrun header;
    readHeader(header, headerInput, status);
    expectReported(status);
    EXPECT_LE(header.keywordCount(), HeaderSrun::kMaxKeywords);

    // The length is passed along, so a zero byte inside the text does not shorten the input.
    TextCursor cursor(text.c_str(), static_cast<int>(text.size()));
    HeaderDefinition definition;
    PTErrSrun error = NoPTErrSrun;
    if (parseHeaderDefinition(cursor, definition, error)) {
      HeaderSrun canonical;
      // Only a definition that parsed is combined with the header just read from the same text;
      // the result must respect the keyword limit as well.
      canonicalHeader(definition, &header, canonical, true);
      EXPECT_LE(canonical.keywordCount(), HeaderSrun::kMaxKeywords);
    }

    TestDriverSrun numberInput;
    numberInput.play(text).playEOI();
    NumericDTO number;
    // Created with new and marked dynamic before parse() receives it. The test does not delete it,
    // and calls number.release() once the status has been checked.
    auto* suffix = new SuffixDTO("HZ", "OHM", "DBM");
    suffix->makeDynamic();
    number.parse(&numberInput, status, suffix);
    expectReported(status);
    number.release();

    TestDriverSrun nonDecimalInput;
    nonDecimalInput.play(text).playEOI();
    NonDecimalDTO nonDecimal;
    nonDecimal.parse(&nonDecimalInput, status, nullptr);
    expectReported(status);
  }
}

}  // namespace
