// The plot viewer: the store drawn on the graphics canvas from the single-precision plot copies,
// with pan and zoom, and the stage the linework editor runs on. What it shows is kept in
// core/plotview, apart from the screen.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/plotview.h"

namespace platrix {

class App;
class Canvas;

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

// What a companion draws over the grid, under the job's lines and points (a surface and its
// contours), in plot units (thousands of feet) on the canvas's window.
using PlotOverlay = std::function<void(Canvas&)>;

// Clears the canvas and draws the grid, the overlay, the lines, the curves, the points and the
// help line. A viewer key from poll stops the drawing; other keys are dropped.
DrawOutcome DrawPlot(Canvas& canvas, const Store& store, const PlotRect& view,
                     const PlotDisplay& display, int textColour, HelpLine help, const KeyPoll& poll,
                     const PlotOverlay& overlay = nullptr);

// The viewer: returns with the text screen as it was.
void ShowPlot(App& app, PlotMode mode);
// The viewer (plain viewing, with its pan and zoom keys) with an overlay.
void ShowPlotWith(App& app, const PlotOverlay& overlay);
// "View plot <F10>".
void ViewPlot(App& app);

// Draws a coordinate file (with its layer file when one lies next to it) at full extents on
// the VGA canvas into a PNG of the plot alone (no help line), written through ConvertJob.
// False with the reason in message when it cannot; a note about a partly read file may come
// back in message on success.
bool PlotFileToPng(const std::string& qpfPath, const std::string& pngPath, std::string& message);

}  // namespace platrix
