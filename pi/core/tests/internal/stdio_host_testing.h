// The basic command set served by the host over standard input and output, against the scripted
// simulated application: a test sends program messages as lines and reads the answer lines,
// then the error queue that the messages left.
#pragma once

#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "basic_family.h"
#include "brellink/brellink.h"
#include "solvane_testing/solvane_testing.h"

namespace solvane_testing {

// One case of a table: the messages sent, the answers expected, and the errors the queue holds
// afterwards, in order, each as ":SYSTem:ERRor?" answers it.
struct ScriptCase {
  const char* name;
  std::vector<std::string> messages;
  std::vector<std::string> answers;
  std::vector<std::string> errors = {};
};

inline std::ostream& operator<<(std::ostream& out, const ScriptCase& script) {
  return out << script.name;
}

class StdioHost : public SimulatedApplication {
 protected:
  StdioHost() {
    static const bool registered = PiGrammarAdd(gpibBasicCmds);
    static_cast<void>(registered);
  }

  // Errors read back after a script.
  static constexpr int kErrorReads = 6;

  // Serves `messages` (one a line) on the calling thread as the host's server thread and answers
  // the lines written back; the error queue is emptied first and read last, into `errors`.
  std::vector<std::string> Converse(const std::vector<std::string>& messages) {
    std::string script = "*CLS\n";
    for (const auto& message : messages) script += message + "\n";
    for (int read = 0; read < kErrorReads; ++read) script += ":SYSTem:ERRor?\n";
    const std::string output = Serve(script);
    // An error's command text ends with the message's newline: a line break inside a quoted
    // text continues the answer.
    std::vector<std::string> lines;
    bool quoted = false;
    std::string line;
    for (const char c : output) {
      if (c == '"') quoted = !quoted;
      if (c != '\n') {
        line += c;
      } else if (!quoted) {
        lines.push_back(line);
        line.clear();
      }
    }
    errors.clear();
    const std::size_t answered = lines.size() >= kErrorReads ? lines.size() - kErrorReads : 0;
    for (std::size_t i = answered; i < lines.size(); ++i) {
      if (lines[i].rfind("0,", 0) != 0) errors.push_back(lines[i]);
    }
    lines.resize(answered);
    return lines;
  }

  void Check(const ScriptCase& script) {
    EXPECT_EQ(Converse(script.messages), script.answers);
    EXPECT_EQ(errors, script.errors);
  }

  std::vector<std::string> errors;

 private:
  static std::string Serve(const std::string& script) {
    int input[2], output[2];
    EXPECT_EQ(pipe(input), 0);
    EXPECT_EQ(pipe(output), 0);
    std::thread writer([&] {
      for (std::size_t sent = 0; sent < script.size();) {
        const ssize_t wrote = write(input[1], script.data() + sent, script.size() - sent);
        if (wrote <= 0) break;
        sent += static_cast<std::size_t>(wrote);
      }
      close(input[1]);
    });
    std::string answers;
    std::thread reader([&] {
      char buffer[4096];
      for (ssize_t got; (got = read(output[0], buffer, sizeof buffer)) > 0;) {
        answers.append(buffer, static_cast<std::size_t>(got));
      }
    });
    const int savedInput = dup(0), savedOutput = dup(1);
    dup2(input[0], 0);
    dup2(output[1], 1);
    BrellinkServeOptions options{nullptr, 1, 0, 0, nullptr, nullptr};
    EXPECT_EQ(BrellinkServe(&options), 0);
    dup2(savedInput, 0);
    dup2(savedOutput, 1);
    close(savedInput);
    close(savedOutput);
    close(input[0]);
    close(output[1]);
    writer.join();
    reader.join();
    close(output[0]);
    return answers;
  }
};

}  // namespace solvane_testing
