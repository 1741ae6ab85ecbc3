// The steps of one course that the traverse, the sideshot and the topography commands walk:
// the angle code, the angle or a recalled bearing, a zenith or vertical angle, the distance, a
// description and the number of the new point, with Esc stepping back through them. Each
// command lays the steps out with its own texts and rows and says which fields it asks; what it
// does with the course (a traverse point, a shot, a topography point) stays its own.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/prompts.h"
#include "core/rawbook.h"
#include "ui/dialogs.h"

namespace platrix {

// A vertical field asked at row 21, column 40 when zenith angles are off.
struct VerticalField {
  std::string_view label;
  std::string_view offered;  // the default text
  int maxLen = 0;
  std::string_view allowed;
  bool mustType = false;  // open until something is typed
  // The reading its text gives; none for a text that gives none (an empty "Delta Elev").
  std::optional<double> (*read)(std::string_view text) = nullptr;
};

// A number asked at row 22, column 1 in place of the distance; open until it is not 0.
struct IntervalField {
  std::string_view label;
  int maxLen = 0;
  std::string_view allowed;
};

// The description field, default LastDescr.
struct CourseDescrField {
  int row = 22;
  int col = 1;
  std::string_view label;
  int clearCount = 0;   // cells cleared from (row, col) on Esc; 0 = to the end of the row
  bool always = false;  // asked whatever the description toggle
};

// How a command lays out its course steps.
struct CourseLayout {
  // The angle code at row 21, column 1.
  std::string_view codeLabel;
  AngleCodeSet codes = kShotCodes;
  // While the code is asked: rows 21 to clearTo are blanked (to attribute 0 when bare) and row
  // 22 shows exitHint.
  int clearTo = 21;
  bool bare = false;
  std::string_view exitHint = kEscToExit;
  // Whether row 25 keeps the help hint once an angle is typed or a bearing recalled; otherwise
  // the status line comes back.
  bool hintAfterAngle = true;
  bool hintAfterRecall = false;
  // Asked when zenith angles are off; none: no vertical field then.
  std::optional<VerticalField> level;
  // Asked in place of the distance.
  std::optional<IntervalField> interval;
  CourseDescrField descr;
  // The new point's number; Walk tells where its default counts from and what it refuses.
  NewPointField point;
};

enum class CourseEnd {
  Left,   // Esc at the angle code
  Curve,  // the code "-": the command's curve entry follows
  Point,  // a point number was accepted
};

// What the steps gave.
struct CourseEntry {
  CourseEnd end = CourseEnd::Left;
  int point = 0;
  bool recalled = false;  // the direction is a recalled bearing, no angle typed after it
  bool zenith = false;    // the vertical was asked as a zenith angle
  // The zenith angle, or what the vertical field read; none when neither was asked or the
  // field gave none.
  std::optional<double> reading;
  // As typed and horizontal (reduced from slope after a zenith angle); after an interval
  // field, both are the interval.
  CourseDistance distance;
  bool described = false;  // the description was asked
  std::string descr;
};

class CourseSteps {
 public:
  // rod: a field of the command's own between the distance and the description, asked when
  // the vertical gave a reading; Esc in it goes back to the distance.
  CourseSteps(App& app, const CourseLayout& layout, std::function<Exit()> rod = {});

  // From the angle code until a point number is accepted, Esc at the code or a curve code.
  // The current direction is set as the code and angle say (code 5 recalls it, code 0 keeps
  // it); Esc back to the code puts back the point and direction it started from. The point
  // field offers the next free number from defaultFrom (or kFromCurPt) and refuses the
  // numbers given.
  CourseEntry Walk(int defaultFrom, std::vector<int> refused = {});

  // The current point and direction back as they were when the angle code was asked: a course
  // given up, or a shot computed from a direction that is not to stay.
  void Restore();

 private:
  enum class Step { Code, Angle, Vertical, Distance, Rod, Descr, Point, Left, Curve, Done };

  Step Code();
  Step Angle();
  Step Vertical();
  Step Distance();
  Step Rod();
  Step Descr();
  Step Point();
  Step AfterDistance();
  void AfterDirection(bool hint);

  App& app_;
  const CourseLayout layout_;
  std::function<Exit()> rod_;
  NewPointField point_;
  struct Held {
    int pt = 0;
    int16_t code = 0;
    PackedDms bearing = 0;
    double azimuth = 0;
  };
  Held held_;
  CourseEntry course_;
  bool verticalAsked_ = false;
  bool rodAsked_ = false;
};

// The course as the raw book keeps it: setup, backsight (0 when the orientation is a direction
// only), the point observed, the direction as CurCode and CurBearing say it, the vertical
// (a zenith angle as such, else as `level` names the command's own field), the distance as
// typed and `horizontal` as reduced, and the time. Taken before
// ApplyCourseDirection turns the current direction, while it is still the one turned from.
RawRecord CourseObservation(App& app, const CourseEntry& course, RawKind kind, int setup,
                            int backsight, double horizontal,
                            RawVertical level = RawVertical::None);

// Adds an observation to the raw book once its point is stored, with the description stored.
void KeepObservation(App& app, RawRecord r);

// The time an observation is recorded with.
std::string ObservationTime(App& app);

}  // namespace platrix
