#include "platform/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <vector>

#include "ui/cp437.h"

namespace platrix {

Printer::Printer(std::string dest) : dest_(std::move(dest)) {}

Printer::~Printer() {
  if (out_) std::fclose(out_);
  if (pipePid_ > 0) {
    int status = 0;
    waitpid(pipePid_, &status, 0);
  }
}

std::string Printer::DefaultDestination() {
  const char* env = std::getenv("PLATRIX_PRINTER");
  if (env && *env) return env;
  return "REPORT.PRN";
}

bool Printer::Open() {
  if (out_) return true;
  if (!dest_.empty() && dest_[0] == '|') {
    // A command line split at blanks and started once, without a shell.
    std::istringstream words(dest_.substr(1));
    std::vector<std::string> argv;
    for (std::string w; words >> w;) argv.push_back(w);
    if (argv.empty()) return false;
    int fds[2];
    if (pipe(fds) != 0) return false;
    // A printer command that dies must not take the program with it.
    signal(SIGPIPE, SIG_IGN);
    pid_t pid = fork();
    if (pid < 0) {
      close(fds[0]);
      close(fds[1]);
      return false;
    }
    if (pid == 0) {
      dup2(fds[0], 0);
      close(fds[0]);
      close(fds[1]);
      int devnull = open("/dev/null", O_WRONLY);
      if (devnull >= 0) {
        dup2(devnull, 1);
        dup2(devnull, 2);
      }
      std::vector<char*> args;
      for (auto& a : argv) args.push_back(a.data());
      args.push_back(nullptr);
      execvp(args[0], args.data());
      _exit(127);
    }
    close(fds[0]);
    fcntl(fds[1], F_SETFD, FD_CLOEXEC);
    out_ = fdopen(fds[1], "w");
    pipePid_ = pid;
    return out_ != nullptr;
  }
  out_ = std::fopen(dest_.c_str(), "ab");
  if (out_) fcntl(fileno(out_), F_SETFD, FD_CLOEXEC);
  return out_ != nullptr;
}

bool Printer::Ready() {
  if (!Open()) return false;
  if (pipePid_ > 0) {
    int status = 0;
    if (waitpid(pipePid_, &status, WNOHANG) == pipePid_) {
      // The command has ended: nothing more can be printed through it.
      std::fclose(out_);
      out_ = nullptr;
      pipePid_ = -1;
      return false;
    }
  }
  return !std::ferror(out_);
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
