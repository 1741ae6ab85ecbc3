#include "commands/cogo/traverse.h"

#include <cmath>
#include <optional>
#include <string>

#include "app/app.h"
#include "app/prompts.h"
#include "app/report.h"
#include "app/storedialogs.h"
#include "core/curvegeometry.h"
#include "core/masks.h"
#include "core/numtext.h"
#include "ui/textfield.h"

namespace platrix {
namespace {

constexpr const char* kTitle = "TRAVERSE";
constexpr const char* kKeyHint = " <F4=Area> <F10=ViewPlot>";

// The prompts of the command, in the order Esc walks back through them.
enum class Step {
  StartPt,
  Northing,
  Easting,
  StartDesc,
  Code,
  Angle,
  Zenith,
  Distance,
  Descr,
  NextPt,
  Delta,
  Radius,
  RadiusPt,
  EcDescr,
  EcPt,
  Leave,
};

class TraverseRun {
 public:
  explicit TraverseRun(App& app) : app_(app), cogo_(app.cogo), store_(app.store) {}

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
      case Step::Code:
        return AngleCode();
      case Step::Angle:
        return Angle();
      case Step::Zenith:
        return Zenith();
      case Step::Distance:
        return Distance();
      case Step::Descr:
        return Description();
      case Step::NextPt:
        return NextPoint();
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
      std::string text = store_.CurPt >= 1 ? std::to_string(store_.CurPt) : std::string();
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
      return Step::Code;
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
    return Step::Code;
  }

  // ---- A course

  Step AngleCode() {
    held_ = Direction{cogo_.CurCode, cogo_.CurBearing, cogo_.CurAzimuth};
    app_.ShowStatus();
    ShowHelpHint(app_);
    ClearRow(app_, 21);
    app_.con.PutTextAt("(or <Esc> to Exit)" + std::string(61, ' '), 22, 1,
                       app_.colours().TextColour);
    const Exit e = EnterAngleCode(app_, 21, 1, "Enter Angle Code: ", kTraverseCodes);
    ClearRow(app_, 22);
    app_.ShowStatus();
    if (e == Exit::Esc) {
      ClearPrompts();
      return Step::Leave;
    }
    const char code = cogo_.LastCodeText[0];
    if (code == '0') {
      const int prec = app_.settings.AnglPrec;
      app_.con.PutTextAt(FreeInt(cogo_.CurCode), 21, 18, app_.colours().TextColour);
      app_.con.PutTextAt("Angle: " + FormatUsing(AngleMask(prec), RoundDms(cogo_.CurBearing, prec)),
                         21, 22, app_.colours().TextColour);
      return AfterAngle();
    }
    if (code == '-') return Step::Delta;
    if (code == '5') {
      const BearingEntry b = RecallBearing(app_, 21, 1);
      if (b.status == Exit::Esc) return Step::Code;
      cogo_.CurCode = b.code;
      cogo_.CurBearing = b.bearing;
      cogo_.CurAzimuth = b.azimuth;
      ShowHelpHint(app_);
      return AfterAngle();
    }
    cogo_.CurCode = static_cast<int16_t>(code - '0');
    return Step::Angle;
  }

  Step Angle() {
    if (EnterCourseAngle(app_, 21, 22) == Exit::Esc) return AbandonCourse();
    return AfterAngle();
  }

  // Back at the angle code with no course computed: the code typed for it (kept in CurCode at
  // once), a recalled bearing, an angle typed after Esc or a curve's delta must not stay in the
  // current direction, or the next code-0 course would be printed, or even turned, by them.
  Step AbandonCourse() {
    cogo_.CurCode = held_.code;
    cogo_.CurBearing = held_.bearing;
    cogo_.CurAzimuth = held_.azimuth;
    return Step::Code;
  }

  Step AfterAngle() { return app_.settings.ZenToggle ? Step::Zenith : Step::Distance; }

  Step Zenith() {
    if (EnterZenith(app_, 21, 40, zenith_) == Exit::Esc) return Step::Angle;
    return Step::Distance;
  }

  Step Distance() {
    const bool slope = app_.settings.ZenToggle;
    distance_ =
        EnterCourseDistance(app_, 22, 1, slope ? std::optional<PackedDms>(zenith_) : std::nullopt);
    if (distance_.status == Exit::Esc) return slope ? Step::Zenith : Step::Angle;
    return app_.settings.DescToggle ? Step::Descr : Step::NextPt;
  }

  Step Description() {
    descr_ = cogo_.LastDescr;
    if (EnterDescription(app_, 22, 30, "Descr:  ", descr_, 50) == Exit::Esc) return Step::Distance;
    return Step::NextPt;
  }

  Step NextPoint() {
    NewPointField f;
    f.row = 22;
    f.col = 51;
    f.label = "Next Point #: ";
    f.defaultFrom = store_.CurPt;
    f.clearCount = 29;
    const NewPoint next = EnterNewPoint(app_, f);
    if (next.status == Exit::Esc) return app_.settings.DescToggle ? Step::Descr : Step::Distance;
    StoreCourse(next.number);
    return Step::Code;
  }

  void StoreCourse(int pt) {
    const Settings& s = app_.settings;
    if (s.LinesToggle) store_.AddLine(store_.CurPt, pt);
    store_.CurPt = pt;
    if (s.DescToggle) cogo_.LastDescr = descr_;
    if (s.ZenToggle) ShowZenith(app_, zenith_, distance_.typed);
    ApplyCourseDirection(app_);
    const double d = distance_.horizontal;
    const Displacement move = CourseOffset(cogo_.CurAzimuth, d);
    cogo_.AreaSum += CourseArea(cogo_.CurEast, move.dN, move.dE);
    cogo_.CurNorth += move.dN;
    cogo_.CurEast += move.dE;
    StorePointFor(app_, pt, cogo_.CurNorth, cogo_.CurEast);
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
      if (Field(text, 10, ".-") == Exit::Esc) return AbandonCourse();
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
      return Step::Code;
    }
  }

  void StoreCurve(int ec) {
    const Settings& s = app_.settings;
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
    const char* sideText = side_ < 0 ? " TO THE LEFT" : " TO THE RIGHT";
    ShowCurve(app_, sideText, std::fabs(c.delta), radius_, pc_, rp_, ec);
  }

  App& app_;
  CogoState& cogo_;
  Store& store_;
  int enteredAt_ = 0;
  struct Direction {
    int16_t code = 0;
    PackedDms bearing = 0;
    double azimuth = 0;
  };
  Direction held_;  // the current direction when the angle code was asked
  double startNorth_ = 0, startEast_ = 0;
  PackedDms zenith_ = 90;
  CourseDistance distance_;
  std::string descr_;
  int pc_ = 0, rp_ = 0;
  double radius_ = 0;
  std::string ecDescr_;
  int side_ = 0;  // of the last curve with a delta in this run
};

}  // namespace

void Traverse(App& app) {
  TraverseRun(app).Run();
}

}  // namespace platrix
