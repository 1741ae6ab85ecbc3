#include "cogoplot/plotview.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

#include "app/app.h"
#include "cogoplot/canvas.h"
#include "cogoplot/linework.h"
#include "files/jobfile.h"
#include "files/qpffile.h"
#include "platform/keys.h"
#include "store/store.h"
#include "ui/console.h"
#include "ui/ui.h"

namespace platrix {
namespace {

constexpr float kPlotPi = 3.1415927f;
// In plot units, so offsets under a tenth of a foot count as lying on an axis.
constexpr float kAngleTolerance = 0.0001f;

// One point alone (or all points on one spot) is shown 1200 feet high and 1600 feet wide.
constexpr float kSinglePadNorth = 0.6f;
constexpr float kSinglePadEast = 0.8f;
constexpr float kExtentStart = 9999999.0f;
constexpr float kMinHeightDivisor = 13;
// Must stay below kZoomIn. Zooming in is allowed down to minHeight, so the last step can leave a
// view of 0.9 times minHeight; with a factor above 0.9 the next redraw would throw that view away
// and jump to the full extents.
constexpr float kReuseFactor = 0.8f;

constexpr float kPanStep = 0.1f;
constexpr float kZoomOut = 1.125f;
// Not the exact inverse of kZoomOut: one step out and one in leave the view 1.0125 times its old
// size.
constexpr float kZoomIn = 0.9f;

constexpr float kMarginEast = 1.1f;
constexpr float kMarginBelow = 1.15f;
constexpr float kMarginAbove = 1.05f;

// The zoom guard applies when the window passes it on both the east and the west side; the pan
// guard applies to one side at a time.
constexpr float kZoomGuard = 20000;
constexpr float kPanGuard = 32000;
// Points far out can need many steps; beyond this the window is drawn as it stands.
constexpr int kMaxGuardSteps = 100000;

constexpr int kGridColour = 8;

constexpr std::string_view kCross = "nu2 nd2 nr2 nl2";
// Stroke strings indexed by digit. Each ends on the row where it began, 6 to 8 units further
// right, so strings drawn one after another form a number without any move between them. A changed
// glyph must keep that end position.
constexpr std::array<std::string_view, 10> kDigitStrokes = {
    "br5 u2 e1 r2 f1 d3 g1 l2 h1 u1 br3",
    "br6 u3 nl1 d5 nl1 nr1 u2",
    "br5 bu2 e1 r2 f1 g4 r4 bu2 bl2",
    "br5 bu2 e1 r2 f1 g1 f1 d1 g1 l2 h1 br3 bu1",
    "br8 l4 e3 d5 bu2",
    "br5 bu1 u2 nr3 d2 r3 f1 d1 g1 l3 br3 bu2",
    "br5 bu1 ne2 d2 f1 r2 e1 u1 h1 l2 r1 bd1",
    "br5 bu3 r3 d1 g2 d2 bu2 br1",
    "br5 bu1 h1 e1 r2 f1 g1 f1 d1 g1 l2 h1 u1 e1 r1 bd1",
    "br8 l2 h1 u1 e1 r2 f1 d2 g2 bu2 br1",
};

const std::string kHelpText = std::string(" <Esc=Exit>         <") + "\x1B\x12\x1A" +
                              " to Pan>         <PgUp/Dn=Zoom>         <Home=Zoom All> ";

struct DisplayMode {
  int kind;
  PlotDisplay display;
};
constexpr std::array<DisplayMode, 2> kDisplayModes = {{
    {5, {kEgaWidth, kEgaHeight, 1.33735f, 25, 23}},
    {7, {kVgaWidth, kVgaHeight, 1.334f, 30, 28}},
}};

// Rebuilding from the centre keeps the spans exactly as they were and brings the four edges along,
// so a pan cannot slowly change the scale.
PlotRect Panned(const PlotRect& v, float dN, float dE) {
  return PlotRect::FromCentre(v.centreN + dN, v.centreE + dE, v.height, v.width);
}

PlotRect Zoomed(const PlotRect& v, float factor) {
  return PlotRect::FromCentre(v.centreN, v.centreE, v.height * factor, v.width * factor);
}

float NorthStep(const PlotRect& v) {
  return kPanStep * v.height;
}
// Taken from the height, not the width, so both steps follow from one number: at height 12 and
// aspect 1.334 a step is 1.2 north and about 1.6 east.
float EastStep(const PlotRect& v, float aspect) {
  return kPanStep * v.height * aspect;
}

bool ValidPoint(const Store& s, int n) {
  return s.ValidNumber(n);
}

// Pixel positions of the whole units lo..hi along one axis. Units closer together than half a
// pixel light every pixel between the ends, so a far zoomed-out grid costs no more than the
// canvas has pixels.
template <typename ToPixel>
std::vector<int> GridPixels(double lo, double hi, int size, ToPixel toPixel) {
  std::vector<int> out;
  // Written as a negation so that a NaN bound also gives an empty list.
  if (!(hi >= lo) || size <= 0) return out;
  // On a 640 pixel axis this branch starts above 1280 units; below that the units are walked one
  // by one.
  if (hi - lo + 1 > 2.0 * size) {
    double a = std::round(toPixel(lo));
    double b = std::round(toPixel(hi));
    // Northings grow upwards while pixel rows grow downwards, so the low end can have the larger
    // pixel number.
    if (a > b) std::swap(a, b);
    // Clamped before the cast, because converting a double outside the range of int is undefined.
    const int first = static_cast<int>(std::clamp(a, 0.0, size - 1.0));
    const int last = static_cast<int>(std::clamp(b, 0.0, size - 1.0));
    // Tests the unclamped ends: a range wholly off the canvas has been clamped to an edge pixel
    // and would otherwise light it.
    if (b < 0 || a > size - 1) return out;
    for (int p = first; p <= last; ++p) out.push_back(p);
    return out;
  }
  for (double u = lo; u <= hi; u += 1) {
    const double p = std::round(toPixel(u));
    if (p < 0 || p > size - 1) continue;
    const int px = static_cast<int>(p);
    // Positions run in one direction, so comparing with the last entry is enough to drop units
    // that round to the same pixel.
    if (out.empty() || out.back() != px) out.push_back(px);
  }
  return out;
}

// Reads the keyboard for the viewer. Between drawing items it only looks whether a key is
// waiting (a read would wait up to a tick when none is), and only every few items, since even
// the look costs a system call on a terminal.
class KeyReader {
 public:
  explicit KeyReader(Console& con) : con_(con) {}

  // The first look of a drawing is made at once: it finds the keys typed before it began.
  void StartDrawing() { items_ = 0; }

  // Looks at items 0, 16, 32 and so on after StartDrawing. An empty string means either no key or
  // not yet time to look.
  std::string Poll() {
    if (items_++ % kItemsPerLook != 0 || !con_.KeyPending()) return "";
    return con_.ReadKey();
  }

  // An empty result from the console is not a key, so the wait goes on until there is one.
  std::string Wait() {
    for (;;) {
      std::string key = con_.WaitForInput();
      if (!key.empty()) return key;
    }
  }

 private:
  static constexpr unsigned kItemsPerLook = 16;
  Console& con_;
  unsigned items_ = 0;
};

// The text screen is taken away while the viewer is open and put back exactly, also when the
// viewer is left by an exception (the end of a key script).
class TextScreenKeeper {
 public:
  // The initialisers record the screen, Num Lock, mouse and cursor before the body changes them.
  // Num Lock is switched off for plain viewing only.
  TextScreenKeeper(Console& con, bool plainViewing)
      : con_(con),
        saved_(con.SaveRect(1, 1, kRows, kCols)),
        numLock_(con.NumLockState()),
        mouseShown_(con.MouseShown()),
        cursorShown_(con.CursorVisible()) {
    if (plainViewing) con.NumLockOff();
    con.MouseHide();
    con.ShowCursor(false);
  }
  // A copy would put the screen back a second time when it was destroyed.
  TextScreenKeeper(const TextScreenKeeper&) = delete;
  TextScreenKeeper& operator=(const TextScreenKeeper&) = delete;
  ~TextScreenKeeper() {
    con_.ShowGraphics(nullptr);
    con_.RestoreRect(1, 1, kRows, kCols, saved_);
    con_.ShowCursor(cursorShown_);
    if (mouseShown_) con_.MouseShow();
    RestoreNumLock();
  }
  // Also called when plain viewing turns into editing, before the viewer closes. Calling it twice
  // does no harm, and it does nothing when Num Lock was off at the start.
  void RestoreNumLock() {
    if (numLock_) con_.NumLockOn();
  }

 private:
  Console& con_;
  RectBuffer saved_;
  bool numLock_;
  bool mouseShown_;
  bool cursorShown_;
};

class Viewer {
 public:
  // The keeper is built before the body runs, so the text screen is saved before the graphics view
  // replaces it.
  Viewer(App& app, const PlotDisplay& display, PlotMode mode)
      : app_(app),
        display_(display),
        keeper_(app.con, mode == PlotMode::View),
        canvas_(display.width, display.height),
        view_(canvas_),
        keys_(app.con) {
    if (mode != PlotMode::View) StartEditor(mode);
    app.con.ShowGraphics(&view_);
  }

  void Run() {
    bool redraw = true;
    // Tells whether the last drawing ran to its end; an editor key that arrives after a stopped
    // one asks for another drawing.
    bool complete = false;
    std::string key;
    for (;;) {
      if (redraw) {
        redraw = false;
        DrawOutcome r = Redraw();
        if (r.kind == DrawOutcome::Kind::PendingEsc) {
          // Esc was typed before the drawing began, so nothing was drawn for this view. A zero
          // height makes the next opening start from the full extents.
          app_.plotView.view.height = 0;
          return;
        }
        complete = r.kind == DrawOutcome::Kind::Done;
        // The key that stopped the drawing is handled below as if just typed, so it is not lost;
        // after a finished drawing it is empty and the loop waits.
        key = r.key;
      }
      if (key.empty()) key = keys_.Wait();
      // Empties key, otherwise the next pass would handle the same key again instead of waiting.
      const std::string k = std::exchange(key, "");
      const ViewKey vk = ClassifyViewKey(k);
      // With an editor open Esc belongs to the editor, but space still closes the viewer.
      if (vk == ViewKey::Close && !(editor_ && k == keys::kEsc)) return;
      if (vk != ViewKey::None && vk != ViewKey::Close) {
        ApplyViewKey(app_.plotView, vk, display_.aspect);
        redraw = true;
        continue;
      }
      if (editor_) {
        if (!editor_->HandleKey(k)) return;
        // An Esc that stopped the drawing backs the editor up; the plot still wants finishing.
        if (!complete) redraw = true;
      } else if (k == "D" || k == "d" || k == "E" || k == "e") {
        // Only a finished drawing gets this far in plain viewing, since a stopping key either
        // closes the viewer or redraws. So the plot stays, and just columns 25 to 79 of the help
        // row are blanked for the prompt.
        keeper_.RestoreNumLock();
        canvas_.PutText(display_.helpRow, 25, std::string(55, ' '), TextColour());
        StartEditor(k == "D" || k == "d" ? PlotMode::Draw : PlotMode::Erase);
        editor_->ShowPrompt();
      }
    }
  }

 private:
  int TextColour() const { return app_.ui.colours.TextColour; }

  void StartEditor(PlotMode mode) {
    editor_.emplace(app_.con, app_.store, canvas_, display_.helpRow, TextColour(), mode);
  }

  DrawOutcome Redraw() {
    PlotView& pv = app_.plotView;
    ChooseView(pv, ComputeExtents(app_.store, display_.aspect), app_.store.PlotRescale);
    GuardRange(pv.view, display_.aspect);
    keys_.StartDrawing();
    DrawOutcome r =
        DrawPlot(canvas_, app_.store, pv.view, display_, TextColour(),
                 editor_ ? HelpLine::Prompt : HelpLine::Keys, [this] { return keys_.Poll(); });
    if (r.kind == DrawOutcome::Kind::Done) {
      if (editor_) editor_->ShowPrompt();
      app_.con.GraphicsChanged();
    }
    return r;
  }

  App& app_;
  PlotDisplay display_;
  TextScreenKeeper keeper_;
  // Must precede view_ and editor_, which are built on it.
  Canvas canvas_;
  CanvasView view_;
  KeyReader keys_;
  std::optional<LineworkEditor> editor_;
};

}  // namespace

std::optional<PlotDisplay> PlotDisplayFor(int displayKind) {
  for (const DisplayMode& m : kDisplayModes)
    if (m.kind == displayKind) return m.display;
  return std::nullopt;
}

PlotRect PlotRect::FromRange(float lowN, float highN, float lowE, float highE) {
  PlotRect r;
  r.lowN = lowN;
  r.highN = highN;
  r.lowE = lowE;
  r.highE = highE;
  r.height = highN - lowN;
  r.width = highE - lowE;
  r.centreN = (lowN + highN) / 2;
  r.centreE = (lowE + highE) / 2;
  return r;
}

// Keeps the given spans as they are instead of recomputing them from rounded edges; Panned and
// Zoomed rely on this.
PlotRect PlotRect::FromCentre(float centreN, float centreE, float height, float width) {
  PlotRect r;
  r.centreN = centreN;
  r.centreE = centreE;
  r.height = height;
  r.width = width;
  r.lowN = centreN - height / 2;
  r.highN = centreN + height / 2;
  r.lowE = centreE - width / 2;
  r.highE = centreE + width / 2;
  return r;
}

// One point at north 5, east 10 gives 4.4 to 5.6 by 9.2 to 10.8 after padding. At aspect 1.334 the
// height asks for a width of 1.6008, so each side grows by 0.0004, and minHeight is 1.2 / 13,
// about 0.092.
PlotExtents ComputeExtents(const Store& store, float aspect) {
  float lowN = kExtentStart, highN = -kExtentStart;
  float lowE = kExtentStart, highE = -kExtentStart;
  bool any = false;
  const int last = std::min(store.HighPt, store.MaxPts);
  for (int n = 1; n <= last; ++n) {
    const PointRecord& p = store.PointTable[static_cast<size_t>(n)];
    const float pn = p.PlotNorthing();
    const float pe = p.PlotEasting();
    // A plot northing of exactly 0 means there is no point to show, and DrawPlot skips the same
    // ones. One NaN or infinite coordinate would spoil the whole box.
    if (pn == 0 || !std::isfinite(pn) || !std::isfinite(pe)) continue;
    lowN = std::min(lowN, pn);
    highN = std::max(highN, pn);
    lowE = std::min(lowE, pe);
    highE = std::max(highE, pe);
    any = true;
  }
  // Without points the start values would give a negative span; zeros lead to the padded box
  // around the origin.
  if (!any) lowN = highN = lowE = highE = 0;
  if (highN - lowN == 0 && highE - lowE == 0) {
    lowN -= kSinglePadNorth;
    highN += kSinglePadNorth;
    lowE -= kSinglePadEast;
    highE += kSinglePadEast;
  }
  const float spanN = highN - lowN;
  const float spanE = highE - lowE;
  // The side that is too short for the aspect grows equally at both ends, so the centre stays and
  // no point falls outside. A span of 1 north by 4 east becomes about 3 by 4.
  if (aspect * spanN >= spanE) {
    const float grow = (aspect * spanN - spanE) / 2;
    lowE -= grow;
    highE += grow;
  } else {
    const float grow = (spanE / aspect - spanN) / 2;
    lowN -= grow;
    highN += grow;
  }
  PlotExtents e;
  e.rect = PlotRect::FromRange(lowN, highN, lowE, highE);
  e.minHeight = e.rect.height / kMinHeightDivisor;
  return e;
}

void ChooseView(PlotView& pv, const PlotExtents& extents, bool& plotRescale) {
  pv.full = extents;
  // A height of 0, as left by Home or by an early Esc, fails this test and so brings back the full
  // extents.
  if (!plotRescale && pv.view.height > kReuseFactor * extents.minHeight) return;
  pv.view = extents.rect;
  plotRescale = false;
}

// The margins multiply half spans: a view 10 high around 0 gets a window from -5.75 to 5.25, 11
// high in all.
PlotWindow WindowFor(const PlotRect& v) {
  PlotWindow w;
  w.left = v.centreE - kMarginEast * v.width / 2;
  w.right = v.centreE + kMarginEast * v.width / 2;
  w.bottom = v.centreN - kMarginBelow * v.height / 2;
  w.top = v.centreN + kMarginAbove * v.height / 2;
  return w;
}

// Makes one correction per pass and measures the window again, so a view off in two directions
// comes back one axis at a time.
void GuardRange(PlotRect& v, float aspect) {
  for (int step = 0; step < kMaxGuardSteps; ++step) {
    const PlotWindow w = WindowFor(v);
    const PlotRect before = v;
    // Tested before the pans: a window far out on both sides cannot be panned into range, as
    // moving off one side pushes it further over the other.
    if (w.right > kZoomGuard && w.left < -kZoomGuard) {
      v = Zoomed(v, kZoomIn);
    } else if (w.right > kPanGuard) {
      v = Panned(v, 0, -EastStep(v, aspect));
    } else if (w.top > kPanGuard) {
      v = Panned(v, -NorthStep(v), 0);
    } else if (w.left < -kPanGuard) {
      v = Panned(v, 0, EastStep(v, aspect));
    } else if (w.bottom < -kPanGuard) {
      v = Panned(v, NorthStep(v), 0);
    } else {
      return;
    }
    // A step too small for single precision at this distance would never arrive.
    if (v == before) return;
  }
}

// Used by both the drawing and the key loop, so a key that stops a drawing is sure to be one the
// loop acts on.
ViewKey ClassifyViewKey(std::string_view key) {
  if (key == keys::kEsc || key == " ") return ViewKey::Close;
  switch (keys::ScanOf(key)) {
    case keys::kUp:
      return ViewKey::North;
    case keys::kDown:
      return ViewKey::South;
    case keys::kLeft:
      return ViewKey::West;
    case keys::kRight:
      return ViewKey::East;
    case keys::kPgDn:
      return ViewKey::ZoomOut;
    case keys::kPgUp:
      return ViewKey::ZoomIn;
    case keys::kHome:
      return ViewKey::ZoomAll;
    default:
      return ViewKey::None;
  }
}

void ApplyViewKey(PlotView& pv, ViewKey key, float aspect) {
  PlotRect& v = pv.view;
  switch (key) {
    case ViewKey::North:
      v = Panned(v, NorthStep(v), 0);
      break;
    case ViewKey::South:
      v = Panned(v, -NorthStep(v), 0);
      break;
    case ViewKey::West:
      v = Panned(v, 0, -EastStep(v, aspect));
      break;
    case ViewKey::East:
      v = Panned(v, 0, EastStep(v, aspect));
      break;
    case ViewKey::ZoomOut:
      v = Zoomed(v, kZoomOut);
      break;
    case ViewKey::ZoomIn:
      // The height is tested before the step, so the result may end up to a tenth below minHeight.
      if (v.height >= pv.full.minHeight) v = Zoomed(v, kZoomIn);
      break;
    case ViewKey::ZoomAll:
      // Just a mark: the other fields are stale until ChooseView replaces the view at the next
      // redraw.
      v.height = 0;
      break;
    case ViewKey::None:
    case ViewKey::Close:
      break;
  }
}

float ArcAngle(float dN, float dE) {
  const float t = kAngleTolerance;
  const float aN = std::fabs(dN);
  const float aE = std::fabs(dE);
  // The four axis directions are settled first, with a tolerance, so that the quotient is not
  // formed with a tiny east offset there.
  if (aN < t && dE > t) return 0;
  if (aN < t && dE < -t) return kPlotPi;
  if (dN > t && aE < t) return kPlotPi / 2;
  if (dN < -t && aE < t) return 3 * kPlotPi / 2;
  // Only an end point on the centre itself is left without an east offset: it has no
  // direction, and the quotient below would divide by zero.
  if (aE == 0) return 0;
  // Both offsets are taken positive, which gives an angle in the first quarter; the signs then
  // mirror it into the right one. For dN 1 and dE -1 it is pi/4 and the result 3 pi/4.
  const float a = std::atan(aN / aE);
  if (dN >= 0 && dE > 0) return a;
  if (dN > 0 && dE < 0) return kPlotPi - a;
  if (dN < 0 && dE < 0) return kPlotPi + a;
  if (dN < 0 && dE > 0) return 2 * kPlotPi - a;
  return 0;
}

ArcSpan ShortArc(float a1, float a2) {
  const float d = std::fabs(a1 - a2);
  if ((d > kPlotPi && a2 > a1) || (d < kPlotPi && a2 < a1)) std::swap(a1, a2);
  return {a1, a2};
}

// Callers take 0 as "do not draw", which covers bad point numbers and layers outside the user
// range alike.
int LayerOfPoint(const Store& store, int n) {
  if (!store.ValidNumber(n)) return 0;
  const int layer = store.PointTable[static_cast<size_t>(n)].Layer;
  return layer >= 1 && layer <= kUserLayers ? layer : 0;
}

uint16_t LayerDashMask(const Store& store, int layer) {
  if (layer < 1 || layer > kLayerSlots) return LinetypeMask[1];
  const int type = store.LayerLinetype[static_cast<size_t>(layer)];
  return type >= 1 && type <= kLinetypes ? LinetypeMask[static_cast<size_t>(type)]
                                         : LinetypeMask[1];
}

void DrawStoreLine(Canvas& canvas, const Store& store, int from, int to, int colour,
                   uint16_t mask) {
  // A table entry with a bad point number draws nothing, and the check must come before the table
  // is indexed.
  if (!ValidPoint(store, from) || !ValidPoint(store, to)) return;
  const PointRecord& a = store.PointTable[static_cast<size_t>(from)];
  const PointRecord& b = store.PointTable[static_cast<size_t>(to)];
  canvas.Line(a.PlotEasting(), a.PlotNorthing(), b.PlotEasting(), b.PlotNorthing(), colour, mask);
}

// The radius argument is the number of the centre point, not a length.
void DrawStoreCurve(Canvas& canvas, const Store& store, int start, int radius, int end,
                    int colour) {
  if (!ValidPoint(store, start) || !ValidPoint(store, radius) || !ValidPoint(store, end)) return;
  const PointRecord& s = store.PointTable[static_cast<size_t>(start)];
  const PointRecord& c = store.PointTable[static_cast<size_t>(radius)];
  const PointRecord& e = store.PointTable[static_cast<size_t>(end)];
  const float sN = s.PlotNorthing() - c.PlotNorthing();
  const float sE = s.PlotEasting() - c.PlotEasting();
  const float eN = e.PlotNorthing() - c.PlotNorthing();
  const float eE = e.PlotEasting() - c.PlotEasting();
  const ArcSpan arc = ShortArc(ArcAngle(sN, sE), ArcAngle(eN, eE));
  // The length comes from the start point alone. The end point gives only a direction, so if it
  // lies at another distance the arc stops beside it.
  const float r = std::sqrt(sN * sN + sE * sE);
  canvas.Circle(c.PlotEasting(), c.PlotNorthing(), r, colour, arc.start, arc.end);
}

DrawOutcome DrawPlot(Canvas& canvas, const Store& store, const PlotRect& view,
                     const PlotDisplay& display, int textColour, HelpLine help,
                     const KeyPoll& poll) {
  using Kind = DrawOutcome::Kind;
  canvas.Clear(0);
  DrawOutcome out;
  auto stopped = [&] {
    if (!poll) return false;
    std::string key = poll();
    if (key.empty() || ClassifyViewKey(key) == ViewKey::None) return false;
    out = {Kind::Stopped, key};
    return true;
  };
  if (poll) {
    std::string pending = poll();
    if (pending == keys::kEsc) return {Kind::PendingEsc, pending};
    if (!pending.empty() && ClassifyViewKey(pending) != ViewKey::None)
      return {Kind::Stopped, pending};
  }

  const PlotWindow w = WindowFor(view);
  const bool windowOk = canvas.SetWindow(w.left, w.bottom, w.right, w.top);
  if (windowOk) {
    // Grid: a dot at every thousand feet inside the view.
    const double e0 = std::nearbyint(view.lowE), e1 = std::nearbyint(view.highE);
    const double n0 = std::nearbyint(view.lowN), n1 = std::nearbyint(view.highN);
    const std::vector<int> xs =
        GridPixels(e0, e1, canvas.Width(), [&](double e) { return canvas.ToPixel(e, 0).x; });
    const std::vector<int> ys =
        GridPixels(n0, n1, canvas.Height(), [&](double n) { return canvas.ToPixel(0, n).y; });
    for (int px : xs) {
      for (int py : ys) {
        const CanvasPoint p = canvas.ToWorld(px, py);
        canvas.PSet(p.x, p.y, kGridColour);
        if (stopped()) return out;
      }
    }

    if (store.PlotShow[5]) {
      const LineTable& lines = store.LineList;
      const int lastLine = std::min(lines.NextLine, store.MaxPts);
      for (int i = 1; i <= lastLine; ++i) {
        const int from = lines.FromPt[static_cast<size_t>(i)];
        if (from <= 0) continue;
        const int layer = LayerOfPoint(store, from);
        if (layer == 0 || !store.LayerVisible[static_cast<size_t>(layer)]) continue;
        DrawStoreLine(canvas, store, from, lines.ToPt[static_cast<size_t>(i)], layer,
                      LayerDashMask(store, layer));
        if (stopped()) return out;
      }
      const CurveTable& curves = store.CurveList;
      const int lastCurve = std::min(curves.NextCurve, store.MaxPts);
      for (int i = 1; i <= lastCurve; ++i) {
        if (curves.RadiusPt[static_cast<size_t>(i)] <= 0) continue;
        const int start = curves.StartPt[static_cast<size_t>(i)];
        const int layer = LayerOfPoint(store, start);
        if (layer == 0 || !store.LayerVisible[static_cast<size_t>(layer)]) continue;
        DrawStoreCurve(canvas, store, start, curves.RadiusPt[static_cast<size_t>(i)],
                       curves.EndPt[static_cast<size_t>(i)], layer);
        if (stopped()) return out;
      }
    }

    const bool crosses = store.PlotShow[1];
    const bool numbers = store.PlotShow[2];
    const int lastPoint = std::min(store.HighPt, store.MaxPts);
    for (int n = 1; (crosses || numbers) && n <= lastPoint; ++n) {
      const PointRecord& p = store.PointTable[static_cast<size_t>(n)];
      if (p.PlotNorthing() == 0) continue;
      const int layer = LayerOfPoint(store, n);
      if (layer == 0 || !store.LayerVisible[static_cast<size_t>(layer)]) continue;
      const int colour = layer + 8;
      if (crosses) {
        canvas.MoveTo(p.PlotEasting(), p.PlotNorthing());
        canvas.Draw(kCross, colour);
      }
      if (numbers) {
        canvas.AddLabel(p.PlotEasting(), p.PlotNorthing(), std::to_string(n), colour);
        canvas.MoveTo(p.PlotEasting(), p.PlotNorthing());
        for (char digit : std::to_string(n))
          canvas.Draw(kDigitStrokes[static_cast<size_t>(digit - '0')], colour);
      }
      if (stopped()) return out;
    }

    if (help != HelpLine::None) {
      const float ruleY = w.bottom + view.height / display.ruleDivisor;
      canvas.Line(w.left, ruleY, w.right, ruleY, textColour);
    }
  }
  if (help != HelpLine::None)
    canvas.PutText(display.helpRow, 1, help == HelpLine::Keys ? kHelpText : std::string(kCols, ' '),
                   textColour);
  return out;
}

void ShowPlot(App& app, PlotMode mode) {
  const std::optional<PlotDisplay> display = PlotDisplayFor(app.ui.colours.DisplayKind);
  // Returns before the text screen is touched when the display has no graphics mode.
  if (!display) return;
  Viewer viewer(app, *display, mode);
  viewer.Run();
}

void ViewPlot(App& app) {
  ShowPlot(app, PlotMode::View);
}

bool PlotFileToPng(const std::string& qpfPath, const std::string& pngPath, std::string& message) {
  if (qpfPath.empty()) {
    message = "--plot-png needs a coordinate file to draw";
    return false;
  }
  auto render = [](const Store& job, std::string& bytes, std::string& why) {
    const PlotDisplay vga = *PlotDisplayFor(7);
    Canvas canvas(vga.width, vga.height);
    PlotView pv;
    bool rescale = true;
    ChooseView(pv, ComputeExtents(job, vga.aspect), rescale);
    GuardRange(pv.view, vga.aspect);
    DrawPlot(canvas, job, pv.view, vga, ColourSet::Colour().TextColour, HelpLine::None, nullptr);
    bytes = CanvasView(canvas).PngBytes();
    if (bytes.empty()) why = "the picture could not be encoded";
    return !bytes.empty();
  };
  return ConvertJob(qpfPath, pngPath, "picture", render, message);
}

}  // namespace platrix
