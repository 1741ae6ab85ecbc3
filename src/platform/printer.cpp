#include "platform/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "platform/cp437.h"

namespace platrix {

Printer::Printer(std::string dest) : dest_(std::move(dest)) {}

Printer::~Printer() {
  Close(false);
}

std::string Printer::DefaultDestination() {
  const char* env = std::getenv("PLATRIX_PRINTER");
  if (env && *env) return env;
  return "REPORT.PRN";
}

bool Printer::Open() {
  if (out_) return true;
  if (!dest_.empty() && dest_[0] == '|') return StartCommand();
  out_ = std::fopen(dest_.c_str(), "abe");
  return out_ != nullptr;
}

bool Printer::StartCommand() {
  // A command line split at blanks and started once, without a shell.
  std::istringstream words(dest_.substr(1));
  std::vector<std::string> argv;
  for (std::string w; words >> w;) argv.push_back(w);
  if (argv.empty()) return false;
  // Both pipes close on exec, so no other program the user starts holds the printer open, and
  // the status pipe reads empty exactly when the command was started.
  int data[2], status[2];
  if (pipe2(data, O_CLOEXEC) != 0) return false;
  if (pipe2(status, O_CLOEXEC) != 0) {
    close(data[0]);
    close(data[1]);
    return false;
  }
  // A printer command that dies must not take the program with it.
  signal(SIGPIPE, SIG_IGN);
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(data[0], 0);
    int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) {
      dup2(devnull, 1);
      dup2(devnull, 2);
    }
    execvp(args[0], args.data());
    int err = errno;
    ssize_t ignored = write(status[1], &err, sizeof err);
    (void)ignored;
    _exit(127);
  }
  close(data[0]);
  close(status[1]);
  if (pid < 0) {
    close(data[1]);
    close(status[0]);
    return false;
  }
  int err = 0;
  ssize_t got;
  do {
    got = read(status[0], &err, sizeof err);
  } while (got < 0 && errno == EINTR);
  close(status[0]);
  if (got != 0) {
    // The command could not be started: a printer that is not ready.
    close(data[1]);
    waitpid(pid, nullptr, 0);
    return false;
  }
  out_ = fdopen(data[1], "w");
  if (!out_) {
    close(data[1]);
    waitpid(pid, nullptr, 0);
    return false;
  }
  pipePid_ = pid;
  return true;
}

void Printer::Close(bool broken) {
  if (out_) std::fclose(out_);
  out_ = nullptr;
  if (pipePid_ > 0) {
    // A command whose pipe broke may never end by itself; one that is closed normally gets
    // the end of its input and the time to finish printing.
    if (broken && waitpid(pipePid_, nullptr, WNOHANG) == 0) kill(pipePid_, SIGTERM);
    waitpid(pipePid_, nullptr, 0);
  }
  pipePid_ = -1;
}

bool Printer::Ready() {
  if (pipePid_ > 0 && waitpid(pipePid_, nullptr, WNOHANG) == pipePid_) {
    // The command has ended: nothing more can be printed through it until it is started again.
    pipePid_ = -1;
    Close(false);
    return false;
  }
  // A destination that failed is opened afresh, so that a printer put right becomes ready.
  if (out_ && std::ferror(out_)) Close(true);
  return Open();
}

bool Printer::Write(std::string_view cp437) {
  if (!Open()) return false;
  std::string text = Cp437ToUtf8(cp437);
  bool ok = std::fwrite(text.data(), 1, text.size(), out_) == text.size();
  return std::fflush(out_) == 0 && ok;
}

void Printer::Flush() {
  if (out_) std::fflush(out_);
}

}  // namespace platrix
