#include "commands/utility/utilityfields.h"

#include "app/app.h"
#include "app/prompts.h"
#include "app/report.h"
#include "core/keys.h"
#include "core/numtext.h"
#include "ui/textfield.h"

namespace platrix {

Exit NumberField(App& app, int row, int col, std::string_view label, std::string& text, int width,
                 std::string_view allowed) {
  Prompt(app, row, col, label);
  return EditField(app.ui, kNoHelp, text, width, true, false, allowed, "", app.colours().BarColour);
}

Exit LetterField(App& app, int row, int col, std::string_view label, std::string_view letters,
                 char& answer) {
  std::string text;
  for (;;) {
    Prompt(app, row, col, label);
    if (EditField(app.ui, kNoHelp, text, 1, true, true, letters, "0123456789",
                  app.colours().BarColour) == Exit::Esc)
      return Exit::Esc;
    if (Typed(text)) {
      answer = text[0];
      return Exit::Accept;
    }
  }
}

Exit IntervalField(App& app, int row, int col, std::string_view label, std::string& text, int width,
                   std::string_view allowed, double& interval) {
  for (;;) {
    if (NumberField(app, row, col, label, text, width, allowed) == Exit::Esc) return Exit::Esc;
    interval = ReadNumber(text);
    if (interval > 0) return Exit::Accept;
    app.con.Beep();
  }
}

void StartUtility(App& app, std::string_view title, std::string_view keyHint) {
  app.loop.ModeTitle = std::string(title);
  app.loop.KeyHint = std::string(keyHint);
  app.ShowStatus();
}

void ClearPromptArea(App& app) {
  for (int row = 21; row <= 24; ++row) ClearRow(app, row);
}

void ShowBlock(App& app, std::initializer_list<WorkLine> lines) {
  const int count = static_cast<int>(lines.size());
  ScrollWorkArea(app, count);
  const bool shown = app.con.MouseShown();
  app.con.MouseHide();
  int row = 20 - count;
  for (const WorkLine& line : lines) {
    const size_t room = line.col > 79 ? 0 : static_cast<size_t>(80 - line.col);
    app.con.PutTextAt(std::string_view(line.text).substr(0, room), row++, line.col,
                      app.colours().TextColour);
  }
  if (shown) app.con.MouseShow();
}

bool ListingBreak::Stop() {
  if (++lines_ % kLinesPerLook != 0 || !app_.con.KeyPending()) return false;
  return app_.con.ReadKey() == keys::kEsc;
}

}  // namespace platrix
