#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/store.h"
#include "platform/picture.h"
#include "viewer/canvas.h"
#include "viewer/plotview.h"

namespace platrix {
namespace {

// Reproducible scattered points in the world window, as a store of 4000 points would give.
std::vector<CanvasPoint> ScatteredPoints(int count) {
  std::vector<CanvasPoint> points;
  uint32_t state = 12345;
  auto next = [&] {
    // Unsigned arithmetic wraps modulo 2^32, which the generator relies on. The next line drops
    // the low 8 bits and divides the remaining 24 by 2^24, giving a value from 0 up to but not
    // including 1. The first state is 87628868, which gives 342300 / 16777216, about 0.0204, and
    // so a first x of about 0.273.
    state = state * 1664525u + 1013904223u;
    return (state >> 8) / static_cast<double>(1u << 24);
  };
  // Braced initialisers are evaluated left to right, so x takes the first draw and y the second;
  // the sequence of points depends on that order.
  for (int i = 0; i < count; ++i) points.push_back({next() * 13.4, next() * 10.0});
  return points;
}

Canvas VgaCanvasWithWindow() {
  Canvas c(kVgaWidth, kVgaHeight);
  c.SetWindow(-0.5, -0.6, 13.9, 10.5);
  return c;
}

void BM_PointCrosses(benchmark::State& state) {
  Canvas c = VgaCanvasWithWindow();
  const std::vector<CanvasPoint> points = ScatteredPoints(4000);
  for (auto _ : state) {
    c.Clear(0);
    for (const CanvasPoint& p : points) {
      c.MoveTo(p.x, p.y);
      c.Draw("nu2 nd2 nr2 nl2", 9);
    }
    // Handing the pixel pointer to the library keeps the compiler from dropping the drawing as
    // unused work.
    benchmark::DoNotOptimize(c.Data().data());
  }
  state.SetItemsProcessed(state.iterations() * 4000);
}
BENCHMARK(BM_PointCrosses);

void BM_DashedLines(benchmark::State& state) {
  Canvas c = VgaCanvasWithWindow();
  // One point more than the lines wanted: 4001 points joined end to end make the 4000 lines
  // reported as items below.
  const std::vector<CanvasPoint> points = ScatteredPoints(4001);
  const uint16_t masks[] = {0xFFFF, 0xFFFC, 0xEEEE, 0xFFF6, 0xFFB6, 0xAAAA};
  for (auto _ : state) {
    c.Clear(0);
    for (size_t i = 0; i + 1 < points.size(); ++i) {
      // The fifth argument cycles through 1 to 7 and the mask index through 0 to 5, so a pairing
      // recurs after 42 lines.
      c.Line(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, 1 + i % 7, masks[i % 6]);
    }
    benchmark::DoNotOptimize(c.Data().data());
  }
  state.SetItemsProcessed(state.iterations() * 4000);
}
BENCHMARK(BM_DashedLines);

// A full plot to present: crosses, lines and a few arcs.
Canvas FullPlot() {
  Canvas c = VgaCanvasWithWindow();
  const std::vector<CanvasPoint> points = ScatteredPoints(4000);
  // Steps of four join points 0-1, 4-5 and so on up to 3996-3997, which makes 1000 separate lines.
  for (size_t i = 0; i + 1 < points.size(); i += 4) {
    c.Line(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, 1 + i % 7);
  }
  for (const CanvasPoint& p : points) {
    c.MoveTo(p.x, p.y);
    c.Draw("nu2 nd2 nr2 nl2", 12);
  }
  for (int k = 0; k < 50; ++k) c.Circle(points[k].x, points[k].y, 0.5, 5, 0.3, 2.5);
  c.PutText(30, 1, " <Esc=Exit>", 7);
  return c;
}

void BM_BrailleFullCanvas(benchmark::State& state) {
  const Canvas c = FullPlot();
  const CanvasView view(c);
  for (auto _ : state) benchmark::DoNotOptimize(EncodeBraille(view, 80, 24, 1));
}
BENCHMARK(BM_BrailleFullCanvas);

void BM_SixelFullCanvas(benchmark::State& state) {
  const Canvas c = FullPlot();
  const CanvasView view(c);
  for (auto _ : state) benchmark::DoNotOptimize(EncodeSixel(view, 640, 480));
}
BENCHMARK(BM_SixelFullCanvas);

// A full job: 4000 points on the seven layers, 4000 lines and 2000 curves, everything shown.
std::unique_ptr<Store> FullJob() {
  auto store = std::make_unique<Store>(4000);
  const std::vector<CanvasPoint> points = ScatteredPoints(4000);
  for (int n = 1; n <= 4000; ++n) {
    store->CurLayer = 1 + n % 7;
    // Point numbers start at 1 but the vector at 0, hence n - 1.
    const CanvasPoint& p = points[static_cast<size_t>(n - 1)];
    store->StorePoint(n, 1000.0 * p.y + 5000.0, 1000.0 * p.x + 5000.0, false, "");
  }
  for (int n = 1; n < 4000; ++n) store->AddLine(n, n + 1);
  // Closes the chain back to point 1, bringing the 3999 lines of the loop to 4000.
  store->AddLine(4000, 1);
  // Steps of two make neighbouring curves share an end point: 1-2-3, then 3-4-5.
  for (int n = 1; n + 2 <= 4000 && store->CurveList.NextCurve <= 2000; n += 2)
    store->AddCurve(n, n + 1, n + 2);
  for (size_t k = 1; k < store->PlotShow.size(); ++k) store->PlotShow[k] = true;
  for (size_t k = 1; k < store->LayerVisible.size(); ++k) store->LayerVisible[k] = true;
  return store;
}

// The viewer's whole redraw of the full job at full extents on the VGA canvas, with the key
// poll it makes between items.
void BM_FullPlotRedraw(benchmark::State& state) {
  const std::unique_ptr<Store> store = FullJob();
  const PlotDisplay display = *PlotDisplayFor(7);
  const PlotExtents extents = ComputeExtents(*store, display.aspect);
  Canvas canvas(display.width, display.height);
  const KeyPoll poll = [] { return std::string(); };
  for (auto _ : state) {
    const DrawOutcome out =
        DrawPlot(canvas, *store, extents.rect, display, 3, HelpLine::Keys, poll);
    benchmark::DoNotOptimize(out.kind);
    benchmark::DoNotOptimize(canvas.Data().data());
  }
  state.counters["lines"] = static_cast<double>(store->LineList.NextLine - 1);
  state.counters["curves"] = static_cast<double>(store->CurveList.NextCurve - 1);
}
BENCHMARK(BM_FullPlotRedraw)->Unit(benchmark::kMillisecond);

// That drawing presented on an 80 x 25 terminal as braille cells.
void BM_BrailleFullJob(benchmark::State& state) {
  const std::unique_ptr<Store> store = FullJob();
  const PlotDisplay display = *PlotDisplayFor(7);
  Canvas canvas(display.width, display.height);
  DrawPlot(canvas, *store, ComputeExtents(*store, display.aspect).rect, display, 3, HelpLine::Keys,
           {});
  const CanvasView view(canvas);
  for (auto _ : state) benchmark::DoNotOptimize(EncodeBraille(view, 80, 24, 1));
}
BENCHMARK(BM_BrailleFullJob)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace platrix
