#include "commands/utility/station.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/prompts.h"
#include "app/refusals.h"
#include "app/report.h"
#include "app/storedialogs.h"
#include "commands/utility/stationcalc.h"
#include "commands/utility/utilityfields.h"
#include "core/angles.h"
#include "core/masks.h"
#include "core/numtext.h"
#include "ui/dialogs.h"
#include "ui/textfield.h"

namespace platrix {
namespace {

constexpr AngleCodeSet kBaseCodes{3, "", "67890"};  // bearings 1-4 and the recall 5
constexpr int kStationWidth = 8;
constexpr int kOffsetWidth = 7;
constexpr int kSummaryPageAfter = 58;
constexpr int kCurveTitlePageAfter = 60;

class Stationing {
 public:
  Stationing(App& app, bool curve) : app_(app), store_(app.store), curve_(curve) {}

  void Run() {
    StartUtility(app_, curve_ ? "STATION CURVE" : "STATION LINE");
    ClearPromptArea(app_);
    ShowExitHint(app_);
    if (EnterAlignment()) Choices();
    Leave();
  }

 private:
  // ---- The alignment

  const PointRecord& P(int n) const { return store_.PointTable[static_cast<size_t>(n)]; }

  // An existing point after its prompt, the current point offered when asked for.
  Exit ExistingPoint(int row, int col, std::string_view label, bool offerCurPt, int& n) {
    Prompt(app_, row, col, label);
    std::string text = offerCurPt && store_.CurPt > 0 ? std::to_string(store_.CurPt) : "";
    if (EnterExistingPoint(app_, text) == Exit::Esc) return Exit::Esc;
    n = ReadPointNumber(text);
    return Exit::Accept;
  }

  // The start of the alignment (the line's base point or the curve's BC) and its station,
  // then the rest of it; false on Esc at the start.
  bool EnterAlignment() {
    bool atPoint = true;
    for (;;) {
      if (atPoint) {
        if (ExistingPoint(21, 1, curve_ ? "BC Point #: " : "Base Point #: ", true, base_) ==
            Exit::Esc)
          return false;
        store_.CurPt = base_;
      }
      if (NumberField(app_, 21, 22, curve_ ? "BC Station: " : "Base Pt Station: ", baseText_,
                      kStationWidth, ".-") == Exit::Esc) {
        ClearCells(app_, 21, 22);
        atPoint = true;
        continue;
      }
      baseStation_ = ReadNumber(baseText_);
      const bool whole = curve_ ? EnterCurveEnds() : EnterBaseBearing() == Exit::Accept;
      if (whole) {
        if (!curve_) ShowLineSummary();
        return true;
      }
      ClearRow(app_, 22);
      ShowExitHint(app_);
      atPoint = false;
    }
  }

  // The code and angle of the base bearing on row 22; they become the current direction.
  Exit EnterBaseBearing() {
    for (;;) {
      ClearRow(app_, 22);
      ShowHelpHint(app_);
      const Exit e = EnterAngleCode(app_, 22, 1, "Enter Angle Code: ", kBaseCodes);
      app_.ShowStatus();
      if (e == Exit::Esc) return Exit::Esc;
      const int code = app_.cogo.LastCodeText[0] - '0';
      if (code == 5) {
        const BearingEntry r = RecallBearing(app_, 22, 22);
        if (r.status == Exit::Esc) continue;
        SetBase(r.code, r.bearing);
        return Exit::Accept;
      }
      std::string text;
      for (;;) {
        if (NumberField(app_, 22, 22, "Angle: ", text, kStationWidth, ".") == Exit::Esc) break;
        const double angle = ReadNumber(text);
        if (code != 1 && angle > 90) {
          ShowError(app_.ui, kAngleOver90);
          continue;
        }
        SetBase(code, angle);
        return Exit::Accept;
      }
    }
  }

  void SetBase(int code, PackedDms bearing) {
    CogoState& c = app_.cogo;
    c.CurCode = static_cast<int16_t>(code);
    c.CurBearing = bearing;
    c.CurAzimuth = BearingToAzimuth(code, bearing, c.CurAzimuth);
    azimuth_ = c.CurAzimuth;
  }

  void ShowLineSummary() {
    const CogoState& c = app_.cogo;
    const int prec = app_.settings.AnglPrec;
    std::string bearing;
    if (app_.settings.AzToggle) {
      bearing = "NA" + ShownAngle(DegreesToDms(azimuth_), prec);
    } else {
      bearing = std::string(kAngleLabels[static_cast<size_t>(c.CurCode)]) +
                ShownAngle(c.CurBearing, prec);
    }
    const std::string line = "Base Point #:" + FreeInt(base_) +
                             ", Station: " + FreeNumber(baseStation_) +
                             ", Base Bearing: " + bearing;
    ShowBlock(app_, {{2, "STATION LINE"}, {5, line}});
    PrintBlock(app_, {"", " STATION LINE", "    " + line}, kSummaryPageAfter);
    ShowPoint(app_);
  }

  // The radius point and the EC on row 22; false on Esc at the radius point.
  bool EnterCurveEnds() {
    for (;;) {
      ClearRow(app_, 22);
      if (ExistingPoint(22, 1, "Enter Radius Point #: ", false, rp_) == Exit::Esc) return false;
      for (;;) {
        if (ExistingPoint(22, 28, "EC Point #: ", false, ec_) == Exit::Esc) break;
        const PointRecord &bc = P(base_), &rp = P(rp_), &ec = P(ec_);
        arc_ = SetUpStationCurve(bc.Northing(), bc.Easting(), rp.Northing(), rp.Easting(),
                                 ec.Northing(), ec.Easting());
        if (arc_.Usable()) {
          ShowCurveSetup();
          return true;
        }
        ShowError(app_.ui, TextOf(kStationArcRefusals, arc_.refusal));
      }
    }
  }

  double EcStation() const { return baseStation_ + arc_.length; }

  void ShowCurveSetup() {
    const std::string_view dist = DistMask(app_.settings.DistPrec);
    const std::string title = "STATION CURVE, BC = STA." + FormatUsing(dist, baseStation_);
    ShowLine(app_, title);
    PrintBlock(app_, {"", " " + title}, kCurveTitlePageAfter);
    store_.CurPt = base_;
    ShowPointWithNote(app_, "Begin Curve");
    ShowCurve(app_, SideText(arc_.side), arc_.delta, arc_.radius, base_, rp_, ec_);
    const std::string ec = "EC = STA." + FormatUsing(dist, EcStation());
    ShowLine(app_, ec, 5);
    PrintLine(app_, "    " + ec);
  }

  // ---- Points

  PlanePoint PointAt(double s, float offset) const {
    if (curve_) return CurveStationPoint(arc_, baseStation_, s, offset);
    const PointRecord& b = P(base_);
    return LineStationPoint(b.Northing(), b.Easting(), baseStation_, azimuth_, s, offset);
  }

  std::vector<int> InputPoints() const {
    return curve_ ? std::vector<int>{base_, rp_, ec_} : std::vector<int>{base_};
  }

  // Stores n at station s and offset (CurPt stays where it was) and shows its lines; a
  // centerline point of a block reads "Centerline" without the offset.
  void StoreAndShow(int n, double s, float offset, bool centerline) {
    const PlanePoint p = PointAt(s, offset);
    const int keep = store_.CurPt;
    store_.StorePoint(n, p.north, p.east, app_.settings.DescToggle, StationDescription(s, offset));
    std::string screen, paper;
    if (centerline) {
      screen = FormatUsing("Station:######.##, Centerline", s);
      paper = "   " + screen;
    } else {
      const char* mask =
          curve_ ? "Station:######.##, Offset: ###.## " : "Station:######.##, Offset:####.## ";
      const char* side = offset > 0 ? "Right" : (offset < 0 ? "Left" : "Centerline");
      screen = FormatUsing(mask, {s, std::fabs(static_cast<double>(offset))}) + side;
      paper = "    " + screen;
    }
    ShowLine(app_, screen, 5);
    PrintLine(app_, paper);
    store_.CurPt = n;
    ShowPoint(app_);
    store_.CurPt = keep;
  }

  // ---- The A/S choice

  void Choices() {
    for (;;) {
      ClearRow(app_, 22);
      ClearRow(app_, 23);
      ClearRow(app_, 24);
      app_.con.PutTextAt(kEscToExit, 23, 1, app_.colours().TextColour);
      char choice = 0;
      if (LetterField(app_, 22, 1, "Autostationing or Specified station & offset (A/S)? ", "AS",
                      choice) == Exit::Esc)
        return;
      ClearRow(app_, 22);
      ClearRow(app_, 23);
      if (choice == 'A') {
        AutoStation();
      } else {
        SpecifiedStations();
      }
    }
  }

  // A curve station beyond the curve's ends is reported; true when it lies on the curve.
  bool OnCurve(double s) {
    if (!curve_) return true;
    if (s < baseStation_) {
      ShowError(app_.ui, " STATION MUST BE >=" + FreeNumber(baseStation_) + " ");
      return false;
    }
    if (s > EcStation()) {
      ShowError(app_.ui,
                " STATION MUST BE =< EC STA." + FormatUsing("######.###", EcStation()) + " ");
      return false;
    }
    return true;
  }

  Exit StationField(int row, int col, std::string_view label, std::string& text, double& s) {
    for (;;) {
      if (NumberField(app_, row, col, label, text, kStationWidth, ".-") == Exit::Esc)
        return Exit::Esc;
      // The offered EC text is cut to the field, which for a negative station lies past the
      // EC; taken as offered it stands for the EC itself.
      s = curve_ && text == ecText_ ? EcStation() : ReadNumber(text);
      if (OnCurve(s)) return Exit::Accept;
    }
  }

  void AutoStation() {
    std::string first = baseText_;
    if (curve_) lastText_ = ecText_ = ShortNumber(EcStation()).substr(0, kStationWidth);
    std::string left, right, interval, number;
    double s0 = 0, s1 = 0;
    int step = 0;
    for (;;) {
      switch (step) {
        case 0:
          if (StationField(22, 1, "First Station: ", first, s0) == Exit::Esc) return;
          step = 1;
          break;
        case 1:
          if (StationField(22, 27, "Last Station: ", lastText_, s1) == Exit::Esc) {
            ClearCells(app_, 22, 27);
            step = 0;
          } else {
            step = 2;
          }
          break;
        case 2:
          if (NumberField(app_, 23, 1, "Left Offset: ", left, kOffsetWidth, ".") == Exit::Esc) {
            ClearRow(app_, 23);
            step = 1;
          } else {
            right = left;
            step = 3;
          }
          break;
        case 3:
          if (NumberField(app_, 23, 27, "Right Offset: ", right, kOffsetWidth, ".") == Exit::Esc) {
            ClearCells(app_, 23, 27);
            step = 2;
          } else {
            step = 4;
          }
          break;
        case 4:
          if (NumberField(app_, 24, 1, "Sta. Interval: ", interval, 3, "") == Exit::Esc) {
            ClearRow(app_, 24);
            step = 3;
          } else if (ReadNumber(interval) != 0) {
            number = NextFreePoint(store_, store_.CurPt);
            step = 5;
          }
          break;
        default: {
          if (NumberField(app_, 24, 27, "First New Point #: ", number, 4, "") == Exit::Esc) {
            ClearCells(app_, 24, 27);
            step = 4;
            break;
          }
          const int n = ReadPointNumber(number);
          if (n == 0) break;
          double from = s0, to = s1;
          if (curve_ && from > to) std::swap(from, to);
          if (LayOut(n, from, to, static_cast<float>(ReadNumber(left)),
                     static_cast<float>(ReadNumber(right)), ReadNumber(interval)))
            return;
          break;
        }
      }
    }
  }

  // The block from point n: false when the number is to be asked again.
  bool LayOut(int n, double first, double last, float left, float right, double interval) {
    const long stations = StationCount(first, last, interval);
    if (stations == 0) return true;
    const int perStation = 1 + (left != 0) + (right != 0);
    const long lastNumber = n + stations * perStation - 1;
    if (lastNumber > store_.MaxPts) {
      ShowError(app_.ui, CannotUsePointMessage(store_.MaxPts));
      return false;
    }
    for (int input : InputPoints()) {
      if (input >= n && input <= lastNumber) {
        app_.con.Beep();  // the block would write over the alignment's own points
        return false;
      }
    }
    bool taken = false;
    for (long k = n; k <= lastNumber && !taken; ++k)
      taken = store_.PointExists(static_cast<int>(k));
    if (taken && !ConfirmPointsLost(app_, n, static_cast<int>(lastNumber), " PTS BETWEEN",
                                    " WILL BE LOST, CONTINUE?   "))
      return false;

    std::vector<double> northings;
    for (long k = 0; k < stations; ++k) {
      const double s = first + static_cast<double>(k) * interval;
      northings.push_back(PointAt(s, 0).north);
      if (left != 0) northings.push_back(PointAt(s, -left).north);
      if (right != 0) northings.push_back(PointAt(s, right).north);
    }
    for (double north : northings) {
      if (!CheckStorable(app_, {north})) return true;
    }

    ListingBreak stop(app_);
    int next = n;
    for (long k = 0; k < stations; ++k) {
      const double s = first + static_cast<double>(k) * interval;
      StoreAndShow(next++, s, 0, true);
      if (left != 0) StoreAndShow(next++, s, -left, false);
      if (right != 0) StoreAndShow(next++, s, right, false);
      if (stop.Stop()) break;
    }
    return true;
  }

  void SpecifiedStations() {
    if (fsText_.empty()) fsText_ = baseText_;
    int step = 0;
    double s = 0;
    for (;;) {
      switch (step) {
        case 0:
          ClearRow(app_, 23);
          app_.con.PutTextAt("(or <Esc> when done)", 23, 1, app_.colours().TextColour);
          if (NumberField(app_, 22, 1, "FS Station: ", fsText_, kStationWidth, ".-") == Exit::Esc) {
            return;
          }
          s = ReadNumber(fsText_);
          step = 1;
          break;
        case 1:
          if (NumberField(app_, 22, 30, "Offset (- if left): ", offsetText_, kOffsetWidth, ".-") ==
              Exit::Esc) {
            ClearCells(app_, 22, 30);
            step = 0;
          } else {
            step = 2;
          }
          break;
        default: {
          ClearRow(app_, 23);
          NewPointField field;
          field.row = 23;
          field.col = 1;
          field.label = "Offset Point #: ";
          field.defaultFrom = store_.CurPt;
          field.plus = false;
          field.refused = InputPoints();
          const NewPoint p = EnterNewPoint(app_, field);
          if (p.status == Exit::Esc) {
            step = 1;
            break;
          }
          const float offset = static_cast<float>(ReadNumber(offsetText_));
          if (CheckStorable(app_, {PointAt(s, offset).north}))
            StoreAndShow(p.number, s, offset, false);
          ClearRow(app_, 23);
          step = 0;
          break;
        }
      }
    }
  }

  void Leave() {
    if (store_.PointExists(store_.CurPt)) {
      app_.cogo.CurNorth = P(store_.CurPt).Northing();
      app_.cogo.CurEast = P(store_.CurPt).Easting();
    }
    ClearPromptArea(app_);
  }

  App& app_;
  Store& store_;
  bool curve_;
  int base_ = 0;  // the line's base point or the curve's BC
  int rp_ = 0, ec_ = 0;
  std::string baseText_ = "0";
  double baseStation_ = 0;
  double azimuth_ = 0;
  StationArc arc_;
  std::string lastText_, fsText_, offsetText_;
  std::string ecText_;  // the EC station as offered for the last station
};

}  // namespace

void StationLine(App& app) {
  Stationing(app, false).Run();
}

void StationCurve(App& app) {
  Stationing(app, true).Run();
}

}  // namespace platrix
