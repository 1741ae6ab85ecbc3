#include "commands/utility/papercmds.h"

#include <string>

#include "app/app.h"
#include "app/prompts.h"
#include "app/report.h"
#include "commands/utility/utilityfields.h"
#include "ui/textfield.h"

namespace platrix {
namespace {

constexpr int kNoteWidth = 67;
// Three lines go on paper; a note at the foot of a page starts the next one.
constexpr int kNotePageAfter = 59;

}  // namespace

void Linefeed(App& app) {
  ScrollWorkArea(app, 1);
  PrintLine(app, "");
}

void PrintNote(App& app) {
  StartUtility(app, "PRINT NOTE", "");
  ClearRow(app, 21);
  ShowExitHint(app);
  Prompt(app, 21, 1, "Enter Note: ");
  std::string note;
  if (EditField(app.ui, kNoHelp, note, kNoteWidth, false, false, "", "", app.colours().BarColour) ==
      Exit::Accept) {
    ShowLine(app, note);
    PrintBlock(app, {"", " " + note, ""}, kNotePageAfter);
  }
  ClearRow(app, 22);
}

void PageUp(App& app) {
  const bool shown = app.con.MouseShown();
  app.con.MouseHide();
  ClearWorkArea(app);
  if (shown) app.con.MouseShow();
  if (app.settings.PrToggle) NewPage(app);
}

}  // namespace platrix
