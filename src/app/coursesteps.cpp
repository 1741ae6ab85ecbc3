#include "app/coursesteps.h"

#include <ctime>
#include <utility>

#include "app/app.h"
#include "core/masks.h"
#include "core/numtext.h"
#include "ui/textfield.h"

namespace platrix {
namespace {

// Where the fields of a course stand on rows 21 and 22.
constexpr int kCodeRow = 21;
constexpr int kAngleCol = 22;
constexpr int kVerticalCol = 40;
constexpr int kVerticalClear = 40;
constexpr int kDistanceRow = 22;

}  // namespace

CourseSteps::CourseSteps(App& app, const CourseLayout& layout, std::function<Exit()> rod)
    : app_(app), layout_(layout), rod_(std::move(rod)) {}

CourseEntry CourseSteps::Walk(int defaultFrom, std::vector<int> refused) {
  point_ = layout_.point;
  point_.defaultFrom = defaultFrom;
  point_.refused = std::move(refused);
  course_ = {};
  Step step = Step::Code;
  for (;;) {
    switch (step) {
      case Step::Code:
        step = Code();
        break;
      case Step::Angle:
        step = Angle();
        break;
      case Step::Vertical:
        step = Vertical();
        break;
      case Step::Distance:
        step = Distance();
        break;
      case Step::Rod:
        step = Rod();
        break;
      case Step::Descr:
        step = Descr();
        break;
      case Step::Point:
        step = Point();
        break;
      case Step::Left:
        course_.end = CourseEnd::Left;
        return course_;
      case Step::Curve:
        course_.end = CourseEnd::Curve;
        return course_;
      case Step::Done:
        course_.end = CourseEnd::Point;
        return course_;
    }
  }
}

// Back at the angle code with no course computed: the code typed (kept in CurCode at once), a
// recalled bearing, an angle typed after Esc or a curve's delta must not stay in the current
// direction, or the next code-0 course would be printed, or even turned, by them.
void CourseSteps::Restore() {
  CogoState& c = app_.cogo;
  app_.store.CurPt = held_.pt;
  c.CurCode = held_.code;
  c.CurBearing = held_.bearing;
  c.CurAzimuth = held_.azimuth;
}

CourseSteps::Step CourseSteps::Code() {
  CogoState& c = app_.cogo;
  held_ = {app_.store.CurPt, c.CurCode, c.CurBearing, c.CurAzimuth};
  course_.recalled = false;
  app_.ShowStatus();
  if (layout_.bare) {
    app_.con.FillRect(kCodeRow, 1, layout_.clearTo, kCols, 0);
  } else {
    for (int r = kCodeRow; r <= layout_.clearTo; ++r) ClearRow(app_, r);
  }
  ShowExitHint(app_, layout_.exitHint);
  ShowHelpHint(app_);
  const Exit e = EnterAngleCode(app_, kCodeRow, 1, layout_.codeLabel, layout_.codes);
  ClearRow(app_, 22);
  app_.ShowStatus();
  if (e == Exit::Esc) return Step::Left;
  const char code = c.LastCodeText[0];
  if (code == '-') return Step::Curve;
  if (code == '0') {
    // The current bearing again, shown where its code and angle would have been typed.
    const int prec = app_.settings.AnglPrec;
    const int codeCol = static_cast<int>(layout_.codeLabel.size());
    app_.con.PutTextAt(FreeInt(c.CurCode), kCodeRow, codeCol, app_.colours().TextColour);
    app_.con.PutTextAt("Angle: " + ShownAngle(c.CurBearing, prec), kCodeRow, kAngleCol,
                       app_.colours().TextColour);
    return Step::Vertical;
  }
  if (code == '5') {
    const BearingEntry b = RecallBearing(app_, kCodeRow, 1);
    if (b.status == Exit::Esc) {
      Restore();
      return Step::Code;
    }
    c.CurCode = b.code;
    c.CurBearing = b.bearing;
    c.CurAzimuth = b.azimuth;
    course_.recalled = true;
    AfterDirection(layout_.hintAfterRecall);
    return Step::Vertical;
  }
  c.CurCode = static_cast<int16_t>(code - '0');
  return Step::Angle;
}

// After a recall this field sits on the recalled angle; what is typed there replaces it in the
// recalled quadrant.
CourseSteps::Step CourseSteps::Angle() {
  if (EnterCourseAngle(app_, kCodeRow, kAngleCol) == Exit::Esc) {
    Restore();
    return Step::Code;
  }
  course_.recalled = false;
  AfterDirection(layout_.hintAfterAngle);
  return Step::Vertical;
}

void CourseSteps::AfterDirection(bool hint) {
  if (hint) {
    ShowHelpHint(app_);
  } else {
    app_.ShowStatus();
  }
}

// The toggle may be flipped in any field; a course is read as its vertical was asked.
CourseSteps::Step CourseSteps::Vertical() {
  course_.zenith = app_.settings.ZenToggle;
  course_.reading.reset();
  verticalAsked_ = course_.zenith || layout_.level.has_value();
  if (course_.zenith) {
    PackedDms zenith = 90;
    if (EnterZenith(app_, kCodeRow, kVerticalCol, zenith) == Exit::Esc) return Step::Angle;
    course_.reading = zenith;
    return Step::Distance;
  }
  if (!layout_.level) return Step::Distance;
  const VerticalField& f = *layout_.level;
  Prompt(app_, kCodeRow, kVerticalCol, f.label);
  const int fieldCol = kVerticalCol + static_cast<int>(f.label.size());
  std::string text(f.offered);
  for (;;) {
    app_.con.Locate(kCodeRow, fieldCol);
    if (EditField(app_.ui, kNoHelp, text, f.maxLen, true, false, f.allowed, "",
                  app_.colours().BarColour) == Exit::Esc) {
      ClearCells(app_, kCodeRow, kVerticalCol, kVerticalClear);
      return Step::Angle;
    }
    if (!f.mustType || Typed(text)) break;
  }
  course_.reading = f.read(text);
  return Step::Distance;
}

CourseSteps::Step CourseSteps::Distance() {
  const Step back = verticalAsked_ ? Step::Vertical : Step::Angle;
  if (layout_.interval) {
    const IntervalField& f = *layout_.interval;
    std::string text;
    if (EnterNonZero(app_, kDistanceRow, 1, f.label, text, f.maxLen, f.allowed) == Exit::Esc) {
      ClearRow(app_, kDistanceRow);
      return back;
    }
    const double interval = ReadNumber(text);
    course_.distance = {Exit::Accept, interval, interval};
  } else {
    course_.distance =
        EnterCourseDistance(app_, kDistanceRow, 1, course_.zenith ? course_.reading : std::nullopt);
    if (course_.distance.status == Exit::Esc) return back;
  }
  rodAsked_ = rod_ && course_.reading.has_value();
  return rodAsked_ ? Step::Rod : AfterDistance();
}

CourseSteps::Step CourseSteps::Rod() {
  if (rod_() == Exit::Esc) return Step::Distance;
  return AfterDistance();
}

CourseSteps::Step CourseSteps::AfterDistance() {
  course_.described = layout_.descr.always || app_.settings.DescToggle;
  return course_.described ? Step::Descr : Step::Point;
}

CourseSteps::Step CourseSteps::Descr() {
  const CourseDescrField& f = layout_.descr;
  course_.descr = app_.cogo.LastDescr;
  if (EnterDescription(app_, f.row, f.col, f.label, course_.descr, f.clearCount) == Exit::Esc)
    return rodAsked_ ? Step::Rod : Step::Distance;
  return Step::Point;
}

CourseSteps::Step CourseSteps::Point() {
  const NewPoint n = EnterNewPoint(app_, point_);
  if (n.status == Exit::Esc) {
    if (course_.described) return Step::Descr;
    return rodAsked_ ? Step::Rod : Step::Distance;
  }
  course_.point = n.number;
  return Step::Done;
}

std::string ObservationTime(App& app) {
  const std::tm t = app.con.Now();
  return RawTimeText(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
}

RawRecord CourseObservation(App& app, const CourseEntry& course, RawKind kind, int setup,
                            int backsight, double horizontal, RawVertical level) {
  const CogoState& c = app.cogo;
  RawRecord r;
  r.kind = kind;
  r.setup = setup;
  r.point = course.point;
  if (c.CurCode >= 1 && c.CurCode <= 9 && c.CurCode != 5) {
    r.code = c.CurCode;
    r.angle = c.CurBearing;
  } else {
    // The current direction with no bearing behind it (after a reset): kept as the azimuth.
    r.code = 1;
    r.angle = DegreesToDms(c.CurAzimuth);
  }
  if (r.code >= 6) {
    // Turned from the backsight, which lies behind the current direction.
    r.backsight = backsight;
    r.backAzimuth = c.CurAzimuth + 180 >= 360 ? c.CurAzimuth - 180 : c.CurAzimuth + 180;
  }
  if (course.reading) {
    r.vertical = course.zenith ? RawVertical::Zenith : level;
    r.verticalValue = *course.reading;
  }
  if (kind == RawKind::Stadia)
    r.distanceKind = RawDistance::Interval;
  else if (course.zenith)
    r.distanceKind = RawDistance::Slope;
  r.distance = course.distance.typed;
  r.horizontal = horizontal;
  r.when = ObservationTime(app);
  return r;
}

void KeepObservation(App& app, RawRecord r) {
  Store& store = app.store;
  if (!store.PointExists(r.point)) return;
  const std::string& d = store.PointTable[static_cast<size_t>(r.point)].Description;
  const size_t end = d.find_last_not_of(' ');
  r.descr = end == std::string::npos ? std::string() : d.substr(0, end + 1);
  store.Raw.Add(std::move(r));
}

}  // namespace platrix
