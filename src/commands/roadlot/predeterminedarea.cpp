#include "commands/roadlot/predeterminedarea.h"

#include <string>
#include <vector>

#include "app/app.h"
#include "app/area.h"
#include "app/prompts.h"
#include "app/refusals.h"
#include "app/report.h"
#include "app/storedialogs.h"
#include "commands/roadlot/layoutform.h"
#include "commands/roadlot/predeterminedareacalc.h"
#include "core/numtext.h"
#include "ui/dialogs.h"
#include "ui/textfield.h"

namespace platrix {
namespace {

constexpr std::string_view kNoSolution = " NO SOLUTION ";
constexpr std::string_view kKeyHint = " <F10=ViewPlot>";
constexpr std::string_view kBearingCodes = "67890";  // the fields take codes 1 to 5
constexpr int kBearingHelp = 3;
constexpr int kTitlePageAfter = 60;

// A bearing as typed (or recalled) in one of the commands' code and angle fields.
struct SideBearing {
  std::string codeText;
  std::string angleText;
  int16_t code = 1;
  PackedDms bearing = 0;
  double azimuth = 0;
};

// The steps both commands are made of: fields that remember what was typed in them, so that
// Esc back to one shows it again, and the lines of the walk round the figure.
class AreaRun {
 protected:
  explicit AreaRun(App& app) : app_(app), store_(app.store) {}

  void Begin(std::string_view title) {
    app_.loop.ModeTitle = std::string(title);
    app_.loop.KeyHint = std::string(kKeyHint);
    app_.ShowStatus();
  }

  void ClearPrompts() {
    for (int r = 21; r <= 24; ++r) ClearRow(app_, r);
  }

  void StartPrompts() {
    ClearPrompts();
    ShowExitHint(app_);
  }

  // An existing point; apartFrom > 0 names a point it must not lie on.
  Exit PointAt(int col, std::string_view label, std::string& text, int apartFrom = 0) {
    for (;;) {
      Prompt(app_, 21, col, label);
      if (EnterExistingPoint(app_, text) == Exit::Esc) {
        ClearCells(app_, 21, col);
        return Exit::Esc;
      }
      if (apartFrom == 0 || DistanceTo(At(apartFrom), At(ReadPointNumber(text))) >= kSameSpot)
        return Exit::Accept;
      ShowError(app_.ui, kSamePosition);
      text.clear();
    }
  }

  // The angle code at (row, 1); code 5 recalls the bearing between two points, counted from
  // fromPt for that call. Accept with a recalled bearing sets `recalled`.
  Exit Code(int row, std::string_view label, int fromPt, SideBearing& b, bool& recalled) {
    recalled = false;
    // Back here from a later prompt, a recalled bearing's line must not stay beside the code.
    ClearRow(app_, row);
    for (;;) {
      ShowHelpHint(app_);
      Prompt(app_, row, 1, label);
      const int fieldCol = 1 + static_cast<int>(label.size());
      Exit e;
      do {
        app_.con.Locate(row, fieldCol);
        e = EditField(app_.ui, kBearingHelp, b.codeText, 1, true, false, "", kBearingCodes,
                      app_.colours().BarColour);
      } while (e != Exit::Esc && ReadPointNumber(b.codeText) == 0);
      app_.ShowStatus();
      if (e == Exit::Esc) {
        ClearRow(app_, row);
        return Exit::Esc;
      }
      b.code = static_cast<int16_t>(ReadPointNumber(b.codeText));
      if (b.code != 5) return Exit::Accept;
      const int current = store_.CurPt;
      store_.CurPt = fromPt;
      const BearingEntry r = RecallBearing(app_, row, 1);
      store_.CurPt = current;
      if (r.status == Exit::Esc) continue;
      b.code = r.code;
      b.bearing = r.bearing;
      b.azimuth = r.azimuth;
      recalled = true;
      return Exit::Accept;
    }
  }

  // "Angle: " at (row, 22), with the limits of the code.
  Exit Angle(int row, SideBearing& b) {
    Prompt(app_, row, 22, "Angle: ");
    for (;;) {
      do {
        app_.con.Locate(row, 29);
        if (EditField(app_.ui, kNoHelp, b.angleText, 9, true, false, ".", "",
                      app_.colours().BarColour) == Exit::Esc) {
          ClearCells(app_, row, 22);
          return Exit::Esc;
        }
      } while (!Typed(b.angleText));
      const double angle = ReadNumber(b.angleText);
      const std::string_view message = AngleLimitMessage(b.code, angle);
      if (message.empty()) {
        b.bearing = angle;
        b.azimuth = BearingToAzimuth(b.code, angle, 0);
        return Exit::Accept;
      }
      ShowError(app_.ui, message);
      b.angleText.clear();
    }
  }

  Exit DesiredArea(int row) {
    Prompt(app_, row, 1, "Desired Area (s.f.): ");
    do {
      app_.con.Locate(row, 22);
      if (EditField(app_.ui, kNoHelp, areaText_, 7, true, false, ".", "",
                    app_.colours().BarColour) == Exit::Esc) {
        ClearRow(app_, row);
        return Exit::Esc;
      }
    } while (!Typed(areaText_));
    area_ = ReadNumber(areaText_);
    return Exit::Accept;
  }

  NewPoint NewNumber(int row, int col, int defaultFrom, std::vector<int> refused) {
    NewPointField f;
    f.row = row;
    f.col = col;
    f.label = "New Point #: ";
    f.defaultFrom = defaultFrom;
    f.plus = false;
    f.refused = std::move(refused);
    return EnterNewPoint(app_, f);
  }

  // ---- The walk round the figure

  void ShowTitleLine(std::string_view title) {
    ShowLine(app_, title);
    PrintLine(app_, " " + std::string(title), kTitlePageAfter);
  }

  void ShowAt(int n, std::string_view note) {
    store_.CurPt = n;
    ShowPointWithNote(app_, note);
  }

  // A course as a bearing, or with the azimuth toggle on as code 1 and the azimuth.
  void ShowLeg(double azimuth, int code, PackedDms bearing, double distance) {
    if (app_.settings.AzToggle) {
      ShowCourse(app_, 1, DegreesToDms(azimuth), distance);
    } else {
      ShowCourse(app_, code, bearing, distance);
    }
  }

  // A course along an azimuth, shown in the quadrant the azimuth lies in.
  void ShowLegAlong(double azimuth, double distance) {
    const Bearing b = AzimuthToBearing(azimuth);
    ShowLeg(azimuth, b.code, DegreesToDms(b.degrees), distance);
  }

  // An inverse's course walked the other way: the opposite quadrant (code + 2, less 4 above 4)
  // with the same bearing, so that due south from a due-north inverse reads SW 0.
  void ShowLegBack(const Course& c) {
    const int code = c.code + 2 > 4 ? c.code - 2 : c.code + 2;
    ShowLeg(Reversed(c.azimuth), code, DegreesToDms(c.bearing), c.distance);
  }

  static double Reversed(double azimuth) {
    return azimuth + 180 > 360 ? azimuth - 180 : azimuth + 180;
  }

  void Finish(int newA, int newB) {
    app_.cogo.AreaSum = area_;
    Area(app_);
    if (app_.settings.LinesToggle) store_.AddLine(newA, newB);
  }

  Position At(int n) const {
    const PointRecord& p = store_.PointTable[static_cast<size_t>(n)];
    return {p.Northing(), p.Easting()};
  }

  App& app_;
  Store& store_;
  std::string areaText_;
  double area_ = 0;
};

// ---- Rotation

class RotateRun : public AreaRun {
 public:
  explicit RotateRun(App& app) : AreaRun(app) {}

  void Run() {
    Begin("AREA/ROTATE");
    StartPrompts();
    Step step = Step::Pivot;
    while (step != Step::Leave) step = Do(step);
    ClearPrompts();
  }

 private:
  enum class Step { Pivot, BearingEnd, Code, Angle, Area, NewPt, Leave };

  Step Do(Step step) {
    switch (step) {
      case Step::Pivot:
        pivotText_ = store_.CurPt > 0 ? std::to_string(store_.CurPt) : std::string();
        if (PointAt(1, "Pivot End Point #: ", pivotText_) == Exit::Esc) return Step::Leave;
        pivot_ = ReadPointNumber(pivotText_);
        return Step::BearingEnd;
      case Step::BearingEnd:
        if (PointAt(30, "Bearing End Point #: ", endText_, pivot_) == Exit::Esc) return Step::Pivot;
        end_ = ReadPointNumber(endText_);
        return Step::Code;
      case Step::Code:
        if (AreaRun::Code(22, "Enter Angle Code: ", end_, bearing_, recalled_) == Exit::Esc)
          return Step::BearingEnd;
        return recalled_ ? Solvable() : Step::Angle;
      case Step::Angle:
        if (AreaRun::Angle(22, bearing_) == Exit::Esc) return Step::Code;
        return Solvable();
      case Step::Area:
        if (DesiredArea(23) == Exit::Esc) return recalled_ ? Step::Code : Step::Angle;
        return Step::NewPt;
      case Step::NewPt: {
        const NewPoint n = NewNumber(23, 30, end_, {pivot_, end_});
        if (n.status == Exit::Esc) return Step::Area;
        return Lay(n.number);
      }
      case Step::Leave:
        break;
    }
    return Step::Leave;
  }

  RotationResult Solve() const {
    return RotateForArea({At(pivot_), At(end_), bearing_.azimuth, area_});
  }

  // A bearing parallel to the line to the pivot end cuts off no triangle: asked again.
  Step Solvable() {
    if (Solve().solved) return Step::Area;
    ShowError(app_.ui, kNoSolution);
    ClearRow(app_, 22);
    return Step::Code;
  }

  Step Lay(int newPt) {
    const Position pivot = At(pivot_);
    const RotationResult r = Solve();
    if (!r.solved || !CheckStorable(app_, {r.newPoint.north})) return Step::NewPt;
    store_.StorePoint(newPt, r.newPoint.north, r.newPoint.east, false, "");
    ShowTitleLine("PREDETERMINED AREA - ROTATE ABOUT PIVOT END");
    const Course& back = r.toPivot;
    ShowAt(pivot_, "Pivot End");
    ShowLegBack(back);
    ShowAt(end_, "Bearing End");
    ShowLeg(bearing_.azimuth, bearing_.code, bearing_.bearing, r.length);
    ShowAt(newPt, "New Point");
    const Course closing =
        InverseCourse(r.newPoint.north, r.newPoint.east, pivot.north, pivot.east);
    CogoState& c = app_.cogo;
    c.CurCode = closing.code;
    c.CurBearing = DegreesToDms(closing.bearing);
    c.CurAzimuth = closing.azimuth;
    ShowLeg(c.CurAzimuth, c.CurCode, c.CurBearing, closing.distance);
    ShowAt(pivot_, "Pivot End");
    Finish(newPt, pivot_);
    store_.CurPt = pivot_;
    return Step::Leave;
  }

  std::string pivotText_, endText_;
  int pivot_ = 0, end_ = 0;
  SideBearing bearing_;
  bool recalled_ = false;
};

// ---- Sliding

class SlideRun : public AreaRun {
 public:
  explicit SlideRun(App& app) : AreaRun(app) {}

  void Run() {
    Begin("AREA/SLIDE");
    StartPrompts();
    Step step = Step::First;
    while (step != Step::Leave) step = Do(step);
    ClearPrompts();
  }

 private:
  enum class Step { First, Second, Code1, Angle1, New1, Code2, Angle2, New2, Area, Leave };

  Step Do(Step step) {
    switch (step) {
      case Step::First:
        firstText_ = store_.CurPt > 0 ? std::to_string(store_.CurPt) : std::string();
        if (PointAt(1, "First End Point #: ", firstText_) == Exit::Esc) return Step::Leave;
        first_ = ReadPointNumber(firstText_);
        return Step::Second;
      case Step::Second:
        if (PointAt(30, "Second End Point #: ", secondText_, first_) == Exit::Esc)
          return Step::First;
        second_ = ReadPointNumber(secondText_);
        return Step::Code1;
      case Step::Code1:
        if (Code(22, "First Angle Code: ", first_, side1_, recalled1_) == Exit::Esc)
          return Step::Second;
        return recalled1_ ? Step::New1 : Step::Angle1;
      case Step::Angle1:
        return Angle(22, side1_) == Exit::Esc ? Step::Code1 : Step::New1;
      case Step::New1: {
        const NewPoint n = NewNumber(22, 46, first_, {first_, second_});
        if (n.status == Exit::Esc) return recalled1_ ? Step::Code1 : Step::Angle1;
        new1_ = n.number;
        return Step::Code2;
      }
      case Step::Code2:
        if (Code(23, "Second Angle Code:", second_, side2_, recalled2_) == Exit::Esc)
          return Step::New1;
        return recalled2_ ? Step::New2 : Step::Angle2;
      case Step::Angle2:
        return Angle(23, side2_) == Exit::Esc ? Step::Code2 : Step::New2;
      case Step::New2: {
        const NewPoint n = NewNumber(23, 46, new1_ + 1, {first_, second_, new1_});
        if (n.status == Exit::Esc) return recalled2_ ? Step::Code2 : Step::Angle2;
        new2_ = n.number;
        return Step::Area;
      }
      case Step::Area:
        if (DesiredArea(24) == Exit::Esc) return Step::New2;
        return Lay();
      case Step::Leave:
        break;
    }
    return Step::Leave;
  }

  Step Lay() {
    const SlideResult r =
        SlideForArea({At(first_), At(second_), side1_.azimuth, side2_.azimuth, area_});
    if (!r.solved) {
      ShowError(app_.ui, kNoSolution);
      StartPrompts();
      return Step::First;
    }
    if (!CheckStorable(app_, {r.new1.north, r.new2.north})) {
      StartPrompts();
      return Step::First;
    }
    store_.StorePoint(new1_, r.new1.north, r.new1.east, false, "");
    store_.StorePoint(new2_, r.new2.north, r.new2.east, false, "");
    ShowTitleLine("PREDETERMINED AREA - SLIDE BASE LINE");
    const Course& base = r.base;
    ShowAt(first_, "First End");
    ShowLegBack(base);
    ShowAt(second_, "Second End");
    ShowLeg(side2_.azimuth, side2_.code, side2_.bearing, r.side2);
    ShowAt(new2_, "Second New Point");
    ShowLeg(base.azimuth, base.code, DegreesToDms(base.bearing), r.newBase);
    ShowAt(new1_, "First New Point");
    // The first side walked back: its direction from the azimuth, so that a code-1 azimuth
    // beyond 90 degrees is shown and kept in its own quadrant.
    const double home = Reversed(side1_.azimuth);
    SetDirection(app_.cogo, home);
    ShowLegAlong(home, r.side1);
    ShowAt(first_, "First End");
    Finish(new1_, new2_);
    store_.CurPt = first_;
    return Step::Leave;
  }

  std::string firstText_, secondText_;
  int first_ = 0, second_ = 0, new1_ = 0, new2_ = 0;
  SideBearing side1_, side2_;
  bool recalled1_ = false, recalled2_ = false;
};

}  // namespace

void AreaRotate(App& app) {
  RotateRun(app).Run();
}

void AreaSlide(App& app) {
  SlideRun(app).Run();
}

}  // namespace platrix
