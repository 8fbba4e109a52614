#include "automation/octave_session.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

extern char** environ;

namespace automation {
namespace {

constexpr const char* kEndMarker = "__automation_end__";
constexpr const char* kMissingMarker = "__automation_missing__";

void CloseIfOpen(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// The command run through eval with an empty error handler: an interpreter that reads its
// commands from a pipe ends at the first error, so a failing command (an unknown property, a
// typing mistake) would otherwise end the session. The text goes in as a double-quoted string.
std::string Guarded(const std::string& command) {
  std::string text = "eval(\"";
  for (const char c : command) {
    switch (c) {
      case '\\':
        text += "\\\\";
        break;
      case '"':
        text += "\\\"";
        break;
      case '\n':
        text += "\\n";
        break;
      default:
        text += c;
    }
  }
  return text + "\", '');";
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// "[a b; c d]" of a row-major buffer.
std::string MatrixLiteral(const double* values, int rows, int cols) {
  std::string text = "[";
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) text += Number(values[static_cast<std::size_t>(r) * cols + c]) + " ";
    if (r + 1 < rows) text += ";";
  }
  return text + "]";
}

}  // namespace

std::unique_ptr<OctaveSession> OctaveSession::Start() {
  int toChild[2], fromChild[2];
  // Sockets rather than pipes, so that writes to an interpreter that has gone away fail with
  // an error instead of raising SIGPIPE in the library's host.
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, toChild) != 0) return nullptr;
  if (pipe2(fromChild, O_CLOEXEC) != 0) {
    close(toChild[0]);
    close(toChild[1]);
    return nullptr;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  char program[] = "octave-cli";
  char quiet[] = "--quiet";
  char norc[] = "--norc";
  char noHistory[] = "--no-history";
  char* argv[] = {program, quiet, norc, noHistory, nullptr};
  pid_t child = -1;
  const int spawned = posix_spawnp(&child, program, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(toChild[0]);
  close(fromChild[1]);
  if (spawned != 0) {
    close(toChild[1]);
    close(fromChild[0]);
    return nullptr;
  }
  std::unique_ptr<OctaveSession> session(new OctaveSession(child, toChild[1], fromChild[0]));
  // The session counts as started once the interpreter answers.
  int rows = 0, cols = 0;
  std::vector<double> re, im;
  // Without a display, figures are drawn only when printed: a visible figure would be drawn as
  // text into the output channel, which is read only when a variable is fetched, and could
  // fill it until the interpreter blocks.
  const char* display = std::getenv("DISPLAY");
  const std::string hidden = display && *display ? "" : " set(0, 'defaultfigurevisible', 'off');";
  if (!session->Execute("more off;" + hidden + " __automation_probe__ = 1;") ||
      !session->GetFullMatrix("__automation_probe__", rows, cols, re, im)) {
    return nullptr;
  }
  return session;
}

OctaveSession::OctaveSession(pid_t c, int in, int out) : child(c), input(in), output(out) {}

OctaveSession::~OctaveSession() {
  Quit();
}

bool OctaveSession::Execute(const std::string& command) {
  if (input < 0) return false;
  const std::string line = Guarded(command) + "\n";
  for (std::size_t sent = 0; sent < line.size();) {
    const ssize_t n = send(input, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

bool OctaveSession::PutFullMatrix(const std::string& name, const double* real, const double* imaginary,
                                  int rows, int cols) {
  if (rows < 0 || cols < 0) return false;
  std::string command = name + " = " +
                        (rows * cols == 0 ? "zeros(" + std::to_string(rows) + "," + std::to_string(cols) + ")"
                                          : MatrixLiteral(real, rows, cols));
  if (imaginary && rows * cols > 0) command += " + 1i * " + MatrixLiteral(imaginary, rows, cols);
  return Execute(command + ";");
}

bool OctaveSession::ReadLine(std::string& line) {
  for (;;) {
    const std::size_t end = pending.find('\n');
    if (end != std::string::npos) {
      line = pending.substr(0, end);
      pending.erase(0, end + 1);
      return true;
    }
    char chunk[4096];
    const ssize_t n = read(output, chunk, sizeof chunk);
    if (n <= 0) return false;
    pending.append(chunk, static_cast<std::size_t>(n));
  }
}

bool OctaveSession::GetFullMatrix(const std::string& name, int& rows, int& cols, std::vector<double>& real,
                                  std::vector<double>& imaginary) {
  const std::string query =
      "if exist('" + name + "', 'var') && ndims(" + name + ") == 2, printf('%d %d\\n', size(" + name +
      ")); printf('%.17g\\n', real(double(" + name + "(:)))); printf('%.17g\\n', imag(double(" + name +
      "(:)))); else, disp('" + kMissingMarker + "'); end; disp('" + kEndMarker + "');";
  if (!Execute(query)) return false;
  std::vector<std::string> lines;
  for (std::string line; ReadLine(line) && line != kEndMarker;) lines.push_back(line);
  if (lines.empty() || lines.back() == kMissingMarker) return false;
  // Lines before the size line are output of earlier commands.
  const std::size_t first = lines.size();
  for (std::size_t at = 0; at < first; ++at) {
    std::istringstream shape(lines[at]);
    if (!(shape >> rows >> cols) || rows < 0 || cols < 0) continue;
    const std::size_t count = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
    if (lines.size() - at - 1 != 2 * count) continue;
    real.assign(count, 0);
    imaginary.assign(count, 0);
    for (std::size_t k = 0; k < count; ++k) {
      real[k] = std::strtod(lines[at + 1 + k].c_str(), nullptr);
      imaginary[k] = std::strtod(lines[at + 1 + count + k].c_str(), nullptr);
    }
    return true;
  }
  return false;
}

bool OctaveSession::Quit() {
  if (input < 0) return false;
  Execute("exit");
  CloseIfOpen(input);
  CloseIfOpen(output);
  int status = 0;
  waitpid(child, &status, 0);
  return true;
}

}  // namespace automation
