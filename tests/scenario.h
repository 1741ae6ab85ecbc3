// Runs the real program on a headless console from a key script and keeps what it left.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "main/cli.h"
#include "platform/headless.h"
#include "ui/console.h"

namespace platrix::test {

// A scratch directory, removed when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  std::string Read(const std::string& name) const;
  void Write(const std::string& name, const std::string& bytes) const;

 private:
  std::string path_;
};

// The names in a directory of the files a replacement makes beside its targets while it runs
// (temporaries, backups, lock files), sorted: none is left once it has ended.
std::vector<std::string> ReplacementLeftovers(const std::string& dir);

// Sets an environment variable for one test and puts back what was there.
class EnvGuard {
 public:
  EnvGuard(const char* name, const char* value);
  ~EnvGuard();
  EnvGuard(const EnvGuard&) = delete;
  EnvGuard& operator=(const EnvGuard&) = delete;

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

// A file's bytes: each line followed by carriage return and line feed.
std::string Lines(std::initializer_list<std::string_view> lines);

// The items of a key script; a script that does not parse throws, naming the fault.
std::vector<ScriptItem> ScriptItems(std::string_view keys);

struct ScenarioOptions {
  std::vector<std::string> args;  // extra command-line arguments (the tail)
  std::string now = "2026-12-22T14:05:00";
  long memory = 212000;
  // Written into the directory before the program starts: name and bytes; directories by name.
  std::vector<std::pair<std::string, std::string>> files;
  std::vector<std::string> dirs;
};

// A program run in place of PLATRIX (a companion), given the console and the command tail.
using Program = std::function<int(Console&, const std::string&)>;

// Runs the program in-process on a headless console in its own temporary directory.
class Scenario {
 public:
  explicit Scenario(const std::string& keys, ScenarioOptions options = {},
                    const Program& program = nullptr);
  ~Scenario();

  // Row text (1-based) as UTF-8, 80 cells.
  std::string row(int r) const;
  // Cells col..col+count-1 of a row (1-based) as UTF-8.
  std::string cells(int r, int col, int count) const;
  // The attribute of a cell.
  int attr(int r, int c) const;
  const Console& console() const { return *console_; }
  Console& console() { return *console_; }
  std::string printed() const;
  const TempDir& dir() const { return *dir_; }
  int status() const { return status_; }
  // True when the program used up every key of the script.
  bool scriptUsedUp() const { return frontend_->QueueEmpty(); }
  const HeadlessFrontend& frontend() const { return *frontend_; }

 private:
  std::unique_ptr<TempDir> dir_;
  std::unique_ptr<HeadlessFrontend> frontend_;
  std::unique_ptr<Console> console_;
  int status_ = 0;
};

// The real program run as a process in dir, its standard input /dev/null and its output to
// dir/stderr.out. fileSizeLimit > 0 runs it under that limit on the size of a file it writes
// (with SIGXFSZ ignored, so a write past it fails), as on a full disk; with sizeSignalIgnored
// false the signal keeps its default, which ends a program that does not ignore it itself.
struct ProcessRun {
  int status = -1;  // the exit status; -1 when it did not exit normally
  std::string err;
};
ProcessRun RunProgram(const TempDir& dir, const std::vector<std::string>& args,
                      long fileSizeLimit = 0, bool sizeSignalIgnored = true);

}  // namespace platrix::test
