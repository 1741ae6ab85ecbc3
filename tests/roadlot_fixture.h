// The road and lot layouts as the user runs them: the whole program on a headless console from
// a key script, with points put into the store before the first key and the App looked at
// afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "app_fixture.h"
#include "main/shell.h"
#include "platform/headless.h"
#include "roadlot/layoutplan.h"

namespace platrix::test {

// File is pulled down at start; three steps right is the Road/lot menu.
inline const std::string kRoadLot = "<Right><Right><Right>";

class LayoutRun {
 public:
  explicit LayoutRun(const std::string& keys, const std::function<void(App&)>& setup = nullptr,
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
  const Store& store() const { return run_.app->store; }
  const CogoState& cogo() const { return run_.app->cogo; }
  const PointRecord& pt(int n) const { return run_.app->store.PointTable[static_cast<size_t>(n)]; }
  // The work-area part of a row (columns 2 to 79), blanks at the end cut.
  std::string work(int r) const {
    std::string s = run_.con->RowText(r).substr(1, 78);
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }
  std::string row(int r) const { return run_.con->RowText(r); }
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
  // The work area's lines from top to bottom, empty ones left out.
  std::vector<std::string> workLines() const {
    std::vector<std::string> lines;
    for (int r = 3; r <= 19; ++r)
      if (!work(r).empty()) lines.push_back(work(r));
    return lines;
  }

 private:
  AppOnScript<> run_;
};

inline void Put(App& app, int n, double north, double east) {
  app.store.StorePoint(n, north, east, false, "");
}

// The angle between the radii from a centre to two points, the short way round (degrees).
inline double AngleBetween(Position c, Position a, Position b) {
  double d = std::fabs(AzimuthTo(c, a) - AzimuthTo(c, b));
  if (d > 180) d = 360 - d;
  return d;
}

// Every curve of a plan: both ends at its radius from its radius point, the delta the turn
// between the two radii. The angles of the inverse use the program's pi, hence the tolerance.
inline void ExpectCurvesSound(const LayoutPlan& plan, Position defining, const std::string& name) {
  const auto at = [&](int offset) {
    if (offset == kDefiningPoint) return defining;
    const PlanPoint* p = plan.point(offset);
    EXPECT_NE(p, nullptr) << name << ": offset " << offset;
    return p ? p->at : Position{};
  };
  int curves = 0;
  for (const PlanStep& s : plan.steps) {
    const auto* c = std::get_if<PlanCurve>(&s);
    if (!c) continue;
    ++curves;
    const Position rp = at(c->radiusPoint);
    EXPECT_NEAR(DistanceTo(rp, at(c->start)), c->radius, 1e-6) << name << " curve " << curves;
    EXPECT_NEAR(DistanceTo(rp, at(c->end)), c->radius, 1e-6) << name << " curve " << curves;
    EXPECT_NEAR(AngleBetween(rp, at(c->start), at(c->end)), c->delta, 1e-6)
        << name << " curve " << curves;
  }
  EXPECT_GT(curves, 0) << name;
}

}  // namespace platrix::test
