// Provisional: the toggles without the settings file; replaced by the settings module.
#include "main/config.h"

#include "main/app.h"

namespace platrix {

void LoadConfigAtStart(App&) {}
void StartupPrinterCheck(App&) {}
void BuildToggleList(App&) {}

void FlipToggle(App& app, char letter) {
  Settings& s = app.settings;
  switch (letter) {
    case 'A': s.AzToggle = !s.AzToggle; break;
    case 'D': s.DescToggle = !s.DescToggle; break;
    case 'L': s.LinesToggle = !s.LinesToggle; break;
    case 'P': s.PrToggle = !s.PrToggle; break;
    case 'Z': s.ZenToggle = !s.ZenToggle; break;
    default: return;
  }
  int row = app.con.CursorRow(), col = app.con.CursorCol();
  bool visible = app.con.CursorVisible();
  app.ShowStatus();
  app.con.Locate(row, col, visible);
}

}  // namespace platrix
