#include "app/report.h"

#include <cmath>
#include <cstdio>

#include "app/app.h"
#include "core/masks.h"
#include "core/numtext.h"
#include "ui/dialogs.h"

namespace platrix {
namespace {

constexpr int kWorkTop = 3, kWorkBottom = 19, kWorkLeft = 2, kWorkRight = 79;
constexpr size_t kNoteWidth = 22;
constexpr double kHalfCircleTangent = 99999.999;
constexpr const char* kRadialLead = "RAD";  // "RADIAL INVERSE", cut to three

// The pointer would leave its inverted cell behind in a scrolled line.
class MouseHidden {
 public:
  explicit MouseHidden(Console& con) : con_(con), shown_(con.MouseShown()) { con_.MouseHide(); }
  ~MouseHidden() {
    if (shown_) con_.MouseShow();
  }
  MouseHidden(const MouseHidden&) = delete;
  MouseHidden& operator=(const MouseHidden&) = delete;

 private:
  Console& con_;
  bool shown_;
};

bool Printing(const App& app) {
  return app.settings.PrToggle;
}

std::string Angle(const App& app, PackedDms angle) {
  return ShownAngle(angle, app.settings.AnglPrec);
}

std::string Dist(const App& app, double distance) {
  return FormatUsing(DistMask(app.settings.DistPrec), distance);
}

// The label and rounded angle that screen and paper share.
std::string BearingText(const App& app, int code, PackedDms angle) {
  return std::string(AngleLabel(code, app.settings.AzToggle)) + Angle(app, angle);
}

// The coordinate line after its point number.
std::string PointFields(const App& app, const PointRecord& p) {
  const int prec = app.settings.DistPrec;
  std::string line = PadText(app.report.PointNote, kNoteWidth);
  line += FormatUsing(CoordMask(prec), {p.Northing(), p.Easting()});
  line += p.Elevation == 0 ? std::string(ElevMask(prec).size(), ' ')
                           : FormatUsing(ElevMask(prec), static_cast<double>(p.Elevation));
  line += PadText(p.Description, kDescriptionWidth);
  return line;
}

}  // namespace

// ---- The work area

void ScrollWorkArea(App& app, int lines) {
  MouseHidden hidden(app.con);
  app.con.ScrollUp(kWorkTop, kWorkLeft, kWorkBottom, kWorkRight, lines);
}

void ShowLine(App& app, std::string_view text, int col) {
  ScrollWorkArea(app);
  MouseHidden hidden(app.con);
  const size_t room = col > kWorkRight ? 0 : static_cast<size_t>(kWorkRight - col + 1);
  app.con.PutTextAt(text.substr(0, room), kWorkBottom, col, app.colours().TextColour);
}

// ---- The printer

void PrintBlock(App& app, std::initializer_list<std::string_view> lines, int pageAfter,
                bool readyCheck) {
  if (!Printing(app)) return;
  if (app.report.LineCount > pageAfter) NewPage(app);
  if (readyCheck && !PrinterCheck(app)) return;
  bool sending = true;
  for (std::string_view line : lines) {
    std::string text(line);
    text += '\n';
    // After Esc at a failed write the rest of the block is dropped with it.
    sending = sending && PrintText(app.ui, text);
  }
  app.report.LineCount = static_cast<int16_t>(app.report.LineCount + lines.size());
}

std::string HeaderLine(int month, int day, int year, int hour, int minute, int second,
                       std::string_view curFile) {
  char date[16];
  std::snprintf(date, sizeof date, "%02d-%02d-%04d", month, day, year);
  char clock[8];
  std::snprintf(clock, sizeof clock, ":%02d:%02d", minute, second);
  // A 12-hour clock in which the first hour after midnight is 0 AM and noon is 12 PM.
  int shown = hour > 12 ? hour - 12 : hour;
  std::string line = " PLATRIX output, date: ";
  line += date;
  line += ", time: ";
  line += FreeInt(shown);
  line += clock;
  line += hour > 11 ? " PM" : " AM";
  if (curFile.empty()) {
    line += ", FILE NOT YET LOADED";
  } else {
    line += ", FILE: ";
    line += curFile;
  }
  return line;
}

bool PrinterCheck(App& app) {
  if (app.con.PrinterReady()) return true;
  return WaitPrinter(app.ui) != Exit::Esc;
}

void PrintHeader(App& app) {
  if (!PrinterCheck(app)) return;
  std::tm now = app.con.Now();
  PrintText(app.ui, HeaderLine(now.tm_mon + 1, now.tm_mday, now.tm_year + 1900, now.tm_hour,
                               now.tm_min, now.tm_sec, app.store.CurFile) +
                        "\n\n");
  app.report.HeaderPending = false;
  app.report.LineCount = 2;
}

void NewPage(App& app) {
  if (!PrinterCheck(app)) return;
  if (PrintText(app.ui, "\f\n")) PrintHeader(app);
}

// ---- Result lines

void ShowTitle(App& app, std::string_view title, int pageAfter) {
  ShowLine(app, title);
  PrintLine(app, " " + std::string(title), pageAfter);
}

void ShowBearing(App& app, int code, PackedDms angle) {
  const std::string text = BearingText(app, code, angle);
  ShowLine(app, "    " + text);
  PrintLine(app, "     " + text);
}

void ShowCourse(App& app, int code, PackedDms angle, double distance, bool radial) {
  const std::string text = BearingText(app, code, angle) + Dist(app, distance);
  const std::string lead = radial ? std::string(kRadialLead) + " " : "    ";
  ShowLine(app, lead + text);
  PrintLine(app, " " + lead + text);
}

void ShowCurrentCourse(App& app, double distance, bool radial) {
  const CogoState& c = app.cogo;
  ShowCourseOn(app, c.CurCode, c.CurBearing, c.CurAzimuth, distance, radial);
}
void ShowCourseOn(App& app, int code, PackedDms bearing, double azimuth, double distance,
                  bool radial) {
  if (app.settings.AzToggle) {
    ShowCourse(app, 1, DegreesToDms(azimuth), distance, radial);
  } else {
    ShowCourse(app, code, bearing, distance, radial);
  }
}

void ShowZenith(App& app, PackedDms zenith, double slopeDistance, std::string_view tail) {
  // The zenith is shown as typed: it was never computed, so it has nothing to round.
  const std::string text = "ZA" + FormatUsing(AngleMask(app.settings.AnglPrec), zenith) +
                           Dist(app, slopeDistance) + std::string(tail);
  ShowLine(app, "    " + text);
  PrintLine(app, "     " + text);
}

void ShowPoint(App& app) {
  const int n = app.store.CurPt;
  if (!app.store.ValidNumber(n)) return;
  const PointRecord& p = app.store.PointTable[static_cast<size_t>(n)];
  const std::string number = FormatUsing("#### ", n);
  const std::string fields = PointFields(app, p);
  ShowLine(app, number + fields);
  {
    MouseHidden hidden(app.con);
    app.con.PaintRect(kWorkBottom, kWorkLeft, kWorkBottom,
                      kWorkLeft + static_cast<int>(number.size()) - 1, p.Layer + 8);
  }
  PrintLine(app, " " + number + fields);
}

void ShowPointWithNote(App& app, std::string_view note) {
  app.report.PointNote = std::string(note);
  ShowPoint(app);
  app.report.PointNote = kRestingNote;
}

CurveMeasures MeasureCurve(double deltaDegrees, double radius) {
  const double half = deltaDegrees / 2;
  CurveMeasures m;
  m.chord = std::fabs(std::sin(DegToRad(half)) * radius * 2);
  m.arc = radius * deltaDegrees * kPi * 2 / 360;
  // tan(90) has no value; the program has always shown a half circle's tangent this way.
  m.tangent = deltaDegrees == 180 ? kHalfCircleTangent : std::tan(DegToRad(half)) * radius;
  return m;
}

std::string_view SideText(int side) {
  return side < 0 ? " TO THE LEFT" : " TO THE RIGHT";
}

void ShowCurve(App& app, std::string_view sideText, double deltaDegrees, double radius, int startPt,
               int radiusPt, int endPt) {
  const CurveMeasures m = MeasureCurve(deltaDegrees, radius);
  const std::string first = "CURVE: DELTA =" + Angle(app, DegreesToDms(deltaDegrees)) +
                            std::string(sideText) + ", RADIUS =" + Dist(app, radius);
  const std::string second = "ARC =" + Dist(app, std::fabs(m.arc)) +
                             ", TAN =" + Dist(app, std::fabs(m.tangent)) +
                             ", CHORD =" + Dist(app, std::fabs(m.chord));
  ShowLine(app, first, 6);
  ShowLine(app, second, 13);
  PrintBlock(app, {"     " + first, "            " + second}, kCurvePageAfter, false);

  app.store.CurPt = radiusPt;
  ShowPointWithNote(app, "Radius Point");
  app.store.CurPt = endPt;
  ShowPointWithNote(app, "End Curve");
  if (app.settings.LinesToggle) app.store.AddCurve(startPt, radiusPt, endPt);
}

}  // namespace platrix
