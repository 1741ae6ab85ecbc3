#include "commands/cogo/sideshot.h"

#include <optional>
#include <string>

#include "app/app.h"
#include "app/prompts.h"
#include "app/report.h"
#include "app/storedialogs.h"
#include "core/numtext.h"
#include "ui/textfield.h"

namespace platrix {
namespace {

constexpr const char* kTitle = "SIDESHOT";

// The prompts of the command, in the order Esc walks back through them.
enum class Step {
  SetupPt,
  Northing,
  Easting,
  SetupDesc,
  Code,
  Angle,
  Zenith,
  Distance,
  Descr,
  NextPt,
  Leave,
};

class SideshotRun {
 public:
  explicit SideshotRun(App& app) : app_(app), cogo_(app.cogo), store_(app.store) {}

  void Run() {
    app_.loop.ModeTitle = kTitle;
    app_.loop.KeyHint = " <F10=ViewPlot>";
    app_.ShowStatus();
    entry_ = {cogo_.CurCode, cogo_.CurBearing, cogo_.CurAzimuth};
    cogo_.LastCodeText = "7";
    Step step = Step::SetupPt;
    while (step != Step::Leave) step = Do(step);
  }

 private:
  Step Do(Step step) {
    switch (step) {
      case Step::SetupPt:
        return SetupPoint();
      case Step::Northing:
        return Northing();
      case Step::Easting:
        return Easting();
      case Step::SetupDesc:
        return SetupDescription();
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
      case Step::Leave:
        break;
    }
    return Step::Leave;
  }

  const PointRecord& Setup() const { return store_.PointTable[static_cast<size_t>(setup_)]; }

  // ---- The setup point

  Step SetupPoint() {
    for (;;) {
      ShowExitHint(app_);
      ClearRow(app_, 21);
      std::string text = CurPtDefault(app_);
      const Exit e = EnterNumber(app_, 21, 1, "Sideshot FROM Pt #: ", text, 4, "", NonZero);
      ClearRow(app_, 22);
      if (e == Exit::Esc) return Step::Leave;
      const int n = ReadPointNumber(text);
      if (!store_.ValidNumber(n)) {
        app_.con.Beep();
        continue;
      }
      setup_ = n;
      if (!store_.PointExists(n)) return Step::Northing;
      setupLine_ = n != store_.CurPt;
      store_.CurPt = n;
      return SetupDone();
    }
  }

  Step Northing() {
    std::string text;
    // A northing that reads back as 0 would be no point at all.
    if (EnterNumber(app_, 21, 26, "Northing:", text, 12, ".-", StorableNorthing) == Exit::Esc) {
      ClearCells(app_, 21, 26, 54);
      return Step::SetupPt;
    }
    north_ = ReadNumber(text);
    return Step::Easting;
  }

  Step Easting() {
    std::string text;
    if (EnterNumber(app_, 21, 48, "Easting:", text, 12, ".-", NonZero) == Exit::Esc) {
      ClearCells(app_, 21, 48, 32);
      return Step::Northing;
    }
    east_ = ReadNumber(text);
    return app_.settings.DescToggle ? Step::SetupDesc : StoreSetup();
  }

  Step SetupDescription() {
    std::string desc;
    if (EnterDescription(app_, 21, 63, "Desc:", desc, 17) == Exit::Esc) return Step::Easting;
    cogo_.LastDescr = desc;
    return StoreSetup();
  }

  Step StoreSetup() {
    store_.StorePoint(setup_, north_, east_, app_.settings.DescToggle, cogo_.LastDescr);
    setupLine_ = true;
    return SetupDone();
  }

  Step SetupDone() {
    ShowTitle(app_, kTitle);
    if (setupLine_) {
      ShowPointWithNote(app_, "Setup Point");
      cogo_.CurNorth = Setup().Northing();
      cogo_.CurEast = Setup().Easting();
    }
    return Step::Code;
  }

  // ---- A shot

  Step AngleCode() {
    app_.ShowStatus();
    ShowHelpHint(app_);
    for (int r = 21; r <= 23; ++r) ClearRow(app_, r);
    ShowExitHint(app_);
    const Exit e = EnterAngleCode(app_, 21, 1, "FS Angle Code: ", kShotCodes);
    ClearRow(app_, 22);
    app_.ShowStatus();
    if (e == Exit::Esc) return Step::Leave;
    const int code = cogo_.LastCodeText[0] - '0';
    recalled_ = code == 5;
    if (recalled_) {
      const BearingEntry b = RecallBearing(app_, 21, 1);
      if (b.status == Exit::Esc) return EndShot();
      cogo_.CurCode = b.code;
      cogo_.CurBearing = b.bearing;
      cogo_.CurAzimuth = b.azimuth;
      return AfterAngle();
    }
    cogo_.CurCode = static_cast<int16_t>(code);
    return Step::Angle;
  }

  // After a recall this field sits on the recalled angle; what is typed there replaces it in
  // the recalled quadrant.
  Step Angle() {
    if (EnterCourseAngle(app_, 21, 22) == Exit::Esc) return EndShot();
    recalled_ = false;
    return AfterAngle();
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
    std::string typed = cogo_.LastDescr;
    if (EnterDescription(app_, 22, 38, "Enter Descr: ", typed, 42) == Exit::Esc)
      return Step::Distance;
    shotDescr_ = typed;
    return Step::NextPt;
  }

  Step NextPoint() {
    NewPointField f;
    f.row = 23;
    f.col = 1;
    f.label = "Next Point #: ";
    f.defaultFrom = lastShot_ > 0 ? lastShot_ : setup_;
    f.plus = false;
    f.refused = {setup_};  // the shot is computed from it
    const NewPoint next = EnterNewPoint(app_, f);
    if (next.status == Exit::Esc) return app_.settings.DescToggle ? Step::Descr : Step::Distance;
    Shoot(next.number);
    return EndShot();
  }

  // The azimuth of the shot, from the direction in force at the start for turned angles.
  double ShotAzimuth() const {
    const int code = cogo_.CurCode;
    if (recalled_) return cogo_.CurAzimuth;
    if (code >= 6) return TurnedAzimuth(cogo_.CurAzimuth, code, cogo_.CurBearing);
    return BearingToAzimuth(code, cogo_.CurBearing, cogo_.CurAzimuth);
  }

  void Shoot(int n) {
    const double d = distance_.horizontal;
    const Displacement move = CourseOffset(ShotAzimuth(), d);
    const double north = Setup().Northing() + move.dN;
    const double east = Setup().Easting() + move.dE;
    if (!CheckStorable(app_, {north})) return;
    lastShot_ = n;
    if (app_.settings.ZenToggle) ShowZenith(app_, zenith_, distance_.typed);
    if (!recalled_) ApplyCourseDirection(app_);
    ShowCurrentCourse(app_, d);
    // Every shot writes the run's description, so with the toggle off the point's goes blank.
    store_.StorePoint(n, north, east, true, shotDescr_);
    cogo_.LastDescr = shotDescr_;
    ShowPoint(app_);
  }

  // Back at the setup point, facing the way the command started.
  Step EndShot() {
    store_.CurPt = setup_;
    cogo_.CurCode = entry_.code;
    cogo_.CurBearing = entry_.bearing;
    cogo_.CurAzimuth = entry_.azimuth;
    return Step::Code;
  }

  App& app_;
  CogoState& cogo_;
  Store& store_;
  struct Direction {
    int16_t code = 0;
    PackedDms bearing = 0;
    double azimuth = 0;
  };
  Direction entry_;
  int setup_ = 0;
  bool setupLine_ = false;
  double north_ = 0, east_ = 0;
  int lastShot_ = 0;
  std::string shotDescr_;
  bool recalled_ = false;
  PackedDms zenith_ = 90;
  CourseDistance distance_;
};

}  // namespace

void Sideshot(App& app) {
  SideshotRun(app).Run();
}

}  // namespace platrix
