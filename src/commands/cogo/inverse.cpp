#include "commands/cogo/inverse.h"

#include <cstdlib>
#include <string>

#include "app/app.h"
#include "app/area.h"
#include "app/prompts.h"
#include "app/refusals.h"
#include "app/report.h"
#include "app/storedialogs.h"
#include "core/inversegeometry.h"
#include "core/masks.h"
#include "core/numtext.h"
#include "ui/dialogs.h"
#include "ui/textfield.h"

namespace platrix {
namespace {

constexpr const char* kLotColumns = "PT#  BEARING        DIST   COORDINATES";
constexpr const char* kLotRule = "---- -----------  -------- ---------------------------";
constexpr int kHeadingWidth = 59;
constexpr int kToField = 5;  // room for a minus sign before four digits

struct ModeText {
  int mode;
  const char* title;
  const char* keyHint;
};
constexpr ModeText kModes[] = {
    {kInverseMode, "INVERSE", " <F4=Area> <F10=ViewPlot>"},
    {kRadialInverseMode, "RADIAL INVERSE", " <F10=ViewPlot>"},
    {kLotSummaryMode, "LOT SUMMARY", " <F10=ViewPlot>"},
};

const ModeText& TextFor(int mode) {
  for (const ModeText& m : kModes)
    if (m.mode == mode) return m;
  return kModes[0];
}

// The working values of one run of the command.
struct Walk {
  App& app;
  int mode;
  int from = 0;           // the point the next course starts at
  int first = 0;          // the lot summary closes on reaching it again
  int side = kRightSide;  // of the last curve course, for curves whose radii cannot tell

  bool Radial() const { return mode == kRadialInverseMode; }
  const PointRecord& Point(int n) const { return app.store.PointTable[static_cast<size_t>(n)]; }
  void StandOn(int n) {
    app.cogo.CurNorth = Point(n).Northing();
    app.cogo.CurEast = Point(n).Easting();
  }
};

// The mouse pointer would leave its inverted cell behind in the written rows.
template <typename F>
void WithMouseHidden(Console& con, F&& write) {
  const bool shown = con.MouseShown();
  con.MouseHide();
  write();
  if (shown) con.MouseShow();
}

// The lot summary's heading over its column header, on the screen and on paper. False on Esc.
bool LotHeading(App& app) {
  ClearRow(app, 21);
  ShowExitHint(app);
  Prompt(app, 21, 1, "Enter Page Heading: ");
  std::string heading;
  if (EditField(app.ui, kNoHelp, heading, kHeadingWidth, false, false, "", "",
                app.colours().BarColour) == Exit::Esc)
    return false;
  ScrollWorkArea(app, 3);
  WithMouseHidden(app.con, [&] {
    const int attr = app.colours().TextColour;
    app.con.PutTextAt(heading, 17, 2, attr);
    app.con.PutTextAt(kLotColumns, 18, 2, attr);
    app.con.PutTextAt(kLotRule, 19, 2, attr);
  });
  PrintBlock(app, {" " + heading, "", std::string(" ") + kLotColumns, std::string(" ") + kLotRule},
             kNoPageCheck);
  return true;
}

// Step 3: the from point, which starts the walk (and the lot). False on Esc.
bool EnterFromPoint(Walk& w) {
  App& app = w.app;
  ShowExitHint(app);
  ClearRow(app, 21);
  Prompt(app, 21, 1, "Inverse FROM Point #: ");
  std::string text = CurPtDefault(app);
  const Exit e = EnterExistingPoint(app, text);
  ClearRow(app, 22);
  if (e == Exit::Esc) return false;
  w.from = ReadPointNumber(text);
  w.first = w.from;
  app.store.CurPt = w.from;
  w.StandOn(w.from);
  ShowPoint(app);
  app.ShowStatus();
  return true;
}

// Steps 4 and 5: the to point, negative for the radius point of a curve course; 0 on Esc.
int EnterToPoint(Walk& w) {
  App& app = w.app;
  const std::string_view allowed = w.Radial() ? "+" : "-+";
  for (;;) {
    ClearRow(app, 22);
    Prompt(app, 21, 29, "TO Point #: ");
    const int row = app.con.CursorRow(), col = app.con.CursorCol();
    std::string text;
    int n = 0;
    do {
      app.con.Locate(row, col);
      if (EditField(app.ui, kNoHelp, text, kToField, true, false, allowed, "",
                    app.colours().BarColour) == Exit::Esc)
        return 0;
      n = ReadPointNumber(text);
    } while (n == 0);
    const int magnitude = std::abs(n);
    if (magnitude > app.store.MaxPts) {
      app.con.Beep();
    } else if (!app.store.PointExists(magnitude)) {
      ReportNoPoint(app);
    } else {
      return n;
    }
  }
}

// Step 7: a straight course to t.
void WalkStraight(Walk& w, int t) {
  App& app = w.app;
  CogoState& cogo = app.cogo;
  const double dN = w.Point(t).Northing() - w.Point(w.from).Northing();
  const double dE = w.Point(t).Easting() - w.Point(w.from).Easting();
  app.store.CurPt = t;
  const Course c = InverseCourse(dN, dE);
  cogo.CurCode = c.code;
  cogo.CurBearing = DegreesToDms(c.bearing);
  cogo.CurAzimuth = c.azimuth;
  if (app.settings.LinesToggle) app.store.AddLine(w.from, t);
  if (!w.Radial()) cogo.AreaSum += CourseArea(cogo.CurEast, dN, dE);
  ShowCurrentCourse(app, c.distance, w.Radial());
  ShowPoint(app);
}

// Step 8: a curve course round radius point r to an end point asked for here. False when the
// end point was abandoned with Esc.
bool WalkCurve(Walk& w, int r) {
  App& app = w.app;
  for (;;) {
    ClearRow(app, 22);
    Prompt(app, 22, 1, "Radius Point #: " + FreeInt(r));
    Prompt(app, 22, 29, "Enter EC Point #: ");
    std::string text;
    const Exit e = EnterExistingPoint(app, text);
    ClearRow(app, 22);
    if (e == Exit::Esc) return false;
    const int end = ReadPointNumber(text);

    const PointRecord& a = w.Point(w.from);
    const PointRecord& o = w.Point(r);
    const PointRecord& b = w.Point(end);
    const CurveCourse c = SolveCurveCourse(a.Northing(), a.Easting(), o.Northing(), o.Easting(),
                                           b.Northing(), b.Easting(), w.side);
    if (!c.radiiEqual) {
      ShowError(app.ui, kRadiiUnequal);
      continue;
    }
    w.side = c.turn.side;
    app.cogo.AreaSum += c.area;

    const int prec = app.settings.AnglPrec;
    const std::string radial =
        "RADIAL BEARING: " + std::string(kAngleLabels[static_cast<size_t>(c.toStart.code)]) +
        ShownAngle(DegreesToDms(c.toStart.bearing), prec);
    ShowLine(app, radial, 6);
    PrintLine(app, "     " + radial);

    app.store.CurPt = end;
    ShowCurve(app, SideText(c.turn.side), c.turn.delta, c.radius, w.from, r, end);
    SetDirection(app.cogo, c.forwardAzimuth);
    return true;
  }
}

void Leave(App& app) {
  ClearRow(app, 21);
  ClearRow(app, 22);
}

}  // namespace

void Inverse(App& app) {
  const ModeText& text = TextFor(app.loop.CmdMode);
  Walk w{app, text.mode};
  app.loop.ModeTitle = text.title;
  app.loop.KeyHint = text.keyHint;
  if (w.mode == kLotSummaryMode) app.cogo.AreaSum = 0;
  app.ShowStatus();

  if (w.mode == kLotSummaryMode) {
    if (!LotHeading(app)) return Leave(app);
  } else {
    ShowTitle(app, text.title);
  }

  while (EnterFromPoint(w)) {
    for (;;) {
      const int t = EnterToPoint(w);
      if (t == 0) break;
      w.StandOn(w.from);
      if (t > 0) {
        WalkStraight(w, t);
      } else if (!WalkCurve(w, -t)) {
        continue;
      }

      if (!w.Radial()) {
        w.StandOn(app.store.CurPt);
        app.ShowStatus();
      }
      if (w.mode == kLotSummaryMode && app.store.CurPt == w.first) {
        Area(app);
        return Leave(app);
      }
      if (w.Radial()) app.store.CurPt = w.from;
      w.from = app.store.CurPt;
      w.StandOn(w.from);
      app.con.PutTextAt(FreeInt(w.from) + "   ", 21, 22, app.colours().TextColour);
    }
  }
  Leave(app);
}

}  // namespace platrix
