#include "commands/cogo/circles.h"

#include <string>
#include <utility>
#include <vector>

#include "app/app.h"
#include "app/prompts.h"
#include "app/report.h"
#include "app/storedialogs.h"
#include "commands/cogo/circlecalc.h"
#include "core/masks.h"
#include "core/numtext.h"
#include "ui/dialogs.h"

namespace platrix {
namespace {

constexpr const char* kKeyHint = " <F10=ViewPlot>";

void Begin(App& app, const char* title) {
  app.loop.ModeTitle = title;
  app.loop.KeyHint = kKeyHint;
  app.ShowStatus();
}

void ClearPrompts(App& app) {
  for (int r = 21; r <= 23; ++r) ClearRow(app, r);
}

// A new point of four digits (no "+") at (row, col), refusing the given numbers.
NewPoint NewNumber(App& app, int row, int col, std::string_view label, int defaultFrom,
                   int clearCount, std::vector<int> refused) {
  NewPointField f;
  f.row = row;
  f.col = col;
  f.label = label;
  f.defaultFrom = defaultFrom;
  f.plus = false;
  f.clearCount = clearCount;
  f.refused = std::move(refused);
  return EnterNewPoint(app, f);
}

// A radius field after label at (row, col): open until the value is not 0, which would make
// no circle at all.
Exit EnterRadius(App& app, int row, int col, std::string_view label, int maxLen, double& radius) {
  std::string text;
  if (EnterNumber(app, row, col, label, text, maxLen, ".", NonZero) == Exit::Esc) return Exit::Esc;
  radius = ReadNumber(text);
  return Exit::Accept;
}

}  // namespace

// ---- The circle through three points

void ThreePointCircle(App& app) {
  Begin(app, "3 PT CIRCLE");
  int p[3] = {0, 0, 0};
  int step = 0;
  for (;;) {
    switch (step) {
      case 0: {
        ShowExitHint(app);
        ClearRow(app, 21);
        p[0] = EnterExistingPointAt(app, 21, 1, "First Point #: ", CurPtDefault(app));
        ClearRow(app, 22);
        if (p[0] == 0) return ClearPrompts(app);
        step = 1;
        break;
      }
      case 1:
        p[1] = EnterExistingPointAt(app, 21, 22, "Second Point #: ");
        if (p[1] == 0) {
          ClearCells(app, 21, 22, 58);
          step = 0;
        } else {
          step = 2;
        }
        break;
      case 2:
        p[2] = EnterExistingPointAt(app, 21, 44, "Third Point #: ");
        if (p[2] == 0) {
          ClearCells(app, 21, 44, 36);
          step = 1;
        } else {
          step = 3;
        }
        break;
      default: {
        const NewPoint centre =
            NewNumber(app, 22, 1, "Point # for Center: ", app.store.CurPt, 0, {p[0], p[1], p[2]});
        if (centre.status == Exit::Esc) {
          step = 2;
          break;
        }
        const Circle c = CircleThrough(PointAt(app, p[0]), PointAt(app, p[1]), PointAt(app, p[2]));
        if (c.refusal != CircleRefusal::None) {
          ShowError(app.ui, TextOf(kCircleRefusals, c.refusal));
          step = 0;
          break;
        }
        if (!CheckStorable(app, {c.centre.north})) {
          step = 0;
          break;
        }
        app.store.StorePoint(centre.number, c.centre.north, c.centre.east, app.settings.DescToggle,
                             "RP");
        const std::string title =
            "3 PT CIRCLE, Points on arc are: " + FileInt(p[0]) + FileInt(p[1]) + FileInt(p[2]);
        ShowLine(app, title);
        PrintBlock(app, {" " + title}, 60);
        ShowPointWithNote(app, "Center of circle");
        const std::string radius =
            "Radius:" + FormatUsing(DistMask(app.settings.DistPrec), c.radius);
        ShowLine(app, "     " + radius);
        PrintBlock(app, {"      " + radius}, kNoPageCheck);
        return ClearPrompts(app);
      }
    }
  }
}

// ---- The curve inscribed between two tangents

void InscribeCurve(App& app) {
  Begin(app, "INSCRIBE CURVE");
  CogoState& cogo = app.cogo;
  Store& store = app.store;
  const int rememberedPt = store.CurPt;
  const CogoState remembered = cogo;
  int pi = 0, back = 0, fore = 0, bc = 0, rp = 0, ec = 0;
  double radius = 0;
  enum { kPi, kBack, kFore, kBc, kRp, kEc, kRadius, kSolve } step = kPi;
  for (;;) {
    switch (step) {
      case kPi:
        ShowExitHint(app);
        ClearRow(app, 21);
        pi = EnterExistingPointAt(app, 21, 1, "P.I. Point: ", CurPtDefault(app));
        ClearRow(app, 22);
        if (pi == 0) {
          store.CurPt = rememberedPt;
          return ClearPrompts(app);
        }
        store.CurPt = pi;
        app.ShowStatus();
        step = kBack;
        break;
      case kBack:
        back = EnterExistingPointAt(app, 21, 17, " P.O.T. Back: ");
        step = back == 0 ? kPi : kFore;
        break;
      case kFore:
        fore = EnterExistingPointAt(app, 21, 36, " P.O.T. Fore: ");
        if (fore == 0) ClearCells(app, 21, 36, 44);
        step = fore == 0 ? kBack : kBc;
        break;
      case kBc: {
        const NewPoint n = NewNumber(app, 22, 1, "B.C. Point: ", store.CurPt, 0, {pi, back, fore});
        bc = n.number;
        step = n.status == Exit::Esc ? kFore : kRp;
        break;
      }
      case kRp: {
        const NewPoint n =
            NewNumber(app, 22, 17, " Radius Point: ", bc + 1, 63, {pi, back, fore, bc});
        rp = n.number;
        step = n.status == Exit::Esc ? kBc : kEc;
        break;
      }
      case kEc: {
        const NewPoint n =
            NewNumber(app, 22, 37, " E.C. Point: ", rp + 1, 43, {pi, back, fore, bc, rp});
        ec = n.number;
        step = n.status == Exit::Esc ? kRp : kRadius;
        break;
      }
      case kRadius:
        if (EnterRadius(app, 23, 1, "Curve Radius: ", 8, radius) == Exit::Esc) {
          ClearRow(app, 23);
          step = kEc;
        } else {
          step = kSolve;
        }
        break;
      case kSolve: {
        const TangentCurve c =
            InscribeBetween(PointAt(app, pi), PointAt(app, back), PointAt(app, fore), radius);
        if (c.refusal == CircleRefusal::None &&
            CheckStorable(app, {c.bc.north, c.rp.north, c.ec.north})) {
          cogo.CurCode = c.fore.code;
          cogo.CurBearing = DegreesToDms(c.fore.bearing);
          cogo.CurAzimuth = c.fore.azimuth;
          const bool desc = app.settings.DescToggle;
          store.StorePoint(bc, c.bc.north, c.bc.east, desc, "BC");
          store.StorePoint(ec, c.ec.north, c.ec.east, desc, "EC");
          store.StorePoint(rp, c.rp.north, c.rp.east, desc, "RP");
          ShowTitle(app, "INSCRIBE CURVE", 58);
          store.CurPt = pi;
          ShowPointWithNote(app, "P.I.");
          store.CurPt = bc;
          ShowPointWithNote(app, "Begin Curve");
          ShowCurve(app, std::string(12, ' '), c.delta, radius, bc, rp, ec);
          cogo.CurNorth = c.ec.north;
          cogo.CurEast = c.ec.east;
          return ClearPrompts(app);
        }
        if (c.refusal != CircleRefusal::None) ShowError(app.ui, TextOf(kCircleRefusals, c.refusal));
        ClearRow(app, 22);
        ClearRow(app, 23);
        store.CurPt = rememberedPt;
        cogo.CurCode = remembered.CurCode;
        cogo.CurBearing = remembered.CurBearing;
        cogo.CurAzimuth = remembered.CurAzimuth;
        step = kPi;
        break;
      }
    }
  }
}

// ---- The tangent from a point to a circle

void TangentToCurve(App& app) {
  Begin(app, "TANGENT TO CURVE");
  Store& store = app.store;
  const int remembered = store.CurPt;
  for (;;) {
    ClearRow(app, 21);
    const PointTriple pts = EnterPointTriple(app);
    if (pts.status == Exit::Esc) {
      store.CurPt = remembered;
      return ClearPrompts(app);
    }
    const GridPoint c = PointAt(app, pts.first), x = PointAt(app, pts.last);
    for (;;) {
      ClearRow(app, 22);
      double radius = 0;
      if (EnterRadius(app, 22, 1, "Radius FROM Point #" + FreeInt(pts.first) + ":", 9, radius) ==
          Exit::Esc) {
        ClearRow(app, 22);
        break;
      }
      const Tangent t = TangentFrom(c, x, radius);
      if (t.refusal != CircleRefusal::None) {
        ShowError(app.ui, TextOf(kCircleRefusals, t.refusal));
        continue;
      }
      bool toRight = false;
      const Exit side =
          EnterRightLeft(app, 23, 1, "TO Pt is Right/Left of Tan Pt (R/L)? ", toRight);
      ClearRow(app, 23);
      if (side == Exit::Esc) continue;
      const GridPoint tp = TangentPoint(c, t, radius, toRight);
      if (!CheckStorable(app, {tp.north})) continue;
      ShowTitle(app, "TANGENT TO CURVE");
      // The tangent point keeps its description and elevation: it is named by no description.
      store.StorePoint(pts.middle, tp.north, tp.east, false, "");
      store.CurPt = pts.first;
      ShowPoint(app);
      const Course ct = CourseBetween(c, tp);
      ShowCourseOn(app, ct.code, DegreesToDms(ct.bearing), ct.azimuth, radius);
      store.CurPt = pts.middle;
      ShowPoint(app);
      const Course tx = CourseBetween(tp, x);
      app.cogo.CurCode = tx.code;
      app.cogo.CurBearing = DegreesToDms(tx.bearing);
      app.cogo.CurAzimuth = tx.azimuth;
      ShowCurrentCourse(app, t.length);
      store.CurPt = pts.last;
      ShowPoint(app);
      app.cogo.CurNorth = x.north;
      app.cogo.CurEast = x.east;
      return ClearPrompts(app);
    }
  }
}

}  // namespace platrix
