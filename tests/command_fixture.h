// One menu command run through the dispatch table on a headless console, with points put
// straight into the store; row 25 is noted each time the status line is redrawn, so that
// messages can be seen after they went.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app_fixture.h"
#include "main/shell.h"

namespace platrix::test {

struct CommandRun : ::testing::Test, AppOnScript<> {
  std::vector<std::string> row25;
  bool returned = false;  // the command came back by itself, not by the script running out

  // Starts the App with its key script; precisions 1 and 2, every toggle off.
  void Start(const std::string& keys) {
    row25.clear();
    StartApp(keys, AppSetup::Sized(4000, 212000));
    app->settings.AnglPrec = 1;
    app->settings.DistPrec = 2;
    app->ui.showStatus = [this] {
      row25.push_back(con->RowText(25));
      app->ShowStatus();
    };
  }

  void Point(int n, double north, double east, std::string_view desc = "") {
    app->store.StorePoint(n, north, east, true, desc);
    app->store.CurPt = 0;
  }
  const PointRecord& Pt(int n) const { return app->store.PointTable[static_cast<size_t>(n)]; }

  void Run(int menu, int item) {
    returned = false;
    try {
      Dispatch(*app, menu, item);
      returned = true;
    } catch (const ScriptEnded&) {
    }
  }

  std::string Row(int r) const { return con->RowText(r); }
  std::string Work(int r) const { return con->RowText(r).substr(1, 78); }
  static std::string Pad78(const std::string& s) { return s + std::string(78 - s.size(), ' '); }
  std::string Printed() {
    con->PrinterPort().Flush();
    return tmp.Read("REPORT.PRN");
  }
  bool Noted(std::string_view text) const {
    for (const auto& r : row25)
      if (r.compare(0, text.size(), text) == 0) return true;
    return false;
  }
  int Tones() const { return con->ToneCount(); }
};

}  // namespace platrix::test
