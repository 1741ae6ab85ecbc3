// The plan sheet without drawing it: sheet sizes, the scale as engineers write it and the fit,
// the placement of the job on the drawing area, the annotation texts (bearings and distances
// rounded as the program prints them, curve data, point labels placed where they do not
// collide), the line and curve tables and the title block. Pure: positions in points (1/72
// inch) from the sheet's top left corner, y downwards; the drawing layer only paints them.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings.h"
#include "formats/dxfcontours.h"

namespace platrix {

class Store;

inline constexpr double kPointsPerInch = 72.0;
// The resolutions a PNG of the sheet may have, in dots per inch.
inline constexpr double kLeastDpi = 10, kMostDpi = 1200;

struct SheetSize {
  std::string_view name;  // "ANSI-A", "ARCH-D", "A1"
  double shortSide = 0;   // inches
  double longSide = 0;
};
// ANSI A to E, ARCH A to E, ISO A4 to A0.
const std::vector<SheetSize>& SheetSizes();
// The size of that name (letter case ignored; "ANSI A", "ANSIA" and "ANSI-A" alike); nothing
// for a name not in the table.
std::optional<SheetSize> FindSheet(std::string_view name);

// A scale in feet of the ground per inch of paper: "50", "1\"=50'", "1 in = 50 ft" or "1:600"
// (600 inches per inch, 50 feet). Nothing for a text that is none of these or not above zero.
std::optional<double> ParseScale(std::string_view text);
// "1\" = 50'" for a whole number of feet, otherwise "1:N".
std::string ScaleText(double feetPerInch);
// The engineers' scales, 1" = 1' up to 1" = 60000' (10, 20, 30, 40, 50, 60 times powers of ten).
const std::vector<double>& StandardScales();
// The largest standard scale (the fewest feet per inch) at which a job of the given extent
// (feet) fits an area (inches); 0 when none does.
double FitScale(double extentEast, double extentNorth, double areaWidth, double areaHeight);

struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;
  double Width() const { return right - left; }
  double Height() const { return bottom - top; }
  bool Overlaps(const Box& o) const {
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
};

// What a text too long for its line becomes.
enum class LongText { Table, Leader };

// Everything the user chooses about a sheet; kept in plot.ini after the layer lines.
struct SheetSettings {
  std::string sheet = "ANSI-B";
  bool portrait = false;
  double feetPerInch = 0;  // 0: fit
  bool placed = false;     // the drawing centred on (centreN, centreE) rather than on the job
  double centreN = 0, centreE = 0;
  LongText longText = LongText::Table;
  bool curvesInTable = true;
  // Per layer 1..7 (index 0 unused): lines annotated, points labelled, pen width (mm), colour.
  std::array<bool, 8> annotateLines{false, true, true, true, true, true, true, true};
  std::array<bool, 8> labelPoints{false, true, true, true, true, true, true, true};
  std::array<double, 8> pen{0, 0.35, 0.25, 0.5, 0.35, 0.35, 0.35, 0.25};
  std::array<unsigned, 8> colour{0,        0x000000, 0x000000, 0x000000,
                                 0x000000, 0x000000, 0x000000, 0x000000};
  bool showNumbers = true, showElevations = true, showDescriptions = true;
  double grid = 0;  // grid interval in feet; 0: no grid
  // The contours of cont's drawing for the job, when there is one: drawn or not, the pens of
  // minor and index contours (mm) and their colour.
  bool contours = true;
  double minorPen = 0.18, indexPen = 0.5;
  unsigned contourColour = 0x8B5A2B;
  // What the screen's Plot writes beside the job, and the PNG's resolution.
  bool pdf = true, svg = false, png = false;
  double dpi = 150;
  // The title block's fields.
  std::string project, client, location, surveyor, licence, date, sheetNumber, drawnBy;

  bool operator==(const SheetSettings&) const = default;
};

// The title block's fields by their keys in plot.ini.
struct TitleField {
  std::string_view key;  // "Project", "SheetNumber"
  std::string SheetSettings::*field;
};
inline constexpr TitleField kTitleFields[] = {
    {"Project", &SheetSettings::project},         {"Client", &SheetSettings::client},
    {"Location", &SheetSettings::location},       {"Surveyor", &SheetSettings::surveyor},
    {"Licence", &SheetSettings::licence},         {"Date", &SheetSettings::date},
    {"SheetNumber", &SheetSettings::sheetNumber}, {"DrawnBy", &SheetSettings::drawnBy}};

// Width of a text at a size in points, as the drawing layer's font measures it.
using TextWidth = std::function<double(std::string_view text, double size)>;
// A width that charges every character 0.6 of the size: for tests and estimates.
double EstimatedTextWidth(std::string_view text, double size);

// Why a sheet cannot be laid out.
enum class SheetRefusal { None, UnknownSheet, NothingToDraw, ScaleTooSmall };

struct SheetText {
  std::string text;
  double x = 0, y = 0;  // the start of the baseline
  double angle = 0;     // radians, clockwise from the x axis (y down)
  double size = 8;
  bool bold = false;
  unsigned colour = 0;
};
struct SheetLine {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double width = 0.5;  // points
  unsigned colour = 0;
  std::vector<double> dashes;  // empty: solid
};
struct SheetArc {
  double cx = 0, cy = 0, radius = 0;
  double from = 0, to = 0;  // radians on the sheet (y down)
  bool clockwise = true;    // on the sheet
  double width = 0.5;
  unsigned colour = 0;
  std::vector<double> dashes;
};
struct SheetMark {
  double x = 0, y = 0;
  int symbol = 1;  // 1 circle, 2 cross, 3 square, 4 triangle, 5 diamond, 6 dot, 7 circled cross
  double size = 4;
  unsigned colour = 0;
};
struct SheetPath {  // an open polyline (a contour, or a piece of one between its labels)
  std::vector<double> xy;
  double width = 0.5;
  unsigned colour = 0;
};
struct SheetFill {  // a filled polygon (the north arrow's head, the scale bar's blocks)
  std::vector<double> xy;
};

// A course's text as it appears on the sheet and in the line table.
struct CourseText {
  std::string bearing;   // "N 45°30'15\" E", or "AZ 45°30'15\"" with the azimuth toggle
  std::string distance;  // "200.000'"
};
// The bearing of dN, dE and the distance, rounded at the settings' precisions as the program's
// inverse prints them. The degree sign is UTF-8.
CourseText CourseLabel(double dN, double dE, const Settings& settings);

struct CurveText {
  std::string delta, radius, length, chordBearing, chord;
};
// The curve from start round centre to end, by the program's curve geometry.
CurveText CurveLabel(double startN, double startE, double centreN, double centreE, double endN,
                     double endE, const Settings& settings);

// The job's linework, marks and texts: drawn clipped to the drawing area, the contours first.
struct SheetLayer {
  std::vector<SheetPath> contours;
  std::vector<SheetLine> lines;
  std::vector<SheetArc> arcs;
  std::vector<SheetMark> marks;
  std::vector<SheetText> texts;
};

struct Sheet {
  double width = 0, height = 0;  // points
  Box border, drawing, titleBlock;
  double feetPerInch = 0;
  double centreN = 0, centreE = 0;  // the ground point at the drawing area's centre
  SheetLayer job;
  // The sheet's own marks: grid, tables, title block, north arrow, scale bar.
  std::vector<SheetLine> lines;
  std::vector<SheetFill> fills;
  std::vector<SheetText> texts;
  std::vector<Box> frames;  // rectangles drawn as outlines (border, title block cells, tables)
  int lineTableRows = 0, curveTableRows = 0;

  // The sheet position of a ground point.
  double X(double east) const;
  double Y(double north) const;
};

struct SheetResult {
  SheetRefusal refusal = SheetRefusal::None;
  double largestFit = 0;  // with ScaleTooSmall: the largest standard scale that fits, or 0
  Sheet sheet;
};

// The whole sheet of a job. `width` measures the texts; labels are placed greedily among a few
// candidate positions so that none covers another or the linework where a free place exists.
// The contours (of cont's drawing) are drawn under the linework when the settings want them,
// each index contour labelled with its elevation along it, the line broken for the label.
SheetResult LayOutSheet(const Store& store, const Settings& settings, const SheetSettings& s,
                        const TextWidth& width = EstimatedTextWidth,
                        const std::vector<DxfContour>& contours = {});

// A pen width in mm as typed or kept: a number above 0 and at most 10; nothing otherwise.
std::optional<double> ParsePen(std::string_view text);
// A colour as six hex digits, RRGGBB; nothing for anything else.
std::optional<unsigned> ParseColour(std::string_view text);
// The colour as ParseColour reads it.
std::string ColourText(unsigned rgb);

// The settings as "Key, value" lines (each ending in CR LF) for plot.ini after its layer
// lines, and read back from such lines; unknown keys and bad values leave a setting alone.
std::string FormatSheetSettings(const SheetSettings& s);
void ParseSheetSettings(std::string_view text, SheetSettings& s);

}  // namespace platrix
