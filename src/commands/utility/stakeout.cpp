#include "commands/utility/stakeout.h"

#include <cmath>
#include <string>

#include "app/app.h"
#include "app/prompts.h"
#include "app/report.h"
#include "app/storedialogs.h"
#include "commands/utility/stakeoutcalc.h"
#include "commands/utility/stationcalc.h"
#include "commands/utility/utilityfields.h"
#include "core/angles.h"
#include "core/masks.h"
#include "core/numtext.h"
#include "ui/dialogs.h"

namespace platrix {
namespace {

constexpr const char* kCurveTitle = "CURVE STAKEOUT ";
constexpr const char* kRadialTitle = "RAD. STAKEOUT";
inline constexpr std::string_view kOffsetPastCentre = " INSIDE OFFSET >= RADIUS ";
constexpr int kTablePageAfter = 60;
constexpr const char* kRule = "----------  ----------  ------------  --------";
constexpr const char* kDeflectionMask = "#######.##   ###.####      #####.##   #####.##";
constexpr const char* kTangentMask = "#######.##   #####.##      #####.##   #####.##";

const PointRecord& Pt(const App& app, int n) {
  return app.store.PointTable[static_cast<size_t>(n)];
}

Exit ExistingPointAt(App& app, int row, int col, std::string_view label, std::string text, int& n) {
  Prompt(app, row, col, label);
  if (EnterExistingPoint(app, text) == Exit::Esc) return Exit::Esc;
  n = ReadPointNumber(text);
  return Exit::Accept;
}

// ---- Curve stakeout

class Stakeout {
 public:
  explicit Stakeout(App& app) : app_(app) {}

  void Run() {
    StartUtility(app_, kCurveTitle);
    enum Step { kBc, kRp, kEc, kPc, kInterval, kOffset, kTable, kLeave } step = kBc;
    std::string pcText = "0", intervalText, offsetText = "0";
    bool tabled = false;
    while (step != kLeave) {
      switch (step) {
        case kBc:
          ClearPromptArea(app_);
          ShowExitHint(app_);
          step = ExistingPointAt(app_, 21, 1, "BC Point #: ",
                                 app_.store.CurPt > 0 ? std::to_string(app_.store.CurPt) : "",
                                 bc_) == Exit::Esc
                     ? kLeave
                     : kRp;
          break;
        case kRp:
          if (ExistingPointAt(app_, 21, 20, "Radius Point #: ", "", rp_) == Exit::Esc) {
            ClearCells(app_, 21, 20, 60);
            step = kBc;
          } else {
            step = kEc;
          }
          break;
        case kEc:
          if (ExistingPointAt(app_, 21, 45, "EC Point #: ", "", ec_) == Exit::Esc) {
            ClearCells(app_, 21, 45, 35);
            step = kRp;
            break;
          }
          arc_ = SetUpStationCurve(Pt(app_, bc_).Northing(), Pt(app_, bc_).Easting(),
                                   Pt(app_, rp_).Northing(), Pt(app_, rp_).Easting(),
                                   Pt(app_, ec_).Northing(), Pt(app_, ec_).Easting());
          if (!arc_.Usable()) {
            ShowError(app_.ui, TextOf(kStationArcRefusals, arc_.refusal));
            break;
          }
          ShowSetup();
          ClearPromptArea(app_);
          step = kPc;
          break;
        case kPc:
          if (NumberField(app_, 21, 1, "Station of PC: ", pcText, 8, ".-") == Exit::Esc) {
            ClearRow(app_, 21);
            step = kBc;
          } else {
            pc_ = ReadNumber(pcText);
            step = kInterval;
          }
          break;
        case kInterval:
          if (NumberField(app_, 21, 25, "Stationing Interval: ", intervalText, 5, ".-") ==
              Exit::Esc) {
            ClearCells(app_, 21, 25, 55);
            step = kPc;
          } else if (ReadNumber(intervalText) != 0) {
            interval_ = static_cast<float>(ReadNumber(intervalText));
            step = kOffset;
          }
          break;
        case kOffset:
          if (NumberField(app_, 21, 52, "Offset (- if inside):", offsetText, 7, ".-") ==
              Exit::Esc) {
            ClearCells(app_, 21, 52, 28);
            step = tabled ? kLeave : kInterval;
          } else if (ReadNumber(offsetText) <= -arc_.radius) {
            ShowError(app_.ui, kOffsetPastCentre);
          } else {
            offset_ = static_cast<float>(ReadNumber(offsetText));
            step = kTable;
          }
          break;
        case kTable: {
          char choice = 0;
          if (LetterField(app_, 22, 1, "Deflection angles, or Tangent offsets (D/T)? ", "DT",
                          choice) == Exit::Esc) {
            ClearRow(app_, 22);
            step = kOffset;
            break;
          }
          Table(choice == 'D');
          tabled = true;
          ShowExitHint(app_);
          step = kOffset;
          break;
        }
        case kLeave:
          break;
      }
    }
    ClearPromptArea(app_);
  }

 private:
  void ShowSetup() {
    ShowLine(app_, kCurveTitle);
    PrintBlock(app_, {"", std::string(" ") + kCurveTitle}, kTablePageAfter);
    const int keep = app_.store.CurPt;
    app_.store.CurPt = bc_;
    ShowPointWithNote(app_, "Begin Curve");
    ShowCurve(app_, SideText(arc_.side), arc_.delta, arc_.radius, bc_, rp_, ec_);
    app_.store.CurPt = keep;
  }

  void Row(const std::string& text) {
    ShowLine(app_, text, 5);
    PrintLine(app_, "    " + text, kTablePageAfter);
  }

  void Table(bool deflections) {
    const double r = arc_.radius, o = offset_, length = arc_.length;
    const StakeStations st = StakeStationsFor(pc_, interval_);
    std::string line = "Centerline";
    if (offset_ > 0) line = "Outside Offset: " + ShortNumber(offset_);
    if (offset_ < 0) line = "Inside Offset: " + ShortNumber(std::fabs(offset_));
    ShowLine(app_, "STAKING DATA for " + line);
    PrintLine(app_, " STAKING DATA for " + line, kTablePageAfter);

    const std::string titles = deflections ? std::string("CL Station  Deflection  ") +
                                                 (o == 0 ? "    CL" : "Offset") + " Chord    CL Arc"
                                           : "CL Station  Tan. Dist.   Tan. Offset    CL Arc";
    const std::string setup = FormatUsing("#######.##", std::fabs(st.pc)) + "  Setup Station";
    ShowBlock(app_, {{5, titles}, {5, kRule}, {5, setup}});
    PrintBlock(app_, {"    " + titles, std::string("    ") + kRule, "    " + setup},
               kTablePageAfter);

    const int prec = app_.settings.AnglPrec;
    auto row = [&](double station, const StakeRow& v, double along) {
      const double first = deflections ? RoundDms(DegreesToDms(v.first), prec) : v.first;
      Row(FormatUsing(deflections ? kDeflectionMask : kTangentMask,
                      {std::fabs(station), first, v.second, along}));
    };
    ListingBreak stop(app_);
    for (long k = 0;; ++k) {
      const double w = st.first + static_cast<double>(k) * st.interval;
      if (!(w < st.pc + length)) break;
      const double a = w - st.pc;
      row(w, deflections ? DeflectionRow(r, o, a) : TangentRow(r, o, a), a);
      if (stop.Stop()) return;
    }
    row(st.pc + length,
        deflections ? DeflectionEcRow(r, o, arc_.delta) : TangentEcRow(r, o, arc_.delta), length);
    ClearRow(app_, 22);
  }

  App& app_;
  int bc_ = 0, rp_ = 0, ec_ = 0;
  StationArc arc_;
  double pc_ = 0;
  float interval_ = 0, offset_ = 0;  // kept in single precision, as typed
};

}  // namespace

void CurveStakeout(App& app) {
  Stakeout(app).Run();
}

// ---- Radial stakeout

namespace {

// The row of one point: the angle right, the distance and, in brackets, its bearing.
std::string RadialRow(const App& app, double angleRight, const Course& c) {
  const int prec = app.settings.AnglPrec;
  const std::string_view angle = AngleMask(prec);
  std::string bearing;
  if (app.settings.AzToggle) {
    bearing = "NA" + FormatUsing(angle, RoundDms(DegreesToDms(c.azimuth), prec));
  } else {
    bearing = std::string(kAngleLabels[static_cast<size_t>(c.code)]) +
              FormatUsing(angle, RoundDms(DegreesToDms(c.bearing), prec));
  }
  return "AR" + FormatUsing(angle, RoundDms(DegreesToDms(angleRight), prec)) +
         FormatUsing(DistMask(app.settings.DistPrec), c.distance) + " (" + bearing + ")";
}

// A point-number field of the range: open until a number from 1 to MaxPts is given.
Exit RangeField(App& app, int row, int col, std::string_view label, int width, int& n) {
  std::string text;
  for (;;) {
    if (NumberField(app, row, col, label, text, width, "") == Exit::Esc) return Exit::Esc;
    n = ReadPointNumber(text);
    if (n == 0) continue;
    if (n <= app.store.MaxPts) return Exit::Accept;
    app.con.Beep();
  }
}

class Radial {
 public:
  explicit Radial(App& app) : app_(app) {}

  void Run() {
    StartUtility(app_, kRadialTitle);
    ShowTitle(app_, kRadialTitle);
    enum Step { kSetup, kBacksight, kFirst, kThru, kSearch, kLeave } step = kSetup;
    int first = 0, thru = 0;
    std::string search = "500";
    while (step != kLeave) {
      switch (step) {
        case kSetup:
          ClearRow(app_, 21);
          ShowExitHint(app_);
          if (ExistingPointAt(app_, 21, 1, "Setup Pt #: ",
                              app_.store.CurPt > 0 ? std::to_string(app_.store.CurPt) : "",
                              setup_) == Exit::Esc) {
            step = kLeave;
            break;
          }
          app_.store.CurPt = setup_;
          app_.cogo.CurNorth = Pt(app_, setup_).Northing();
          app_.cogo.CurEast = Pt(app_, setup_).Easting();
          step = kBacksight;
          break;
        case kBacksight: {
          int bs = 0;
          if (ExistingPointAt(app_, 21, 28, "Back Sight Pt #: ", "", bs) == Exit::Esc) {
            ClearCells(app_, 21, 28, 52);
            step = kSetup;
            break;
          }
          if (bs == setup_) {
            app_.con.Beep();  // a backsight on the setup itself gives no direction
            break;
          }
          Backsight(bs);
          step = kFirst;
          break;
        }
        case kFirst:
          ClearRow(app_, 22);
          step =
              RangeField(app_, 22, 1, "Stakeout Points: ", 4, first) == Exit::Esc ? kSetup : kThru;
          break;
        case kThru:
          step =
              RangeField(app_, 22, 29, "THRU Point #: ", 5, thru) == Exit::Esc ? kFirst : kSearch;
          break;
        case kSearch:
          if (NumberField(app_, 23, 1, "Search Distance: ", search, 4, "") == Exit::Esc) {
            ClearRow(app_, 23);
            step = kThru;
          } else if (ReadNumber(search) != 0) {
            List(first, thru, ReadNumber(search));
            ClearRow(app_, 23);
            step = kFirst;
          }
          break;
        case kLeave:
          break;
      }
    }
    ClearRow(app_, 21);
    ClearRow(app_, 22);
    ClearRow(app_, 23);
  }

 private:
  void Backsight(int bs) {
    CogoState& cogo = app_.cogo;
    const PointRecord& s = Pt(app_, setup_);
    const PointRecord& b = Pt(app_, bs);
    const Course c = InverseCourse(s.Northing(), s.Easting(), b.Northing(), b.Easting());
    cogo.CurCode = c.code;
    cogo.CurBearing = DegreesToDms(c.bearing);
    cogo.CurAzimuth = c.azimuth;
    back_ = BackAzimuth(c.azimuth);
    ShowPointWithNote(app_, "Occupied Point");
    app_.ShowStatus();
    ShowCurrentCourse(app_, c.distance);
    app_.store.CurPt = bs;
    ShowPointWithNote(app_, "BackSight");
    app_.store.CurPt = setup_;
    ScrollWorkArea(app_, 1);
    PrintLine(app_, "");
  }

  void List(int first, int thru, double search) {
    ListingBreak stop(app_);
    const PointRecord& s = Pt(app_, setup_);
    for (int p = first; p <= thru; ++p) {
      if (p == setup_ || !app_.store.PointExists(p)) continue;
      const PointRecord& q = Pt(app_, p);
      const Course c = InverseCourse(s.Northing(), s.Easting(), q.Northing(), q.Easting());
      if (c.distance > search) continue;
      const std::string row = RadialRow(app_, AngleRight(c.azimuth, back_), c);
      ShowLine(app_, row, 6);
      PrintLine(app_, "     " + row);
      app_.store.CurPt = p;
      ShowPoint(app_);
      app_.store.CurPt = setup_;
      if (stop.Stop()) return;
    }
  }

  App& app_;
  int setup_ = 0;
  double back_ = 0;
};

}  // namespace

void RadialStakeout(App& app) {
  Radial(app).Run();
}

}  // namespace platrix
