/*
 * Tests the typed allocators and the report written when an allocation fails. The allocator tests
 * loop over one table, so a new allocator needs just a new row; those on the caps put a request
 * limit in place of the heap and look at what was asked for. The report has a fixed name in the
 * current directory, so its tests first move to a scoped folder and then read the file back from
 * there.
 */
#include "dspl/allocation.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "alloc_testing/allocation_counter.h"
#include "dsp_testing/dsp_testing.h"

namespace {

using namespace DSPL;

// cap is the largest element count the allocator accepts, and elementSize is the size of one
// element in bytes.
struct AllocatorCase {
  const char* name;
  void* (*allocate)(int);
  int cap;
  int elementSize;
};

// The allocator is a template argument, so every instance has the same signature and functions
// with different return types fit into one table.
template <class T, T* (*F)(int)>
void* Erase(int n) {
  return F(n);
}

const AllocatorCase kAllocators[] = {
    {"Bit", Erase<unsigned char, DSPLAllocBit>, 2147482647, 1},
    {"UInt8", Erase<unsigned char, DSPLAllocUInt8>, 2147482647, 1},
    {"Byte", Erase<char, DSPLAllocByte>, 2147482647, 1},
    {"Int16", Erase<short, DSPLAllocInt16>, 2147482647, 2},
    {"Int32", Erase<int, DSPLAllocInt32>, 1073740823, 4},
    {"Real32", Erase<float, DSPLAllocReal32>, 1073740823, 4},
    {"Real64", Erase<double, DSPLAllocReal64>, 536869911, 8},
    {"Cplx32", Erase<Cplx32, DSPLAllocCplx32>, 536869911, 8},
    {"Cplx64", Erase<Cplx64, DSPLAllocCplx64>, 268434455, 16},
};

TEST(Allocation, SmallBlocksAreAlignedAndWritable) {
  for (const AllocatorCase& a : kAllocators) {
    SCOPED_TRACE(a.name);
    void* p = a.allocate(37);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % kDSPLAlignment, 0u);
    // Writes to the last byte of the block, so a block that is too small can show up under a
    // memory checker.
    std::fill_n(static_cast<unsigned char*>(p), 37 * a.elementSize, 0xA5);
    DSPLDelete(p);
  }
}

// The limit stands in for the heap in the tests of the caps: the allocators' requests are seen
// but never served, so that the tests reserve nothing and do not depend on how the host
// overcommits memory.
constexpr std::size_t kTestHeapLimit = std::size_t{1} << 20;

TEST(Allocation, CountsAboveTheCapOrNegativeAreRefusedWithoutAskingTheHeap) {
  for (const AllocatorCase& a : kAllocators) {
    SCOPED_TRACE(a.name);
    alloc_testing::RequestLimit limit(kTestHeapLimit);
    EXPECT_EQ(a.allocate(a.cap + 1), nullptr);
    EXPECT_EQ(a.allocate(-1), nullptr);
    // The smallest int, spelled as a difference because 2147483648 does not fit an int literal.
    EXPECT_EQ(a.allocate(-2147483647 - 1), nullptr);
    // A largest request of 0 shows that the count was refused before the heap was asked; a null
    // result alone would also fit a failed request.
    EXPECT_EQ(limit.largest(), 0u);
  }
}

TEST(Allocation, ACountAtTheCapAsksTheHeapForTheWholeBlock) {
  for (const AllocatorCase& a : kAllocators) {
    SCOPED_TRACE(a.name);
    alloc_testing::RequestLimit limit(kTestHeapLimit);
    EXPECT_EQ(a.allocate(a.cap), nullptr);  // refused by the limit, not by the allocator
    // Formed in size_t, because the product exceeds an int for the larger elements: 1073740823 * 4
    // is 4294963292.
    const std::size_t bytes = std::size_t{static_cast<unsigned>(a.cap)} * a.elementSize;
    // The request is expected to be rounded up to a whole multiple of the alignment.
    EXPECT_EQ(limit.largest(), (bytes + kDSPLAlignment - 1) / kDSPLAlignment * kDSPLAlignment);
    EXPECT_LT(limit.largest(), std::size_t{1} << 32);
  }
}

// A report that does not exist reads as an empty string, so the failure appears in the comparisons
// that follow.
std::string ReadReport() {
  std::ifstream file("DSPLMemoryAllocError.txt");
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
  // The line end after the last line adds no empty entry, so the size equals the number of lines
  // written.
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

// The line equals the format applied to the number the line holds: so the number is right-aligned
// in its field and written in the format's base.
void ExpectFormatted(const std::string& line, const char* format) {
  // The width has to go before scanning: "%7ld" would make sscanf stop after seven characters and
  // cut 16777216 to 1677721. The original format, with its width, is then used to print the number
  // again.
  std::string scanFormat = format;
  const std::size_t width = scanFormat.find("%7");
  if (width != std::string::npos) {
    scanFormat.erase(width + 1, 1);
  }
  long value = -1;
  ASSERT_EQ(std::sscanf(line.c_str(), scanFormat.c_str(), &value), 1) << line;
  char expected[256];
  std::snprintf(expected, sizeof expected, format, value);
  EXPECT_EQ(line, expected);
}

TEST(AllocationReport, WritesTheFiguresInTheirFormats) {
  dsp_testing::ScopedCurrentDirectory folder;
  DumpDSPLMemoryAllocError(400, "Failed DSPLAllocReal32");
  const std::vector<std::string> lines = Lines(ReadReport());
  // Has to be an assertion that stops the test, since the lines below are indexed up to 10.
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[0], "System tried to allocate 400 bytes.");
  // The blank at the end belongs to the format, which writes the note followed by a space.
  EXPECT_EQ(lines[1], "Failed DSPLAllocReal32 ");
  ExpectFormatted(lines[2], "The MemoryStatus structure is %ld bytes long.");
  EXPECT_EQ(lines[3], "It should be 32.");
  ExpectFormatted(lines[4], "%ld percent of memory is in use.");
  ExpectFormatted(lines[5], "There are %7ld total Kbytes of physical memory.");
  ExpectFormatted(lines[6], "There are %7ld free Kbytes of physical memory.");
  ExpectFormatted(lines[7], "There are %7ld total Kbytes of paging file.");
  ExpectFormatted(lines[8], "There are %7ld free Kbytes of paging file.");
  ExpectFormatted(lines[9], "There are %7lx total Kbytes of virtual memory.");
  ExpectFormatted(lines[10], "There are %7lx free Kbytes of virtual memory.");
}

TEST(AllocationReport, WithoutANoteThereIsNoNoteLine) {
  dsp_testing::ScopedCurrentDirectory folder;
  DumpDSPLMemoryAllocError(-4, nullptr);
  const std::string report = ReadReport();
  // rfind with position 0 can match only at the start, so this tests the prefix: the status line
  // follows the first line directly.
  EXPECT_EQ(report.rfind("System tried to allocate -4 bytes.\nThe MemoryStatus structure is ", 0), 0u)
      << report;
}

TEST(AllocationReport, AnUnwritableFolderWritesNothingAndReturns) {
  dsp_testing::ScopedCurrentDirectory folder;
  // A directory with the report's name makes opening it for writing fail, even for a user whom
  // file permissions would not stop.
  std::filesystem::create_directory("DSPLMemoryAllocError.txt");
  DumpDSPLMemoryAllocError(400, nullptr);
  EXPECT_TRUE(std::filesystem::is_directory("DSPLMemoryAllocError.txt"));
}

}  // namespace
