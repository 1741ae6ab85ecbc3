#include "scenario.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/cp437.h"
#include "main/shell.h"

namespace platrix::test {

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "platrix-XXXXXX").string();
  // mkdtemp writes the unique name over the six X's in place, so it needs a writable string, and
  // path_ is taken only once it has succeeded.
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code form reports a failure instead of throwing, which a destructor must not do.
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::Read(const std::string& name) const {
  // A file that does not exist reads as an empty string; no error is raised.
  std::ifstream in(file(name), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void TempDir::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(file(name), std::ios::binary);
  out << bytes;
}

std::vector<std::string> ReplacementLeftovers(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    for (const char* mark : {".$$$", ".$old", ".$lck"})
      if (name.ends_with(mark)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

EnvGuard::EnvGuard(const char* name, const char* value) : name_(name) {
  if (const char* old = std::getenv(name)) saved_ = old;
  setenv(name, value, 1);
}

EnvGuard::~EnvGuard() {
  if (saved_)
    setenv(name_, saved_->c_str(), 1);
  else
    unsetenv(name_);
}

std::string Lines(std::initializer_list<std::string_view> lines) {
  std::string out;
  for (std::string_view line : lines) {
    out += line;
    out += "\r\n";
  }
  return out;
}

std::vector<ScriptItem> ScriptItems(std::string_view keys) {
  std::vector<ScriptItem> items;
  std::string error;
  if (!ParseKeyScript(keys, items, error)) throw std::runtime_error(error);
  return items;
}

Scenario::Scenario(const std::string& keys, ScenarioOptions options, const Program& program)
    : dir_(std::make_unique<TempDir>()) {
  // Directories first, so that files may go into them.
  for (const auto& name : options.dirs) std::filesystem::create_directory(dir_->file(name));
  for (const auto& [name, bytes] : options.files) dir_->Write(name, bytes);
  std::vector<ScriptItem> items = ScriptItems(keys);
  std::string error;
  HeadlessFrontend::Options hopt;
  hopt.snapDir = dir_->path();
  std::vector<std::string> args = {"--now", options.now, "--memory",
                                   std::to_string(options.memory)};
  for (auto& a : options.args) args.push_back(a);
  CommandLine cl;
  if (!ParseCommandLine(args, cl, error)) throw std::runtime_error(error);
  hopt.start = cl.now;
  hopt.displayKind = cl.display < 0 ? 7 : cl.display;
  hopt.mouse = !cl.noMouse;
  frontend_ = std::make_unique<HeadlessFrontend>(std::move(items), hopt);
  ConsoleOptions copt;
  // Unless the arguments name a printer, its output lands in the scratch directory, where
  // printed() looks for it.
  copt.printer = cl.printer.empty() ? dir_->file("REPORT.PRN") : cl.printer;
  copt.freeMemory = cl.memory;
  auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir_->path());
  console_ = std::make_unique<Console>(*frontend_, copt);
  try {
    status_ = program ? program(*console_, cl.tail) : RunApplication(*console_, cl);
  } catch (const ScriptEnded&) {
    // Running out of keys is a normal end: the screen stays as the last key left it.
    status_ = 0;
  }
  // Buffered printer output has to be in the file before printed() reads it.
  console_->PrinterPort().Flush();
  std::filesystem::current_path(cwd);
}

Scenario::~Scenario() = default;

std::string Scenario::row(int r) const {
  std::string out;
  for (int c = 1; c <= kCols; ++c) AppendUtf8(out, Cp437ToUnicode(console_->At(r, c).ch));
  return out;
}

std::string Scenario::cells(int r, int col, int count) const {
  std::string out;
  for (int c = col; c < col + count && c <= kCols; ++c)
    AppendUtf8(out, Cp437ToUnicode(console_->At(r, c).ch));
  return out;
}

int Scenario::attr(int r, int c) const {
  return console_->At(r, c).attr;
}

std::string Scenario::printed() const {
  return dir_->Read("REPORT.PRN");
}

ProcessRun RunProgram(const TempDir& dir, const std::vector<std::string>& args, long fileSizeLimit,
                      bool sizeSignalIgnored) {
  const std::string errFile = dir.file("stderr.out");
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.path().c_str()) != 0) _exit(99);
    const int fd = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int in = open("/dev/null", O_RDONLY);
    if (fd < 0 || in < 0) _exit(99);
    dup2(fd, 2);
    dup2(fd, 1);
    dup2(in, 0);
    if (fileSizeLimit > 0) {
      signal(SIGXFSZ, sizeSignalIgnored ? SIG_IGN : SIG_DFL);
      const rlimit limit{static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>("platrix"));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(PLATRIX_BINARY, argv.data());
    _exit(98);
  }
  ProcessRun run;
  int st = 0;
  if (pid > 0 && waitpid(pid, &st, 0) == pid && WIFEXITED(st)) run.status = WEXITSTATUS(st);
  run.err = dir.Read("stderr.out");
  return run;
}

}  // namespace platrix::test
