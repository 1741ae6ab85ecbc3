#include "commands/settings/settingscmds.h"

#include <span>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/config.h"
#include "app/prompts.h"
#include "core/keys.h"
#include "core/store.h"
#include "formats/configfile.h"
#include "ui/dialogs.h"
#include "ui/picklist.h"
#include "ui/textfield.h"

namespace platrix {
namespace {

// F10 ends a pick list with this one-character key.

constexpr int kPathWidth = 24;

struct PathCommand {
  const char* title;
  const char* prompt;  // row 21, blank-padded to the full width
  int fieldCol;
  std::string Settings::*path;
};

constexpr PathCommand kQpfPath = {"SET QPF PATH", "Enter new path for QPF files: ", 31,
                                  &Settings::QPFPath};
constexpr PathCommand kImpPath = {"IMP/EXP PATH", "Enter new path for Imp/Exp files: ", 35,
                                  &Settings::ImpPath};

struct PrecisionCommand {
  const char* title;
  const char* prompt;  // row 21, blank-padded to the full width
  int top;
  int width;
  std::span<const std::string_view> labels;  // labels[0] unused
  int16_t Settings::*prec;
};

constexpr PrecisionCommand kAnglePrec = {.title = "ANGLE PREC",
                                         .prompt = "Select Angle Precision for Output",
                                         .top = 11,
                                         .width = 4,
                                         .labels = kAnglPrecLabels,
                                         .prec = &Settings::AnglPrec};
constexpr PrecisionCommand kDistPrec = {.title = "DISTANCE PREC",
                                        .prompt = "Select Distance Precision for Output",
                                        .top = 12,
                                        .width = 5,
                                        .labels = kDistPrecLabels,
                                        .prec = &Settings::DistPrec};

void PromptRow(App& app, std::string_view prompt) {
  app.con.PutTextAt(PadText(prompt, kCols), 21, 1, app.colours().TextColour);
}

void EscHint(App& app) {
  app.con.PutTextAt(kEscToExit, 22, 1, app.colours().TextColour);
}

void AskPath(App& app, const PathCommand& c) {
  const ColourSet& cs = app.colours();
  std::string& path = app.settings.*c.path;
  for (;;) {
    app.loop.ModeTitle = c.title;
    app.ShowStatus();
    EscHint(app);
    PromptRow(app, c.prompt);
    std::string text = path;
    // A path from the settings file may be longer than the field shows; left as offered it is
    // kept whole, not cut to another directory.
    const std::string offered = path.substr(0, kPathWidth);
    app.con.Locate(21, c.fieldCol);
    if (EditField(app.ui, kNoHelp, text, kPathWidth, false, true, "", "", cs.BarColour) ==
        Exit::Esc)
      break;
    if (path.size() > offered.size() && text == offered) break;
    if (PathFromEntry(text, path)) break;
    ShowError(app.ui, " INVALID PATH NAME ");
  }
  ClearRow(app, 22);
}

void AskPrecision(App& app, const PrecisionCommand& c) {
  EscHint(app);
  PromptRow(app, c.prompt);
  app.loop.ModeTitle = c.title;
  app.ShowStatus();
  const RectBuffer screen = app.con.SaveRect(1, 1, kRows, kCols);
  const std::vector<std::string> items(c.labels.begin() + 1, c.labels.end());
  int16_t& prec = app.settings.*c.prec;
  int choice = prec;
  for (;;) {
    app.con.Locate(c.top, 58);
    const std::string key = RunPickList(app.ui, items, choice, c.width, 20);
    if (key == keys::kEnter) prec = static_cast<int16_t>(choice);
    if (key == keys::kEnter || key == keys::kEsc) break;
  }
  app.con.RestoreRect(1, 1, kRows, kCols, screen);
  ClearRow(app, 22);
}

}  // namespace

void SetQpfPath(App& app) {
  AskPath(app, kQpfPath);
}

void SetImpPath(App& app) {
  AskPath(app, kImpPath);
}

void AnglePrecision(App& app) {
  AskPrecision(app, kAnglePrec);
}

void DistancePrecision(App& app) {
  AskPrecision(app, kDistPrec);
}

void Toggles(App& app) {
  Console& con = app.con;
  con.PutTextAt("Set Toggles" + std::string(69, ' '), 21, 1, app.colours().TextColour);
  app.loop.ModeTitle = "TOGGLES";
  app.ShowStatus();
  const RectBuffer screen = con.SaveRect(1, 1, kRows, kCols);
  if (app.toggleList.size() != kToggleLetters.size() + 2) BuildToggleList(app);

  PickList list(app.ui);
  int choice = kToggleOkLine, bottom = 23, action = kPickDraw;
  std::string key;
  for (;;) {
    if (action != kPickPoll) {
      // Drawn with nothing highlighted, so that no key is read before the title is on it;
      // the first poll then puts the highlight where it belongs.
      int none = 0;
      action = kPickDraw;
      con.Locate(10, 60);
      list.Run(app.toggleList, none, 13, bottom, key, action);
      con.PutTextAt("\xB5 Toggles \xC6", 10, 63, 48);
      action = kPickPoll;
    }
    while (action == kPickPoll) list.Run(app.toggleList, choice, 13, bottom, key, action);
    const bool onToggle = choice >= 1 && choice <= static_cast<int>(kToggleLetters.size());
    if (key == keys::kEsc || (key == keys::kEnter && choice == kToggleOkLine)) break;
    if ((key == keys::kEnter || key == kListF10Key) && onToggle) {
      FlipToggle(app, kToggleLetters[static_cast<size_t>(choice - 1)]);
      // Drawn afresh, so the line shows its new mark.
      action = kPickClose;
      list.Run(app.toggleList, choice, 13, bottom, key, action);
      action = kPickDraw;
    } else {
      action = kPickPoll;  // nothing to do on this line: the list goes on as it stands
    }
  }
  action = kPickClose;
  list.Run(app.toggleList, choice, 13, bottom, key, action);
  con.RestoreRect(1, 1, kRows, kCols, screen);
  app.ShowStatus();
}

void ViewSave(App& app) {
  Console& con = app.con;
  const ColourSet& cs = app.colours();
  app.ShowStatus();  // the loop has set the title
  const std::vector<std::string> lines = ConfigSummary(app.settings);
  PickList list(app.ui);
  int choice = 0, bottom = 23, action = kPickDraw;
  std::string key;
  con.Locate(12, 25);
  list.Run(lines, choice, 36, bottom, key, action);
  con.PutTextAt(" CURRENT CONFIGURATION ", 12, 30, cs.BoxColour);

  con.Beep();
  con.PutTextAt(" Do you wish to save this configuration?    ", 25, 1, cs.HighlightColour);
  const bool save = ConfirmAt(app.ui, 25, 42);
  action = kPickClose;
  list.Run(lines, choice, 36, bottom, key, action);
  // Silence here would let the user believe the settings are safe.
  if (save && !WriteConfig(app)) ShowError(app.ui, " COGO.INI NOT SAVED ");
}

}  // namespace platrix
