// The road and lot layouts as the user runs them, with points put into the store before the
// first key, and the checks of a layout's curves that the suites share.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "commands/roadlot/layoutplan.h"
#include "program_fixture.h"

namespace platrix::test {

// File is pulled down at start; three steps right is the Road/lot menu.
inline const std::string kRoadLot = "<Right><Right><Right>";

class LayoutRun : public ProgramRun {
 public:
  using ProgramRun::ProgramRun;

  // The work-area part of a row (columns 2 to 79), blanks at the end cut.
  std::string work(int r) const {
    std::string s = row(r).substr(1, 78);
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }
  // The work area's lines from top to bottom, empty ones left out.
  std::vector<std::string> workLines() const {
    std::vector<std::string> lines;
    for (int r = 3; r <= 19; ++r)
      if (!work(r).empty()) lines.push_back(work(r));
    return lines;
  }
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
