// The small dialogs every command shares: the message line, the notice, the Y/N answer field,
// the printer wait and the path check.
#pragma once

#include <string>
#include <string_view>

#include "ui/ui.h"

namespace platrix {

inline constexpr const char* kEscToExit = "<Esc> to exit";
inline constexpr const char* kPressAnyKey = "Press any key to continue";

// Beep, the text on row 25 in the highlight colour for 18 ticks, then the status line.
void ShowError(Ui& ui, std::string_view text);
// Ctrl-C at the menu bar or in a field: it ends nothing, so the message row says what does.
inline constexpr const char* kCtrlCHint = " <ESC> LEAVES, FILE/QUIT ENDS ";
// Beep, "Press any key to continue" on row 21, the text on row 25; waits for a key or button.
void ShowNotice(Ui& ui, std::string_view text);
// One-character Y/N field at the cursor. Returns Accept, Back (Up, Left, Shift-Tab) or Esc.
Exit AskYesNo(Ui& ui, std::string& answer, int attr);
// Asks AskYesNo at (row, col) until it is not Back; true when the answer was accepted and is
// not "N".
bool ConfirmAt(Ui& ui, int row, int col, std::string answer = "Y");
// Flashes " PRINTER NOT READY, <ESC> TO CANCEL " until the printer is ready or Esc is read;
// Esc gives up any text a failed write still owed the printer.
Exit WaitPrinter(Ui& ui);
// Sends report text to the printer. A write that fails (a full disk, a broken pipe) is a
// printer that is not ready: WaitPrinter flashes and sends the rest again once it can; Esc
// there drops it, and then the answer is false.
bool PrintText(Ui& ui, std::string_view text);
// Tests a configured path and its directory; true when it is bad. pathDrive gets the drive
// letter of the path ("" when it names none).
bool CheckPath(Ui& ui, std::string_view path, std::string_view directory, std::string& pathDrive);

}  // namespace platrix
