#include "platform/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "core/cp437.h"

namespace platrix {

Printer::Printer(std::string dest) : dest_(std::move(dest)) {}

Printer::~Printer() {
  Close(false);
}

std::string Printer::DefaultDestination() {
  const char* env = std::getenv(kVariable);
  if (env && *env) return env;
  return "REPORT.PRN";
}

bool Printer::Open() {
  if (fd_ >= 0) return true;
  if (!dest_.empty() && dest_[0] == '|') return StartCommand();
  // Opened without blocking, so a FIFO nobody reads is a printer that is not ready instead of
  // a program that hangs; once open, writes block as they do on any file.
  fd_ = ::open(dest_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd_ < 0) return false;
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    return false;
  }
  const int flags = ::fcntl(fd_, F_GETFL);
  if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
  return true;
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
  // A printer command that dies must not take the program with it: its broken pipe comes back
  // as a failed write.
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
  fd_ = data[1];
  pipePid_ = pid;
  return true;
}

void Printer::Close(bool broken) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (pipePid_ > 0) {
    // A command whose pipe broke may never end by itself; one that is closed normally gets
    // the end of its input and a few seconds to finish printing. One that still runs then is
    // left to finish on its own, so that leaving the program never hangs on it.
    if (broken && waitpid(pipePid_, nullptr, WNOHANG) == 0) kill(pipePid_, SIGTERM);
    for (int waited = 0; waitpid(pipePid_, nullptr, WNOHANG) == 0; waited += 20) {
      if (waited >= kCloseWaitMs) break;
      const timespec step{0, 20 * 1000 * 1000};
      nanosleep(&step, nullptr);
    }
  }
  pipePid_ = -1;
}

bool Printer::Ready() {
  if (pipePid_ > 0 && waitpid(pipePid_, nullptr, WNOHANG) == pipePid_) {
    pipePid_ = -1;
    Close(false);
    commandEnded_ = true;
  }
  if (commandEnded_ || !Open()) return false;
  return SendPending();
}

bool Printer::SendPending() {
  while (!pending_.empty()) {
    const ssize_t n = ::write(fd_, pending_.data(), pending_.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // The destination failed: a file is opened afresh next time, so that a printer put right
      // (a file system with room again) becomes ready; a command that broke its pipe waits for
      // the user.
      if (pipePid_ > 0) commandEnded_ = true;
      Close(true);
      return false;
    }
    pending_.erase(0, static_cast<size_t>(n));
  }
  return true;
}

bool Printer::Write(std::string_view cp437) {
  return WriteRaw(Cp437ToUtf8(cp437));
}

bool Printer::WriteRaw(std::string_view bytes) {
  pending_ += bytes;
  if (commandEnded_ || !Open()) return false;
  return SendPending();
}

}  // namespace platrix
