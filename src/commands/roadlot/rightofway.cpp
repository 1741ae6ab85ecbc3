#include "commands/roadlot/rightofway.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/prompts.h"
#include "app/report.h"
#include "app/storedialogs.h"
#include "commands/roadlot/layoutform.h"
#include "commands/roadlot/rightofwaycalc.h"
#include "core/numtext.h"
#include "ui/dialogs.h"
#include "ui/textfield.h"

namespace platrix {
namespace {

constexpr std::string_view kTitle = "RIGHT OF WAY  OFFSETS";
constexpr std::string_view kDescription = "R/W";
constexpr int kTitlePageAfter = 60;
inline constexpr std::string_view kSameDirection = " FS IN THE SAME DIRECTION AS BS ";

enum class Step { LeftOffset, RightOffset, Backsight, Centre, Foresight, LeftPt, RightPt, Leave };

class RightOfWayRun {
 public:
  explicit RightOfWayRun(App& app) : app_(app), store_(app.store) {}

  void Run() {
    app_.loop.ModeTitle = std::string(kTitle);
    app_.loop.KeyHint = " <F10=ViewPlot>";
    app_.ShowStatus();
    ClearRow(app_, 21);
    ShowExitHint(app_);
    Step step = Step::LeftOffset;
    while (step != Step::Leave) step = Do(step);
    if (store_.PointExists(store_.CurPt)) {
      const PointRecord& p = store_.PointTable[static_cast<size_t>(store_.CurPt)];
      app_.cogo.CurNorth = p.Northing();
      app_.cogo.CurEast = p.Easting();
    }
    for (int r = 21; r <= 24; ++r) ClearRow(app_, r);
  }

 private:
  Step Do(Step step) {
    switch (step) {
      case Step::LeftOffset:
        return LeftOffset();
      case Step::RightOffset:
        return RightOffset();
      case Step::Backsight:
        return Backsight();
      case Step::Centre:
        return Centre();
      case Step::Foresight:
        return Foresight();
      case Step::LeftPt:
        return LeftPoint();
      case Step::RightPt:
        return RightPoint();
      case Step::Leave:
        break;
    }
    return Step::Leave;
  }

  Exit OffsetField(int col, std::string_view label, std::string& text) {
    Prompt(app_, 21, col, label);
    return EditField(app_.ui, kNoHelp, text, 6, true, false, ".", "", app_.colours().BarColour);
  }

  Step LeftOffset() {
    if (OffsetField(1, "Left Offset: ", leftText_) == Exit::Esc) return Step::Leave;
    left_ = ReadNumber(leftText_);
    rightText_ = leftText_;
    return Step::RightOffset;
  }

  Step RightOffset() {
    if (OffsetField(30, "Right Offset: ", rightText_) == Exit::Esc) {
      ClearCells(app_, 21, 30);
      return Step::LeftOffset;
    }
    right_ = ReadNumber(rightText_);
    return Step::Backsight;
  }

  Step Backsight() {
    Prompt(app_, 22, 1, "BS Point #: ");
    std::string text = store_.CurPt > 0 ? std::to_string(store_.CurPt) : std::string();
    if (EnterExistingPoint(app_, text) == Exit::Esc) {
      ClearRow(app_, 22);
      return Step::RightOffset;
    }
    bs_ = ReadPointNumber(text);
    store_.CurPt = bs_;
    return Step::Centre;
  }

  Step Centre() {
    for (;;) {
      Prompt(app_, 22, 20, "CL Point #: ");
      std::string text;
      if (EnterExistingPoint(app_, text) == Exit::Esc) {
        ClearCells(app_, 22, 20, 60);
        return Step::Backsight;
      }
      cl_ = ReadPointNumber(text);
      if (DistanceTo(At(bs_), At(cl_)) >= kSameSpot) return Step::Foresight;
      ShowError(app_.ui, kSamePosition);
    }
  }

  Step Foresight() {
    for (;;) {
      if (made_) Prompt(app_, 23, 1, kEscToExit);
      Prompt(app_, 22, 40, "FS Point #: ");
      std::string text;
      if (EnterExistingPoint(app_, text) == Exit::Esc) {
        if (made_) return EndWalk();
        ClearCells(app_, 22, 40, 40);
        return Step::Centre;
      }
      fs_ = ReadPointNumber(text);
      if (DistanceTo(At(cl_), At(fs_)) < kSameSpot) {
        ShowError(app_.ui, kSamePosition);
        continue;
      }
      points_ = RightOfWayPoints(At(bs_), At(cl_), At(fs_), left_, right_);
      if (!points_.solved) {
        ShowError(app_.ui, kSameDirection);
        continue;
      }
      store_.CurPt = fs_;
      ClearRow(app_, 23);
      return left_ != 0 ? Step::LeftPt : right_ != 0 ? Step::RightPt : Lay();
    }
  }

  NewPointField PointField(int col, std::string_view label, int defaultFrom) const {
    NewPointField f;
    f.row = 23;
    f.col = col;
    f.label = label;
    f.defaultFrom = defaultFrom;
    f.plus = false;
    f.clearCount = col == 1 ? 0 : 50;
    f.refused = {bs_, cl_, fs_};
    return f;
  }

  Step LeftPoint() {
    const NewPoint n = EnterNewPoint(app_, PointField(1, "Left Point #: ", fs_));
    if (n.status == Exit::Esc) return Step::Foresight;
    leftPt_ = n.number;
    return right_ != 0 ? Step::RightPt : Lay();
  }

  Step RightPoint() {
    NewPointField f = PointField(30, "Right Point #: ", (left_ != 0 ? leftPt_ : 0) + 1);
    // Both points are stored from this one foresight: one number for both would lose one.
    if (left_ != 0) f.refused.push_back(leftPt_);
    const NewPoint n = EnterNewPoint(app_, f);
    if (n.status == Exit::Esc) return left_ != 0 ? Step::LeftPt : Step::Foresight;
    rightPt_ = n.number;
    return Lay();
  }

  // The points at the current centerline point, then one step along the walk.
  Step Lay() {
    std::vector<double> northings;
    if (left_ > 0) northings.push_back(points_.left.north);
    if (right_ > 0) northings.push_back(points_.right.north);
    if (!CheckStorable(app_, northings)) return Step::Foresight;
    if (!made_) {
      const std::string offsets =
          "Left Offset: " + FreeNumber(left_) + ", Right Offset: " + FreeNumber(right_);
      ShowLine(app_, kTitle);
      ShowLine(app_, offsets);
      PrintBlock(app_, {" " + std::string(kTitle), " " + offsets}, kTitlePageAfter);
      ShowAt(bs_, "BackSight");
    }
    ShowAt(cl_, "CenterLine");
    const bool descriptions = app_.settings.DescToggle;
    const int current = store_.CurPt;
    if (left_ > 0) {
      store_.StorePoint(leftPt_, points_.left.north, points_.left.east, descriptions, kDescription);
      store_.CurPt = current;
      ShowAt(leftPt_, "Left Offset");
    }
    if (right_ > 0) {
      store_.StorePoint(rightPt_, points_.right.north, points_.right.east, descriptions,
                        kDescription);
      store_.CurPt = current;
      ShowAt(rightPt_, "Right Offset");
    }
    made_ = true;
    bs_ = cl_;
    cl_ = fs_;
    const auto number = [](int n) {
      std::string s = FreeInt(n);
      s.resize(std::max<size_t>(s.size(), 5), ' ');
      return s;
    };
    app_.con.PutTextAt(number(bs_), 22, 12, app_.colours().TextColour);
    app_.con.PutTextAt(number(cl_), 22, 31, app_.colours().TextColour);
    ClearRow(app_, 23);
    return Step::Foresight;
  }

  Step EndWalk() {
    ShowAt(store_.CurPt, "ForeSight");
    return Step::Leave;
  }

  // The coordinate line of n with a note; CurPt is n for that line only.
  void ShowAt(int n, std::string_view note) {
    const int current = store_.CurPt;
    store_.CurPt = n;
    ShowPointWithNote(app_, note);
    store_.CurPt = current;
  }

  Position At(int n) const {
    const PointRecord& p = store_.PointTable[static_cast<size_t>(n)];
    return {p.Northing(), p.Easting()};
  }

  App& app_;
  Store& store_;
  std::string leftText_ = "0", rightText_;
  double left_ = 0, right_ = 0;
  int bs_ = 0, cl_ = 0, fs_ = 0;
  int leftPt_ = 0, rightPt_ = 0;
  RowOffsetPoints points_;
  bool made_ = false;  // points were made at a centerline point of this walk
};

}  // namespace

void RightOfWay(App& app) {
  RightOfWayRun(app).Run();
}

}  // namespace platrix
