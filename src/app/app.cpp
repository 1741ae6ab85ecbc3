#include "app/app.h"

#include "core/numtext.h"

namespace platrix {
namespace {

constexpr const char* kStatusTemplate =
    "                                Toggles:      Mode:              ";

}  // namespace

// A switch is found wherever it stands, so "/e/b" and "/E /B" both set Ega and Mono; other text is
// ignored.
Switches Switches::FromTail(const std::string& tail) {
  std::string t = tail;
  size_t lead = t.find_first_not_of(' ');
  t = lead == std::string::npos ? "" : t.substr(lead);
  for (char& c : t)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  Switches s;
  s.Ega = t.find("/E") != std::string::npos;
  s.Vga = t.find("/V") != std::string::npos;
  s.Mono = t.find("/B") != std::string::npos;
  s.Reload = t.find("/L") != std::string::npos;
  return s;
}

App::App(Console& console, int maxPts, long freeMem, Switches sw)
    : con(console),
      ui(console),
      store(maxPts),
      menu(MenuTable::Standard()),
      bar(ui),
      switches(sw),
      freeMemory(freeMem) {
  // The hooks hold this object's address, so they would point at the wrong App if it could be
  // copied.
  ui.showStatus = [this] { ShowStatus(); };
  ui.curPt = [this] { return static_cast<int>(store.CurPt); };
}

void App::ShowStatus() {
  const ColourSet& cs = colours();
  int row = con.CursorRow(), col = con.CursorCol();
  con.PutTextAt(kStatusTemplate, 25, 1, cs.BoxColour);
  con.PutTextAt(loop.ModeTitle, 25, 52, cs.ItemColour);
  int cur = store.CurPt;
  // A current point outside 0 to MaxPts is not looked up and takes layer 0. Adding 8 turns layers
  // 0 to 7 into colours 8 to 15.
  int layer =
      cur >= 0 && cur <= store.MaxPts ? store.PointTable[static_cast<size_t>(cur)].Layer : 0;
  con.PutTextAt(FreeInt(cur) + "   ", 25, 66, layer + 8);
  int curLayer = store.CurLayer;
  con.PutTextAt(" " + store.LayerName[static_cast<size_t>(curLayer)], 25, 71, curLayer + 8);
  con.PutTextAt(loop.KeyHint, 25, 1, cs.BoxColour);
  std::string letters;
  if (settings.AzToggle) letters += 'A';
  if (settings.DescToggle) letters += 'D';
  if (settings.LinesToggle) letters += 'L';
  if (settings.PrToggle) letters += 'P';
  if (settings.ZenToggle) letters += 'Z';
  letters.resize(5, ' ');
  con.PutTextAt(letters, 25, 41, cs.ItemColour);
  con.Locate(row, col);
}

void App::ShowFileName() {
  std::string cells = " " + store.CurFile;
  // Columns 34 to 47 lie between the edge marks at 33 and 48, so a longer name is cut.
  cells.resize(14, ' ');
  con.PutTextAt(cells, 2, 34, colours().ItemColour);
}

bool ChooseColourSet(App& app) {
  Console& con = app.con;
  const bool mouse = con.MouseInit();
  int kind = con.DisplayKind();
  if (app.switches.Ega) kind = 5;
  // Tested after /E, so /V wins when both are given.
  if (app.switches.Vga) kind = 7;
  const bool colour = (kind == 3 || kind == 5 || kind == 7) && !app.switches.Mono;
  app.ui.colours = colour ? ColourSet::Colour() : ColourSet::Mono();
  app.ui.colours.DisplayKind = static_cast<int16_t>(kind);
  app.ui.colours.MousePresent = mouse;
  return mouse;
}

void DrawFrame(App& app) {
  Console& con = app.con;
  const ColourSet& cs = app.colours();
  con.DrawBox(2, 1, 20, 80, cs.TextColour, 1);
  con.PutTextAt("\xB4", 2, 33, cs.TextColour);
  con.PutTextAt("\xC3", 2, 48, cs.TextColour);
  app.ShowFileName();
}

void ClearWorkArea(App& app) {
  app.con.FillRect(3, 2, 19, 79, 0);
}

void ResetStore(App& app) {
  app.store.Reset();
  app.con.PutTextAt(std::string(14, ' '), 2, 34, app.colours().ItemColour);
  app.cogo.CurCode = 0;
  app.cogo.CurBearing = 0;
  app.cogo.AreaSum = 0;
  bool shown = app.con.MouseShown();
  app.con.MouseHide();
  ClearWorkArea(app);
  if (shown) app.con.MouseShow();
}

}  // namespace platrix
