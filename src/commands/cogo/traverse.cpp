#include "commands/cogo/traverse.h"

#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "app/app.h"
#include "app/coursesteps.h"
#include "app/prompts.h"
#include "app/report.h"
#include "app/storedialogs.h"
#include "core/curvegeometry.h"
#include "core/numtext.h"
#include "ui/textfield.h"

namespace platrix {
namespace {

constexpr const char* kTitle = "TRAVERSE";
constexpr const char* kKeyHint = " <F4=Area> <F10=ViewPlot>";

// A course: any code, the curve's "-" and code 0 among them, the help hint kept once the
// direction is given; the description under its toggle.
CourseLayout CourseFields() {
  CourseLayout l;
  l.codeLabel = "Enter Angle Code: ";
  l.codes = kTraverseCodes;
  l.exitHint = "(or <Esc> to Exit)";
  l.hintAfterRecall = true;
  l.descr.col = 30;
  l.descr.label = "Descr:  ";
  l.descr.clearCount = 50;
  l.point.row = 22;
  l.point.col = 51;
  l.point.label = "Next Point #: ";
  l.point.clearCount = 29;
  return l;
}

// The prompts of the command, in the order Esc walks back through them.
enum class Step {
  StartPt,
  Northing,
  Easting,
  StartDesc,
  Course,
  Delta,
  Radius,
  RadiusPt,
  EcDescr,
  EcPt,
  Leave,
};

class TraverseRun {
 public:
  explicit TraverseRun(App& app)
      : app_(app), cogo_(app.cogo), store_(app.store), steps_(app, CourseFields()) {}

  void Run() {
    app_.loop.ModeTitle = kTitle;
    app_.loop.KeyHint = kKeyHint;
    app_.ShowStatus();
    enteredAt_ = store_.CurPt;
    ShowTitle(app_, kTitle);
    Step step = Step::StartPt;
    while (step != Step::Leave) step = Do(step);
  }

 private:
  Step Do(Step step) {
    switch (step) {
      case Step::StartPt:
        return StartingPoint();
      case Step::Northing:
        return Northing();
      case Step::Easting:
        return Easting();
      case Step::StartDesc:
        return StartDescription();
      case Step::Course:
        return NextCourse();
      case Step::Delta:
        return Delta();
      case Step::Radius:
        return Radius();
      case Step::RadiusPt:
        return RadiusPoint();
      case Step::EcDescr:
        return EcDescription();
      case Step::EcPt:
        return EcPoint();
      case Step::Leave:
        break;
    }
    return Step::Leave;
  }

  Exit Field(std::string& text, int maxLen, std::string_view allowed, bool numOnly = true,
             std::string_view forbidden = "") {
    return EditField(app_.ui, kNoHelp, text, maxLen, numOnly, false, allowed, forbidden,
                     app_.colours().BarColour);
  }

  Exit NonZeroField(int row, int col, std::string_view label, std::string& text, int maxLen,
                    std::string_view allowed) {
    return EnterNonZero(app_, row, col, label, text, maxLen, allowed);
  }

  void ClearPrompts() {
    ClearRow(app_, 21);
    ClearRow(app_, 22);
  }

  // ---- The starting point

  Step StartingPoint() {
    for (;;) {
      ShowExitHint(app_);
      ClearRow(app_, 21);
      std::string text = CurPtDefault(app_);
      if (NonZeroField(21, 1, "Starting Pt: ", text, 4, "") == Exit::Esc) {
        store_.CurPt = enteredAt_;
        ClearPrompts();
        return Step::Leave;
      }
      const int n = ReadPointNumber(text);
      if (!store_.ValidNumber(n)) {
        app_.con.Beep();
        continue;
      }
      store_.CurPt = n;
      if (!store_.PointExists(n)) return Step::Northing;
      const PointRecord& p = store_.PointTable[static_cast<size_t>(n)];
      cogo_.CurNorth = p.Northing();
      cogo_.CurEast = p.Easting();
      ShowPoint(app_);
      return Step::Course;
    }
  }

  Step Northing() {
    std::string text;
    if (NonZeroField(21, 19, "Northing:", text, 12, ".-") == Exit::Esc) {
      ClearCells(app_, 21, 19, 61);
      return Step::StartPt;
    }
    startNorth_ = ReadNumber(text);
    return Step::Easting;
  }

  Step Easting() {
    std::string text;
    if (NonZeroField(21, 41, "Easting:", text, 12, ".-") == Exit::Esc) {
      ClearCells(app_, 21, 41, 39);
      return Step::Northing;
    }
    startEast_ = ReadNumber(text);
    if (!app_.settings.DescToggle) return StoreStart();
    return Step::StartDesc;
  }

  Step StartDescription() {
    std::string desc;
    if (EnterDescription(app_, 21, 62, "Desc:", desc, 18) == Exit::Esc) return Step::Easting;
    cogo_.LastDescr = desc;
    return StoreStart();
  }

  Step StoreStart() {
    StorePointFor(app_, store_.CurPt, startNorth_, startEast_);
    cogo_.CurNorth = startNorth_;
    cogo_.CurEast = startEast_;
    ShowPoint(app_);
    return Step::Course;
  }

  // ---- A course

  Step NextCourse() {
    course_ = steps_.Walk(kFromCurPt);
    switch (course_.end) {
      case CourseEnd::Left:
        ClearPrompts();
        return Step::Leave;
      case CourseEnd::Curve:
        return Step::Delta;
      case CourseEnd::Point:
        StoreCourse(course_.point);
        break;
    }
    return Step::Course;
  }

  void StoreCourse(int pt) {
    const Settings& s = app_.settings;
    const int setup = store_.CurPt;
    RawRecord raw = CourseObservation(app_, course_, RawKind::Traverse, setup, backsight_,
                                      course_.distance.horizontal);
    if (s.LinesToggle) store_.AddLine(store_.CurPt, pt);
    store_.CurPt = pt;
    if (course_.described) cogo_.LastDescr = course_.descr;
    if (course_.zenith) ShowZenith(app_, *course_.reading, course_.distance.typed);
    ApplyCourseDirection(app_);
    const double d = course_.distance.horizontal;
    const Displacement move = CourseOffset(cogo_.CurAzimuth, d);
    cogo_.AreaSum += CourseArea(cogo_.CurEast, move.dN, move.dE);
    cogo_.CurNorth += move.dN;
    cogo_.CurEast += move.dE;
    StorePointFor(app_, pt, cogo_.CurNorth, cogo_.CurEast);
    KeepObservation(app_, std::move(raw));
    backsight_ = setup;
    ShowCurrentCourse(app_, d);
    ShowPoint(app_);
  }

  // ---- A curve

  Step Delta() {
    pc_ = store_.CurPt;
    Prompt(app_, 22, 21, "(- for curve left)");
    Prompt(app_, 21, 21, "Delta: ");
    std::string text;
    do {
      app_.con.Locate(21, 28);
      if (Field(text, 10, ".-") == Exit::Esc) {
        // Back at the angle code with no course computed: a curve's delta held in CurBearing
        // must not stay in the current direction.
        steps_.Restore();
        return Step::Course;
      }
    } while (!Typed(text));
    ClearCells(app_, 22, 21, 20);
    // Held where the course angle lives until the curve is computed.
    cogo_.CurBearing = ReadNumber(text);
    return Step::Radius;
  }

  Step Radius() {
    std::string text;
    if (NonZeroField(21, 42, "Radius: ", text, 10, ".") == Exit::Esc) {
      ClearCells(app_, 21, 42, 38);
      return Step::Delta;
    }
    radius_ = ReadNumber(text);
    return Step::RadiusPt;
  }

  Step RadiusPoint() {
    NewPointField f;
    f.row = 22;
    f.col = 1;
    f.label = "Radius Point #: ";
    f.defaultFrom = store_.CurPt;
    const NewPoint rp = EnterNewPoint(app_, f);
    if (rp.status == Exit::Esc) return Step::Radius;
    rp_ = rp.number;
    return app_.settings.DescToggle ? Step::EcDescr : Step::EcPt;
  }

  Step EcDescription() {
    ecDescr_ = "EC";
    if (EnterDescription(app_, 22, 27, "EC Descr:  ", ecDescr_, 53) == Exit::Esc)
      return Step::RadiusPt;
    return Step::EcPt;
  }

  Step EcPoint() {
    NewPointField f;
    f.row = 22;
    f.col = 52;
    f.label = "EC Point #: ";
    f.defaultFrom = rp_ + 1;
    f.plusBase = rp_;
    f.clearCount = 28;
    for (;;) {
      const NewPoint ec = EnterNewPoint(app_, f);
      if (ec.status == Exit::Esc) return app_.settings.DescToggle ? Step::EcDescr : Step::RadiusPt;
      // The radius point is stored after the end point and would silently replace it.
      if (ec.number == rp_) {
        app_.con.Beep();
        continue;
      }
      StoreCurve(ec.number);
      return Step::Course;
    }
  }

  void StoreCurve(int ec) {
    const Settings& s = app_.settings;
    RawRecord raw;
    raw.kind = RawKind::Curve;
    raw.setup = pc_;
    raw.backAzimuth = cogo_.CurAzimuth;
    raw.point = ec;
    raw.radiusPt = rp_;
    raw.delta = cogo_.CurBearing;
    raw.radius = radius_;
    raw.when = ObservationTime(app_);
    const TraverseCurve c = SolveTraverseCurve(cogo_.CurNorth, cogo_.CurEast, cogo_.CurAzimuth,
                                               DmsToDegrees(cogo_.CurBearing), radius_, side_);
    side_ = c.side;
    cogo_.AreaSum += c.courseArea;
    cogo_.AreaSum -= c.segmentArea;
    cogo_.CurNorth = c.ecNorth;
    cogo_.CurEast = c.ecEast;
    SetDirection(cogo_, c.forwardAzimuth);
    store_.StorePoint(ec, c.ecNorth, c.ecEast, s.DescToggle, ecDescr_);
    store_.StorePoint(rp_, c.rpNorth, c.rpEast, s.DescToggle, "RP");
    store_.CurPt = ec;
    KeepObservation(app_, std::move(raw));
    // The curve's end has no point behind it along the course.
    backsight_ = 0;
    const char* sideText = side_ < 0 ? " TO THE LEFT" : " TO THE RIGHT";
    ShowCurve(app_, sideText, std::fabs(c.delta), radius_, pc_, rp_, ec);
  }

  App& app_;
  CogoState& cogo_;
  Store& store_;
  int enteredAt_ = 0;
  double startNorth_ = 0, startEast_ = 0;
  CourseSteps steps_;
  CourseEntry course_;
  int pc_ = 0, rp_ = 0;
  double radius_ = 0;
  std::string ecDescr_;
  int side_ = 0;       // of the last curve with a delta in this run
  int backsight_ = 0;  // the point the last course came from; 0 at the start and after a curve
};

}  // namespace

void Traverse(App& app) {
  TraverseRun(app).Run();
}

}  // namespace platrix
