/*
 * Exercises IQKReader on committed recordings, whose decoded values stand in a fixture text file,
 * and on small recordings written into a scoped folder. A recording is one digit giving the number
 * of length digits, the length, the header text, then 4120-byte frames with a correction block as
 * the last. Construction parses and checks the header; the get and read methods then fetch frames,
 * sample ranges or the correction table. Failing calls are expected to throw a DSPL code, and
 * several checks confirm that they leave the output vectors empty.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dsp_testing/dsp_testing.h"
#include "dsp_testing/fixture.h"
#include "dspl/iqk_reader.h"

namespace {

using namespace DSPL;
using dsp_testing::Elements;
using dsp_testing::ScopedCurrentDirectory;

const std::string kFixtures = DSPL_TEST_DIR "/fixtures/";
const std::string kCartesian = kFixtures + "cartesian.iqk";

std::vector<char> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const char* path, const std::vector<char>& bytes) {
  // The temporary stream is closed at the end of the statement, so a reader opened next sees all
  // the bytes.
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A recording with the given header text and `frames` zero frames (the correction block counts
// as one of them).
void WriteRecording(const char* path, const std::string& text, int frames) {
  // Builds the prefix: a 120-character text has a three-digit length, so the file starts with
  // 3120.
  const std::string length = std::to_string(text.size());
  std::string bytes = std::to_string(length.size()) + length + text;
  bytes.append(static_cast<std::size_t>(frames) * 4120, '\0');
  WriteBytes(path, std::vector<char>(bytes.begin(), bytes.end()));
}

// Widening float to double loses nothing, so 32-bit results can be compared for equality with the
// fixture's doubles.
template <class V>
std::vector<double> AsDoubles(const V& v) {
  const auto e = Elements(v);
  return std::vector<double>(e.begin(), e.end());
}

std::vector<double> Parts(const VecCplx32& v, bool imaginary) {
  std::vector<double> out;
  for (int i = 0; i < v.GetSize(); ++i) out.push_back(imaginary ? v[i].im : v[i].re);
  return out;
}

std::vector<double> HeaderWords(const std::vector<FrameHeader>& headers) {
  std::vector<double> out;
  for (const FrameHeader& h : headers) out.insert(out.end(), std::begin(h.words), std::end(h.words));
  return out;
}

// googletest builds a new object for each test, so a test may reassign the reader without
// affecting the others.
class IqkRecording : public testing::Test {
 protected:
  dsp_testing::Fixture expected{kFixtures + "iqk_expected.txt"};
  IQKReader reader{kCartesian.c_str()};
};

// With 3 valid frames in blocks of 2 there are two blocks, and the first holds the odd frame.
// Samples are frames times FFTPoints: 2 x 100 per block and 3 x 100 in the file. Sampling
// frequency is FFTPoints over frame length, 100 / 16 us = 6.25 MHz.
TEST_F(IqkRecording, HeaderKeysAndDerivedValues) {
  EXPECT_EQ(reader.GetFFTPoints(), 100);
  EXPECT_EQ(reader.GetNofBins(), 81);
  EXPECT_EQ(reader.GetBlockSize(), 2);
  EXPECT_EQ(reader.GetNofValidFrames(), 3);
  EXPECT_EQ(reader.GetNofMultiFrames(), 1);
  EXPECT_EQ(reader.GetNofBlocks(), 2);
  EXPECT_EQ(reader.GetFirstBlockSize(), 1);
  EXPECT_EQ(reader.GetDataOffset(), 1 + 3 + 235);
  EXPECT_EQ(reader.GetMaxInputLevel(), -20);
  EXPECT_DOUBLE_EQ(reader.GetCenterFrequency(), 2.1175e9);
  EXPECT_EQ(reader.GetSpan(), 5e6);
  EXPECT_DOUBLE_EQ(reader.GetUnitPeriod(), 160e-6);
  EXPECT_DOUBLE_EQ(reader.GetFrameLength(), 16e-6);
  EXPECT_DOUBLE_EQ(reader.GetSamplingFrequency(), 6.25e6);
  EXPECT_DOUBLE_EQ(reader.GetScalingFactor(), expected["cartesian.scale"][0]);
  EXPECT_EQ(reader.GetNofSamplesInBlock(), 200);
  EXPECT_EQ(reader.GetNoflSamplesInFile(), 300);
  int a = 0, b = 0;
  reader.GetTrigPos(a, b);
  EXPECT_EQ(a, 200);
  EXPECT_EQ(b, 200);

  char value[61] = "junk";
  EXPECT_TRUE(reader.GetHeader("Comment", value));
  EXPECT_STREQ(value, "made-by-make_iqk_recordings");
  EXPECT_FALSE(reader.GetHeader("comment", value));
  EXPECT_STREQ(value, "");
}

TEST_F(IqkRecording, ListHeaderPrintsTheEntriesInFileOrder) {
  testing::internal::CaptureStdout();
  reader.ListHeader();
  const std::string listing = testing::internal::GetCapturedStdout();
  EXPECT_EQ(listing.substr(0, 32), "FFTPoints = 100\nBins = 81\nBlockS");
  // Values are listed as written in the header, 5M and not 5000000; the leading line end makes the
  // match start a line.
  EXPECT_NE(listing.find("\nSpan = 5M\n"), std::string::npos);
}

TEST_F(IqkRecording, FramesDecodeToScaledSamplesRawWordsAndHeaders) {
  std::vector<FrameHeader> headers(3);
  VecCplx32 iq;
  ASSERT_TRUE(reader.GetIQData(0, 3, headers.data(), iq));
  EXPECT_EQ(Parts(iq, false), expected["cartesian.re"]);
  EXPECT_EQ(Parts(iq, true), expected["cartesian.im"]);
  EXPECT_EQ(HeaderWords(headers), expected["cartesian.headers"]);

  VecCplx32 cartesian2;
  // On a recording already in Cartesian form GetIQData2 must agree with GetIQData; null means that
  // the caller wants no frame headers.
  ASSERT_TRUE(reader.GetIQData2(0, 3, nullptr, cartesian2));
  EXPECT_EQ(Parts(cartesian2, false), expected["cartesian.re"]);
  EXPECT_EQ(Parts(cartesian2, true), expected["cartesian.im"]);

  VecReal32 first, second;
  ASSERT_TRUE(reader.GetRawIQAPData(0, 3, headers.data(), first, second));
  EXPECT_EQ(AsDoubles(first), expected["cartesian.i"]);
  EXPECT_EQ(AsDoubles(second), expected["cartesian.q"]);

  VecCplx32 middle;
  ASSERT_TRUE(reader.GetIQData(1, 2, nullptr, middle));
  EXPECT_EQ(Parts(middle, false),
            std::vector<double>(expected["cartesian.re"].begin() + 100, expected["cartesian.re"].end()));
}

TEST_F(IqkRecording, SampleRangesCrossFrames) {
  const auto& re = expected["cartesian.re"];
  VecCplx32 iq;
  // 110 samples from 95 take the last 5 of frame 0, all 100 of frame 1 and the first 5 of frame 2.
  ASSERT_TRUE(reader.ReadIQData(95, 110, iq));
  EXPECT_EQ(Parts(iq, false), std::vector<double>(re.begin() + 95, re.begin() + 205));
  VecCplx64 wide;
  ASSERT_TRUE(reader.ReadIQData(95, 110, wide));
  ASSERT_EQ(wide.GetSize(), 110);
  EXPECT_EQ(wide[109].re, re[204]);

  // This overload returns how many samples it read and shortens a request that runs past the end:
  // 300 - 250 = 50.
  EXPECT_EQ(reader.ReadIQData(0, 250, 1000, iq), 50);
  EXPECT_EQ(Parts(iq, false), std::vector<double>(re.begin() + 250, re.end()));
  EXPECT_EQ(reader.ReadIQData(0, 10, 20, wide), 20);
  EXPECT_EQ(wide[0].re, re[10]);
  // A start exactly at the end returns 0 without touching the vector, whereas the bool overload
  // below accepts a zero count there and empties it.
  VecCplx32 untouched(3);
  EXPECT_EQ(reader.ReadIQData(0, 300, 5, untouched), 0);
  EXPECT_EQ(untouched.GetSize(), 3);
  ASSERT_TRUE(reader.ReadIQData(300, 0, iq));
  EXPECT_EQ(iq.GetSize(), 0);
}

TEST_F(IqkRecording, CorrectionTableScaledAndRaw) {
  FrameHeader header;
  VecReal32 first, second;
  ASSERT_TRUE(reader.GetFlatness(&header, first, second));
  EXPECT_EQ(AsDoubles(first), expected["cartesian.flat1"]);
  EXPECT_EQ(AsDoubles(second), expected["cartesian.flat2"]);
  EXPECT_EQ(first[0], 1.0f);
  EXPECT_EQ(second[0], -1.0f);
  EXPECT_EQ(HeaderWords({header}), expected["cartesian.flatheader"]);
  VecReal64 first64, second64;
  ASSERT_TRUE(reader.GetFlatness(&header, first64, second64));
  EXPECT_EQ(Elements(first64), expected["cartesian.flat1"]);
  ASSERT_TRUE(reader.GetFlatness(first, second));
  EXPECT_EQ(AsDoubles(second), expected["cartesian.flat2"]);
  ASSERT_TRUE(reader.GetRawFlatness(&header, first, second));
  EXPECT_EQ(AsDoubles(first), expected["cartesian.rawflat1"]);
  EXPECT_EQ(AsDoubles(second), expected["cartesian.rawflat2"]);
}

TEST_F(IqkRecording, CopiesKeepTheirOwnHeaderTable) {
  IQKReader copy = reader;
  // Replaces the source after copying: polar.iqk has no Comment entry, so a table shared between
  // the two would lose the copy's entry.
  reader = IQKReader((kFixtures + "polar.iqk").c_str());
  char value[61];
  EXPECT_TRUE(copy.GetHeader("Comment", value));
  EXPECT_FALSE(reader.GetHeader("Comment", value));
  EXPECT_EQ(copy.GetFFTPoints(), 100);
}

TEST(IqkPolar, AmplitudePhaseFramesBecomeCartesian) {
  dsp_testing::Fixture expected{kFixtures + "iqk_expected.txt"};
  IQKReader reader((kFixtures + "polar.iqk").c_str());
  VecCplx32 iq;
  ASSERT_TRUE(reader.GetIQData2(0, 2, nullptr, iq));
  const auto re = Parts(iq, false), im = Parts(iq, true);
  ASSERT_EQ(re.size(), expected["polar.re"].size());
  // Conversion from amplitude and phase rounds, so these compare within a few units in the last
  // place, unlike the exact Cartesian checks.
  for (std::size_t i = 0; i < re.size(); ++i) {
    EXPECT_FLOAT_EQ(re[i], expected["polar.re"][i]) << i;
    EXPECT_FLOAT_EQ(im[i], expected["polar.im"][i]) << i;
  }
  IQKReader unmarked((kFixtures + "unmarked.iqk").c_str());
  // The header is accepted at construction, but GetIQData2 refuses the recording with the
  // open-error code and empties the vector filled just before.
  EXPECT_DSPL_THROW(unmarked.GetIQData2(0, 1, nullptr, iq), DSPL_FILE_OPEN_ERROR);
  EXPECT_EQ(iq.GetSize(), 0);
}

TEST(IqkHeader, TheAnalyzersTypicalHeader) {
  ScopedCurrentDirectory folder;
  // 126 frames are 125 valid ones plus the correction block, which does not count as samples: 125
  // x 1024 = 128000.
  WriteRecording("typical.iqk",
                 "FFTPoints=1024 Bins=801 ValidFrames=125 BlockSize=125 MultiFrames=1 MaxInputLevel=-20 "
                 "CenterFrequency=2.1175G Span=5M UnitPeriod=160u FrameLength=160u",
                 126);
  IQKReader reader("typical.iqk");
  EXPECT_EQ(reader.GetNofBlocks(), 1);
  EXPECT_EQ(reader.GetFirstBlockSize(), 125);
  EXPECT_TRUE(IQKReader::Compare(reader.GetCenterFrequency(), "2.1175G", "100"));
  EXPECT_TRUE(IQKReader::Compare(reader.GetFrameLength(), 160e-6, 1e-10));
  EXPECT_NEAR(reader.GetSamplingFrequency(), 6.4e6, 1e-3);
  EXPECT_NEAR(reader.GetScalingFactor(), 0.0316228, 1e-7);
  EXPECT_EQ(reader.GetNoflSamplesInFile(), 128000);
  VecCplx32 iq;
  EXPECT_EQ(reader.ReadIQData(0, 100, 128000, iq), 127900);
  EXPECT_EQ(iq.GetSize(), 127900);
}

TEST(IqkHeader, TokensBlocksAndDefaults) {
  ScopedCurrentDirectory folder;
  // Blocks round up and the first one takes the remainder: 300 frames in blocks of 125 give 3
  // blocks, the first with 300 - 250 = 50. An exact multiple, or no frames at all, gives a full
  // first block. Names and values may be split by an equals sign, blanks or both, entries by line
  // ends, and the first of two Span entries wins.
  const struct {
    std::string text;
    int blocks, firstBlock;
    double span;
  } cases[] = {
      {"FFTPoints=8 ValidFrames=300 BlockSize=125 Span = 5M", 3, 50, 5e6},
      {"FFTPoints 8 ValidFrames 250 BlockSize 125 Span=5M", 2, 125, 5e6},
      {"FFTPoints=8\r\nBlockSize=1\r\nSpan 5m", 0, 1, 0.005},
      {"FFTPoints=8 BlockSize=4 ValidFrames=1 Span=5k Span=7M", 1, 1, 5e3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // No frame data is written, even with ValidFrames=300, so construction must not demand that
    // the frames exist.
    WriteRecording("h.iqk", c.text, 0);
    IQKReader reader("h.iqk");
    EXPECT_EQ(reader.GetNofBlocks(), c.blocks);
    EXPECT_EQ(reader.GetFirstBlockSize(), c.firstBlock);
    EXPECT_DOUBLE_EQ(reader.GetSpan(), c.span);
    EXPECT_EQ(reader.GetNofMultiFrames(), 1);
    EXPECT_EQ(reader.GetCenterFrequency(), 0);
  }
  WriteRecording("named.iqk",
                 "FFTPoints=8 BlockSize=1 " + std::string(50, 'N') + "=" + std::string(70, 'v') + " Last", 0);
  IQKReader reader("named.iqk");
  char value[61];
  // Names are kept to 40 characters and values to 60, hence the 61-byte buffer with room for the
  // terminator.
  EXPECT_TRUE(reader.GetHeader(std::string(40, 'N').c_str(), value));
  EXPECT_EQ(std::string(value), std::string(60, 'v'));
  EXPECT_TRUE(reader.GetHeader("Last", value));
  EXPECT_STREQ(value, "");
}

TEST(IqkHeader, DataOffsetFollowsTheLengthDigits) {
  ScopedCurrentDirectory folder;
  // The text is 23 + 97 = 120 characters, so with 3120 in front the offset is 124; the trailing
  // blanks count as header.
  WriteRecording("h.iqk", "FFTPoints=8 BlockSize=1" + std::string(97, ' '), 0);
  ASSERT_EQ(ReadBytes("h.iqk").size(), 124u);
  EXPECT_EQ(IQKReader("h.iqk").GetDataOffset(), 124);
}

TEST(IqkConvert, UnitSuffixesAndTolerances) {
  // Case separates M, 1e6, from m, 1e-3, but K and k both mean 1000. An unknown suffix is ignored,
  // and text with no leading number converts to 0.
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"2.1175G", 2.1175e9}, {"5M", 5e6},   {"5m", 5e-3}, {"3K", 3e3},   {"3k", 3e3}, {"160u", 160e-6},
      {"2n", 2e-9},          {"7p", 7e-12}, {"42", 42},   {"1.5x", 1.5}, {"", 0},     {"abc", 0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(IQKReader::Convert(c.text), c.value) << c.text;
  EXPECT_TRUE(IQKReader::Compare(2.1175e9, "2.1175G", "100"));
  EXPECT_TRUE(IQKReader::Compare(10, 9, 1));
  // The sign of the tolerance does not matter and the bound is inclusive: a difference of 1
  // passes, 1.5 does not.
  EXPECT_TRUE(IQKReader::Compare(10, 9, -1));
  EXPECT_FALSE(IQKReader::Compare(10.5, 9, -1));
  EXPECT_FALSE(IQKReader::Compare(10.5, 9, 1));
}

// Corruptions of the committed recording, applied to its bytes: each is rejected at
// construction with a read error.
TEST(IqkMalformed, FilesOutsideTheFormatAreRejected) {
  ScopedCurrentDirectory folder;
  const std::vector<char> good = ReadBytes(kCartesian);
  // Writes a correct length prefix, so the header's content is the sole cause of rejection.
  const auto withHeader = [](std::string text) {
    const std::string length = std::to_string(text.size());
    text = std::to_string(length.size()) + length + text;
    return std::vector<char>(text.begin(), text.end());
  };
  // FFTPoints may be at most 1024. In the overflow case 1024 x 99999999 = 102399998976 samples,
  // far beyond a 32-bit int.
  const struct {
    const char* name;
    std::vector<char> bytes;
  } cases[] = {
      {"empty file", {}},
      {"first byte not a digit",
       [&] {
         auto b = good;
         b[0] = 'x';
         return b;
       }()},
      {"digit count zero",
       [&] {
         auto b = good;
         b[0] = '0';
         return b;
       }()},
      {"length digits not decimal",
       [&] {
         auto b = good;
         b[2] = '-';
         return b;
       }()},
      {"length past the end",
       [&] {
         auto b = good;
         b[0] = '9';
         return b;
       }()},
      {"header cut short", std::vector<char>(good.begin(), good.begin() + 100)},
      {"no FFTPoints", withHeader("BlockSize=1")},
      {"FFTPoints above 1024", withHeader("FFTPoints=1025 BlockSize=1")},
      {"negative FFTPoints", withHeader("FFTPoints=-8 BlockSize=1")},
      {"BlockSize zero", withHeader("FFTPoints=8 BlockSize=0")},
      {"negative ValidFrames", withHeader("FFTPoints=8 BlockSize=1 ValidFrames=-1")},
      {"sample count overflows", withHeader("FFTPoints=1024 BlockSize=1 ValidFrames=99999999")},
      {"huge BlockSize", withHeader("FFTPoints=1024 BlockSize=2147483647")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes("bad.iqk", c.bytes);
    EXPECT_DSPL_THROW(IQKReader("bad.iqk"), DSPL_FILE_READ_ERROR);
  }
  EXPECT_DSPL_THROW(IQKReader("absent.iqk"), DSPL_FILE_OPEN_ERROR);
}

TEST(IqkMalformed, ShortFramesAndBadRangesGiveErrorsAndEmptyResults) {
  ScopedCurrentDirectory folder;
  std::vector<char> bytes = ReadBytes(kCartesian);
  bytes.resize(bytes.size() - 4120 - 10);  // frame 2 lacks its last bytes, no correction block
  WriteBytes("short.iqk", bytes);
  IQKReader reader("short.iqk");
  VecCplx32 iq(5);
  VecReal32 first(5), second(5);
  EXPECT_DSPL_THROW(reader.GetIQData(0, 3, nullptr, iq), DSPL_FILE_READ_ERROR);
  EXPECT_EQ(iq.GetSize(), 0);
  EXPECT_DSPL_THROW(reader.GetRawIQAPData(2, 1, nullptr, first, second), DSPL_FILE_READ_ERROR);
  EXPECT_EQ(first.GetSize() + second.GetSize(), 0);
  // The call before left it empty, so it is refilled to show that GetFlatness empties it.
  first.Resize(5);
  EXPECT_DSPL_THROW(reader.GetFlatness(first, second), DSPL_FILE_READ_ERROR);
  EXPECT_EQ(first.GetSize(), 0);
  iq.Resize(5);
  // Shortened to samples 150 to 299, the range still needs the damaged frame 2.
  EXPECT_DSPL_THROW(reader.ReadIQData(0, 150, 1000, iq), DSPL_FILE_READ_ERROR);
  EXPECT_EQ(iq.GetSize(), 0);
  ASSERT_TRUE(reader.GetIQData(0, 2, nullptr, iq));
  EXPECT_EQ(iq.GetSize(), 200);

  IQKReader whole(kCartesian.c_str());
  VecCplx64 wide(4);
  // 250 + 51 is one sample too many; this overload throws where the counting one shortens.
  EXPECT_DSPL_THROW(whole.ReadIQData(250, 51, wide), DSPL_FILE_READ_ERROR);
  EXPECT_EQ(wide.GetSize(), 0);
  // Start plus count exceeds an int here, so the range check has to hold without wrapping.
  EXPECT_DSPL_THROW(whole.ReadIQData(0x7fffffff, 0x7fffffff, iq), DSPL_FILE_READ_ERROR);
  EXPECT_DSPL_THROW(whole.ReadIQData(-1, 5, iq), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_DSPL_THROW(whole.ReadIQData(0, -1, 5, iq), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_DSPL_THROW(whole.ReadIQData(0, 0, -5, iq), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_DSPL_THROW(whole.GetIQData(-1, 1, nullptr, iq), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_DSPL_THROW(whole.GetIQData(0, -1, nullptr, iq), DSPL_INVALID_INPUT_PARAMETER);
  // A start frame beyond the data is a read error, but a count whose samples, at 100 per frame,
  // exceed an int is an invalid parameter.
  EXPECT_DSPL_THROW(whole.GetIQData(0x7fffffff, 1, nullptr, iq), DSPL_FILE_READ_ERROR);
  EXPECT_DSPL_THROW(whole.GetIQData(0, 0x7fffffff, nullptr, iq), DSPL_INVALID_INPUT_PARAMETER);
}

}  // namespace
