#include "commands/edit/listpoints.h"

#include <optional>
#include <string>

#include "app/app.h"
#include "app/pointranges.h"
#include "app/prompts.h"
#include "app/report.h"
#include "core/keys.h"
#include "core/numtext.h"
#include "core/pattern.h"
#include "ui/dialogs.h"

namespace platrix {
namespace {

constexpr int kLayerHeaderPageAfter = 59;
constexpr size_t kFreeLineWidth = 70;
constexpr const char* kFreeLead = "     ";

// Which points of the range are listed.
struct Filter {
  std::optional<DescriptionPattern> pattern;
  int layer = 0;  // 0: any layer

  bool Passes(const PointRecord& p) const {
    if (pattern && !MatchesPattern(*pattern, p.Description)) return false;
    return layer == 0 || p.Layer == layer;
  }
};

// The layer whose points are listed, with its header on the screen and the printer.
std::optional<int> ChooseLayer(App& app) {
  app.con.PutTextAt("Select Layer to List" + std::string(60, ' '), 21, 1, app.colours().TextColour);
  ClearRow(app, 22);
  const RectBuffer screen = app.con.SaveRect(1, 1, kRows, kCols);
  const std::optional<int> layer =
      PickFromList(app, LayerNames(app), app.store.CurLayer, 11, 30, kLayerNameWidth, 20);
  app.con.RestoreRect(1, 1, kRows, kCols, screen);
  if (!layer) return std::nullopt;
  const std::string& name = app.store.LayerName[static_cast<size_t>(*layer)];
  ShowLine(app, "POINTS ON LAYER " + name);
  PrintBlock(app, {"", " POINTS ON LAYER " + name, ""}, kLayerHeaderPageAfter);
  return layer;
}

void ListRange(App& app, int first, int last, const Filter& filter) {
  Store& store = app.store;
  const int remembered = store.CurPt;
  ListingPager pager(app);
  for (int n = first; n <= last; ++n) {
    if (!store.PointExists(n)) continue;
    if (!pager.Before()) break;
    if (filter.Passes(store.PointTable[static_cast<size_t>(n)])) {
      store.CurPt = n;
      ShowPoint(app);
      pager.Shown();
    }
    // A key typed while the lines run: Esc stops them, anything else is dropped.
    if (app.con.KeyPending() && app.con.ReadKey() == keys::kEsc) break;
  }
  store.CurPt = remembered;
}

}  // namespace

void ListPoints(App& app) {
  BeginStoreCommand(app, "LIST POINTS");
  Store& store = app.store;
  std::string offered = "1";
  for (;;) {
    ShowExitHint(app);
    ClearRow(app, 21);
    const FirstPoint start =
        EnterFirstPoint(app, 21, 1, "<D>esc, <L>ayer, or Point Number: ", offered, "DL");
    if (start.status == Exit::Esc) break;
    Filter filter;
    PointRange range{1, store.MaxPts};
    if (start.letter == 'D') {
      filter.pattern = EnterDescriptionPattern(app);
      if (!filter.pattern) continue;
    } else if (start.letter == 'L') {
      const std::optional<int> layer = ChooseLayer(app);
      if (!layer) continue;
      filter.layer = *layer;
    } else {
      const std::optional<PointRange> typed = EnterRangeEnd(app, start.number, 45);
      if (!typed) continue;
      range = *typed;
    }
    ListRange(app, range.first, range.last, filter);
    ClearRow(app, 21);
    ClearRow(app, 22);
    offered = range.last < store.MaxPts ? std::to_string(range.last + 1) : "1";
    if (app.loop.KeyHint != kPlotKeyHint) {
      app.loop.KeyHint = kPlotKeyHint;
      app.ShowStatus();
    }
  }
  EndStoreCommand(app);
}

void ListFreePoints(App& app) {
  BeginStoreCommand(app, "LIST AVAIL PTS");
  for (;;) {
    ShowExitHint(app);
    ClearRow(app, 21);
    const FirstPoint start = EnterFirstPoint(app, 21, 1, "First Point to List: ", "1");
    if (start.status == Exit::Esc) break;
    const std::optional<PointRange> range = EnterRangeEnd(app, start.number, 30, false);
    if (!range) continue;

    ShowLine(app, "Points Available:");
    if (!PrintOrStop(app, std::string(kFreeLead) + "Points Available:", kPageAfter)) break;
    std::string line;
    bool stopped = false;
    auto flush = [&] {
      ShowLine(app, line);
      stopped = !PrintOrStop(app, kFreeLead + line, kPageAfter);
      line.clear();
    };
    for (int n = range->first; n <= range->last && !stopped; ++n) {
      if (app.store.PointExists(n)) continue;
      line += FreeInt(n);
      if (line.size() > kFreeLineWidth) flush();
    }
    if (!line.empty() && !stopped) flush();
    break;
  }
  EndStoreCommand(app);
}

}  // namespace platrix
