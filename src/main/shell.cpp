#include "main/shell.h"

#include <cctype>
#include <cstdio>

#include "app/config.h"
#include "app/jobio.h"
#include "app/recover.h"
#include "app/runner.h"
#include "commands/modules/modules.h"
#include "core/keys.h"
#include "core/numtext.h"
#include "ui/dialogs.h"
#include "viewer/plotview.h"

namespace platrix {
namespace {

void ShowAboutBox(App& app) {
  Console& con = app.con;
  const ColourSet& cs = app.colours();
  con.FillRect(8, 21, 13, 60, cs.ItemColour);
  con.DrawBox(8, 21, 13, 60, cs.BoxColour, 2);
  const std::string name = std::string(" PLATRIX v. ") + "1 SW ";
  // Half the length is taken off column 41 to centre the text: these 17 characters start at 41 - 8
  // = 33 and end at 49.
  con.PutTextAt(name, 10, 41 - static_cast<int>(name.size()) / 2, cs.ItemColour);
  const std::string what = "Coordinate geometry for surveyors";
  con.PutTextAt(what, 11, 41 - static_cast<int>(what.size()) / 2, cs.ItemColour);
  // The two strips lie one row below and two columns right of the box, where its shadow would
  // fall.
  con.PaintRect(9, 61, 14, 62, 8);
  con.PaintRect(14, 23, 14, 62, 8);
}

// Runs a hook from inside an entry field without disturbing the running command's mode.
template <typename F>
void KeepingMode(App& app, F&& f) {
  // Copies, because the command run by f overwrites these fields and the interrupted one needs
  // them back.
  int16_t mode = app.loop.CmdMode;
  std::string title = app.loop.ModeTitle, hint = app.loop.KeyHint;
  // The field's status line may carry more than ShowStatus draws (the " <F1=Help>" of an
  // angle-code field): when nothing it shows has changed, it goes back as it was.
  const RectBuffer statusRow = app.con.SaveRect(25, 1, 25, 80);
  const int curPt = app.store.CurPt;
  const Settings settings = app.settings;
  // If f throws, a stop request for instance, nothing below runs and the mode stays as f left it.
  f();
  app.loop.CmdMode = mode;
  app.loop.ModeTitle = title;
  app.loop.KeyHint = hint;
  if (app.store.CurPt == curPt && app.settings == settings)
    app.con.RestoreRect(25, 1, 25, 80, statusRow);
  else
    app.ShowStatus();
}

}  // namespace

int CapacityFor(long freeMemory) {
  // 212000 bytes give exactly 4000, the cap. Memory below the base gives zero or a negative count,
  // so callers test for less than 1.
  long n = RoundHalfEven((static_cast<double>(freeMemory) - 36000.0) / 44.0);
  if (n > 4000) n = 4000;
  return static_cast<int>(n);
}

long LeastMemory() {
  // The rule rounds half to even, so the half point's worth above the base is not enough.
  long memory = 36000;
  while (CapacityFor(memory) < 1) ++memory;
  // 36022 gives 22 / 44 = 0.5, which rounds to the even 0, so the search stops at 36023.
  return memory;
}

void InstallShellHooks(App& app) {
  app.ui.flipToggle = [&app](char letter) { FlipToggle(app, letter); };
  app.ui.area = [&app] { KeepingMode(app, [&app] { Dispatch(app, 3, 3); }); };
  app.ui.viewPlot = [&app] { KeepingMode(app, [&app] { Dispatch(app, 2, 1); }); };
  app.startUp = [&app] { StartUp(app); };
}

void StartUp(App& app) {
  Console& con = app.con;
  const Switches& sw = app.switches;
  // 1-2: mouse, display and colour set.
  const bool mouse = ChooseColourSet(app);
  const ColourSet& cs = app.colours();

  // 3: the frame, and the about box on a fresh start.
  con.PutTextAt(std::string(80, ' '), 1, 1, cs.TextColour);
  con.FillRect(21, 1, 24, 80, 0);
  if (!sw.Reload) con.ClearScreen(0);
  DrawFrame(app);
  if (!sw.Reload) ShowAboutBox(app);

  // 4-8: shared tables and defaults live in their records' initialisers; the menu table is
  // the standard one with nothing disabled.
  app.report = ReportState{};
  app.loop.ModeTitle = "SELECT";
  app.menu = MenuTable::Standard();
  // The defaults go in before LoadConfigAtStart; in the other order they would wipe out what it
  // loaded.
  app.settings = Settings{};

  // 9-11: settings, printer, plot labels and toggles, the status line.
  LoadConfigAtStart(app);
  StartupPrinterCheck(app);
  app.store.BuildPlotList();
  BuildToggleList(app);
  app.ShowStatus();

  // 12-14.
  if (!sw.Reload) {
    con.Pause(36);
    ClearWorkArea(app);
  }
  if (mouse) {
    con.MousePointer();
    con.MouseShow();
  }
  app.loop.MenuNo = 1;
  app.loop.ItemNo = 1;

  // 15: a file handed over by a companion program.
  if (sw.Reload) ReloadHandedOverFile(app);
}

void RecomputeDisabled(App& app) {
  struct Rule {
    int menu;
    std::initializer_list<int> items;
  };
  // Items that need at least one point.
  static const Rule kNeedPoints[] = {
      {1, {2, 7}},
      {2, {1, 3, 4, 7, 8, 9, 11, 12}},
      {3, {2, 3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
      {4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
      {5, {4}},
      {6, {8, 9, 10, 11}},
      {8, {4}},
  };
  static const char* const kModules[] = {"bal", "cont", "plot"};
  MenuTable& t = app.menu;
  t.ClearDisabled();
  // The first index of MenuDisabled is the item and the second the menu: the rule {8, {4}} sets
  // MenuDisabled[4][8].
  bool empty = app.store.HighPt == 0;
  for (const Rule& r : kNeedPoints)
    for (int item : r.items) t.MenuDisabled[item][r.menu] = empty;
  // The order of kModules is that of items 1 to 3 in menu 7, so reordering it would disable the
  // wrong items.
  for (int k = 0; k < 3; ++k)
    t.MenuDisabled[k + 1][7] = CompanionPath(app.con, kModules[k], app.companionDirs).empty();
}

void CommandLoop(App& app) {
  Console& con = app.con;
  LoopState& loop = app.loop;
  while (!app.quit) {
    loop.CmdMode = 0;
    RecomputeDisabled(app);
    con.ShowCursor(false);
    con.PutTextAt("Select Function" + std::string(65, ' '), 21, 1, app.colours().TextColour);
    int menuNo = loop.MenuNo, itemNo = loop.ItemNo;
    app.bar.Run(app.menu, menuNo, itemNo, loop.MenuKey, kMenuRun);
    loop.MenuNo = static_cast<int16_t>(menuNo);
    loop.ItemNo = static_cast<int16_t>(itemNo);
    bool hotKey = false;
    if (loop.MenuKey == keys::kEsc) {
      app.bar.Run(app.menu, menuNo, itemNo, loop.MenuKey, kMenuClose);
    } else if (keys::IsExt(loop.MenuKey)) {
      // A hot key leaves MenuNo and ItemNo alone below, so the menu bar comes back at the same
      // place.
      hotKey = true;
      switch (keys::ScanOf(loop.MenuKey)) {
        case keys::kAltP:
          FlipToggle(app, 'P');
          break;
        case keys::kAltA:
          FlipToggle(app, 'A');
          break;
        case keys::kAltD:
          FlipToggle(app, 'D');
          break;
        case keys::kAltL:
          FlipToggle(app, 'L');
          break;
        case keys::kAltZ:
          FlipToggle(app, 'Z');
          break;
        case keys::kF10:
          Dispatch(app, 2, 1);
          break;
        default:
          break;
      }
    } else {
      Dispatch(app, loop.MenuNo, loop.ItemNo);
    }
    // Quit has cleared the screen by now, and a status line drawn below would spoil it.
    if (app.quit) break;
    if (!hotKey) {
      // A request to reopen a menu counts once: it is zeroed here, so the next command has to ask
      // again.
      loop.MenuNo = loop.ReopenMenu;
      loop.ReopenMenu = 0;
    }
    loop.ModeTitle = "SELECT";
    loop.KeyHint = "";
    app.ShowStatus();
  }
}

void ResetProgram(App& app) {
  Console& con = app.con;
  con.PutTextAt(std::string(80, ' '), 21, 1, app.colours().TextColour);
  app.loop.ModeTitle = "RESET";
  app.ShowStatus();
  if (app.store.HighPt > 0) {
    con.Beep();
    con.PutTextAt(" RESETTING, ARE YOU SURE?   ", 25, 1, app.colours().HighlightColour);
    // The question mark falls in column 25, so the answer goes at 27, inside the blanks that end
    // the prompt.
    bool yes = ConfirmAt(app.ui, 25, 27);
    if (!yes) return;
  }
  ResetStore(app);
}

void Capacity(App& app) {
  Console& con = app.con;
  const ColourSet& cs = app.colours();
  con.Beep();
  app.loop.ModeTitle = "CAPACITY";
  app.ShowStatus();
  con.PutTextAt(std::string(kPressAnyKey) + std::string(55, ' '), 21, 1, cs.TextColour);
  con.PutTextAt(" FREE RAM:" + FreeInt(app.freeMemory) + " BYTES," + FreeInt(app.store.MaxPts) +
                    " MAXIMUM POINTS ",
                25, 1, cs.HighlightColour);
  con.Pause(9);
  con.WaitKeyOrButton();
}

void Quit(App& app) {
  Console& con = app.con;
  con.PutTextAt(std::string(80, ' '), 21, 1, app.colours().TextColour);
  app.loop.ModeTitle = "QUIT";
  app.ShowStatus();
  if (app.store.HighPt > 0) {
    con.Beep();
    // Work that a quit would lose is said so, and Enter alone then keeps it.
    const bool unsaved = app.store.Unsaved();
    const std::string_view question =
        unsaved ? " WORK NOT SAVED, QUIT ANYWAY?   " : " QUITTING, ARE YOU SURE?   ";
    con.PutTextAt(question, 25, 1, app.colours().HighlightColour);
    if (!ConfirmAt(app.ui, 25, static_cast<int>(question.size()) - 1, unsaved ? "N" : "Y")) return;
  }
  con.MouseHide();
  con.ClearScreen(7);
  app.quit = true;
}

int RunApplication(Console& con, const CommandLine& cl) {
  IgnoreWriteSignals();
  long freeMemory = con.FreeMemory();
  int maxPts = CapacityFor(freeMemory);
  if (maxPts < 1) {
    // The screen is given up first, so that the message is not written into it.
    con.Shutdown();
    std::fprintf(stderr,
                 "platrix: %ld bytes of free memory leave no room for points "
                 "(at least %ld are needed)\n",
                 freeMemory, LeastMemory());
    return 1;
  }
  // Declared outside the try block, so the store still exists when the handler saves it.
  App app(con, maxPts, freeMemory, Switches::FromTail(cl.tail));
  app.companionDirs = CompanionDirectories(cl.executable);
  InstallShellHooks(app);
  try {
    StartUp(app);
    CommandLoop(app);
  } catch (StopRequested& stop) {
    // Told to stop with no chance to ask: work never saved is kept as a job of its own.
    stop.unsaved = app.store.Unsaved();
    if (stop.unsaved) stop.savedTo = SaveRecovery(app);
    // Rethrows the same object, so the fields filled in above reach the outer handler. Other
    // exceptions, ScriptEnded among them, pass through without a recovery file.
    throw;
  }
  return 0;
}

int PlotToPng(const CommandLine& cl) {
  std::string message;
  const bool drawn = PlotFileToPng(cl.plotQpf, cl.plotPng, message);
  // A message is printed even when the drawing succeeded; the exit status depends on drawn alone.
  if (!message.empty()) std::fprintf(stderr, "platrix: %s\n", message.c_str());
  return drawn ? 0 : 2;
}

}  // namespace platrix
