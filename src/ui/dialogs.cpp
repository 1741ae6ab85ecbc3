#include "ui/dialogs.h"

#include <cctype>

#include "core/keys.h"

namespace platrix {

void ShowError(Ui& ui, std::string_view text) {
  ui.con.Beep();
  ui.con.PutTextAt(text, 25, 1, ui.colours.HighlightColour);
  ui.con.Pause(18);
  ui.ShowStatus();
}

void ShowNotice(Ui& ui, std::string_view text) {
  ui.con.Beep();
  // The prompt is 25 characters, so 55 blanks make 80 and wipe what stood to its right.
  ui.con.PutTextAt(std::string(kPressAnyKey) + std::string(55, ' '), 21, 1, ui.colours.TextColour);
  ui.con.PutTextAt(text, 25, 1, ui.colours.HighlightColour);
  ui.con.Pause(9);
  ui.con.WaitKeyOrButton();
  ui.ShowStatus();
}

Exit AskYesNo(Ui& ui, std::string& answer, int attr) {
  Console& con = ui.con;
  // The field holds exactly one character: empty becomes a blank, "YES" becomes "Y". The caller's
  // string changes even if Esc follows.
  if (answer.empty()) answer = " ";
  answer.resize(1);
  int row = con.CursorRow(), col = con.CursorCol();
  con.PutTextAt(answer, row, col, attr);
  con.Locate(row, col, true);
  Exit result = Exit::Accept;
  // A right press left over from an earlier screen is no answer to this question.
  if (con.MousePresent()) con.MousePresses(2);
  for (;;) {
    if (con.MousePresent() && con.MousePresses(2).count > 0) break;  // right button = Enter
    std::string k = con.WaitForInput();
    if (k.empty()) continue;
    if (k == "Y" || k == "N" || k == "y" || k == "n") {
      char c = k[0];
      // 'Y' is 89, so only y (121) and n (110) are converted, and callers need compare with
      // capitals only.
      if (c > 'Y') c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      answer = std::string(1, c);
      con.PutTextAt(answer, row, col, attr);
      break;
    }
    if (k == keys::kTab || k == keys::kEnter) break;
    if (k == keys::kEsc) {
      result = Exit::Esc;
      break;
    }
    int scan = keys::ScanOf(k);
    if (scan == keys::kDown || scan == keys::kRight) break;
    if (scan == keys::kUp || scan == keys::kLeft || scan == keys::kShiftTab) {
      result = Exit::Back;
      break;
    }
  }
  con.Locate(row, col, false);
  return result;
}

bool ConfirmAt(Ui& ui, int row, int col, std::string answer) {
  Exit r;
  do {
    ui.con.Locate(row, col, false);
    r = AskYesNo(ui, answer, ui.colours.BarColour);
  } while (r == Exit::Back);
  // A blank accepted with Enter counts as yes; only "N" and Esc refuse.
  return r != Exit::Esc && answer != "N";
}

Exit WaitPrinter(Ui& ui) {
  Console& con = ui.con;
  std::string key;
  // No key has been read at first, so a ready printer returns Accept without a beep.
  while (!con.PrinterReady() && key != keys::kEsc) {
    con.Beep();
    con.PutTextAt(" PRINTER NOT READY, <ESC> TO CANCEL ", 25, 1, ui.colours.HighlightColour);
    con.Pause(2);
    ui.ShowStatus();
    con.Pause(2);
    key = con.ReadKey();
  }
  if (key != keys::kEsc) return Exit::Accept;
  // Given up: what a failed write still owed the printer goes, and it is tried afresh later.
  con.PrinterPort().Drop();
  return Exit::Esc;
}

bool PrintText(Ui& ui, std::string_view text) {
  return ui.con.PrinterWrite(text) || WaitPrinter(ui) != Exit::Esc;
}

bool CheckPath(Ui& ui, std::string_view path, std::string_view directory, std::string& pathDrive) {
  pathDrive.clear();
  // Shorter paths pass with no directory test; this also keeps path[1] in range.
  if (path.size() < 2) return false;
  Console& con = ui.con;
  if (path[1] == ':') {
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
    // The letter is handed back even when the drive is rejected below.
    pathDrive = std::string(1, letter);
    if (!con.DriveValid(letter)) {
      ShowNotice(ui, " PATH " + std::string(path) + " HAS ILLEGAL DRIVE NAME ");
      return true;
    }
    if (!con.DriveReady(letter)) {
      ShowNotice(ui, " DRIVE " + std::string(1, letter) + " NOT READY ");
      return true;
    }
  }
  // The probe must never be a file of the user's: a fixed name found case-insensitively could
  // be one, and would be emptied and deleted.
  if (!con.CanCreateIn(directory)) {
    ShowNotice(ui, " PATH " + std::string(directory) + " DOES NOT EXIST ");
    return true;
  }
  return false;
}

}  // namespace platrix
