#include "app/pointranges.h"

#include <utility>

#include "app/app.h"
#include "app/prompts.h"
#include "app/report.h"
#include "core/keys.h"
#include "core/numtext.h"
#include "core/text.h"
#include "ui/picklist.h"
#include "ui/textfield.h"

namespace platrix {
namespace {

constexpr int kNumberLen = 4;
constexpr int kPatternLen = 13;

// F10 ends a pick list with this one-character key.

Exit NumberField(App& app, int row, int col, std::string& text, std::string_view letters) {
  app.con.Locate(row, col);
  return EditField(app.ui, kNoHelp, text, kNumberLen, true, true, letters, "",
                   app.colours().BarColour);
}

}  // namespace

void BeginStoreCommand(App& app, const char* title) {
  app.loop.ModeTitle = title;
  app.loop.KeyHint = kPlotKeyHint;
  app.ShowStatus();
  app.con.MouseHide();
}

void EndStoreCommand(App& app) {
  ClearRow(app, 21);
  ClearRow(app, 22);
  if (app.con.MousePresent()) app.con.MouseShow();
}

FirstPoint EnterFirstPoint(App& app, int row, int col, std::string_view label,
                           const std::string& offered, std::string_view letters) {
  const int fieldCol = col + static_cast<int>(label.size());
  for (;;) {
    Prompt(app, row, col, label);
    std::string text = offered;
    int n = 0;
    while (n == 0) {
      if (NumberField(app, row, fieldCol, text, letters) == Exit::Esc) return {};
      const std::string typed(TrimRight(text));
      if (typed.size() == 1 && letters.find(typed[0]) != std::string_view::npos)
        return {Exit::Accept, 0, typed[0]};
      n = ReadPointNumber(typed);
    }
    if (app.store.ValidNumber(n)) return {Exit::Accept, n, 0};
    app.con.Beep();
  }
}

Exit EnterLastPoint(App& app, int row, int col, std::string_view label, int first, int& last,
                    bool notBelowFirst) {
  Prompt(app, row, col, label);
  const int fieldCol = col + static_cast<int>(label.size());
  std::string text = std::to_string(first);
  for (;;) {
    int n = 0;
    do {
      if (NumberField(app, row, fieldCol, text, "") == Exit::Esc) return Exit::Esc;
      n = ReadPointNumber(text);
    } while (n == 0);
    if (app.store.ValidNumber(n) && !(notBelowFirst && n < first)) {
      last = n;
      return Exit::Accept;
    }
    app.con.Beep();
    text.clear();
  }
}

std::optional<PointRange> EnterRangeEnd(App& app, int first, int lastCol, bool blankRow22) {
  if (blankRow22) ClearRow(app, 22);
  int last = first;
  if (EnterLastPoint(app, 21, lastCol, "Last Point #: ", first, last) == Exit::Esc)
    return std::nullopt;
  if (last < first) std::swap(first, last);
  return PointRange{first, last};
}

std::optional<DescriptionPattern> EnterDescriptionPattern(App& app) {
  const std::string hint = app.loop.KeyHint;
  app.loop.KeyHint = " <F1>=Help <F10=ViewPlot>";
  app.ShowStatus();
  std::optional<DescriptionPattern> pattern;
  for (;;) {
    ClearRow(app, 21);
    ClearRow(app, 22);
    Prompt(app, 21, 1, "Description to search for: ");
    std::string text;
    if (EditField(app.ui, kSearchHelp, text, kPatternLen, false, false, "", "",
                  app.colours().BarColour) == Exit::Esc)
      break;
    if (TrimRight(text).empty()) break;
    pattern = ParsePattern(text);
    if (pattern) break;
    // Only commas: there is nothing to search for, and a search for nothing would list every
    // point (or none); the question is asked again instead.
    app.con.Beep();
  }
  // The F1 help belongs to this field only.
  app.loop.KeyHint = hint;
  app.ShowStatus();
  return pattern;
}

std::optional<int> PickFromList(App& app, const std::vector<std::string>& items, int choice,
                                int row, int col, int width, int bottom) {
  for (;;) {
    app.con.Locate(row, col);
    const std::string key = RunPickList(app.ui, items, choice, width, bottom);
    if (key == keys::kEnter) return choice;
    if (key == keys::kEsc) return std::nullopt;
    if (key == kListF10Key && app.ui.viewPlot) app.ui.viewPlot();
  }
}

std::optional<int> PickAndHold(App& app, PickList& list, const std::vector<std::string>& items,
                               int choice, int row, int col, int width, int bottom) {
  std::string key;
  int action = kPickDraw;
  for (;;) {
    app.con.Locate(row, col);
    while (action == kPickDraw || action == kPickPoll)
      list.Run(items, choice, width, bottom, key, action);
    if (key == keys::kEnter) return choice;
    ClosePick(list, items);
    if (key == keys::kEsc) return std::nullopt;
    if (app.ui.viewPlot) app.ui.viewPlot();  // F10
    action = kPickDraw;
  }
}

void ClosePick(PickList& list, const std::vector<std::string>& items) {
  int choice = 0, bottom = 0, action = kPickClose;
  std::string key;
  list.Run(items, choice, 0, bottom, key, action);
}

std::vector<std::string> LayerNames(const App& app) {
  return {app.store.LayerName.begin() + 1, app.store.LayerName.end()};
}

std::vector<std::string> LayerListWithOk(const App& app) {
  std::vector<std::string> items = LayerNames(app);
  items.push_back(std::string(kLayerNameWidth, kHorizontal) + " ");
  items.push_back("< OK >   ");
  return items;
}

bool PrintOrStop(App& app, std::string_view line, int pageAfter) {
  if (!app.settings.PrToggle) return true;
  if (app.report.LineCount > pageAfter) NewPage(app);
  if (!PrinterCheck(app)) return false;
  PrintBlock(app, {line}, kNoPageCheck, false);
  return true;
}

}  // namespace platrix
