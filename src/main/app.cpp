/*
 * Clears the screen, draws a frame and then reads keys until Esc, the one key that ends the loop
 * and gives status 0.
 */
#include "main/app.h"

#include <cstdio>

#include "ui/dialogs.h"
#include "ui/keys.h"

namespace platrix {

int RunApplication(Console& con, const CommandLine&) {
  Ui ui(con);
  con.ClearScreen(0);
  con.DrawBox(2, 1, 20, 80, ui.colours.TextColour, 1);
  for (;;) {
    std::string k = con.ReadKey();
    if (k == keys::kEsc) break;
  }
  con.ClearScreen(7);
  return 0;
}

int PlotToPng(const CommandLine&) {
  std::fprintf(stderr, "platrix: --plot-png is not available yet\n");
  return 2;
}

}  // namespace platrix
