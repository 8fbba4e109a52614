/*
 * Draws data as numbered figures by sending Octave matrices and plot commands over a
 * MatlabChannel. MGraph owns a CMatlabEngine, which checks arguments, forwards to its channel and
 * reports 0 for success and 1 for failure. The Plot overloads supply a command template and a Send
 * call to DrawFigure, which opens and stamps the figure, sends the data as variable "f" plus the
 * figure number, plots it, then adds title and labels. The highest figure number, the time stamp
 * and the caption are kept in the MGraph between these steps. Matrices are handed to the channel
 * row by row and come back column by column.
 */
#include "dspl/mgraph.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>

#include "octave_channel.h"

namespace DSPL {
namespace {

constexpr std::size_t kMaxCaption = 63;

// Text inside a quoted literal of the command language: a quote is doubled.
std::string Quoted(const char* text) {
  std::string out;
  // Works one character at a time, so "it's" becomes "it''s" and the literal around it is not
  // ended early.
  for (const char* p = text; *p; ++p) out += *p == '\'' ? std::string("''") : std::string(1, *p);
  return out;
}

// The caption for the text interpreter of figures: "\" doubled, "_" escaped, at most 63
// characters (an escape is never cut in half).
std::string EscapeCaption(const char* caption) {
  std::string out;
  // A null caption is treated as empty. The quote is doubled here as well, since PlotTimeDate puts
  // the result into a quoted literal without calling Quoted.
  for (const char* p = caption ? caption : ""; *p; ++p) {
    const std::string piece = *p == '\\'   ? "\\\\"
                              : *p == '_'  ? "\\_"
                              : *p == '\'' ? "''"
                                           : std::string(1, *p);
    // The limit counts the escaped text: after 62 plain characters a "_" would make 64, so the
    // caption ends at 62 and nothing after it is taken.
    if (out.size() + piece.size() > kMaxCaption) break;
    out += piece;
  }
  return out;
}

// Replaces every "{n}" by name and "{s}" by the style text.
std::string Fill(std::string format, const std::string& name, const std::string& style) {
  // The name goes in before the style, so a "{n}" inside a style text stays as written.
  for (const auto& [key, value] : {std::pair<std::string, std::string>{"{n}", name}, {"{s}", style}}) {
    // The search resumes behind the inserted value, so a value that contains its own key cannot
    // make the loop run forever.
    for (std::size_t at = format.find(key); at != std::string::npos; at = format.find(key, at + value.size()))
      format.replace(at, key.size(), value);
  }
  return format;
}

// Drops at most one zero: "03:04:05" becomes "3:04:05", while "12:00:00" is returned unchanged.
std::string WithoutLeadingZero(const char* text) {
  return text[0] == '0' ? text + 1 : text;
}

// Null data or a count of zero or less gives an empty vector, which SendColumn then sends as a
// matrix with no rows.
template <class T>
std::vector<double> Widened(const T* data, int n) {
  return data && n > 0 ? std::vector<double>(data, data + n) : std::vector<double>();
}

// Appends to both vectors, so callers pass them in empty; index i of re and im then belongs to the
// same element.
template <class V>
void SplitParts(const V& v, std::vector<double>& re, std::vector<double>& im) {
  for (int i = 0; i < v.GetSize(); ++i) re.push_back(v[i].re), im.push_back(v[i].im);
}

// Lays the points out as the rows of an n-by-2 matrix: x = 1, 2 and y = 3, 4 give 1, 3, 2, 4. If
// either pointer is null the result is empty.
template <class T>
std::vector<double> Interleaved(const T* x, const T* y, int n) {
  std::vector<double> pairs;
  for (int i = 0; x && y && i < n; ++i) pairs.push_back(x[i]), pairs.push_back(y[i]);
  return pairs;
}

// Templates for Fill. "{n}" becomes the variable name; "{s}" becomes either nothing or a comma and
// the quoted style, which is why no comma stands before it here.
constexpr const char* kComplexPlot = "plot(real({n}), imag({n}){s}); grid on; zoom on;";
constexpr const char* kRealPartPlot = "plot(real({n}){s}); grid on; zoom on;";
constexpr const char* kImagPartPlot = "plot(imag({n}){s}); grid on; zoom on;";
constexpr const char* kValuePlot = "plot({n}{s}); grid on; zoom on;";
// Expects the two-column matrix that SendPairs sends: column 1 is x and column 2 is y.
constexpr const char* kPairPlot = "plot({n}(:,1), {n}(:,2){s}); grid on; zoom on;";

}  // namespace

MatlabChannel::~MatlabChannel() = default;

// ---- engine ---------------------------------------------------------------------------------

CMatlabEngine::CMatlabEngine(bool) : channel(detail::ConnectOctave()) {}

// A null channel is accepted; the engine then counts as not connected and its calls return 1.
CMatlabEngine::CMatlabEngine(std::unique_ptr<MatlabChannel> c) : channel(std::move(c)) {}

CMatlabEngine::~CMatlabEngine() = default;

int CMatlabEngine::Execute(const char* command) {
  // The tests run left to right, so a null command never reaches the conversion to std::string.
  return Status(channel && command && channel->Execute(command));
}

int CMatlabEngine::PutFullMatrix(const char* name, const std::vector<double>& real,
                                 const std::vector<double>& imaginary, int rows, int columns) {
  // Multiplied as long long, because the product of two int sizes can exceed the range of int.
  const long long count = static_cast<long long>(rows) * columns;
  // The channel gets bare pointers, so the sizes must be checked here: both parts equally long and
  // at least rows times columns values. Surplus values are allowed.
  if (!channel || !name || rows < 0 || columns < 0 || real.size() != imaginary.size() ||
      static_cast<long long>(real.size()) < count)
    return 1;
  return Status(channel->PutFullMatrix(name, real.data(), imaginary.data(), rows, columns));
}

int CMatlabEngine::PutFullMatrix(const char* name, const std::vector<double>& real, int rows, int columns) {
  if (!channel || !name || rows < 0 || columns < 0 ||
      static_cast<long long>(real.size()) < static_cast<long long>(rows) * columns)
    return 1;
  // The null imaginary pointer tells the channel that the matrix is real.
  return Status(channel->PutFullMatrix(name, real.data(), nullptr, rows, columns));
}

// Shared by the read methods. The caller's rows and columns fix only the length of the result; the
// size found in the session is not compared with them. On failure the output vectors are left
// untouched.
int CMatlabEngine::Read(const char* name, int rows, int columns, std::vector<double>& real,
                        std::vector<double>* imaginary) {
  int foundRows = 0, foundColumns = 0;
  std::vector<double> re, im;
  if (!channel || !name || rows < 0 || columns < 0 ||
      !channel->GetFullMatrix(name, foundRows, foundColumns, re, im))
    return 1;
  const std::size_t count = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
  // Cuts or zero-fills to exactly count values: a 2-by-3 matrix read as 2 by 4 gives its six
  // values and two zeros. Both parts therefore come out equally long, even when the channel
  // returned fewer imaginary values.
  const auto fill = [&](std::vector<double>& out, const std::vector<double>& values) {
    out.assign(count, 0);
    std::copy_n(values.begin(), std::min(count, values.size()), out.begin());
  };
  fill(real, re);
  if (imaginary) fill(*imaginary, im);
  return 0;
}

int CMatlabEngine::GetFullMatrix(const char* name, int rows, int columns, std::vector<double>& real) {
  return Read(name, rows, columns, real, nullptr);
}

int CMatlabEngine::GetFullMatrix(const char* name, int rows, int columns, std::vector<double>& real,
                                 std::vector<double>& imaginary) {
  return Read(name, rows, columns, real, &imaginary);
}

// Asks the session for the size first, through a helper variable: for "data" it runs
// "dataSize=size(data);", reads that as 1 by 2, then reads the matrix itself. An existing session
// variable of the helper's name is overwritten.
int CMatlabEngine::GetMatrix(const char* name, int& rows, int& columns, std::vector<double>& real,
                             std::vector<double>* imaginary) {
  if (!name) return 1;
  const std::string sizeName = std::string(name) + "Size";
  std::vector<double> size;
  int status = Execute((sizeName + "=size(" + name + ");").c_str());
  if (status == 0) status = GetFullMatrix(sizeName.c_str(), 1, 2, size);
  if (status != 0) return status;
  // Reading with 1 by 2 guarantees two elements in size. The caller's rows and columns are set
  // before the last read, so they can change even if that read fails.
  rows = static_cast<int>(size[0]);
  columns = static_cast<int>(size[1]);
  return Read(name, rows, columns, real, imaginary);
}

int CMatlabEngine::Quit() {
  return Status(channel && channel->Quit());
}

// ---- graph ----------------------------------------------------------------------------------

MGraph::MGraph() : MGraph(nullptr) {}

MGraph::MGraph(const char* caption) : MGraph(caption, detail::ConnectOctave()) {}

// The other constructors end up here. When it throws, the destructor does not run, so Quit is not
// sent to a session that was never reached.
MGraph::MGraph(const char* text, std::unique_ptr<MatlabChannel> channel)
    : engine(std::make_unique<CMatlabEngine>(std::move(channel))), caption(EscapeCaption(text)) {
  if (!engine->IsConnected()) throw DSPLException(DSPL_MATLAB_ACCESS_ERROR);
}

MGraph::~MGraph() {
  if (engine->IsConnected()) engine->Quit();
}

// The status is dropped, so a command that fails does not stop the sequence it belongs to.
void MGraph::Say(const char* command) {
  engine->Execute(command);
}

// Sends an n-by-1 matrix and also creates a row copy with "t" added to the name: two values in
// "data" give "datat = reshape(data,1,2);". Using reshape keeps complex values as they are,
// whereas the ' operator would conjugate them. The returned count does not tell whether the
// transfer succeeded.
int MGraph::SendColumn(const char* name, const std::vector<double>& re, const std::vector<double>* im) {
  const int n = static_cast<int>(re.size());
  if (im) {
    engine->PutFullMatrix(name, re, *im, n, 1);
  } else {
    engine->PutFullMatrix(name, re, n, 1);
  }
  const std::string row = std::string(name) + "t = reshape(" + name + ",1," + std::to_string(n) + ");";
  engine->Execute(row.c_str());
  return n;
}

// Takes the layout made by Interleaved, two values to a row, and returns the number of points.
// Unlike SendColumn it creates no row copy.
int MGraph::SendPairs(const char* name, std::vector<double> pairs) {
  const int n = static_cast<int>(pairs.size() / 2);
  engine->PutFullMatrix(name, pairs, n, 2);
  return n;
}

int MGraph::Send(const char* name, const VecCplx32& v) {
  std::vector<double> re, im;
  SplitParts(v, re, im);
  return SendColumn(name, re, &im);
}

int MGraph::Send(const char* name, const VecCplx64& v) {
  std::vector<double> re, im;
  SplitParts(v, re, im);
  return SendColumn(name, re, &im);
}

int MGraph::Send(const char* name, const VecReal32& v) {
  return SendColumn(name, Widened(v.GetPtr(), v.GetSize()), nullptr);
}
int MGraph::Send(const char* name, const VecReal64& v) {
  return SendColumn(name, Widened(v.GetPtr(), v.GetSize()), nullptr);
}
int MGraph::Send(const char* name, const float* data, int n) {
  return SendColumn(name, Widened(data, n), nullptr);
}
int MGraph::Send(const char* name, const double* data, int n) {
  return SendColumn(name, Widened(data, n), nullptr);
}

int MGraph::Send(const char* name, const VecReal32& x, const VecReal32& y) {
  // Only as many points are sent as the shorter vector has, so neither is read past its end.
  return SendPairs(name, Interleaved(x.GetPtr(), y.GetPtr(), std::min(x.GetSize(), y.GetSize())));
}

int MGraph::Send(const char* name, const VecReal64& x, const VecReal64& y) {
  return SendPairs(name, Interleaved(x.GetPtr(), y.GetPtr(), std::min(x.GetSize(), y.GetSize())));
}

int MGraph::Send(const char* name, const float* x, const float* y, int n) {
  return SendPairs(name, Interleaved(x, y, n));
}
int MGraph::Send(const char* name, const double* x, const double* y, int n) {
  return SendPairs(name, Interleaved(x, y, n));
}

// Zero asks for the next free number and is replaced in the caller's variable; a larger number
// raises the mark. Requests 0, 0, 7, 3, 0 give figures 1, 2, 7, 3, 8.
void MGraph::UpdateFigNum(int& figure) {
  if (figure == 0) {
    figure = ++highestFigure;
  } else if (figure > highestFigure) {
    highestFigure = figure;
  }
}

// Stores a local-time stamp such as "[8-Jan-09 @ 3:04:05pm]" in timeStamp, where PlotTimeDate
// picks it up.
void MGraph::GetTickCount() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char date[32] = "", clock[32] = "", half[8] = "";
  std::strftime(date, sizeof date, "%d-%b-%y", &local);
  std::strftime(clock, sizeof clock, "%I:%M:%S", &local);
  std::strftime(half, sizeof half, "%p", &local);
  std::string suffix = half;
  // The parameter is unsigned char because std::tolower is undefined for negative values other
  // than EOF.
  std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  timeStamp = "[" + WithoutLeadingZero(date) + " @ " + WithoutLeadingZero(clock) + suffix + "]";
}

// Renews the stamp each time a figure is opened, so it must run before PlotTimeDate.
void MGraph::Figure(int figure) {
  Say(("figure(" + std::to_string(figure) + ");").c_str());
  GetTickCount();
}

// Writes the stamp at the right and the caption at the left below the plot, as titles of two tiny
// invisible axes. The handles carry the figure number, as ax1 and fax1, so a later call for the
// same figure can hide the old titles first. On the first call they do not exist yet; that command
// fails on its own and the next ones still run.
void MGraph::PlotTimeDate(int figure) {
  const std::string n = std::to_string(figure);
  const std::string commands[] = {
      "oldunits = get( gcf, 'Units' ); oldaxes = (gca);",
      "set(get(ax" + n + ",'Title'),'Visible','off')",
      "ax" + n + "=axes('Units','Normal','Position',[ 0.99 -0.02 .01 .01] ,'Visible','off');",
      "set(get(ax" + n + ",'Title'),'Visible','on')",
      "title('" + timeStamp + "','HorizontalAlignment','right','Color','blue');",
      "set(get(fax" + n + ",'Title'),'Visible','off')",
      "fax" + n + "=axes('Units','Normal','Position',[ 0 -0.02 .01 .01] ,'Visible','off');",
      "set(get(fax" + n + ",'Title'),'Visible','on')",
      "title('" + caption + "','HorizontalAlignment','left','Color','blue');",
      "set( gcf, 'Units', oldunits ); axes(oldaxes);",
  };
  for (const std::string& command : commands) Say(command.c_str());
}

void MGraph::PrePlot(int& figure) {
  // The number must be settled first, and the figure opened before the commands that use gcf,
  // which means the current figure.
  UpdateFigNum(figure);
  Figure(figure);
  Say("set(gcf,'DoubleBuffer','on')");
  PlotTimeDate(figure);
}

// A null title gives a default such as "Figure 1: n=3", with n the count returned by Send. In a
// given title only quotes are changed.
void MGraph::PlotTitle(int figure, int n, const char* title) {
  const std::string text =
      title ? Quoted(title) : "Figure " + std::to_string(figure) + ": n=" + std::to_string(n);
  Say(("title('" + text + "','FontSize',13,'Color','red');").c_str());
}

// Null selects the default label, while an empty string stays an empty label.
void MGraph::PlotXlabel(const char* label) {
  Say(("xlabel('" + Quoted(label ? label : "x-axis") + "','FontSize',12,'FontWeight','bold');").c_str());
}

void MGraph::PlotYlabel(const char* label) {
  Say(("ylabel('" + Quoted(label ? label : "y-axis") + "','FontSize',12,'FontWeight','bold');").c_str());
}

// The common path of the Plot methods. For figure 0 in a new graph with style "r.", PrePlot sets
// the local figure to 1, the data goes out as "f1", and the command is "plot(f1, 'r.'); grid on;
// zoom on;". The caller is not told the chosen number.
template <class SendData>
void MGraph::DrawFigure(int figure, const PlotText& text, const char* plotFormat, SendData sendData) {
  PrePlot(figure);
  const std::string name = "f" + std::to_string(figure);
  const int n = sendData(name.c_str());
  const std::string style = text.style ? ", '" + Quoted(text.style) + "'" : "";
  Say(Fill(plotFormat, name, style).c_str());
  // Title and labels follow the plot command, because plot resets the axes and would remove texts
  // set earlier.
  PlotTitle(figure, n, text.title);
  PlotXlabel(text.xLabel);
  PlotYlabel(text.yLabel);
}

// Draws the values in the complex plane, real part across and imaginary part up.
void MGraph::Plot(VecCplx32& v, int figure, const char* title, const char* xLabel, const char* yLabel,
                  const char* style) {
  DrawFigure(figure, {title, xLabel, yLabel, style}, kComplexPlot,
             [&](const char* name) { return Send(name, v); });
}

void MGraph::Plot(VecCplx64& v, int figure, const char* title, const char* xLabel, const char* yLabel,
                  const char* style) {
  DrawFigure(figure, {title, xLabel, yLabel, style}, kComplexPlot,
             [&](const char* name) { return Send(name, v); });
}

void MGraph::PlotReal(VecCplx32& v, int figure, const char* title, const char* xLabel, const char* yLabel,
                      const char* style) {
  DrawFigure(figure, {title, xLabel, yLabel, style}, kRealPartPlot,
             [&](const char* name) { return Send(name, v); });
}

void MGraph::PlotImag(VecCplx32& v, int figure, const char* title, const char* xLabel, const char* yLabel,
                      const char* style) {
  DrawFigure(figure, {title, xLabel, yLabel, style}, kImagPartPlot,
             [&](const char* name) { return Send(name, v); });
}

void MGraph::Plot(VecReal32& v, int figure, const char* title, const char* xLabel, const char* yLabel,
                  const char* style) {
  DrawFigure(figure, {title, xLabel, yLabel, style}, kValuePlot,
             [&](const char* name) { return Send(name, v); });
}

// The array must hold at least n values; they are drawn against their index, counted from 1.
void MGraph::Plot(float* data, int n, int figure, const char* title, const char* xLabel, const char* yLabel,
                  const char* style) {
  DrawFigure(figure, {title, xLabel, yLabel, style}, kValuePlot,
             [&](const char* name) { return Send(name, data, n); });
}

void MGraph::Plot(double* data, int n, int figure, const char* title, const char* xLabel, const char* yLabel,
                  const char* style) {
  DrawFigure(figure, {title, xLabel, yLabel, style}, kValuePlot,
             [&](const char* name) { return Send(name, data, n); });
}

void MGraph::Plot(VecReal32& x, VecReal32& y, int figure, const char* title, const char* xLabel,
                  const char* yLabel, const char* style) {
  DrawFigure(figure, {title, xLabel, yLabel, style}, kPairPlot,
             [&](const char* name) { return Send(name, x, y); });
}

void MGraph::Plot(VecReal64& x, VecReal64& y, int figure, const char* title, const char* xLabel,
                  const char* yLabel, const char* style) {
  DrawFigure(figure, {title, xLabel, yLabel, style}, kPairPlot,
             [&](const char* name) { return Send(name, x, y); });
}

// Both arrays must hold at least n values; point i is (x[i], y[i]).
void MGraph::Plot(float* x, float* y, int n, int figure, const char* title, const char* xLabel,
                  const char* yLabel, const char* style) {
  DrawFigure(figure, {title, xLabel, yLabel, style}, kPairPlot,
             [&](const char* name) { return Send(name, x, y, n); });
}

void MGraph::Plot(double* x, double* y, int n, int figure, const char* title, const char* xLabel,
                  const char* yLabel, const char* style) {
  DrawFigure(figure, {title, xLabel, yLabel, style}, kPairPlot,
             [&](const char* name) { return Send(name, x, y, n); });
}

// Reads a session variable into v, column by column if it is a matrix, and narrows the values to
// float. On failure v is emptied, so old contents are not mistaken for a result. The last
// parameter is ignored.
void MGraph::GetVecCplx32(const char* name, VecCplx32& v, const char*) {
  int rows = 0, columns = 0;
  std::vector<double> re, im;
  if (engine->GetMatrix(name, rows, columns, re, &im) != 0) {
    v.Resize(0);
    return;
  }
  v.Resize(static_cast<int>(re.size()));
  for (int i = 0; i < v.GetSize(); ++i) v[i] = {static_cast<float>(re[i]), static_cast<float>(im[i])};
}

}  // namespace DSPL
