// The design utilities run on a headless console: an App with a printer file, its status line
// noted each time it is drawn (so that messages can be seen after they went), and the menu
// items run through the dispatch table as the command loop runs them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_fixture.h"
#include "main/shell.h"

namespace platrix::test {

struct UtilityRun : ::testing::Test, AppOnScript<> {
  std::vector<std::string> row25;
  bool returned = false;  // the command came back by itself, not by the script running out

  void Start(const std::string& keys, int maxPts = 4000) {
    row25.clear();
    AppSetup setup = AppSetup::Sized(maxPts, 212000);
    setup.frontend.start.tm_year = 126;  // 22 December 2026, 2:05 PM
    setup.frontend.start.tm_mon = 11;
    setup.frontend.start.tm_mday = 22;
    setup.frontend.start.tm_hour = 14;
    setup.frontend.start.tm_min = 5;
    StartApp(keys, setup);
    app->settings.AnglPrec = 1;
    app->settings.DistPrec = 2;
    app->ui.showStatus = [this] {
      row25.push_back(con->RowText(25));
      app->ShowStatus();
    };
  }
  void Printer() {
    app->settings.PrToggle = true;
    app->report.HeaderPending = false;
    app->report.LineCount = 2;
  }
  void Point(int n, double north, double east, const std::string& descr = "") {
    app->store.StorePoint(n, north, east, !descr.empty(), descr);
    app->store.CurPt = 0;
  }
  void Run(int item) {
    returned = false;
    try {
      Dispatch(*app, 6, item);
      returned = true;
    } catch (const ScriptEnded&) {
    }
  }
  // Work-area row r from column 2, trailing blanks cut.
  std::string Work(int r) const {
    std::string s = con->RowText(r).substr(1, 78);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
  std::string Row(int r) const {
    std::string s = con->RowText(r);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
  std::string Printed() {
    con->PrinterPort().Flush();
    return tmp.Read("REPORT.PRN");
  }
  bool Noted(const std::string& text) const {
    for (const auto& r : row25)
      if (r.compare(0, text.size(), text) == 0) return true;
    return false;
  }
};

}  // namespace platrix::test
