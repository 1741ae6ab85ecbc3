#include "commands/edit/layers.h"

#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/pointranges.h"
#include "app/prompts.h"
#include "core/keys.h"
#include "core/pattern.h"
#include "core/text.h"
#include "ui/dialogs.h"
#include "ui/picklist.h"
#include "ui/textfield.h"

namespace platrix {
namespace {

// The plot label list's box is decorated in black on cyan.
constexpr int kDecorationColour = 48;
constexpr int kPlotListWidth = 18;
constexpr int kPlotListOk = 15;
constexpr int kFirstLayerEntry = 7;  // entries 7..13 are layers 1..7
constexpr int kLinetypeListWidth = 21;
constexpr int kLinetypeListOk = 9;
// A layer name is refused what a typed file name is refused, so that the layer file (a list
// of names split at blanks and commas) always reads back.
constexpr std::string_view kLayerNameForbidden = "`~^*+=[]:;'<,>?/|\\ \"";

// F10 ends a pick list with this one-character key.

void RowText(App& app, int row, std::string_view text) {
  app.con.PutTextAt(PadText(text, kCols), row, 1, app.colours().TextColour);
}

void Title(App& app, const char* title, bool hint = true) {
  app.loop.ModeTitle = title;
  if (hint) app.loop.KeyHint = kPlotKeyHint;
  app.ShowStatus();
}

// The prompt rows and title of the commands that start by choosing one layer.
void SelectLayerPrompt(App& app, const char* title) {
  RowText(app, 22, kEscToExit);
  RowText(app, 21, "Select Layer");
  Title(app, title, false);
}

// The screen from before a list, put back when the command leaves.
class SavedScreen {
 public:
  explicit SavedScreen(Console& con) : con_(con), cells_(con.SaveRect(1, 1, kRows, kCols)) {}
  void Restore() { con_.RestoreRect(1, 1, kRows, kCols, cells_); }

 private:
  Console& con_;
  RectBuffer cells_;
};

bool Switchable(int entry) {
  return entry == 1 || entry == 2 || entry == 5 ||
         (entry >= kFirstLayerEntry && entry < kFirstLayerEntry + kUserLayers);
}

// Flips the switch of a plot label entry and its check mark.
void FlipPlotEntry(Store& store, int entry) {
  bool& on = entry < kFirstLayerEntry
                 ? store.PlotShow[static_cast<size_t>(entry)]
                 : store.LayerVisible[static_cast<size_t>(entry - kFirstLayerEntry + 1)];
  on = !on;
  std::string& text = store.PlotList[static_cast<size_t>(entry)];
  if (!text.empty()) text[0] = on ? kCheckMark : ' ';
}

void DecoratePlotList(Console& con) {
  const std::string h3(3, kHorizontal);
  con.PutTextAt("\xB5 Point Attr \xC6", 2, 54, kDecorationColour);
  con.PutTextAt("\xC7" + h3 + "\xB4 User Named \xC3" + h3 + "\xB6", 8, 50, kDecorationColour);
  con.PutTextAt("\xC7" + std::string(20, kHorizontal) + "\xB6", 16, 50, kDecorationColour);
}

// The layer whose points CHANGE LAYER moves: a layer chosen from the list, or nothing.
std::optional<int> ChooseDestination(App& app) {
  const std::vector<std::string> items = LayerListWithOk(app);
  for (;;) {
    SavedScreen screen(app.con);
    const std::optional<int> line =
        PickFromList(app, items, app.store.CurLayer, 5, 58, kLayerNameWidth, 20);
    screen.Restore();
    if (!line || *line == kLayerListOk) return std::nullopt;
    if (*line >= 1 && *line <= kUserLayers) return line;
  }
}

// Moves the points of a typed range or description search to the layer until Esc.
void MovePointsTo(App& app, int layer) {
  Store& store = app.store;
  for (;;) {
    ClearRow(app, 21);
    app.con.PutTextAt(PadText("<Esc> when done", kCols), 22, 1, app.colours().TextColour);
    const FirstPoint start = EnterFirstPoint(app, 21, 1, "<D>esc or Point Number: ", "1", "D");
    if (start.status == Exit::Esc) return;
    std::optional<DescriptionPattern> pattern;
    PointRange range{1, store.MaxPts};
    if (start.letter == 'D') {
      pattern = EnterDescriptionPattern(app);
      if (!pattern) continue;
    } else {
      const std::optional<PointRange> typed = EnterRangeEnd(app, start.number, 50);
      if (!typed) continue;
      range = *typed;
    }
    for (int n = range.first; n <= range.last; ++n) {
      PointRecord& p = store.PointTable[static_cast<size_t>(n)];
      if (store.PointExists(n) && (!pattern || MatchesPattern(*pattern, p.Description)))
        p.Layer = static_cast<int16_t>(layer);
    }
  }
}

// The new name of layer k, typed over its line of the list; true when it was changed.
bool EditLayerName(App& app, int k) {
  Store& store = app.store;
  ClearRow(app, 22);
  app.con.MouseHide();
  RowText(app, 21, "<OK> when done");
  app.con.PutTextAt(kPlotKeyHint, 25, 1, app.colours().BoxColour);
  std::string text(TrimRight(store.LayerName[static_cast<size_t>(k)]));
  app.con.Locate(k + 7, 60);
  if (EditField(app.ui, kNoHelp, text, kLayerNameWidth, false, false, "", kLayerNameForbidden,
                app.colours().BarColour) == Exit::Esc)
    return false;
  store.SetLayerName(k, text);
  std::string& entry = store.PlotList[static_cast<size_t>(kFirstLayerEntry + k - 1)];
  entry.replace(2, kLayerNameWidth, store.LayerName[static_cast<size_t>(k)]);
  return true;
}

std::vector<std::string> LinetypeList(const Store& store) {
  std::vector<std::string> items;
  for (int k = 1; k <= kUserLayers; ++k) {
    const int type = store.LayerLinetype[static_cast<size_t>(k)];
    const std::string_view sample =
        type >= 1 && type <= kLinetypes ? LinetypeSample[static_cast<size_t>(type)] : "";
    items.push_back(store.LayerName[static_cast<size_t>(k)] + std::string(sample));
  }
  items.push_back(std::string(kLinetypeListWidth, kHorizontal));
  items.push_back("< OK >");
  return items;
}

// The linetype of layer k, chosen from the six samples.
void PickLinetype(App& app, int k) {
  Store& store = app.store;
  const std::string name(TrimRight(store.LayerName[static_cast<size_t>(k)]));
  ClearRow(app, 21);
  ShowExitHint(app);
  app.con.PutTextAt("Change Linetype of Layer " + name, 21, 1, app.colours().TextColour);
  const std::vector<std::string> samples(LinetypeSample.begin() + 1, LinetypeSample.end());
  int16_t& type = store.LayerLinetype[static_cast<size_t>(k)];
  SavedScreen screen(app.con);
  const std::optional<int> chosen = PickFromList(app, samples, type, k + 5, 63, 12, 23);
  screen.Restore();
  if (chosen && *chosen >= 1 && *chosen <= kLinetypes) type = static_cast<int16_t>(*chosen);
}

}  // namespace

void LayerDisplay(App& app) {
  Console& con = app.con;
  Store& store = app.store;
  RowText(app, 21, "Toggle visible layers on/off");
  Title(app, "LAYER DISPLAY");
  SavedScreen screen(con);
  PickList list(app.ui);
  int choice = kPlotListOk, bottom = 23, action = kPickDraw;
  std::string key;
  std::vector<std::string> items;
  for (;;) {
    if (action != kPickPoll) {
      // Drawn with nothing highlighted, so that no key is read before the decorations are on
      // it; the first poll then puts the highlight where it belongs.
      items.assign(store.PlotList.begin() + 1, store.PlotList.end());
      int none = 0;
      action = kPickDraw;
      con.Locate(2, 50);
      list.Run(items, none, kPlotListWidth, bottom, key, action);
      DecoratePlotList(con);
      action = kPickPoll;
    }
    while (action == kPickPoll) {
      list.Run(items, choice, kPlotListWidth, bottom, key, action);
      DecoratePlotList(con);
    }
    if (key == keys::kEsc || (key == keys::kEnter && choice == kPlotListOk)) break;
    const bool flip = key == keys::kEnter && Switchable(choice);
    if (flip || key == kListF10Key) {
      // Taken down and drawn afresh: the plot needs the whole screen, and a flipped line
      // shows its new mark.
      action = kPickClose;
      list.Run(items, choice, kPlotListWidth, bottom, key, action);
      if (flip) FlipPlotEntry(store, choice);
      if (!flip && app.ui.viewPlot) app.ui.viewPlot();
      action = kPickDraw;
    } else {
      action = kPickPoll;  // a line that does not change: the list goes on as it stands
    }
  }
  action = kPickClose;
  list.Run(items, choice, kPlotListWidth, bottom, key, action);
  screen.Restore();
  app.ShowStatus();
}

void ChangeLayer(App& app) {
  Title(app, "CHANGE LAYER");
  for (;;) {
    RowText(app, 21, "Select Destination Layer");
    RowText(app, 22, kEscToExit);
    const std::optional<int> layer = ChooseDestination(app);
    if (!layer) break;
    app.con.MouseHide();
    MovePointsTo(app, *layer);
    if (app.con.MousePresent()) app.con.MouseShow();
  }
  ClearRow(app, 21);
  ClearRow(app, 22);
}

void SetCurrentLayer(App& app) {
  SelectLayerPrompt(app, "SET LAYER");
  SavedScreen screen(app.con);
  int choice = app.store.CurLayer;
  for (;;) {
    app.con.Locate(6, 58);
    const std::string key = RunPickList(app.ui, LayerNames(app), choice, kLayerNameWidth, 20);
    if (key == keys::kEnter && choice >= 1 && choice <= kUserLayers) app.store.CurLayer = choice;
    if (key == keys::kEnter || key == keys::kEsc) break;
  }
  screen.Restore();
  ClearRow(app, 22);
  app.ShowStatus();
}

void RenameLayers(App& app) {
  SelectLayerPrompt(app, "RENAME LAYER");
  SavedScreen screen(app.con);
  PickList list(app.ui);
  int choice = app.store.CurLayer;
  for (;;) {
    // The list stays up while a name is typed over its line.
    const std::vector<std::string> items = LayerListWithOk(app);
    const std::optional<int> line =
        PickAndHold(app, list, items, choice, 7, 58, kLayerNameWidth, 20);
    if (!line) break;
    const bool layer = *line >= 1 && *line <= kUserLayers;
    if (layer) {
      choice = *line;
      // Enter walks on to the next layer, so that all seven can be named in one go; Esc stays.
      if (EditLayerName(app, choice)) choice = choice % kUserLayers + 1;
    }
    ClosePick(list, items);
    if (*line == kLayerListOk) break;
    app.ShowStatus();
  }
  screen.Restore();
  ClearRow(app, 22);
  if (app.con.MousePresent()) app.con.MouseShow();
}

void ChangeLinetype(App& app) {
  Title(app, "CHG LINETYPE");
  SavedScreen screen(app.con);
  PickList list(app.ui);
  for (;;) {
    RowText(app, 21, "Select Layer");
    ShowExitHint(app);
    // The layer list stays up under the samples, which open beside the layer's line.
    const std::vector<std::string> items = LinetypeList(app.store);
    const std::optional<int> line =
        PickAndHold(app, list, items, app.store.CurLayer, 8, 42, kLinetypeListWidth, 20);
    if (!line) break;
    if (*line >= 1 && *line <= kUserLayers) PickLinetype(app, *line);
    ClosePick(list, items);
    if (*line == kLinetypeListOk) break;
  }
  screen.Restore();
  ClearRow(app, 21);
  ClearRow(app, 22);
  if (app.con.MousePresent()) app.con.MouseShow();
}

}  // namespace platrix
