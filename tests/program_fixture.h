// The whole program on a headless console, run until its key script ends, with the App kept
// for inspection: the suites that drive commands through the menus as the user does.
#pragma once

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "app_fixture.h"
#include "main/shell.h"
#include "platform/headless.h"

namespace platrix::test {

// `setup` runs after start-up, before the first key is read; maxPts 0 sizes the store as the
// program does from its usual free-memory figure.
class ProgramRun {
 public:
  explicit ProgramRun(const std::string& keys, const std::function<void(App&)>& setup = nullptr,
                      int maxPts = 0) {
    AppSetup options = AppSetup::Sized(maxPts > 0 ? maxPts : CapacityFor(212000), 212000);
    std::tm& start = options.frontend.start;
    start.tm_year = 2026 - 1900;
    start.tm_mon = 11;
    start.tm_mday = 22;
    start.tm_hour = 14;
    start.tm_min = 5;
    run_.StartApp(keys, options);
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(run_.tmp.path());
    try {
      StartUp(*run_.app);
      if (setup) setup(*run_.app);
      CommandLoop(*run_.app);
    } catch (const ScriptEnded&) {
    }
    std::filesystem::current_path(cwd);
    run_.con->PrinterPort().Flush();
  }

  App& app() { return *run_.app; }
  const CogoState& cogo() const { return run_.app->cogo; }
  const Store& store() const { return run_.app->store; }
  const PointRecord& pt(int n) const { return run_.app->store.PointTable[static_cast<size_t>(n)]; }
  std::string row(int r) const { return run_.con->RowText(r); }
  int attr(int r, int c) const { return run_.con->At(r, c).attr; }
  int cursorRow() const { return run_.con->CursorRow(); }
  int cursorCol() const { return run_.con->CursorCol(); }
  std::string printed() const { return run_.tmp.Read("REPORT.PRN"); }
  // Row r (1-based) of a snapshot taken with <Snap name>.
  std::string snapRow(const std::string& name, int r) const {
    std::istringstream in(run_.tmp.Read(name + ".txt"));
    std::string line;
    for (int i = 0; i < r && std::getline(in, line); ++i) {
    }
    return line;
  }

 private:
  AppOnScript<> run_;
};

}  // namespace platrix::test
