// The prompt sequences every computation shares: a bearing from a point, a recalled bearing,
// a distance, the point triple of the intersections, and the pieces of the angle entry that
// the traverse, the sideshot and the topography commands walk through.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/refusals.h"
#include "core/angles.h"
#include "core/gridpoint.h"
#include "ui/dialogs.h"
#include "ui/ui.h"

namespace platrix {

class App;
class Store;

// ---- Prompt-area helpers (rows 21-24, text colour)

// Blanks count cells from (row, col); count 0 means to the end of the row.
void ClearCells(App& app, int row, int col, int count = 0);
inline void ClearRow(App& app, int row) {
  ClearCells(app, row, 1);
}
// Writes a prompt and puts the cursor right after it, where its field opens.
void Prompt(App& app, int row, int col, std::string_view label);
// Row 22: "<Esc> to exit" (or another hint) at column 1, and blanks to the end of the row.
void ShowExitHint(App& app, std::string_view hint = kEscToExit);
// The pause of a long listing in the work area: with the printer toggle off, before a line
// would scroll one not yet seen out of the work area (17 rows), a beep, "<Esc> to exit" on
// row 22 and "Press any key to continue" on row 23 (the key hint emptied), and a wait for a key
// or a mouse button. With the printer on the lines run on: they are on paper.
class ListingPager {
 public:
  static constexpr int kScreenful = 17;
  explicit ListingPager(App& app) : app_(app) {}
  // Before `lines` more lines go into the work area; false when the pause ended with Esc.
  bool Before(int lines = 1);
  // After lines were shown.
  void Shown(int lines = 1) { shown_ += lines; }

 private:
  App& app_;
  int shown_ = 0;  // since the last pause
};

// Row 25: " <F1=Help>", the command's key hint and four blanks, while an angle code is asked.
void ShowHelpHint(App& app);
// True when a field's text holds something other than blanks.
bool Typed(std::string_view text);
// A numeric field after label at (row, col), open again until its value is not 0.
Exit EnterNonZero(App& app, int row, int col, std::string_view label, std::string& text, int maxLen,
                  std::string_view allowed);

// Where point n lies (n checked by the caller).
GridPoint PointAt(const App& app, int n);
// The default of a field that offers the current point: its number, or empty when none.
std::string CurPtDefault(const App& app);
// An existing point after label at (row, col), text as its default (EnterExistingPoint).
// 0 on Esc.
int EnterExistingPointAt(App& app, int row, int col, std::string_view label, std::string text = {});

// The default of a new-point field: the first free number from `start`, or empty.
std::string NextFreePoint(const Store& store, int start);

// ---- Bearings and distances

struct BearingEntry {
  Exit status = Exit::Esc;
  int16_t code = 1;         // 1..4
  PackedDms bearing = 0.0;  // within the quadrant
  double azimuth = 0.0;     // the same direction
  // The two points of a recalled bearing; 0 when the bearing was typed.
  int fromPt = 0, toPt = 0;
};

// "Bearing FROM Point #:" on `row`: an angle code 1-5 (help variant 3) and, for 1-4, the angle;
// code 5 recalls the bearing between two points. Esc at the code clears the row.
BearingEntry EnterBearingFromPoint(App& app, int row, int fromPt);

// Recall of the bearing between two existing points, asked on row + 1; the result is shown at
// (row, col). Esc at the first point clears row + 1. The caller decides where the result goes.
BearingEntry RecallBearing(App& app, int row, int col);

struct DistanceEntry {
  Exit status = Exit::Esc;
  double distance = 0.0;
};
// "Distance FROM Point # n : " at column 1 of `row`. Esc clears the row.
DistanceEntry EnterDistanceFromPoint(App& app, int row, int pt);

struct PointTriple {
  Exit status = Exit::Esc;
  int first = 0;
  int middle = 0;  // the new point, cleared for storing (overwrite confirmed)
  int last = 0;
};
// The three points of the intersections (CmdMode 311-313) and the tangent to a curve (314) on
// row 21. Sets the key hint; the first point becomes CurPt. The new number may be neither of
// the other two (a beep, and its field opens again).
PointTriple EnterPointTriple(App& app);

// A numeric field after label at (row, col), open again until accepted(value) holds; text
// is the default and, on Accept, what was typed.
Exit EnterNumber(App& app, int row, int col, std::string_view label, std::string& text, int maxLen,
                 std::string_view allowed, const std::function<bool(double)>& accepted);
inline bool NonZero(double value) {
  return value != 0;
}

// A one-character field after label at (row, col) that takes only R and L (a lower-case letter
// is raised), open until one is typed. right tells which on Accept.
Exit EnterRightLeft(App& app, int row, int col, std::string_view label, bool& right);

// ---- The angle entry of the walking commands

// Which codes an angle-code field takes.
struct AngleCodeSet {
  int helpCtx;
  std::string_view allowed;    // beyond the digits
  std::string_view forbidden;  // digits the field refuses
};
inline constexpr AngleCodeSet kTraverseCodes{1, "-", ""};  // 0-9 and "-"
inline constexpr AngleCodeSet kShotCodes{2, "", "0"};      // 1-9
// 1-5: a backsight is a bearing, typed or recalled.
inline constexpr AngleCodeSet kBacksightCodes{3, "", "06789"};

// The one-character angle-code field after label at (row, col), LastCodeText as default; open
// until a code is given, which is kept in LastCodeText.
Exit EnterAngleCode(App& app, int row, int col, std::string_view label, const AngleCodeSet& set);
// The same field with another default.
Exit EnterAngleCode(App& app, int row, int col, std::string_view label, const AngleCodeSet& set,
                    std::string offered);

// "Angle: " at (row, col) with the limits of the current code (CurCode); a value beyond them
// is reported and asked again. The accepted value becomes CurBearing, and the help hint of
// row 25 is shown again.
Exit EnterCourseAngle(App& app, int row, int col);

// "Zen. Ang: " at (row, col), "90" offered. Esc clears 40 cells there.
Exit EnterZenith(App& app, int row, int col, PackedDms& zenith);

struct CourseDistance {
  Exit status = Exit::Esc;
  double typed = 0.0;       // as typed
  double horizontal = 0.0;  // reduced from slope when a zenith angle was given
};
// "Horiz Distance: " at (row, col), or "Slope Distance: " when a zenith angle is given. Esc
// clears the row.
CourseDistance EnterCourseDistance(App& app, int row, int col,
                                   std::optional<PackedDms> zenith = std::nullopt);

// A 12-character description field after label at (row, col): blanks and commas refused,
// empty allowed, text as the default. On Accept text is cleaned (CleanDescription); Esc clears
// clearCount cells from (row, col).
Exit EnterDescription(App& app, int row, int col, std::string_view label, std::string& text,
                      int clearCount);

// The default of a new-point field counted from CurPt as the field opens.
inline constexpr int kFromCurPt = -1;

// A field for the number of a point about to be computed.
struct NewPointField {
  int row = 21;
  int col = 1;
  std::string_view label;
  int defaultFrom = 0;  // NextFreePoint from here is offered (or kFromCurPt)
  bool plus = true;     // "+" as the first key gives plusBase + 1
  int plusBase = -1;    // -1: CurPt
  int clearCount = 0;   // cells cleared from (row, col) on Esc; 0 = to the end of the row
  // Numbers the field refuses with a beep: the command's own input points and the numbers it
  // already took for other new points of the same run (an overwrite would destroy them).
  std::vector<int> refused;
};
struct NewPoint {
  Exit status = Exit::Esc;
  int number = 0;
};
// Open until a non-zero number is given; above MaxPts or one of field.refused beeps and asks
// again, and an existing point asks ConfirmOverwrite, a refusal asking again.
NewPoint EnterNewPoint(App& app, const NewPointField& field);

// The direction of a course from the code just entered: codes 6-9 show the turned angle and
// turn the current azimuth by it; codes 1-4 make the bearing the azimuth; other codes leave
// the current direction as it is.
void ApplyCourseDirection(App& app);

}  // namespace platrix
