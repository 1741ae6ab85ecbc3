// An App on a headless console in a scratch directory, for the tests that call one command (or
// the loop) directly and look into the App it leaves.
#pragma once

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "main/shell.h"
#include "platform/headless.h"
#include "scenario.h"

namespace platrix::test {

struct AppSetup {
  int maxPts = 100;
  long memory = 100000;
  std::string printer = "REPORT.PRN";  // a file in the scratch directory, emptied at the start
  HeadlessFrontend::Options frontend;  // its snapshot directory is the scratch directory

  // A store of maxPts points on that free-memory figure, the rest as by default.
  static AppSetup Sized(int maxPts, long memory) {
    AppSetup setup;
    setup.maxPts = maxPts;
    setup.memory = memory;
    return setup;
  }
};

// Frontend is the headless front end or a test's own kind of it.
template <class Frontend = HeadlessFrontend>
struct AppOnScript {
  TempDir tmp;
  std::unique_ptr<Frontend> fe;
  std::unique_ptr<Console> con;
  std::unique_ptr<App> app;

  // A fresh front end, console and App typing keys; an earlier run's go first.
  void StartApp(const std::string& keys, AppSetup setup = {}) {
    app.reset();
    con.reset();
    fe.reset();
    std::filesystem::remove(tmp.file(setup.printer));
    setup.frontend.snapDir = tmp.path();
    fe = std::make_unique<Frontend>(ScriptItems(keys), setup.frontend);
    con = std::make_unique<Console>(*fe, ConsoleOptions{tmp.file(setup.printer), setup.memory});
    app = std::make_unique<App>(*con, setup.maxPts, setup.memory, Switches{});
    InstallShellHooks(*app);
  }
};

// An App in a scratch directory that is also the current directory while it lives, for one
// command at a time; files are written there first.
class AppInDir {
 public:
  explicit AppInDir(const std::string& keys,
                    std::vector<std::pair<std::string, std::string>> files = {}) {
    for (const auto& [name, bytes] : files) run_.tmp.Write(name, bytes);
    cwd_ = std::filesystem::current_path();
    std::filesystem::current_path(run_.tmp.path());
    run_.StartApp(keys, AppSetup::Sized(50, 212000));
  }
  ~AppInDir() { std::filesystem::current_path(cwd_); }
  AppInDir(const AppInDir&) = delete;
  AppInDir& operator=(const AppInDir&) = delete;

  App& app() { return *run_.app; }
  Store& store() { return run_.app->store; }
  Console& con() { return *run_.con; }
  HeadlessFrontend& frontend() { return *run_.fe; }
  const TempDir& dir() const { return run_.tmp; }
  std::string row(int r) { return run_.con->RowText(r); }
  // Row r of the snapshot the script took under that name.
  std::string snap(const std::string& name, int r) const {
    std::istringstream in(run_.tmp.Read(name + ".txt"));
    std::string line;
    for (int i = 1; i <= r && std::getline(in, line); ++i) {
    }
    return line;
  }
  std::string printed() {
    run_.con->PrinterPort().Flush();
    return run_.tmp.Read("REPORT.PRN");
  }
  int tones() const { return run_.con->ToneCount(); }

 private:
  AppOnScript<> run_;
  std::filesystem::path cwd_;
};

}  // namespace platrix::test
