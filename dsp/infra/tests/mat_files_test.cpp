/*
 * Writes MAT files with MatFileWriter and VSAFileWriter and has a scipy script judge them, so the
 * format is checked by an independent reader. Other tests cover opening a file for reading and the
 * error codes for paths that cannot be opened and for a full device.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "dsp_testing/dsp_testing.h"
#include "dspl/mat_files.h"

namespace {

using namespace DSPL;
using dsp_testing::Elements;
using dsp_testing::MakeVector;
using dsp_testing::ScopedCurrentDirectory;

// Runs the scipy check over a written file; its output ends in "ok" when everything matched.
std::string CheckWithScipy(const char* kind, const std::string& path) {
  // Standard error is merged in, so a Python failure appears in the compared text.
  const std::string command =
      std::string("/usr/bin/python3 ") + DSPL_TEST_DIR "/check_mat_file.py " + kind + " " + path + " 2>&1";
  // pclose runs when the pointer goes out of scope; a failed popen gives null, the loop is skipped
  // and the empty output cannot equal ok.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string output;
  std::array<char, 256> chunk;
  while (pipe && std::fgets(chunk.data(), chunk.size(), pipe.get())) output += chunk.data();
  return output;
}

class MatFiles : public testing::Test {
 protected:
  // Tests write by relative name inside this folder; Path gives the script the full name.
  ScopedCurrentDirectory folder;
  std::string Path(const char* name) const { return (folder.path() / name).string(); }
};

TEST_F(MatFiles, VectorsOpenInScipyWithTheirNamesClassesShapesAndValues) {
  {
    // The inner scope destroys the writer before the check, so the file is complete when scipy
    // opens it.
    MatFileWriter writer("vectors.mat");
    writer.WriteScalar("s", 2.5);
    writer.WriteVector("t", "hello");
    writer.WriteVector("r64", MakeVector<VecReal64>({1.5, -2.0}));
    writer.WriteVector("c64", MakeVector<VecCplx64>({Cplx64{1, 2}, Cplx64{3, -4}}));
    writer.WriteVector("r32", MakeVector<VecReal32>({0.25f}));
    writer.WriteVector("c32", MakeVector<VecCplx32>({Cplx32{1, -1}}));
    writer.WriteVector("u8", MakeVector<VecUInt8>({(unsigned char)0, (unsigned char)255}));
    writer.WriteVector("i16", MakeVector<VecInt16>({short{-1}, short{32767}}));
    writer.WriteVector("empty32", VecReal32());
    writer.WriteVector("emptyc64", VecCplx64());
  }
  EXPECT_EQ(CheckWithScipy("vectors", Path("vectors.mat")), "ok\n");
}

TEST_F(MatFiles, VsaRecordingHoldsItsFourVariablesInOrder) {
  {
    VSAFileWriter writer("vsa.mat");
    writer.WriteFile(2.1175e9, 6.4e6,
                     MakeVector<VecCplx32>({Cplx32{0.5f, 1}, Cplx32{-2, -0.25f}, Cplx32{3e-3f, 0}}));
  }
  EXPECT_EQ(CheckWithScipy("vsa", Path("vsa.mat")), "ok\n");
}

TEST_F(MatFiles, ReaderOpensAFileAndLeavesOutputsUnchanged) {
  { MatFileWriter("r.mat").WriteScalar("x", 1); }
  MatFileReader reader("r.mat");
  auto v = MakeVector<VecReal32>({1.f, 2.f});
  reader.ReadVector(v, "x");
  EXPECT_EQ(Elements(v), (std::vector<float>{1.f, 2.f}));
  double d = 7;
  reader.ReadScalar(d, "x");
  EXPECT_EQ(d, 7);
}

TEST_F(MatFiles, FilesThatCannotBeOpenedOrWrittenAreReported) {
  EXPECT_DSPL_THROW(MatFileWriter("no/such/folder/x.mat"), DSPL_FILE_OPEN_ERROR);
  EXPECT_DSPL_THROW(VSAFileWriter("no/such/folder/x.mat"), DSPL_FILE_OPEN_ERROR);
  EXPECT_DSPL_THROW(MatFileReader("absent.mat"), DSPL_FILE_OPEN_ERROR);
  // A full device takes the buffered header, then fails on a write or at the close.
  DSPLErrorCodeTag code = DSPL_NO_ERROR;
  // Two codes are acceptable, depending on when the buffer is flushed, so the code is caught and
  // compared by hand.
  try {
    MatFileWriter writer("/dev/full");
    // 65536 doubles are 524288 bytes, too much to stay in a stream's usual buffer.
    writer.WriteVector("big", VecReal64(1 << 16));
  } catch (const DSPLException& e) {
    code = e.code;
  }
  EXPECT_TRUE(code == DSPL_FILE_WRITE_ERROR || code == DSPL_FILE_CLOSE_ERROR) << code;
  EXPECT_DSPL_THROW(
      {
        VSAFileWriter vsa("/dev/full");
        vsa.WriteFile(1e9, 1e6, VecCplx32(1000));
      },
      DSPL_FILE_CLOSE_ERROR);
}

}  // namespace
