#include "app/storedialogs.h"

#include "app/app.h"
#include "core/numtext.h"
#include "core/text.h"
#include "ui/dialogs.h"
#include "ui/textfield.h"

namespace platrix {

Exit EnterExistingPoint(App& app, std::string& text) {
  Console& con = app.con;
  const int row = con.CursorRow(), col = con.CursorCol();
  for (;;) {
    con.Locate(row, col);
    if (EditField(app.ui, kNoHelp, text, 4, true, false, "", "", app.colours().BarColour) ==
        Exit::Esc)
      return Exit::Esc;
    const int n = ReadPointNumber(text);
    if (n == 0) continue;  // 0 can never be a point: the field simply stays open
    if (n > app.store.MaxPts) {
      con.Beep();
    } else if (!app.store.PointExists(n)) {
      ReportNoPoint(app);
    } else {
      text = std::to_string(n);
      return Exit::Accept;
    }
    text.clear();
  }
}

void ReportNoPoint(App& app) {
  ShowError(app.ui, kNoPointMessage);
}

void ConfirmOverwrite(App& app, const std::string& numberText, Exit& status) {
  if (!app.store.PointExists(ReadPointNumber(numberText))) return;
  Console& con = app.con;
  const int row = con.CursorRow(), col = con.CursorCol();
  con.Beep();
  con.PutTextAt(kOverwriteQuestion, 25, 1, app.colours().HighlightColour);
  // Esc is taken as a refusal: leaving a question must never destroy a point.
  if (!ConfirmAt(app.ui, 25, 29)) status = Exit::Esc;
  app.ShowStatus();
  con.Locate(row, col, false);
}

bool StorePointFor(App& app, int n, double north, double east) {
  return app.store.StorePoint(n, north, east, app.settings.DescToggle, app.cogo.LastDescr);
}

bool CheckStorable(App& app, std::initializer_list<double> northings) {
  return CheckStorable(app, std::span<const double>(northings.begin(), northings.size()));
}

bool CheckStorable(App& app, std::span<const double> northings) {
  for (double n : northings) {
    if (StorableNorthing(n)) continue;
    ShowError(app.ui, kUnstorableMessage);
    return false;
  }
  return true;
}

bool ConfirmPointsLost(App& app, int first, int last, std::string_view lead,
                       std::string_view tail) {
  bool used = false;
  for (int n = first; n <= last && !used; ++n) used = app.store.PointExists(n);
  if (!used) return true;
  Console& con = app.con;
  const int row = con.CursorRow(), col = con.CursorCol();
  const std::string question =
      std::string(lead) + FreeInt(first) + " AND" + FreeInt(last) + std::string(tail);
  con.Beep();
  con.PutTextAt(question, 25, 1, app.colours().HighlightColour);
  // The answer goes two cells after the question mark, inside the trailing blanks.
  const size_t mark = question.rfind('?');
  const int answerCol = static_cast<int>(mark == std::string::npos ? question.size() : mark) + 3;
  const bool yes = ConfirmAt(app.ui, 25, answerCol);
  app.ui.ShowStatus();
  con.Locate(row, col, false);
  return yes;
}

std::string CannotUsePointMessage(int maxPts) {
  return " CANNOT USE POINT # >" + FreeInt(maxPts) + " ";
}

std::string CleanDescription(std::string_view typed) {
  const size_t first = typed.find_first_not_of('"');
  if (first == std::string_view::npos) return {};
  typed.remove_prefix(first);
  return std::string(TrimRight(typed));
}

}  // namespace platrix
