// Result lines: the scrolling work area, and the printed field-book report with its header
// and paging.
#pragma once

#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>

#include "core/angles.h"

namespace platrix {

class App;

// Page limits: a block goes on a new page when LineCount is above its limit, so a page holds
// the two header lines and at most 61 result lines; a two-line curve block and a three-line
// area block move on earlier so that they never straddle a page.
inline constexpr int kPageAfter = 62;
inline constexpr int kCurvePageAfter = 61;
inline constexpr int kAreaPageAfter = 59;  // the area block: a new page at 60 or more
inline constexpr int kNoPageCheck = std::numeric_limits<int>::max();

// The note of a coordinate line that reports point entry.
inline constexpr const char* kEditedNote = "Edited to . . . . .";

// ---- The work area (rows 3-19, columns 2-79)

// Moves the work area up by `lines`, leaving blank rows at the bottom.
void ScrollWorkArea(App& app, int lines = 1);
// Scrolls by one and writes text at row 19 from `col` in the text colour. Text that would run
// over the right frame is cut at column 79.
void ShowLine(App& app, std::string_view text, int col = 2);

// ---- The printer

// The printer step of a block, only with the printer toggle on: a new page when LineCount is
// above pageAfter, then (when readyCheck) the printer-ready check, which drops the block on
// Esc; then each line followed by a line end, and LineCount grows by the number of lines.
void PrintBlock(App& app, std::initializer_list<std::string_view> lines, int pageAfter = kPageAfter,
                bool readyCheck = true);
inline void PrintLine(App& app, std::string_view line, int pageAfter = kPageAfter) {
  PrintBlock(app, {line}, pageAfter);
}

// Prints the report header (after a printer-ready check; Esc there skips it): the dated line
// and an empty line. Clears HeaderPending; LineCount becomes 2.
void PrintHeader(App& app);
// A form feed on a line of its own, then the header (after a printer-ready check).
void NewPage(App& app);
// The printer-ready check: true when the printer is ready or became ready, false after Esc.
bool PrinterCheck(App& app);
// The header line itself, for a given date and time and file name.
std::string HeaderLine(int month, int day, int year, int hour, int minute, int second,
                       std::string_view curFile);

// ---- Result lines: each writes its screen line, then its printer step.

// The command title ("TRAVERSE").
void ShowTitle(App& app, std::string_view title, int pageAfter = kPageAfter);
// A label and an angle rounded for display; used for the turned angle before its course.
void ShowBearing(App& app, int code, PackedDms angle);
// The bearing followed by the distance. `radial` marks the lines of the radial inverse, which
// start with "RAD" in place of the leading blanks.
void ShowCourse(App& app, int code, PackedDms angle, double distance, bool radial = false);
// The course along the current direction: the current bearing, or with the azimuth toggle on
// code 1 and the azimuth, so that the line reads "NA".
void ShowCurrentCourse(App& app, double distance, bool radial = false);
// A course given by its bearing and its azimuth, shown the same way as the current course.
void ShowCourseOn(App& app, int code, PackedDms bearing, double azimuth, double distance,
                  bool radial = false);
// The zenith angle as typed (not rounded) and the slope distance, then tail on the same line.
void ShowZenith(App& app, PackedDms zenith, double slopeDistance, std::string_view tail = "");
// The coordinate line of CurPt, with PointNote in the bearing columns.
void ShowPoint(App& app);
// ShowPoint with a note for this one line; PointNote is back at rest afterwards.
void ShowPointWithNote(App& app, std::string_view note);

// The figures of a circular curve block. The tangent of a half circle is shown as 99999.999.
struct CurveMeasures {
  double chord = 0;
  double arc = 0;
  double tangent = 0;
};
CurveMeasures MeasureCurve(double deltaDegrees, double radius);

// The side text of a curve block: " TO THE RIGHT" for kRightSide, " TO THE LEFT" for kLeftSide.
std::string_view SideText(int side);

// The curve block: delta (decimal degrees, not negative) with the side text, the radius, arc,
// tangent and chord; then the "Radius Point" and "End Curve" coordinate lines, leaving CurPt
// at the end point; and with the lines toggle on the curve is added to the linework.
void ShowCurve(App& app, std::string_view sideText, double deltaDegrees, double radius, int startPt,
               int radiusPt, int endPt);

}  // namespace platrix
