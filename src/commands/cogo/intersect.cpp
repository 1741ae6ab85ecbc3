#include "commands/cogo/intersect.h"

#include <string>

#include "app/app.h"
#include "app/prompts.h"
#include "app/report.h"
#include "app/storedialogs.h"
#include "commands/cogo/intersectcalc.h"
#include "core/numtext.h"
#include "ui/dialogs.h"
#include "ui/textfield.h"

namespace platrix {
namespace {

// One course of the result, as it is shown.
struct ShownCourse {
  int code = 1;
  PackedDms bearing = 0.0;
  double azimuth = 0.0;
  double distance = 0.0;
};

ShownCourse FromInverse(const Course& c) {
  return {c.code, DegreesToDms(c.bearing), c.azimuth, c.distance};
}

// The working values of one run: the three points and the point as computed.
class InterRun {
 public:
  InterRun(App& app, const char* title) : app_(app), title_(title) {
    app.loop.ModeTitle = title;
    app.loop.KeyHint = " <F10=ViewPlot>";
    app.ShowStatus();
    remembered_ = app.store.CurPt;
  }

  // Step 2: the points. False on Esc, which ends the command.
  bool EnterPoints() {
    ClearRow(app_, 21);
    pts_ = EnterPointTriple(app_);
    if (pts_.status == Exit::Esc) {
      app_.store.CurPt = remembered_;
      ClearRows();
      return false;
    }
    return true;
  }

  GridPoint A() const { return PointAt(app_, pts_.first); }
  GridPoint B() const { return PointAt(app_, pts_.last); }
  int a() const { return pts_.first; }
  int p() const { return pts_.middle; }
  int b() const { return pts_.last; }

  // Stores P with its description and elevation as they were, then shows the two courses
  // with the three coordinate lines; the second course becomes the current direction. False,
  // with nothing stored, for a point that cannot be stored.
  bool Finish(GridPoint pt, const ShownCourse& ap, const ShownCourse& pb) {
    if (!CheckStorable(app_, {pt.north})) return false;
    app_.store.StorePoint(p(), pt.north, pt.east, false, "");
    Store& store = app_.store;
    CogoState& cogo = app_.cogo;
    ShowTitle(app_, title_);
    store.CurPt = a();
    ShowPoint(app_);
    ShowCourseOn(app_, ap.code, ap.bearing, ap.azimuth, ap.distance);
    store.CurPt = p();
    ShowPoint(app_);
    cogo.CurCode = static_cast<int16_t>(pb.code);
    cogo.CurBearing = pb.bearing;
    cogo.CurAzimuth = pb.azimuth;
    ShowCurrentCourse(app_, pb.distance);
    store.CurPt = b();
    ShowPoint(app_);
    cogo.CurNorth = B().north;
    cogo.CurEast = B().east;
    ClearRows();
    return true;
  }

  // A refused computation: its message, and the row-23 entry wiped for asking again.
  void Refuse(IntersectRefusal refusal) {
    ShowError(app_.ui, TextOf(kIntersectRefusals, refusal));
    ClearRow(app_, 23);
  }

  App& app() { return app_; }

 private:
  void ClearRows() {
    for (int r = 21; r <= 23; ++r) ClearRow(app_, r);
  }

  App& app_;
  const char* title_;
  int remembered_ = 0;
  PointTriple pts_;
};

// "Choose Dist.(1)=... or Dist.(2)=... : " on row 24; 1 takes the near solution, 2 or an
// empty answer the far one. False on Esc.
bool ChooseDistance(App& app, const BearingDistance& d, double& chosen) {
  const std::string label = FormatUsing("Choose Dist.(1)=#####.###", d.nearDistance) +
                            FormatUsing(" or Dist.(2)=#####.###", d.farDistance) + " : ";
  ClearRow(app, 24);
  Prompt(app, 24, 1, label);
  std::string text;
  const Exit e =
      EditField(app.ui, kNoHelp, text, 1, true, false, "", "03456789", app.colours().BarColour);
  ClearRow(app, 24);
  if (e == Exit::Esc) return false;
  chosen = Typed(text) && text[0] == '1' ? d.nearDistance : d.farDistance;
  return true;
}

}  // namespace

void BearingBearingInter(App& app) {
  InterRun run(app, "BRG-BRG INTER");
  while (run.EnterPoints()) {
    for (;;) {
      const BearingEntry first = EnterBearingFromPoint(app, 22, run.a());
      if (first.status == Exit::Esc) break;
      const BearingEntry second = EnterBearingFromPoint(app, 23, run.p());
      if (second.status == Exit::Esc) continue;
      const double az1 = BearingToAzimuth(first.code, first.bearing, 0.0);
      const double az2 = BearingToAzimuth(second.code, second.bearing, 0.0);
      const BearingBearing x = IntersectBearings(run.A(), run.B(), az1, az2);
      if (x.refusal != IntersectRefusal::None) {
        run.Refuse(x.refusal);
        continue;
      }
      if (run.Finish(x.p, {first.code, first.bearing, az1, x.dAP},
                     {second.code, second.bearing, az2, x.dPB}))
        return;
    }
  }
}

void BearingDistanceInter(App& app) {
  InterRun run(app, "BRG-DIST INTER");
  while (run.EnterPoints()) {
    for (;;) {
      const BearingEntry bearing = EnterBearingFromPoint(app, 22, run.a());
      if (bearing.status == Exit::Esc) break;
      const double az1 = BearingToAzimuth(bearing.code, bearing.bearing, 0.0);
      for (;;) {
        ClearRow(app, 23);
        const DistanceEntry dist = EnterDistanceFromPoint(app, 23, run.p());
        if (dist.status == Exit::Esc) break;
        const BearingDistance x = IntersectBearingDistance(run.A(), run.B(), az1, dist.distance);
        if (x.refusal != IntersectRefusal::None) {
          run.Refuse(x.refusal);
          continue;
        }
        double d = 0;
        if (!ChooseDistance(app, x, d)) continue;
        // A negative distance is kept: the point lies behind A on the bearing.
        const GridPoint p = Along(run.A(), az1, d);
        const ShownCourse pb = FromInverse(CourseBetween(p, run.B()));
        if (run.Finish(p, {bearing.code, bearing.bearing, az1, d}, pb)) return;
      }
    }
  }
}

void DistanceDistanceInter(App& app) {
  InterRun run(app, "DIST-DIST INTER");
  while (run.EnterPoints()) {
    for (;;) {
      const DistanceEntry h = EnterDistanceFromPoint(app, 22, run.a());
      if (h.status == Exit::Esc) break;
      for (;;) {
        ClearRow(app, 23);
        const DistanceEntry l = EnterDistanceFromPoint(app, 23, run.p());
        if (l.status == Exit::Esc) break;
        const DistanceDistance x = IntersectDistances(run.A(), run.B(), h.distance, l.distance);
        if (x.refusal != IntersectRefusal::None) {
          run.Refuse(x.refusal);
          continue;
        }
        bool right = false;
        ClearRow(app, 24);
        const std::string label = "Defl. at point" + FreeInt(run.p()) + " is Right or Left (R/L): ";
        const Exit e = EnterRightLeft(app, 24, 1, label, right);
        ClearRow(app, 24);
        if (e == Exit::Esc) continue;
        const GridPoint p = DistancePoint(run.A(), x, h.distance, right);
        const ShownCourse ap = FromInverse(CourseBetween(run.A(), p));
        const ShownCourse pb = FromInverse(CourseBetween(p, run.B()));
        if (run.Finish(p, ap, pb)) return;
      }
    }
  }
}

}  // namespace platrix
