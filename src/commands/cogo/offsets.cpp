#include "commands/cogo/offsets.h"

#include <cmath>
#include <string>

#include "app/app.h"
#include "app/prompts.h"
#include "app/report.h"
#include "app/storedialogs.h"
#include "commands/cogo/offsetcalc.h"
#include "core/masks.h"
#include "core/numtext.h"
#include "ui/dialogs.h"
#include "ui/textfield.h"

namespace platrix {
namespace {

constexpr int kBaseLineHelp = 5;  // codes 1-5 and 0

Exit Field(App& app, std::string& text, int maxLen, std::string_view allowed,
           std::string_view forbidden = "", int helpCtx = kNoHelp) {
  return EditField(app.ui, helpCtx, text, maxLen, true, false, allowed, forbidden,
                   app.colours().BarColour);
}

std::string AngleText(const App& app, PackedDms angle) {
  const int prec = app.settings.AnglPrec;
  return ShownAngle(angle, prec);
}

void ClearPrompts(App& app) {
  for (int r = 21; r <= 24; ++r) ClearRow(app, r);
}

// ---- Ninety-degree offsets

class NinetyRun {
 public:
  explicit NinetyRun(App& app) : app_(app), cogo_(app.cogo) {}

  void Run() {
    app_.loop.ModeTitle = "NINETY OFFSET  ";
    app_.loop.KeyHint = " <F10=ViewPlot>";
    app_.ShowStatus();
    const Direction held{cogo_.CurCode, cogo_.CurBearing, cogo_.CurAzimuth};
    if (EnterBaseLine()) {
      ShowBaseLine();
      while (OffsetPoint()) {
      }
    }
    const Direction& left = baseEntered_ ? base_ : held;
    cogo_.CurCode = left.code;
    cogo_.CurBearing = left.bearing;
    cogo_.CurAzimuth = left.azimuth;
    ClearPrompts(app_);
  }

 private:
  struct Direction {
    int16_t code = 0;
    PackedDms bearing = 0;
    double azimuth = 0;
  };

  // The base point, its station and the base line's bearing. False on Esc at the base point.
  bool EnterBaseLine() {
    enum { kPoint, kStation, kCode } step = kPoint;
    for (;;) {
      if (step == kPoint) {
        ClearRow(app_, 21);
        ShowExitHint(app_);
        basePt_ = EnterExistingPointAt(app_, 21, 1, "Base Point #: ", CurPtDefault(app_));
        ClearRow(app_, 22);
        if (basePt_ == 0) return false;
        app_.store.CurPt = basePt_;
        cogo_.CurNorth = PointAt(app_, basePt_).north;
        cogo_.CurEast = PointAt(app_, basePt_).east;
        step = kStation;
      } else if (step == kStation) {
        stationText_ = "0.00";
        if (EnterNumber(app_, 21, 20, "Station of Base Point: ", stationText_, 10, ".",
                        [this](double) { return Typed(stationText_); }) == Exit::Esc) {
          ClearCells(app_, 21, 20, 60);
          step = kPoint;
        } else {
          station_ = ReadNumber(stationText_);
          step = kCode;
        }
      } else if (EnterBaseBearing()) {
        base_ = {cogo_.CurCode, cogo_.CurBearing,
                 BearingToAzimuth(cogo_.CurCode, cogo_.CurBearing, cogo_.CurAzimuth)};
        cogo_.CurAzimuth = base_.azimuth;
        baseEntered_ = true;
        return true;
      } else {
        step = kStation;
      }
    }
  }

  // The base line's angle code and angle into the current bearing. False on Esc at the code.
  bool EnterBaseBearing() {
    for (;;) {
      app_.ShowStatus();
      ShowHelpHint(app_);
      ClearRow(app_, 22);
      Prompt(app_, 22, 1, "Base Line Angle Code: ");
      std::string code;
      Exit e;
      do {
        app_.con.Locate(22, 23);
        e = Field(app_, code, 1, "", "6789", kBaseLineHelp);
      } while (e != Exit::Esc && !Typed(code));
      app_.ShowStatus();
      if (e == Exit::Esc) {
        ClearRow(app_, 22);
        return false;
      }
      const int c = code[0] - '0';
      if (c == 0) {
        if (cogo_.CurCode == 0) cogo_.CurCode = 1;
        app_.con.PutTextAt(FreeInt(cogo_.CurCode), 22, 22, app_.colours().TextColour);
        app_.con.PutTextAt("Angle: " + AngleText(app_, cogo_.CurBearing), 22, 26,
                           app_.colours().TextColour);
        return true;
      }
      if (c == 5) {
        const BearingEntry b = RecallBearing(app_, 22, 11);
        if (b.status == Exit::Esc) continue;
        cogo_.CurCode = b.code;
        cogo_.CurBearing = b.bearing;
        cogo_.CurAzimuth = b.azimuth;
        return true;
      }
      std::string angle;
      if (EnterNumber(app_, 22, 25, "Angle: ", angle, 8, ".",
                      [&angle](double) { return Typed(angle); }) == Exit::Esc) {
        ClearCells(app_, 22, 25, 55);
        continue;
      }
      cogo_.CurCode = static_cast<int16_t>(c);
      cogo_.CurBearing = ReadNumber(angle);
      return true;
    }
  }

  void ShowBaseLine() {
    const std::string title = "OFFSETS FROM A LINE, BASE POINT:";
    ShowLine(app_, title);
    PrintBlock(app_, {" " + title}, 58);
    ShowPointWithNote(app_, "Station = " + stationText_);
    const std::string bearing =
        "Base Bearing: " + std::string(kAngleLabels[static_cast<size_t>(base_.code)]) +
        AngleText(app_, base_.bearing);
    ShowLine(app_, "     " + bearing);
    PrintLine(app_, "      " + bearing);
  }

  // One point's station and offset. False on Esc.
  bool OffsetPoint() {
    ClearRow(app_, 24);
    Prompt(app_, 24, 1, kEscToExit);
    ClearRow(app_, 23);
    const int n = EnterExistingPointAt(app_, 23, 1, "Enter Offset Point #: ");
    if (n == 0) return false;
    const StationOffset so =
        StationAndOffset(PointAt(app_, basePt_), station_, base_.azimuth, PointAt(app_, n));
    const std::string_view dist = DistMask(app_.settings.DistPrec);
    const std::string line =
        "Point #: " + FormatUsing("####", n) + ", Station:" + FormatUsing(dist, so.station) +
        ", Offset:" + FormatUsing(dist, std::fabs(so.offset)) + (so.offset >= 0 ? " L" : " R");
    ShowLine(app_, "     " + line);
    PrintLine(app_, "      " + line);
    return true;
  }

  App& app_;
  CogoState& cogo_;
  int basePt_ = 0;
  std::string stationText_;
  double station_ = 0;
  Direction base_;
  bool baseEntered_ = false;
};

// ---- Offset intersection

class OffsetCornerRun {
 public:
  explicit OffsetCornerRun(App& app) : app_(app), store_(app.store) {}

  void Run() {
    app_.loop.ModeTitle = "OFFSET INTERSECTION";
    app_.loop.KeyHint = " <F10=ViewPlot>";
    app_.ShowStatus();
    remembered_ = store_.CurPt;
    while (Enter()) {
      if (Solve()) break;
      store_.CurPt = remembered_;
    }
    ClearPrompts(app_);
  }

 private:
  // The two offsets and the four points. False on Esc at the first offset.
  bool Enter() {
    enum { kFirst, kSecond, kBs, kPi, kFs, kNew } step = kFirst;
    for (;;) {
      switch (step) {
        case kFirst:
          ClearRow(app_, 21);
          ShowExitHint(app_);
          firstText_ = "0";
          if (!OffsetField(1, "First Offset: ", firstText_, first_)) return false;
          step = kSecond;
          break;
        case kSecond: {
          // The first offset is offered as typed back from its single-precision value.
          std::string text = FreeSingle(first_).substr(first_ < 0 ? 0 : 1);
          step = OffsetField(25, "Second Offset: ", text, second_) ? kBs : kFirst;
          break;
        }
        case kBs:
          ClearRow(app_, 22);
          bs_ = EnterExistingPointAt(app_, 22, 1, "BS Point #: ", CurPtDefault(app_));
          if (bs_ == 0) ClearRow(app_, 22);
          step = bs_ == 0 ? kSecond : kPi;
          break;
        case kPi:
          pi_ = EnterExistingPointAt(app_, 22, 18, "PI Point #: ");
          if (pi_ == 0) ClearCells(app_, 22, 18, 62);
          step = pi_ == 0 ? kBs : kFs;
          break;
        case kFs:
          fs_ = EnterExistingPointAt(app_, 22, 35, "FS Point #: ");
          if (fs_ == 0) ClearCells(app_, 22, 35, 45);
          step = fs_ == 0 ? kPi : kNew;
          break;
        case kNew: {
          NewPointField f;
          f.row = 22;
          f.col = 52;
          f.label = "Intersection Point #: ";
          f.defaultFrom = store_.CurPt;
          f.plus = false;
          f.clearCount = 28;
          f.refused = {bs_, pi_, fs_};
          const NewPoint n = EnterNewPoint(app_, f);
          if (n.status == Exit::Esc) {
            step = kFs;
            break;
          }
          x_ = n.number;
          return true;
        }
      }
    }
  }

  // An offset, kept in single precision. False on Esc.
  bool OffsetField(int col, std::string_view label, std::string& text, float& value) {
    if (EnterNumber(app_, 21, col, label, text, 7, ".-", [&text](double) { return Typed(text); }) ==
        Exit::Esc)
      return false;
    value = static_cast<float>(ReadNumber(text));
    return true;
  }

  // Reports, computes and stores the corner. False after a refusal, to start again.
  bool Solve() {
    const std::string title = "OFFSET INTERSECTION";
    const std::string offsets =
        "First Offset: " + FreeSingle(first_) + ", Second Offset: " + FreeSingle(second_);
    ShowLine(app_, title);
    ShowLine(app_, "   " + offsets);
    PrintBlock(app_, {" " + title, "    " + offsets}, 61);
    store_.CurPt = bs_;
    ShowPointWithNote(app_, "BackSight");

    const OffsetCorner c = SolveOffsetIntersection(PointAt(app_, bs_), PointAt(app_, pi_),
                                                   PointAt(app_, fs_), first_, second_);
    if (c.refusal != OffsetRefusal::None) {
      ShowError(app_.ui, TextOf(kOffsetRefusals, c.refusal));
      return false;
    }
    if (!CheckStorable(app_, {c.x.north})) return false;
    store_.StorePoint(x_, c.x.north, c.x.east, app_.settings.DescToggle, "OFFSET");
    store_.CurPt = pi_;
    ShowPointWithNote(app_, "PI");
    store_.CurPt = x_;
    ShowPointWithNote(app_, "Right Offset");
    store_.CurPt = fs_;
    ShowPointWithNote(app_, "Foresight");
    store_.CurPt = x_;
    app_.cogo.CurCode = 1;
    app_.cogo.CurBearing = 0;
    app_.cogo.CurAzimuth = 0;
    return true;
  }

  App& app_;
  Store& store_;
  int remembered_ = 0;
  std::string firstText_;
  float first_ = 0, second_ = 0;
  int bs_ = 0, pi_ = 0, fs_ = 0, x_ = 0;
};

}  // namespace

void NinetyOffsets(App& app) {
  NinetyRun(app).Run();
}

void OffsetIntersection(App& app) {
  OffsetCornerRun(app).Run();
}

}  // namespace platrix
