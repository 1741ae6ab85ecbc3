#include "commands/cogo/rotate.h"

#include <string>
#include <vector>

#include "app/app.h"
#include "app/prompts.h"
#include "app/report.h"
#include "app/storedialogs.h"
#include "commands/cogo/rotatecalc.h"
#include "core/masks.h"
#include "core/numtext.h"
#include "ui/dialogs.h"
#include "ui/textfield.h"

namespace platrix {
namespace {

constexpr const char* kTitle = "ROTATE/TRANS";
constexpr std::string_view kScaleQuestion = " SCALE FACTOR > 2, ARE YOU SURE?   ";
constexpr std::string_view kAnotherRange = " ENTER ANOTHER RANGE OF POINTS?   ";
constexpr int kRotateHelp = 4;                // codes 1-7
constexpr std::string_view kNoCodes = "890";  // what the angle-code field refuses

enum class Step {
  Axis,
  Reference,
  Code,
  Angle,
  Target,
  TargetNorth,
  TargetEast,
  Scale,
  First,
  Last,
  Leave,
};

class RotateRun {
 public:
  explicit RotateRun(App& app) : app_(app), store_(app.store) {}

  void Run() {
    app_.loop.ModeTitle = kTitle;
    app_.loop.KeyHint = " <F10=ViewPlot>";
    app_.ShowStatus();
    remembered_ = store_.CurPt;
    Step step = Step::Axis;
    while (step != Step::Leave) step = Do(step);
    store_.CurPt = remembered_;
    const PointRecord& p = store_.PointTable[static_cast<size_t>(remembered_)];
    app_.cogo.CurNorth = p.Northing();
    app_.cogo.CurEast = p.Easting();
    for (int r = 21; r <= 24; ++r) ClearRow(app_, r);
  }

 private:
  Step Do(Step step) {
    switch (step) {
      case Step::Axis:
        return Axis();
      case Step::Reference:
        return Reference();
      case Step::Code:
        return Code();
      case Step::Angle:
        return Angle();
      case Step::Target:
        return Target();
      case Step::TargetNorth:
        return TargetNorth();
      case Step::TargetEast:
        return TargetEast();
      case Step::Scale:
        return Scale();
      case Step::First:
        return First();
      case Step::Last:
        return Last();
      case Step::Leave:
        break;
    }
    return Step::Leave;
  }

  Exit Field(std::string& text, int maxLen, std::string_view allowed,
             std::string_view forbidden = "", int helpCtx = kNoHelp) {
    return EditField(app_.ui, helpCtx, text, maxLen, true, false, allowed, forbidden,
                     app_.colours().BarColour);
  }
  // A point-number field: open until non-zero, a number above MaxPts beeping.
  Exit NumberOfPoint(int row, int col, std::string_view label, std::string& text, int& n) {
    for (;;) {
      if (EnterNumber(app_, row, col, label, text, 4, "", NonZero) == Exit::Esc) return Exit::Esc;
      n = ReadPointNumber(text);
      if (n <= store_.MaxPts) return Exit::Accept;
      app_.con.Beep();
    }
  }

  // ---- The transformation

  Step Axis() {
    ShowExitHint(app_);
    ClearRow(app_, 21);
    Prompt(app_, 21, 1, "Enter AXIS Point #: ");
    std::string text = CurPtDefault(app_);
    if (EnterExistingPoint(app_, text) == Exit::Esc) return Step::Leave;
    axis_ = ReadPointNumber(text);
    move_.axis = PointAt(app_, axis_);
    refText_ = text;
    return Step::Reference;
  }

  Step Reference() {
    Prompt(app_, 21, 30, "Reference Point #: ");
    if (EnterExistingPoint(app_, refText_) == Exit::Esc) return Step::Axis;
    ref_ = ReadPointNumber(refText_);
    return Step::Code;
  }

  Step Code() {
    ShowHelpHint(app_);
    ClearRow(app_, 22);
    Prompt(app_, 22, 1, "Enter Angle Code: ");
    std::string text;
    Exit e;
    do {
      app_.con.Locate(22, 19);
      e = Field(text, 1, "", kNoCodes, kRotateHelp);
    } while (e != Exit::Esc && ReadPointNumber(text) == 0);
    app_.ShowStatus();
    if (e == Exit::Esc) {
      ClearRow(app_, 22);
      return Step::Reference;
    }
    code_ = ReadPointNumber(text);
    if (code_ != 5) return Step::Angle;
    const BearingEntry b = RecallBearing(app_, 22, 1);
    if (b.status == Exit::Esc) return Step::Code;
    // The recalled bearing is the new bearing of the reference line, as if typed.
    code_ = b.code;
    angle_ = b.bearing;
    return Rotate();
  }

  Step Angle() {
    std::string text;
    if (EnterNumber(app_, 22, 22, "Angle: ", text, 9, ".",
                    [&text](double) { return Typed(text); }) == Exit::Esc) {
      ClearCells(app_, 22, 22, 58);
      return Step::Code;
    }
    angle_ = ReadNumber(text);
    return Rotate();
  }

  Step Rotate() {
    const Course r = CourseBetween(move_.axis, PointAt(app_, ref_));
    refCode_ = r.code;
    refBearing_ = DegreesToDms(r.bearing);
    rotation_ = RotationFor(code_, angle_, r.azimuth);
    move_.rotation = rotation_.degrees;
    app_.con.PutTextAt("Rotation=" + RotationText(), 22, 40, app_.colours().TextColour);
    return Step::Target;
  }

  std::string RotationText() const {
    const int prec = app_.settings.AnglPrec;
    return ShownAngle(rotation_.shown, prec);
  }

  Step Target() {
    ClearRow(app_, 23);
    std::string text = std::to_string(axis_);
    if (NumberOfPoint(23, 1, "Translate to Point #: ", text, target_) == Exit::Esc) {
      ClearRow(app_, 23);
      return Step::Angle;
    }
    if (!store_.PointExists(target_)) return Step::TargetNorth;
    move_.target = PointAt(app_, target_);
    return Step::Scale;
  }

  Step TargetNorth() {
    ClearRow(app_, 23);
    std::string text;
    // The axis point lands there, and a northing of 0 would make it no point at all.
    if (EnterNumber(app_, 23, 1, "Enter Northing: ", text, 12, ".-", StorableNorthing) == Exit::Esc)
      return Step::Target;
    move_.target.north = ReadNumber(text);
    return Step::TargetEast;
  }

  Step TargetEast() {
    std::string text;
    if (EnterNumber(app_, 23, 30, "Easting: ", text, 12, ".-", [](double) { return true; }) ==
        Exit::Esc) {
      ClearCells(app_, 23, 30, 50);
      return Step::TargetNorth;
    }
    move_.target.east = ReadNumber(text);
    return Step::Scale;
  }

  Step Scale() {
    for (;;) {
      std::string text = "1.0";
      // A scale of 0 would put the whole range on the target for good.
      if (EnterNumber(app_, 23, 52, "Scale Factor: ", text, 9, ".", NonZero) == Exit::Esc) {
        ClearCells(app_, 23, 52, 28);
        return Step::Target;
      }
      move_.scale = ReadNumber(text);
      if (move_.scale <= 2 || Sure(kScaleQuestion, 34, "Y")) return Step::First;
    }
  }

  // A question on the message line, answered Y/N there; Esc is a no.
  bool Sure(std::string_view question, int col, const char* answer) {
    const int row = app_.con.CursorRow(), column = app_.con.CursorCol();
    app_.con.Beep();
    app_.con.PutTextAt(question, 25, 1, app_.colours().HighlightColour);
    const bool yes = ConfirmAt(app_.ui, 25, col, answer);
    app_.ui.ShowStatus();
    app_.con.Locate(row, column, false);
    return yes;
  }

  // ---- The ranges

  Step First() {
    ClearRow(app_, 24);
    firstText_.clear();
    if (NumberOfPoint(24, 1, "First Point to be rotated: ", firstText_, first_) == Exit::Esc)
      return Step::Leave;
    return Step::Last;
  }

  Step Last() {
    std::string text;
    if (NumberOfPoint(24, 34, "Last Point: ", text, last_) == Exit::Esc) {
      ClearCells(app_, 24, 34);
      return Step::First;
    }
    // Every point of the range is placed before any is moved, so that none lands where it
    // could not be stored.
    std::vector<std::pair<int, GridPoint>> moved;
    for (int i = first_; i <= last_; ++i) {
      if (!store_.PointExists(i)) continue;
      moved.emplace_back(i, Moved(move_, PointAt(app_, i)));
      if (!CheckStorable(app_, {moved.back().second.north})) return Step::First;
    }
    Report();
    store_.PlotRescale = true;
    for (const auto& [n, p] : moved) {
      store_.SetCoordinates(n, p.north, p.east);
      store_.CurPt = n;
      ShowPointWithNote(app_, "New Coordinates =");
    }
    if (!Sure(kAnotherRange, 33, "N")) return Step::Leave;
    store_.CurPt = remembered_;
    app_.ShowStatus();
    return Step::First;
  }

  void Report() {
    const Settings& s = app_.settings;
    const std::string distMask(DistMask(s.DistPrec));
    const std::string lines[] = {
        "ROTATE/TRANSLATE Points" + FileInt(first_) + "thru" + FileInt(last_),
        "   Axis Point =" + FreeInt(axis_) + ", Reference Point =" + FreeInt(ref_),
        "   Reference Bearing = " + std::string(kAngleLabels[static_cast<size_t>(refCode_)]) +
            ShownAngle(refBearing_, s.AnglPrec) + ",  Rotation =" + RotationText(),
        "   Translate Axis Point " + FreeInt(axis_) + " to N" +
            FormatUsing(distMask, move_.target.north) + ", E" +
            FormatUsing(distMask, move_.target.east),
        FormatUsing("   Scale Factor = ##.#######", move_.scale),
    };
    for (const std::string& line : lines) ShowLine(app_, line);
    PrintBlock(app_, {" " + lines[0], lines[1], lines[2], lines[3], lines[4]}, 59);
  }

  App& app_;
  Store& store_;
  int remembered_ = 0;
  int axis_ = 0, ref_ = 0, target_ = 0;
  std::string refText_;
  int code_ = 0;
  PackedDms angle_ = 0;
  int refCode_ = 1;
  PackedDms refBearing_ = 0;
  Rotation rotation_;
  RigidMove move_;
  std::string firstText_;
  int first_ = 0, last_ = 0;
};

}  // namespace

void RotateTranslate(App& app) {
  RotateRun(app).Run();
}

}  // namespace platrix
