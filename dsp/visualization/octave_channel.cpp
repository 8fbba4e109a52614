/*
 * Implements MatlabChannel by forwarding each call unchanged to an automation::OctaveSession that
 * the channel owns. ConnectOctave starts the session and wraps it, so one channel stands for one
 * session.
 */
#include "octave_channel.h"

#include "automation/octave_session.h"

namespace DSPL::detail {
namespace {

class OctaveChannel final : public MatlabChannel {
 public:
  explicit OctaveChannel(std::unique_ptr<automation::OctaveSession> s) : session(std::move(s)) {}

  bool Execute(const std::string& command) override { return session->Execute(command); }
  bool PutFullMatrix(const std::string& name, const double* real, const double* imaginary, int rows,
                     int cols) override {
    return session->PutFullMatrix(name, real, imaginary, rows, cols);
  }
  bool GetFullMatrix(const std::string& name, int& rows, int& cols, std::vector<double>& real,
                     std::vector<double>& imaginary) override {
    return session->GetFullMatrix(name, rows, cols, real, imaginary);
  }
  bool Quit() override { return session->Quit(); }

 private:
  std::unique_ptr<automation::OctaveSession> session;
};

}  // namespace

std::unique_ptr<MatlabChannel> ConnectOctave() {
  auto session = automation::OctaveSession::Start();
  // Null is passed on rather than thrown: MGraph turns it into DSPL_MATLAB_ACCESS_ERROR, while a
  // CMatlabEngine built on it stays usable and answers 1.
  if (!session) return nullptr;
  return std::make_unique<OctaveChannel>(std::move(session));
}

}  // namespace DSPL::detail
