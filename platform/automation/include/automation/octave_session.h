// A numeric-computing session driven through a pipe: Octave's command-line interpreter
// ("octave-cli") started as a child process, taking commands on its standard input. Matrices
// go in as assignment commands and come back as text written between markers.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace automation {

class OctaveSession {
 public:
  // A running session, or null when octave-cli is not installed or does not start.
  static std::unique_ptr<OctaveSession> Start();
  ~OctaveSession();
  OctaveSession(const OctaveSession&) = delete;
  OctaveSession& operator=(const OctaveSession&) = delete;

  // Sends one command (it may span lines); false when the session is gone. A command that fails
  // in the interpreter leaves the session running.
  bool Execute(const std::string& command);
  // name = a rows × cols matrix, element (r, c) = real[r·cols + c] (+ i·imaginary[…] when
  // imaginary is not null).
  bool PutFullMatrix(const std::string& name, const double* real, const double* imaginary, int rows,
                     int cols);
  // The named variable's shape and values, column by column; false when it does not exist or
  // is not two-dimensional.
  bool GetFullMatrix(const std::string& name, int& rows, int& cols, std::vector<double>& real,
                     std::vector<double>& imaginary);
  // Ends the session (the interpreter exits); later calls fail.
  bool Quit();

 private:
  OctaveSession(pid_t child, int input, int output);
  bool ReadLine(std::string& line);

  pid_t child;
  int input;
  int output;
  std::string pending;
};

}  // namespace automation
