#include "viewer/plotview.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

#include "app/app.h"
#include "app/hostjob.h"
#include "core/keys.h"
#include "core/store.h"
#include "formats/jobfile.h"
#include "ui/console.h"
#include "ui/ui.h"
#include "viewer/canvas.h"
#include "viewer/linework.h"

namespace platrix {
namespace {

constexpr int kGridColour = 8;

constexpr std::string_view kCross = "nu2 nd2 nr2 nl2";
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

// Pixel positions of the whole units lo..hi along one axis. Units closer together than half a
// pixel light every pixel between the ends, so a far zoomed-out grid costs no more than the
// canvas has pixels.
template <typename ToPixel>
std::vector<int> GridPixels(double lo, double hi, int size, ToPixel toPixel) {
  std::vector<int> out;
  if (!(hi >= lo) || size <= 0) return out;
  if (hi - lo + 1 > 2.0 * size) {
    double a = std::round(toPixel(lo));
    double b = std::round(toPixel(hi));
    if (a > b) std::swap(a, b);
    const int first = static_cast<int>(std::clamp(a, 0.0, size - 1.0));
    const int last = static_cast<int>(std::clamp(b, 0.0, size - 1.0));
    if (b < 0 || a > size - 1) return out;
    for (int p = first; p <= last; ++p) out.push_back(p);
    return out;
  }
  for (double u = lo; u <= hi; u += 1) {
    const double p = std::round(toPixel(u));
    if (p < 0 || p > size - 1) continue;
    const int px = static_cast<int>(p);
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

  std::string Poll() {
    if (items_++ % kItemsPerLook != 0 || !con_.KeyPending()) return "";
    return con_.ReadKey();
  }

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
  TextScreenKeeper(const TextScreenKeeper&) = delete;
  TextScreenKeeper& operator=(const TextScreenKeeper&) = delete;
  ~TextScreenKeeper() {
    con_.ShowGraphics(nullptr);
    con_.RestoreRect(1, 1, kRows, kCols, saved_);
    con_.ShowCursor(cursorShown_);
    if (mouseShown_) con_.MouseShow();
    RestoreNumLock();
  }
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
  Viewer(App& app, const PlotDisplay& display, PlotMode mode, PlotOverlay overlay = nullptr)
      : app_(app),
        overlay_(std::move(overlay)),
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
    bool complete = false;
    std::string key;
    for (;;) {
      if (redraw) {
        redraw = false;
        DrawOutcome r = Redraw();
        if (r.kind == DrawOutcome::Kind::PendingEsc) {
          app_.plotView.view.height = 0;
          return;
        }
        complete = r.kind == DrawOutcome::Kind::Done;
        key = r.key;
      }
      if (key.empty()) key = keys_.Wait();
      const std::string k = std::exchange(key, "");
      const ViewKey vk = ClassifyViewKey(k);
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
    DrawOutcome r = DrawPlot(
        canvas_, app_.store, pv.view, display_, TextColour(),
        editor_ ? HelpLine::Prompt : HelpLine::Keys, [this] { return keys_.Poll(); }, overlay_);
    if (r.kind == DrawOutcome::Kind::Done) {
      if (editor_) editor_->ShowPrompt();
      app_.con.GraphicsChanged();
    }
    return r;
  }

  App& app_;
  PlotOverlay overlay_;
  PlotDisplay display_;
  TextScreenKeeper keeper_;
  Canvas canvas_;
  CanvasView view_;
  KeyReader keys_;
  std::optional<LineworkEditor> editor_;
};

}  // namespace

void DrawStoreLine(Canvas& canvas, const Store& store, int from, int to, int colour,
                   uint16_t mask) {
  if (!store.ValidNumber(from) || !store.ValidNumber(to)) return;
  const PointRecord& a = store.PointTable[static_cast<size_t>(from)];
  const PointRecord& b = store.PointTable[static_cast<size_t>(to)];
  canvas.Line(a.PlotEasting(), a.PlotNorthing(), b.PlotEasting(), b.PlotNorthing(), colour, mask);
}

void DrawStoreCurve(Canvas& canvas, const Store& store, int start, int radius, int end,
                    int colour) {
  if (!store.ValidNumber(start) || !store.ValidNumber(radius) || !store.ValidNumber(end)) return;
  const PointRecord& s = store.PointTable[static_cast<size_t>(start)];
  const PointRecord& c = store.PointTable[static_cast<size_t>(radius)];
  const PointRecord& e = store.PointTable[static_cast<size_t>(end)];
  const float sN = s.PlotNorthing() - c.PlotNorthing();
  const float sE = s.PlotEasting() - c.PlotEasting();
  const float eN = e.PlotNorthing() - c.PlotNorthing();
  const float eE = e.PlotEasting() - c.PlotEasting();
  const ArcSpan arc = ShortArc(ArcAngle(sN, sE), ArcAngle(eN, eE));
  const float r = std::sqrt(sN * sN + sE * sE);
  canvas.Circle(c.PlotEasting(), c.PlotNorthing(), r, colour, arc.start, arc.end);
}

DrawOutcome DrawPlot(Canvas& canvas, const Store& store, const PlotRect& view,
                     const PlotDisplay& display, int textColour, HelpLine help, const KeyPoll& poll,
                     const PlotOverlay& overlay) {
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

    if (overlay) {
      overlay(canvas);
      if (stopped()) return out;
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
  if (!display) return;
  Viewer viewer(app, *display, mode);
  viewer.Run();
}

void ShowPlotWith(App& app, const PlotOverlay& overlay) {
  const std::optional<PlotDisplay> display = PlotDisplayFor(app.ui.colours.DisplayKind);
  if (!display) return;
  Viewer viewer(app, *display, PlotMode::View, overlay);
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
