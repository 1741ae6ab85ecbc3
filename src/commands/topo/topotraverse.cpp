#include "commands/topo/topotraverse.h"

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/app.h"
#include "app/coursesteps.h"
#include "app/prompts.h"
#include "app/refusals.h"
#include "app/report.h"
#include "app/storedialogs.h"
#include "commands/topo/topocalc.h"
#include "core/masks.h"
#include "core/numtext.h"
#include "ui/dialogs.h"
#include "ui/textfield.h"

namespace platrix {
namespace {

constexpr const char* kKeyHint = " <F10=ViewPlot>";
constexpr const char* kSetupNote = "Setup Point";
constexpr const char* kLead = "      ";  // report lines start one column further left
constexpr double kHeightLimit = 100;     // HI and rod readings are below it

enum class Kind { Traverse, Radial, Stadia };
// How the raw book names the observations of each.
constexpr std::array<RawKind, 3> kRawKinds = {RawKind::TopoTraverse, RawKind::RadialTopo,
                                              RawKind::Stadia};

// The vertical angle of a stadia shot as typed.
std::optional<double> ReadAngle(std::string_view text) {
  return ReadNumber(text);
}

// A foresight: codes 1-9 on bare prompt rows 21-24, the status line back once the direction is
// given, the description always asked on row 23. Without zenith angles the vertical is a delta
// elevation, which may be left empty; a stadia shot has a vertical angle (0 offered) and, in
// place of the distance, the interval read off the rod (not 0, which would put the shot on the
// setup point).
CourseLayout ForesightFields(Kind kind) {
  CourseLayout l;
  l.codeLabel = "FS Angle Code: ";
  l.codes = kShotCodes;
  l.clearTo = 24;
  l.bare = true;
  l.hintAfterAngle = false;
  VerticalField level;
  if (kind == Kind::Stadia) {
    level.label = "Vert Ang: ";
    level.offered = "0";
    level.maxLen = 8;
    level.mustType = true;
    level.read = ReadAngle;
    l.interval = IntervalField{"Stadia Interval: ", 5, ""};
  } else {
    level.label = "Delta Elev: ";
    level.maxLen = 7;
    level.read = TypedDeltaElev;
  }
  level.allowed = ".-";
  l.level = level;
  l.descr.row = 23;
  l.descr.label = "Descr:  ";
  l.descr.always = true;
  l.point.row = 23;
  l.point.col = 24;
  l.point.label = "Point #: ";
  l.point.plus = false;
  l.point.clearCount = 56;
  return l;
}

// The prompts in the order Esc walks back through them.
enum class Step {
  SetupPt,
  Northing,
  Easting,
  SetupDesc,
  Ground,
  Hi,
  BsCode,
  BsBearing,
  Foresight,
  NewSetup,
  Leave,
};

// The reverse of a quadrant: NE and SW, SE and NW.
int16_t ReverseQuadrant(int code) {
  return static_cast<int16_t>(code + 2 > 4 ? code - 2 : code + 2);
}

// The limits of a typed backsight bearing: any azimuth up to 360 for NE, a quarter otherwise.
std::string_view BacksightLimitMessage(int code, double bearing) {
  if (code == 1 && bearing > 360) return kAngleOver360;
  if (code != 1 && bearing > 90) return kAngleOver90;
  return {};
}

// The direction a course takes from the code and angle just entered (ApplyCourseDirection
// without showing or changing anything), known before anything of the shot is stored.
double ShotAzimuth(const CogoState& c) {
  if (c.CurCode >= 6 && c.CurCode <= 9) return TurnedAzimuth(c.CurAzimuth, c.CurCode, c.CurBearing);
  return BearingToAzimuth(c.CurCode, c.CurBearing, c.CurAzimuth);
}

class TopoRun {
 public:
  TopoRun(App& app, Kind kind)
      : app_(app),
        cogo_(app.cogo),
        store_(app.store),
        kind_(kind),
        steps_(app, ForesightFields(kind), [this] { return Rod(); }) {}

  void Run() {
    const bool mouseShown = app_.con.MouseShown();
    app_.con.MouseHide();
    const char* title = kind_ == Kind::Stadia   ? "STADIA"
                        : kind_ == Kind::Radial ? "RADIAL TOPO"
                                                : "TRAVERSE ELEV";
    app_.loop.KeyHint = kKeyHint;
    app_.loop.ModeTitle = title;
    app_.ShowStatus();
    ShowTitle(app_, title);
    Step step = Step::SetupPt;
    while (step != Step::Leave) step = Do(step);
    for (int r = 21; r <= 23; ++r) ClearRow(app_, r);
    if (mouseShown) app_.con.MouseShow();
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
      case Step::Ground:
        return Ground();
      case Step::Hi:
        return Hi();
      case Step::BsCode:
        return BacksightCode();
      case Step::BsBearing:
        return BacksightBearing();
      case Step::Foresight:
        return Foresight();
      case Step::NewSetup:
        return NewSetup();
      case Step::Leave:
        break;
    }
    return Step::Leave;
  }

  Exit Field(std::string& text, int maxLen, std::string_view allowed) {
    return EditField(app_.ui, kNoHelp, text, maxLen, true, false, allowed, "",
                     app_.colours().BarColour);
  }

  // A numeric field after its label, open again until `done` holds for its text.
  template <class Done>
  Exit FieldUntil(int row, int col, std::string_view label, std::string& text, int maxLen,
                  std::string_view allowed, Done done) {
    Prompt(app_, row, col, label);
    const int fieldCol = col + static_cast<int>(label.size());
    do {
      app_.con.Locate(row, fieldCol);
      if (Field(text, maxLen, allowed) == Exit::Esc) return Exit::Esc;
    } while (!done(text));
    return Exit::Accept;
  }
  Exit TypedField(int row, int col, std::string_view label, std::string& text, int maxLen,
                  std::string_view allowed) {
    return FieldUntil(row, col, label, text, maxLen, allowed, Typed);
  }
  // An HI or rod reading: typed, and below 100 (a reading of 100 or more beeps).
  Exit HeightField(int row, int col, std::string_view label, std::string offered, int maxLen,
                   float& height) {
    for (;;) {
      std::string text = offered;
      if (TypedField(row, col, label, text, maxLen, ".") == Exit::Esc) return Exit::Esc;
      const double value = ReadNumber(text);
      if (value < kHeightLimit) {
        height = static_cast<float>(value);
        return Exit::Accept;
      }
      app_.con.Beep();
    }
  }

  // A result line from column 7 and its report line.
  void ShowNote(const std::string& text) {
    ShowLine(app_, text, 7);
    PrintLine(app_, kLead + text);
  }

  // ---- The setup point

  Step SetupPoint() {
    for (;;) {
      ShowExitHint(app_);
      ClearRow(app_, 21);
      std::string text = CurPtDefault(app_);
      if (EnterNonZero(app_, 21, 1, "Setup Pt #: ", text, 4, "") == Exit::Esc) return Step::Leave;
      ClearRow(app_, 22);
      const int n = ReadPointNumber(text);
      if (!store_.ValidNumber(n)) {
        app_.con.Beep();
        continue;
      }
      setupPt_ = n;
      if (!store_.PointExists(n)) return Step::Northing;
      store_.CurPt = n;
      return Step::Ground;
    }
  }

  Step Northing() {
    std::string text;
    // A northing too small to be written out would not make a point.
    if (FieldUntil(21, 19, "Northing:", text, 12, ".-", [](const std::string& t) {
          return StorableNorthing(ReadNumber(t));
        }) == Exit::Esc) {
      ClearCells(app_, 21, 19, 61);
      return Step::SetupPt;
    }
    keyedNorth_ = ReadNumber(text);
    return Step::Easting;
  }

  Step Easting() {
    std::string text;
    if (EnterNonZero(app_, 21, 41, "Easting:", text, 12, ".-") == Exit::Esc) {
      ClearCells(app_, 21, 41, 39);
      return Step::Northing;
    }
    keyedEast_ = ReadNumber(text);
    return Step::SetupDesc;
  }

  Step SetupDescription() {
    std::string desc;
    if (EnterDescription(app_, 21, 62, "Desc:", desc, 18) == Exit::Esc) return Step::Easting;
    store_.StorePoint(setupPt_, keyedNorth_, keyedEast_, true, desc);
    store_.PointTable[static_cast<size_t>(setupPt_)].Elevation = 0;
    cogo_.LastDescr = desc;
    return Step::Ground;
  }

  // ---- Ground elevation and HI

  Step Ground() {
    PointRecord& p = store_.PointTable[static_cast<size_t>(setupPt_)];
    setupNorth_ = p.Northing();
    setupEast_ = p.Easting();
    cogo_.CurNorth = setupNorth_;
    cogo_.CurEast = setupEast_;
    app_.ShowStatus();
    Prompt(app_, 22, 19, "Ground Elev: ");
    if (p.Elevation == 0) {
      std::string text;
      if (TypedField(22, 32, "", text, 7, ".") == Exit::Esc) {
        ClearCells(app_, 22, 19, 60);
        return Step::SetupPt;
      }
      p.Elevation = static_cast<float>(ReadNumber(text));
    }
    ShowPointWithNote(app_, kSetupNote);
    ground_ = p.Elevation;
    return Step::Hi;
  }

  Step Hi() {
    app_.con.PutTextAt(FormatUsing("####.###", ground_), 22, 31, app_.colours().TextColour);
    if (HeightField(22, 42, "HI above gr: ", "", 5, hi_) == Exit::Esc) {
      ClearCells(app_, 22, 42, 38);
      return Step::SetupPt;
    }
    rod_ = hi_;
    return Step::BsCode;
  }

  // ---- The backsight

  Step BacksightCode() {
    ShowHelpHint(app_);
    // A foresight's turned angle or a traverse's curve is no backsight code to offer.
    std::string offered = cogo_.LastCodeText;
    if (offered == "-" || (!offered.empty() && offered[0] >= '6' && offered[0] <= '9'))
      offered.clear();
    const Exit e = EnterAngleCode(app_, 23, 1, "BS Angle Code: ", kBacksightCodes, offered);
    app_.ShowStatus();
    if (e == Exit::Esc) {
      ClearRow(app_, 23);
      return Step::Hi;
    }
    bsCode_ = cogo_.LastCodeText[0] - '0';
    if (bsCode_ != 5) return Step::BsBearing;
    const BearingEntry b = RecallBearing(app_, 23, 1);
    if (b.status == Exit::Esc) {
      ClearRow(app_, 23);
      return Step::BsCode;
    }
    bsCode_ = b.code;
    cogo_.CurCode = ReverseQuadrant(b.code);
    cogo_.CurBearing = b.bearing;
    backAzimuth_ = b.azimuth;
    cogo_.CurAzimuth = b.azimuth + 180 > 360 ? b.azimuth - 180 : b.azimuth + 180;
    backsightPt_ = b.toPt;
    return BacksightTaken();
  }

  Step BacksightBearing() {
    Prompt(app_, 23, 20, "Bearing: ");
    for (;;) {
      std::string text;
      if (TypedField(23, 29, "", text, 7, ".") == Exit::Esc) {
        ClearCells(app_, 23, 20, 60);
        return Step::BsCode;
      }
      const double bearing = ReadNumber(text);
      const std::string_view message = BacksightLimitMessage(bsCode_, bearing);
      if (!message.empty()) {
        ShowError(app_.ui, message);
        continue;
      }
      cogo_.CurBearing = bearing;
      cogo_.CurCode = ReverseQuadrant(bsCode_);
      // A north-east bearing is any azimuth up to 360, and its reverse would reach 540.
      double into = BearingToAzimuth(cogo_.CurCode, bearing, cogo_.CurAzimuth);
      while (into > 360) into -= 360;
      cogo_.CurAzimuth = into;
      backAzimuth_ = cogo_.CurAzimuth + 180 > 360 ? cogo_.CurAzimuth - 180 : cogo_.CurAzimuth + 180;
      backsightPt_ = 0;
      return BacksightTaken();
    }
  }

  Step BacksightTaken() {
    const int prec = app_.settings.AnglPrec;
    const bool az = app_.settings.AzToggle;
    const std::string bearing =
        az ? "NA" + ShownAngle(DegreesToDms(backAzimuth_), prec)
           : std::string(AngleLabel(bsCode_, false)) + ShownAngle(cogo_.CurBearing, prec);
    const std::string text =
        FormatUsing("HI Above Gr:##.###", hi_) + ", BackSight Bearing: " + bearing;
    ShowLine(app_, text, 7);
    ShowLine(app_, "");
    PrintBlock(app_, {kLead + text, ""});
    return Step::Foresight;
  }

  // ---- A foresight

  Step Foresight() {
    // With the overwrite question's default answer the occupied point, or the one sighted,
    // would move under the shots still to come.
    std::vector<int> refused = {setupPt_};
    if (backsightPt_ != 0) refused.push_back(backsightPt_);
    shot_ = steps_.Walk(lastShot_ != 0 ? lastShot_ : kFromCurPt, std::move(refused));
    if (shot_.end == CourseEnd::Point) return StoreShot(shot_.point);
    if (kind_ == Kind::Traverse) return Step::NewSetup;
    steps_.Restore();
    return Step::Leave;
  }

  // Asked after the distance when the vertical gave a reading.
  Exit Rod() {
    if (HeightField(22, 37, "Rod: ", SingleText(rod_), 6, rod_) == Exit::Esc) {
      ClearCells(app_, 22, 37, 43);
      return Exit::Esc;
    }
    return Exit::Accept;
  }

  // ---- Storing a shot

  Step StoreShot(int n) {
    const bool stadia = kind_ == Kind::Stadia;
    // A stadia shot's interval is reduced by its vertical angle.
    const StadiaShot reduced =
        stadia
            ? ReduceStadia(StadiaVerticalAngle(*shot_.reading, shot_.zenith), shot_.distance.typed)
            : StadiaShot{};
    const double horizontal = stadia ? reduced.horizontal : shot_.distance.horizontal;
    const Displacement move = CourseOffset(ShotAzimuth(cogo_), horizontal);
    const double north = setupNorth_ + move.dN;
    const double east = setupEast_ + move.dE;
    if (!CheckStorable(app_, {north})) {
      steps_.Restore();
      return Step::Foresight;
    }
    lastShot_ = n;
    RawRecord raw = CourseObservation(app_, shot_, kRawKinds[static_cast<size_t>(kind_)], setupPt_,
                                      backsightPt_, horizontal,
                                      stadia ? RawVertical::VerticalAngle : RawVertical::DeltaElev);
    // The heights as typed, not as the single precision they are held in.
    raw.hi = ReadNumber(SingleText(hi_));
    if (shot_.reading) raw.rod = ReadNumber(SingleText(rod_));
    const std::optional<double> delta = ShowVertical(reduced);
    const float elevation = ShotElevation(ground_, hi_, delta, rod_);
    ApplyCourseDirection(app_);
    store_.StorePoint(n, north, east, true, shot_.descr);
    store_.PointTable[static_cast<size_t>(n)].Elevation = elevation;
    cogo_.LastDescr = shot_.descr;
    KeepObservation(app_, std::move(raw));
    ShowCurrentCourse(app_, horizontal);
    ShowPoint(app_);
    // Radial shots are all taken from the setup as sighted: each puts back the point and
    // direction it started from.
    if (kind_ != Kind::Traverse) {
      steps_.Restore();
      return Step::Foresight;
    }
    // The point just shot is the next setup, sighted back along the course just measured.
    cogo_.CurNorth = setupNorth_ = north;
    cogo_.CurEast = setupEast_ = east;
    ground_ = elevation;
    backsightPt_ = setupPt_;
    setupPt_ = n;
    app_.ShowStatus();
    return Step::NewSetup;
  }

  // The line of the shot's vertical reading and rod; the vertical difference it gives, if any.
  std::optional<double> ShowVertical(const StadiaShot& stadia) {
    const std::string rod = FormatUsing(", Rod:##.###", rod_);
    const std::string_view angleMask = AngleMask(app_.settings.AnglPrec);
    const double typed = shot_.distance.typed;
    if (kind_ == Kind::Stadia) {
      ShowNote((shot_.zenith ? "Zen. Ang:" : "Vert Ang:") + FormatUsing(angleMask, *shot_.reading) +
               FormatUsing(", Stadia Int:#####.###", typed) + rod);
      return stadia.vertical;
    }
    if (shot_.zenith) {
      ShowZenith(app_, *shot_.reading, typed, rod);
      return ZenithDeltaElev(*shot_.reading, typed);
    }
    // The "Delta Elev" typed, if it gave one.
    const std::optional<double> delta = shot_.reading;
    if (delta) ShowNote(FormatUsing("Delta Elev:####.###", *delta) + rod);
    return delta;
  }

  // ---- A new setup (traverse)

  Step NewSetup() {
    for (int r = 21; r <= 23; ++r) ClearRow(app_, r);
    ShowExitHint(app_);
    const std::string setup = FormatUsing("New Setup Point: ####", store_.CurPt);
    if (HeightField(21, 1, setup + ", HI above gr: ", "", 5, hi_) == Exit::Esc) return Step::Leave;
    rod_ = hi_;
    ShowNote(setup + FormatUsing(", HI Above Gr:##.###", hi_));
    return Step::Foresight;
  }

  App& app_;
  CogoState& cogo_;
  Store& store_;
  const Kind kind_;

  int setupPt_ = 0;
  int backsightPt_ = 0;  // 0 when the backsight was a typed bearing
  double keyedNorth_ = 0, keyedEast_ = 0;
  double setupNorth_ = 0, setupEast_ = 0;  // taken once, when the setup is occupied
  float ground_ = 0, hi_ = 0, rod_ = 0;
  int bsCode_ = 1;  // the quadrant of the backsight as sighted
  double backAzimuth_ = 0;
  int lastShot_ = 0;
  CourseSteps steps_;
  CourseEntry shot_;
};

}  // namespace

void TopoTraverse(App& app) {
  TopoRun(app, app.loop.CmdMode == 53 ? Kind::Radial : Kind::Traverse).Run();
}

void Stadia(App& app) {
  TopoRun(app, Kind::Stadia).Run();
}

}  // namespace platrix
