// The plot viewer: the store drawn on the graphics canvas from the single-precision plot copies,
// with pan and zoom, and the stage the linework editor runs on. The view arithmetic (extents,
// view choice, window, range guard, arc angles) is kept apart from the screen as pure functions.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platrix {

class App;
class Canvas;
class Store;

enum class PlotMode { View, Draw, Erase };

// What a display kind gives the viewer: the canvas size, the aspect factor of the fit, the text
// row of the help line and the divisor that places the rule above it.
struct PlotDisplay {
  int width = 640;
  int height = 480;
  float aspect = 1.334f;
  int helpRow = 30;
  float ruleDivisor = 28;
};

// EGA (5) and VGA (7) have a graphics mode; any other display has no viewer.
std::optional<PlotDisplay> PlotDisplayFor(int displayKind);

// A rectangle in plot units (thousands of feet), with its spans and centre.
struct PlotRect {
  float lowN = 0, highN = 0, lowE = 0, highE = 0;
  float height = 0, width = 0;
  float centreN = 0, centreE = 0;

  static PlotRect FromRange(float lowN, float highN, float lowE, float highE);
  static PlotRect FromCentre(float centreN, float centreE, float height, float width);
  bool operator==(const PlotRect&) const = default;
};

struct PlotExtents {
  PlotRect rect;        // of all existing points, padded and fitted to the aspect
  float minHeight = 0;  // below it PgUp no longer zooms in
};

// What the viewer keeps between openings.
struct PlotView {
  PlotRect view;  // height 0: the next drawing shows the full extents
  PlotExtents full;
};

// The graphics window: eastings left to right, northings bottom to top.
struct PlotWindow {
  float left = 0, bottom = 0, right = 0, top = 0;
};

PlotExtents ComputeExtents(const Store& store, float aspect);
// Keeps the previous view unless a rescale is pending or the view is too small for the new
// extents; a view taken from the extents clears the pending rescale.
void ChooseView(PlotView& pv, const PlotExtents& extents, bool& plotRescale);
// The view with its margins; the bottom margin is the larger, to keep the help line clear.
PlotWindow WindowFor(const PlotRect& view);
// Zooms or pans the view back until its window stays inside the range the viewer works in.
void GuardRange(PlotRect& view, float aspect);

enum class ViewKey { None, Close, North, South, West, East, ZoomOut, ZoomIn, ZoomAll };
// Esc and space close; arrows pan; PgDn, PgUp and Home zoom. These also stop a drawing.
ViewKey ClassifyViewKey(std::string_view key);
void ApplyViewKey(PlotView& pv, ViewKey key, float aspect);

// The angle of a curve's end point seen from its centre, counter-clockwise from east, 0..2 pi.
float ArcAngle(float dN, float dE);
struct ArcSpan {
  float start = 0;
  float end = 0;
};
// The two end angles ordered so that the arc counter-clockwise from start to end is the one
// shorter than a half circle.
ArcSpan ShortArc(float a1, float a2);

// The layer of point n when it is one of the seven user layers, else 0.
int LayerOfPoint(const Store& store, int n);
// The dash mask of a layer's linetype (solid for a linetype out of range).
uint16_t LayerDashMask(const Store& store, int layer);
// A line or a curve of the store drawn between the plot copies of its points.
void DrawStoreLine(Canvas& canvas, const Store& store, int from, int to, int colour, uint16_t mask);
void DrawStoreCurve(Canvas& canvas, const Store& store, int start, int radius, int end, int colour);

// Asked between drawing items: a waiting key, or "".
using KeyPoll = std::function<std::string()>;

struct DrawOutcome {
  enum class Kind { Done, Stopped, PendingEsc } kind = Kind::Done;
  std::string key;  // Stopped: the key that stopped the drawing
};

// What the bottom of the picture carries: the viewer's rule and key help (plain viewing), the
// rule and a blank row for the editor's prompt, or nothing (a picture of the plot alone).
enum class HelpLine { Keys, Prompt, None };

// Clears the canvas and draws the grid, the lines, the curves, the points and the help line.
// A viewer key from poll stops the drawing; other keys are dropped.
DrawOutcome DrawPlot(Canvas& canvas, const Store& store, const PlotRect& view,
                     const PlotDisplay& display, int textColour, HelpLine help,
                     const KeyPoll& poll);

// The viewer: returns with the text screen as it was.
void ShowPlot(App& app, PlotMode mode);
// "View plot <F10>".
void ViewPlot(App& app);

// Draws a coordinate file (with its layer file when one lies next to it) at full extents on
// the VGA canvas into a PNG of the plot alone (no help line), written through ConvertJob.
// False with the reason in message when it cannot; a note about a partly read file may come
// back in message on success.
bool PlotFileToPng(const std::string& qpfPath, const std::string& pngPath, std::string& message);

}  // namespace platrix
