#include "commands/cogo/sideshot.h"

#include <optional>
#include <string>
#include <utility>

#include "app/app.h"
#include "app/coursesteps.h"
#include "app/prompts.h"
#include "app/report.h"
#include "app/storedialogs.h"
#include "core/numtext.h"

namespace platrix {
namespace {

constexpr const char* kTitle = "SIDESHOT";

// A shot: codes 1-9 on prompt rows 21-23, the description under its toggle.
CourseLayout ShotFields() {
  CourseLayout l;
  l.codeLabel = "FS Angle Code: ";
  l.codes = kShotCodes;
  l.clearTo = 23;
  l.descr.col = 38;
  l.descr.label = "Enter Descr: ";
  l.descr.clearCount = 42;
  l.point.row = 23;
  l.point.label = "Next Point #: ";
  l.point.plus = false;
  return l;
}

// The prompts of the command, in the order Esc walks back through them.
enum class Step {
  SetupPt,
  Northing,
  Easting,
  SetupDesc,
  Shot,
  Leave,
};

class SideshotRun {
 public:
  explicit SideshotRun(App& app)
      : app_(app), cogo_(app.cogo), store_(app.store), steps_(app, ShotFields()) {}

  void Run() {
    app_.loop.ModeTitle = kTitle;
    app_.loop.KeyHint = " <F10=ViewPlot>";
    app_.ShowStatus();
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
      case Step::Shot:
        return NextShot();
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
    return Step::Shot;
  }

  // ---- A shot

  Step NextShot() {
    // The setup number is refused: the shot is computed from it.
    shot_ = steps_.Walk(lastShot_ > 0 ? lastShot_ : setup_, {setup_});
    if (shot_.end == CourseEnd::Left) return Step::Leave;
    if (shot_.described) shotDescr_ = shot_.descr;
    Shoot(shot_.point);
    return EndShot();
  }

  // The azimuth of the shot, from the direction in force at the start for turned angles.
  double ShotAzimuth() const {
    const int code = cogo_.CurCode;
    if (shot_.recalled) return cogo_.CurAzimuth;
    if (code >= 6) return TurnedAzimuth(cogo_.CurAzimuth, code, cogo_.CurBearing);
    return BearingToAzimuth(code, cogo_.CurBearing, cogo_.CurAzimuth);
  }

  void Shoot(int n) {
    const double d = shot_.distance.horizontal;
    const Displacement move = CourseOffset(ShotAzimuth(), d);
    const double north = Setup().Northing() + move.dN;
    const double east = Setup().Easting() + move.dE;
    if (!CheckStorable(app_, {north})) return;
    lastShot_ = n;
    RawRecord raw = CourseObservation(app_, shot_, RawKind::Sideshot, setup_, 0, d);
    if (shot_.zenith) ShowZenith(app_, *shot_.reading, shot_.distance.typed);
    if (!shot_.recalled) ApplyCourseDirection(app_);
    ShowCurrentCourse(app_, d);
    // Every shot writes the run's description, so with the toggle off the point's goes blank.
    store_.StorePoint(n, north, east, true, shotDescr_);
    cogo_.LastDescr = shotDescr_;
    KeepObservation(app_, std::move(raw));
    ShowPoint(app_);
  }

  // Back at the setup point, facing the way the command started: every shot puts back the
  // point and direction it started from.
  Step EndShot() {
    steps_.Restore();
    return Step::Shot;
  }

  App& app_;
  CogoState& cogo_;
  Store& store_;
  int setup_ = 0;
  bool setupLine_ = false;
  double north_ = 0, east_ = 0;
  int lastShot_ = 0;
  std::string shotDescr_;
  CourseSteps steps_;
  CourseEntry shot_;
};

}  // namespace

void Sideshot(App& app) {
  SideshotRun(app).Run();
}

}  // namespace platrix
