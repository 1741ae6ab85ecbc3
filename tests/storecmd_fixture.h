// One store command run directly on an App over a headless console until it returns or its
// key script ends, with the screen, the snapshots, the printer file and the store kept.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/app.h"
#include "app_fixture.h"
#include "platform/headless.h"

namespace platrix::test {

struct StoreCommandTest : ::testing::Test, AppOnScript<> {
  bool ended = false;  // the script ran out while the command still waited for input

  void Start(const std::string& keys, int maxPts = 100) {
    StartApp(keys, AppSetup::Sized(maxPts, 100000));
    ended = false;
  }
  // With the printer toggle on and a printer that never becomes ready.
  void StartWithDeadPrinter(const std::string& keys) {
    AppSetup setup = AppSetup::Sized(100, 100000);
    setup.printer = "no-such-dir/REPORT.PRN";
    StartApp(keys, setup);
    app->settings.PrToggle = true;
    ended = false;
  }
  void Run(void (*command)(App&)) {
    try {
      command(*app);
    } catch (const ScriptEnded&) {
      ended = true;
    }
    con->PrinterPort().Flush();
  }

  Store& store() { return app->store; }
  const PointRecord& P(int n) const { return app->store.PointTable[static_cast<size_t>(n)]; }
  // A point on a layer with a description, as a file would leave it.
  void Put(int n, double north, double east, int layer = 1, const std::string& desc = "") {
    app->store.SetCoordinates(n, north, east);
    app->store.SetDescription(n, desc);
    app->store.PointTable[static_cast<size_t>(n)].Layer = static_cast<int16_t>(layer);
    app->store.HighPt = std::max(app->store.HighPt, n);
  }

  std::string Row(int r) const { return con->RowText(r); }
  // The work-area part of a row (columns 2 to 79).
  std::string Work(int r) const { return con->RowText(r).substr(1, 78); }
  std::string Printed() const { return tmp.Read("REPORT.PRN"); }
  // Row r (1-based) of a snapshot taken with <Snap name>, as UTF-8.
  std::string SnapRow(const std::string& name, int r) const {
    std::istringstream in(tmp.Read(name + ".txt"));
    std::string line;
    for (int i = 0; i < r && std::getline(in, line); ++i) {
    }
    return line;
  }
};

// Cut or blank-padded to the 78 columns of the work area.
inline std::string Pad78(std::string s) {
  s.resize(78, ' ');
  return s;
}

}  // namespace platrix::test
