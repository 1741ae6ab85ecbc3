// An App on a headless console in a scratch directory, for the tests that call one command (or
// the loop) directly and look into the App it leaves.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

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

}  // namespace platrix::test
