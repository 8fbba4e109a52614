// Plotting of intermediate vectors in a running numeric-computing session (MATLAB's command
// language): MGraph puts vectors into the session's base workspace and sends the commands that
// open a numbered figure, plot the data, label and title it and stamp it with the date, time
// and the MGraph's caption. CMatlabEngine is the thin client of the command channel under it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dspl/exception.h"
#include "dspl/export.h"
#include "dspl/vectors.h"

namespace DSPL {

class UnitTestRecorder;

// A command channel into the session: command execution, full-matrix put and get in the base
// workspace, and quit. Each call returns false when it fails.
class DSPL_API MatlabChannel {
 public:
  virtual ~MatlabChannel();
  virtual bool Execute(const std::string& command) = 0;
  // name = rows × cols matrix, element (r, c) = real[r·cols + c]; imaginary null for real data.
  virtual bool PutFullMatrix(const std::string& name, const double* real, const double* imaginary, int rows,
                             int cols) = 0;
  // The variable's shape and values, column by column.
  virtual bool GetFullMatrix(const std::string& name, int& rows, int& cols, std::vector<double>& real,
                             std::vector<double>& imaginary) = 0;
  virtual bool Quit() = 0;
};

// Every operation returns the status of the call: 0 on success, 1 when the engine is not
// connected, the arguments do not fit or the channel reports a failure.
class DSPL_API CMatlabEngine {
 public:
  // Connects to Octave's command-line interpreter when it is installed (the single-instance
  // flag has no meaning there).
  explicit CMatlabEngine(bool singleInstance);
  // Uses the given channel (null: not connected).
  explicit CMatlabEngine(std::unique_ptr<MatlabChannel> channel);
  virtual ~CMatlabEngine();
  CMatlabEngine(const CMatlabEngine&) = delete;
  CMatlabEngine& operator=(const CMatlabEngine&) = delete;

  bool IsConnected() const { return channel != nullptr; }
  int Execute(const char* command);
  // Two rows × columns arrays filled row by row from the buffers, which must hold the same
  // number of values, at least rows · columns.
  int PutFullMatrix(const char* name, const std::vector<double>& real, const std::vector<double>& imaginary,
                    int rows, int columns);
  int PutFullMatrix(const char* name, const std::vector<double>& real, int rows, int columns);
  // real (and imaginary) become rows · columns values, zero-filled, then the variable's values.
  int GetFullMatrix(const char* name, int rows, int columns, std::vector<double>& real);
  int GetFullMatrix(const char* name, int rows, int columns, std::vector<double>& real,
                    std::vector<double>& imaginary);
  // Asks for the variable's size ("<name>Size"), then reads it.
  int GetMatrix(const char* name, int& rows, int& columns, std::vector<double>& real,
                std::vector<double>* imaginary);
  int Quit();

 private:
  int Status(bool ok) const { return ok ? 0 : 1; }
  int Read(const char* name, int rows, int columns, std::vector<double>& real,
           std::vector<double>* imaginary);

  std::unique_ptr<MatlabChannel> channel;
};

class DSPL_API MGraph {
 public:
  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);

  // Connects to the session; DSPL_MATLAB_ACCESS_ERROR when none can be reached (Octave's
  // command-line interpreter is not installed).
  MGraph();
  explicit MGraph(const char* caption);
  // The same over a channel of the caller's choosing (a null channel is not connected).
  MGraph(const char* caption, std::unique_ptr<MatlabChannel> channel);
  // Asks the session to quit.
  virtual ~MGraph();
  MGraph(const MGraph&) = delete;
  MGraph& operator=(const MGraph&) = delete;

  void Say(const char* command);

  // Puts the vector as an n × 1 column named name, then "<name>t" as its 1 × n row; returns n.
  int Send(const char* name, const VecCplx32& v);
  int Send(const char* name, const VecCplx64& v);
  int Send(const char* name, const VecReal32& v);
  int Send(const char* name, const VecReal64& v);
  int Send(const char* name, const float* data, int n);
  int Send(const char* name, const double* data, int n);
  // Puts an n × 2 matrix, x in column 1 and y in column 2; returns n.
  int Send(const char* name, const VecReal32& x, const VecReal32& y);
  int Send(const char* name, const VecReal64& x, const VecReal64& y);
  int Send(const char* name, const float* x, const float* y, int n);
  int Send(const char* name, const double* x, const double* y, int n);

  // Figure 0 means the next figure number; title, labels and style may be null.
  void Plot(VecCplx32& v, int figure, const char* title, const char* xLabel, const char* yLabel,
            const char* style);
  void Plot(VecCplx64& v, int figure, const char* title, const char* xLabel, const char* yLabel,
            const char* style);
  void PlotReal(VecCplx32& v, int figure, const char* title, const char* xLabel, const char* yLabel,
                const char* style);
  void PlotImag(VecCplx32& v, int figure, const char* title, const char* xLabel, const char* yLabel,
                const char* style);
  void Plot(VecReal32& v, int figure, const char* title, const char* xLabel, const char* yLabel,
            const char* style);
  void Plot(float* data, int n, int figure, const char* title, const char* xLabel, const char* yLabel,
            const char* style);
  void Plot(double* data, int n, int figure, const char* title, const char* xLabel, const char* yLabel,
            const char* style);
  void Plot(VecReal32& x, VecReal32& y, int figure, const char* title, const char* xLabel, const char* yLabel,
            const char* style);
  void Plot(VecReal64& x, VecReal64& y, int figure, const char* title, const char* xLabel, const char* yLabel,
            const char* style);
  void Plot(float* x, float* y, int n, int figure, const char* title, const char* xLabel, const char* yLabel,
            const char* style);
  void Plot(double* x, double* y, int n, int figure, const char* title, const char* xLabel,
            const char* yLabel, const char* style);

  // Reads the named variable into v as floats; v becomes empty when it cannot be read.
  void GetVecCplx32(const char* name, VecCplx32& v, const char* ignored);

 private:
  struct PlotText {
    const char* title;
    const char* xLabel;
    const char* yLabel;
    const char* style;
  };
  template <class SendData>
  void DrawFigure(int figure, const PlotText& text, const char* plotFormat, SendData sendData);
  int SendColumn(const char* name, const std::vector<double>& re, const std::vector<double>* im);
  int SendPairs(const char* name, std::vector<double> pairs);
  void UpdateFigNum(int& figure);
  void Figure(int figure);
  void PrePlot(int& figure);
  void PlotTimeDate(int figure);
  void PlotTitle(int figure, int n, const char* title);
  void PlotXlabel(const char* label);
  void PlotYlabel(const char* label);
  void GetTickCount();

  std::unique_ptr<CMatlabEngine> engine;
  int highestFigure = 0;
  std::string caption;
  std::string timeStamp;
};

}  // namespace DSPL
