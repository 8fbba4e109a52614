/*
 * Tests the plotting classes in two ways. Most tests replace the session by a channel that writes
 * commands and matrices into a shared Recording, so exact command texts, their order and the
 * transferred values can be compared without Octave. The MGraphInOctave tests start a real
 * interpreter and are skipped when octave-cli is not installed. The Recording is held by
 * shared_ptr, so it can still be examined after the graph and its channel are gone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dsp_testing/dsp_testing.h"
#include "dspl/mgraph.h"

namespace {

using namespace DSPL;
using dsp_testing::Elements;
using dsp_testing::MakeVector;

// One recorded variable. Without an imaginary part the imaginary vector holds zeros and complex is
// false, so a test can tell real data from complex data that happens to be zero.
struct Matrix {
  int rows = 0, cols = 0;
  std::vector<double> real, imaginary;  // column by column, as the session keeps them
  bool complex = false;
};

// What a session would have received: the commands in order and the matrices put.
struct Recording {
  std::vector<std::string> commands;
  std::map<std::string, Matrix> variables;
  int quits = 0;
};

// Accepts every command and matrix and reports success. It does not interpret commands, so a
// variable exists here only if it was put.
class RecordingChannel : public MatlabChannel {
 public:
  explicit RecordingChannel(std::shared_ptr<Recording> r) : recording(std::move(r)) {}
  bool Execute(const std::string& command) override {
    recording->commands.push_back(command);
    return true;
  }
  bool PutFullMatrix(const std::string& name, const double* real, const double* imaginary, int rows,
                     int cols) override {
    Matrix m{rows, cols, {}, {}, imaginary != nullptr};
    // Input arrives row by row and is stored column by column, so the loops run over columns
    // outside and rows inside. A 2-by-3 matrix sent as 1, 2, 3, 4, 5, 6 is kept as 1, 4, 2, 5, 3,
    // 6.
    for (int c = 0; c < cols; ++c) {
      for (int r = 0; r < rows; ++r) {
        m.real.push_back(real[r * cols + c]);
        m.imaginary.push_back(imaginary ? imaginary[r * cols + c] : 0);
      }
    }
    recording->variables[name] = m;
    return true;
  }
  bool GetFullMatrix(const std::string& name, int& rows, int& cols, std::vector<double>& real,
                     std::vector<double>& imaginary) override {
    const auto found = recording->variables.find(name);
    // An unknown name is the one failure this channel reports; the outputs are then left alone.
    if (found == recording->variables.end()) return false;
    rows = found->second.rows;
    cols = found->second.cols;
    real = found->second.real;
    imaginary = found->second.imaginary;
    return true;
  }
  bool Quit() override {
    ++recording->quits;
    return true;
  }

 private:
  std::shared_ptr<Recording> recording;
};

// Size queries as the session would answer them.
class AnsweringChannel : public RecordingChannel {
 public:
  // The base keeps its pointer private, so this class holds a second one to the same Recording.
  // The base is initialized first, hence r is copied before it is moved from.
  explicit AnsweringChannel(std::shared_ptr<Recording> r) : RecordingChannel(r), recording(std::move(r)) {}
  bool Execute(const std::string& command) override {
    const std::size_t marker = command.find("Size=size(");
    if (marker != std::string::npos) {
      const std::string name = command.substr(0, marker);
      // Compares the whole command, not just the marker, so the exact text built by GetMatrix is
      // checked too. For an unknown variable no size is stored, and the read of the size that
      // follows fails.
      if (command == name + "Size=size(" + name + ");" && recording->variables.count(name)) {
        const Matrix& v = recording->variables[name];
        // A stored 2-by-1 "data" gives "dataSize" the values 2 and 1. The reference v stays valid,
        // because inserting into a std::map does not move its elements.
        recording->variables[name + "Size"] = {1, 2, {double(v.rows), double(v.cols)}, {0, 0}, false};
      }
    }
    return RecordingChannel::Execute(command);
  }

 private:
  std::shared_ptr<Recording> recording;
};

// title('[8-Jan-09 @ 3:04:05pm]',...): day and hour without a leading zero, lower-case am/pm.
bool IsTimeStampTitle(const std::string& command) {
  int day = 0, year = 0, hour = 0, minute = 0, second = 0, used = 0;
  char month[4] = "", half[3] = "";
  const char* text = command.c_str();
  // Seven conversions are expected, as %n does not count. If the text after am or pm differs, the
  // result is still 7 but used remains 0, and the final comparison with the rest of the command
  // fails.
  if (std::sscanf(text, "title('[%d-%3[A-Za-z]-%d @ %d:%d:%d%2[apm]]'%n", &day, month, &year, &hour, &minute,
                  &second, half, &used) != 7)
    return false;
  // Index 8 is the first character after "title('[", the start of the day.
  const bool noLeadingZeros = text[8] != '0' && command.find("@ 0") == std::string::npos;
  return noLeadingZeros && day >= 1 && day <= 31 && hour >= 1 && hour <= 12 && std::strlen(month) == 3 &&
         (std::strcmp(half, "am") == 0 || std::strcmp(half, "pm") == 0) &&
         std::strcmp(text + used, ",'HorizontalAlignment','right','Color','blue');") == 0;
}

// Gives each test a fresh graph on a recording channel. The recording is declared before the graph
// because the graph's initializer uses it.
class Plotting : public testing::Test {
 protected:
  std::shared_ptr<Recording> recording = std::make_shared<Recording>();
  std::unique_ptr<MGraph> graph =
      std::make_unique<MGraph>("my_run\\a", std::make_unique<AnsweringChannel>(recording));
  const std::vector<std::string>& commands() const { return recording->commands; }
  bool Sent(const std::string& command) const {
    return std::find(commands().begin(), commands().end(), command) != commands().end();
  }
};

// Pins the complete command sequence of one plot. Figure 0 becomes 1 in a new graph, and the null
// texts bring out the default title and labels. The matrix transfer is no command, so it is
// checked through variables.
TEST_F(Plotting, AFigureIsOpenedStampedPlottedTitledAndLabelled) {
  auto v = MakeVector<VecReal32>({1.f, 2.f, 3.f});
  graph->Plot(v, 0, nullptr, nullptr, nullptr, "r.");
  const std::vector<std::string> expected = {
      "figure(1);",
      "set(gcf,'DoubleBuffer','on')",
      "oldunits = get( gcf, 'Units' ); oldaxes = (gca);",
      "set(get(ax1,'Title'),'Visible','off')",
      "ax1=axes('Units','Normal','Position',[ 0.99 -0.02 .01 .01] ,'Visible','off');",
      "set(get(ax1,'Title'),'Visible','on')",
      "",  // the time stamp, checked below
      "set(get(fax1,'Title'),'Visible','off')",
      "fax1=axes('Units','Normal','Position',[ 0 -0.02 .01 .01] ,'Visible','off');",
      "set(get(fax1,'Title'),'Visible','on')",
      "title('my\\_run\\\\a','HorizontalAlignment','left','Color','blue');",
      "set( gcf, 'Units', oldunits ); axes(oldaxes);",
      "f1t = reshape(f1,1,3);",
      "plot(f1, 'r.'); grid on; zoom on;",
      "title('Figure 1: n=3','FontSize',13,'Color','red');",
      "xlabel('x-axis','FontSize',12,'FontWeight','bold');",
      "ylabel('y-axis','FontSize',12,'FontWeight','bold');",
  };
  // ASSERT ends the test on a wrong count, so the loop below cannot index past the recorded
  // commands.
  ASSERT_EQ(commands().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // The stamp depends on the clock, so its form is checked instead of a fixed text.
    if (i == 6) {
      EXPECT_TRUE(IsTimeStampTitle(commands()[i])) << commands()[i];
    } else {
      EXPECT_EQ(commands()[i], expected[i]) << i;
    }
  }
  const Matrix& f1 = recording->variables.at("f1");
  EXPECT_EQ(f1.rows, 3);
  EXPECT_EQ(f1.cols, 1);
  EXPECT_FALSE(f1.complex);
  EXPECT_EQ(f1.real, (std::vector<double>{1, 2, 3}));
}

// Zero continues after the highest number used so far, not after the last one: 7 and then 3 are
// followed by 8.
TEST_F(Plotting, FigureNumbersCountOnFromTheHighestUsed) {
  auto v = MakeVector<VecCplx32>({Cplx32{1, 2}});
  graph->Plot(v, 0, "a", "b", "c", nullptr);
  graph->Plot(v, 0, "a", "b", "c", nullptr);
  graph->Plot(v, 7, "a", "b", "c", nullptr);
  graph->Plot(v, 3, "a", "b", "c", nullptr);
  graph->Plot(v, 0, "a", "b", "c", nullptr);
  std::vector<std::string> figures;
  // rfind with position 0 can match only at the start, so this picks the commands that begin with
  // "figure(".
  for (const auto& c : commands())
    if (c.rfind("figure(", 0) == 0) figures.push_back(c);
  EXPECT_EQ(figures,
            (std::vector<std::string>{"figure(1);", "figure(2);", "figure(7);", "figure(3);", "figure(8);"}));
  EXPECT_TRUE(Sent("plot(real(f8), imag(f8)); grid on; zoom on;"));
  EXPECT_TRUE(Sent("title('a','FontSize',13,'Color','red');"));
  EXPECT_TRUE(Sent("xlabel('b','FontSize',12,'FontWeight','bold');"));
  EXPECT_TRUE(recording->variables.at("f8").complex);
  EXPECT_EQ(recording->variables.at("f8").imaginary, (std::vector<double>{2}));
}

// Gives each plot a figure number of its own, so the variables f1 to f9 show which overload sent
// what.
TEST_F(Plotting, EveryPlotFormSendsItsDataAndCommand) {
  auto c32 = MakeVector<VecCplx32>({Cplx32{1, 2}, Cplx32{3, 4}});
  auto c64 = MakeVector<VecCplx64>({Cplx64{5, 6}});
  auto x32 = MakeVector<VecReal32>({1.f, 2.f}), y32 = MakeVector<VecReal32>({3.f, 4.f});
  auto x64 = MakeVector<VecReal64>({1.0, 2.0}), y64 = MakeVector<VecReal64>({5.0, 6.0});
  float fx[] = {1, 2, 3}, fy[] = {4, 5, 6};
  double dx[] = {7, 8}, dy[] = {9, 10};
  graph->PlotReal(c32, 1, "t", "x", "y", "g");
  graph->PlotImag(c32, 2, "t", "x", "y", nullptr);
  graph->Plot(c64, 3, "t", "x", "y", nullptr);
  graph->Plot(fx, 3, 4, nullptr, nullptr, nullptr, nullptr);
  graph->Plot(dx, 2, 5, nullptr, nullptr, nullptr, nullptr);
  graph->Plot(x32, y32, 6, nullptr, nullptr, nullptr, "b-");
  graph->Plot(x64, y64, 7, nullptr, nullptr, nullptr, nullptr);
  graph->Plot(fx, fy, 3, 8, nullptr, nullptr, nullptr, nullptr);
  graph->Plot(dx, dy, 2, 9, nullptr, nullptr, nullptr, nullptr);
  for (const char* c : {"plot(real(f1), 'g'); grid on; zoom on;", "plot(imag(f2)); grid on; zoom on;",
                        "plot(real(f3), imag(f3)); grid on; zoom on;", "plot(f4); grid on; zoom on;",
                        "title('Figure 4: n=3','FontSize',13,'Color','red');", "plot(f5); grid on; zoom on;",
                        "plot(f6(:,1), f6(:,2), 'b-'); grid on; zoom on;",
                        "title('Figure 6: n=2','FontSize',13,'Color','red');",
                        "plot(f9(:,1), f9(:,2)); grid on; zoom on;", "f3t = reshape(f3,1,1);"}) {
    EXPECT_TRUE(Sent(c)) << c;
  }
  // Data sent as pairs gets no row copy, unlike single columns such as f3.
  EXPECT_FALSE(Sent("f6t = reshape(f6,1,2);"));
  const Matrix& f6 = recording->variables.at("f6");
  EXPECT_EQ(f6.rows, 2);
  EXPECT_EQ(f6.cols, 2);
  // The points (1,3) and (2,4) are sent as rows; the recording lists them by column, all x before
  // all y.
  EXPECT_EQ(f6.real, (std::vector<double>{1, 2, 3, 4}));
  EXPECT_EQ(recording->variables.at("f8").real, (std::vector<double>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(recording->variables.at("f5").real, (std::vector<double>{7, 8}));
}

// Sends doubles and reads them back as floats; the chosen values are exact in both types, so plain
// equality holds.
TEST_F(Plotting, SendReturnsTheCountAndVectorsReadBack) {
  auto v = MakeVector<VecCplx64>({Cplx64{1.5, -2}, Cplx64{3, 4}});
  EXPECT_EQ(graph->Send("data", v), 2);
  EXPECT_TRUE(Sent("datat = reshape(data,1,2);"));
  VecCplx32 back;
  graph->GetVecCplx32("data", back, nullptr);
  EXPECT_EQ(Elements(back), (std::vector<Cplx32>{{1.5f, -2.f}, {3.f, 4.f}}));
  EXPECT_TRUE(Sent("dataSize=size(data);"));
  // The vector still holds two elements from the read before, so this shows that a failed read
  // empties it.
  graph->GetVecCplx32("missing", back, nullptr);
  EXPECT_EQ(back.GetSize(), 0);
  graph->Say("disp(1)");
  EXPECT_EQ(commands().back(), "disp(1)");
}

TEST_F(Plotting, QuotesInTextsAreDoubledAndTheSessionQuitsAtTheEnd) {
  auto v = MakeVector<VecReal32>({1.f});
  graph->Plot(v, 0, "it's", nullptr, nullptr, nullptr);
  EXPECT_TRUE(Sent("title('it''s','FontSize',13,'Color','red');"));
  // Destroying the graph must send exactly one Quit; the fixture's own pointer keeps the recording
  // alive for the check.
  graph.reset();
  EXPECT_EQ(recording->quits, 1);
}

// The shell's "command -v" exits with 0 only if it finds the program; its output is discarded.
bool InterpreterInstalled() {
  return system("command -v octave-cli >/dev/null 2>&1") == 0;
}

// A null channel stands for a session that could not be started. The constructors that start
// Octave themselves can be tested for failure only where it is not installed.
TEST(MGraph, WithoutASessionConstructionFailsWithAccessError) {
  EXPECT_DSPL_THROW(MGraph("caption", nullptr), DSPL_MATLAB_ACCESS_ERROR);
  if (!InterpreterInstalled()) {
    EXPECT_DSPL_THROW(MGraph("caption"), DSPL_MATLAB_ACCESS_ERROR);
    EXPECT_DSPL_THROW(MGraph(), DSPL_MATLAB_ACCESS_ERROR);
    CMatlabEngine engine(false);
    EXPECT_FALSE(engine.IsConnected());
    // An engine without a channel does not throw; its calls return 1.
    EXPECT_EQ(engine.Execute("x=1;"), 1);
  }
}

// The width and height of a PNG file's header chunk, or nothing when the bytes are no PNG file.
std::optional<std::pair<unsigned, unsigned>> PngSize(const std::string& bytes) {
  constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
  // 24 bytes cover the 8-byte signature, the chunk's length and type, and the width and height at
  // offsets 16 and 20.
  if (bytes.size() < 24 || bytes.compare(0, 8, kSignature, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0) {
    return std::nullopt;
  }
  const auto word = [&bytes](std::size_t at) {
    unsigned value = 0;
    // PNG numbers have the highest byte first: 00 00 01 F4 gives 1 * 256 + 244 = 500. The cast
    // keeps bytes above 127 from being sign-extended.
    for (std::size_t i = at; i < at + 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[i]);
    return value;
  };
  return std::make_pair(word(16), word(20));
}

// Runs the whole path with a real interpreter, from the vector to an image file in a temporary
// working directory.
TEST(MGraphInOctave, AFigureIsDrawnAndSavedAsAPngFile) {
  if (!InterpreterInstalled()) GTEST_SKIP() << "octave-cli is not installed";
  dsp_testing::ScopedCurrentDirectory folder;
  const std::string png = (folder.path() / "figure.png").string();
  VecCplx32 readBack;
  {
    // The inner scope ends the session before the file is opened, as the graph's destructor sends
    // Quit.
    MGraph graph("png check");
    auto v = MakeVector<VecReal32>({0.f, 0.8f, 1.f, 0.3f, -0.6f, -1.f, -0.4f});
    graph.Plot(v, 1, "A sine", "x", "sin(x)", "*-");
    // The gnuplot toolkit, the one that prints without a display, writes PNG through cairo.
    graph.Say(
        ("if strcmp(graphics_toolkit(), 'gnuplot'), device = '-dpngcairo'; else, device = '-dpng'; end; "
         "print(1, device, '" +
         png + "'); done = [1 2 3];")
            .c_str());
    // The variable is assigned after print in the same command text, so reading it back shows that
    // the session got that far.
    graph.GetVecCplx32("done", readBack, nullptr);
  }

  EXPECT_EQ(readBack.GetSize(), 3) << "the session ran the commands";
  std::ifstream in(png, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto size = PngSize(bytes);
  // ASSERT, because the checks below dereference size. Their limits are wide, as the exact
  // dimensions depend on the toolkit and its settings.
  ASSERT_TRUE(size.has_value()) << "no PNG file at " << png;
  EXPECT_GE(size->first, 100u);
  EXPECT_GE(size->second, 100u);
  EXPECT_LE(size->first, 10000u);
  EXPECT_LE(size->second, 10000u);
  EXPECT_GT(bytes.size(), 2000u) << "a figure with axes, a curve and texts";
  EXPECT_LT(bytes.size(), 10000000u);
}

// Execute returns 0 even for a command that Octave rejects: the status tells that the session took
// the command, not that it worked.
TEST(MGraphInOctave, AFailingCommandLeavesTheSessionRunningAndQuotesAndEscapesArriveAsWritten) {
  if (!InterpreterInstalled()) GTEST_SKIP() << "octave-cli is not installed";
  CMatlabEngine engine(false);
  ASSERT_TRUE(engine.IsConnected());

  EXPECT_EQ(engine.Execute("set(gcf, 'NoSuchProperty', 'on')"), 0);
  // Octave receives \n as two characters within single quotes, and sprintf turns them into one
  // line end. A change to the quotes or the backslash on the way would alter the count in y.
  EXPECT_EQ(engine.Execute("x = [1 2]; y = numel(sprintf('%s\\n', \"q\"));"), 0);

  std::vector<double> x;
  std::vector<double> y;
  EXPECT_EQ(engine.GetFullMatrix("x", 1, 2, x), 0);
  EXPECT_EQ(x, (std::vector<double>{1, 2}));
  EXPECT_EQ(engine.GetFullMatrix("y", 1, 1, y), 0);
  EXPECT_EQ(y, (std::vector<double>{2})) << "'q' and the line end that printf makes of \\n";
}

// Covers the size checks made before the channel is called. The first call has parts of unequal
// length, the second has one value for two places; both return 1.
TEST(CMatlabEngine, TransfersWhoseBuffersDoNotFitAreSkipped) {
  auto recording = std::make_shared<Recording>();
  CMatlabEngine engine(std::make_unique<RecordingChannel>(recording));
  EXPECT_EQ(engine.PutFullMatrix("a", {1, 2}, {1}, 2, 1), 1);
  EXPECT_EQ(engine.PutFullMatrix("a", {1}, {1}, 2, 1), 1);
  EXPECT_EQ(engine.PutFullMatrix("a", {1, 2, 3, 4, 5, 6}, 2, 3), 0);
  EXPECT_EQ(recording->variables.at("a").real, (std::vector<double>{1, 4, 2, 5, 3, 6}));
  std::vector<double> real;
  EXPECT_EQ(engine.GetFullMatrix("a", 2, 4, real), 0);
  // Asking for 2 by 4 where 2 by 3 is stored yields the stored values in column order, then zeros
  // up to eight.
  EXPECT_EQ(real, (std::vector<double>{1, 4, 2, 5, 3, 6, 0, 0}));
  EXPECT_EQ(engine.GetFullMatrix("b", 1, 1, real), 1);
}

}  // namespace
