// The plot viewer run on a headless console from a key script, with what it showed kept: the
// picture's bottom text row at every key read and pause, the last picture, and how often a
// changed picture was handed over. Keys can be held back from the looks a drawing takes between
// its items, as if they were typed only while it was under way.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "main/shell.h"
#include "platform/headless.h"
#include "platform/picture.h"
#include "viewer/canvas.h"
#include "viewer/plotview.h"

namespace platrix::test {

class ViewerFrontend : public HeadlessFrontend {
 public:
  using HeadlessFrontend::HeadlessFrontend;

  InputEvent Poll(Screen& s) override {
    Look(s);
    return HeadlessFrontend::Poll(s);
  }
  InputEvent WaitInput(Screen& s) override {
    Look(s);
    return HeadlessFrontend::WaitInput(s);
  }
  void Pause(Screen& s, int ticks) override {
    Look(s);
    HeadlessFrontend::Pause(s, ticks);
  }
  bool KeyWaiting() override {
    ++keyLooks;
    return keyLooks > keysHeldFor && HeadlessFrontend::KeyWaiting();
  }

  std::vector<std::string> rows;     // the picture's last text row, at each look
  std::vector<PictureLabel> labels;  // the last picture's labels
  int presented = 0;                 // changed pictures handed over
  int width = 0, height = 0;         // the last picture looked at
  std::vector<uint8_t> pixels;
  std::function<void()> onLook;
  long keyLooks = 0;     // looks for a waiting key
  long keysHeldFor = 0;  // that many looks find no key, whatever the script holds

  uint8_t Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return pixels[static_cast<size_t>(y) * width + x];
  }

 private:
  void Look(Screen& s) {
    if (onLook) onLook();
    if (!s.graphics) return;
    if (s.graphicsChanged) ++presented;
    s.graphicsChanged = false;
    const GraphicsView& g = *s.graphics;
    rows.push_back(g.TextRow(g.TextRowCount()));
    labels = g.Labels();
    const PixelSource& p = g.Pixels();
    width = p.Width();
    height = p.Height();
    pixels.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) pixels[static_cast<size_t>(y) * width + x] = p.Pixel(x, y);
  }
};

struct ViewerTest : ::testing::Test, AppOnScript<ViewerFrontend> {
  // A fresh App of maxPts points on a display of that kind, typing the script.
  void Start(const std::string& keys, int displayKind = 7, int maxPts = 100) {
    AppSetup setup;
    setup.maxPts = maxPts;
    setup.frontend.displayKind = displayKind;
    StartApp(keys, setup);
    app->ui.colours.DisplayKind = static_cast<int16_t>(displayKind);
  }

  // A point in feet.
  void Point(int n, double north, double east, int layer = 1) {
    app->store.SetCoordinates(n, north, east);
    app->store.PointTable[static_cast<size_t>(n)].Layer = static_cast<int16_t>(layer);
    app->store.HighPt = std::max(app->store.HighPt, n);
  }

  void Run(PlotMode mode = PlotMode::View) {
    try {
      ShowPlot(*app, mode);
    } catch (const ScriptEnded&) {
      FAIL() << "the key script ended inside the viewer";
    }
  }

  // The prompt row as the viewer last showed it.
  std::string LastRow() const { return fe->rows.empty() ? std::string() : fe->rows.back(); }

  // Where a point in feet lands on the picture of the current view.
  CanvasPoint PixelOf(double north, double east) const {
    const PlotDisplay d = *PlotDisplayFor(app->ui.colours.DisplayKind);
    Canvas c(d.width, d.height);
    const PlotWindow w = WindowFor(app->plotView.view);
    c.SetWindow(w.left, w.bottom, w.right, w.top);
    return c.ToPixel(static_cast<float>(east / 1000), static_cast<float>(north / 1000));
  }

  // The colour of the last picture at a point in feet.
  int ColourAt(double north, double east) const {
    const CanvasPoint p = PixelOf(north, east);
    return fe->Pixel(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
  }
};

}  // namespace platrix::test
