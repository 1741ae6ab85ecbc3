#include "commands/edit/deletepoints.h"

#include <optional>
#include <string>

#include "app/app.h"
#include "app/pointranges.h"
#include "app/prompts.h"
#include "app/report.h"
#include "core/keys.h"
#include "core/numtext.h"
#include "ui/dialogs.h"
#include "ui/textfield.h"

namespace platrix {
namespace {

constexpr const char* kOverlapMessage = " INPUT ERROR - POINT RANGES OVERLAP ";

// The report line of a deletion, on the screen and the printer; false when the printer-ready
// check was cancelled.
bool ReportDeleted(App& app, int first, int last) {
  const std::string line = "Deleted points from" + FileInt(first) + "to" + FileInt(last);
  ShowLine(app, line);
  return PrintOrStop(app, line, kPageAfter);
}

// The new first number of a renumbering, checked against the old range and the capacity; a
// new range that would cover points is only taken when the user lets them go.
std::optional<int> EnterNewFirst(App& app, int first, int last) {
  Store& store = app.store;
  const int count = last - first;
  for (;;) {
    Prompt(app, 21, 50, "NEW First Point: ");
    std::string text;
    int target = 0;
    for (;;) {
      app.con.Locate(21, 67);
      if (EditField(app.ui, kNoHelp, text, 4, true, false, "", "", app.colours().BarColour) ==
          Exit::Esc) {
        ClearCells(app, 21, 50, 30);
        return std::nullopt;
      }
      target = ReadPointNumber(text);
      if (target == 0) continue;
      if (store.ValidNumber(target)) break;
      app.con.Beep();
      text.clear();
    }
    if (target <= last && target + count >= first) {
      ShowError(app.ui, kOverlapMessage);
      continue;
    }
    if (target + count > store.MaxPts) {
      ShowError(app.ui, " CANNOT CREATE POINTS >" + FreeInt(store.MaxPts));
      continue;
    }
    bool covers = false;
    for (int t = target; t <= target + count && !covers; ++t) covers = store.PointExists(t);
    if (covers) {
      app.con.Beep();
      app.con.PutTextAt(" PTS FROM" + FreeInt(target) + " THRU" + FreeInt(target + count) +
                            " WILL BE LOST, <ESC> TO CANCEL ",
                        25, 1, app.colours().HighlightColour);
      const std::string key = app.con.WaitKeyOrButton();
      app.ShowStatus();
      if (key == keys::kEsc) continue;
    }
    return target;
  }
}

// Copies every point of first..last to its place from target on, showing each; a point that
// stood at a target goes as a deleted one does, so that its lines do not join the copy.
void CopyRange(App& app, int first, int last, int target) {
  Store& store = app.store;
  for (int old = first; old <= last; ++old) {
    if (!store.PointExists(old)) continue;
    const int t = target + (old - first);
    if (store.PointExists(t)) store.DeletePoint(t);
    store.CopyPoint(old, t);
    store.CurPt = old;
    ShowPointWithNote(app, "Renumbered to" + FreeInt(t));
  }
}

// The old range after the user chose to delete it: its lines and curves move to the new
// numbers, then the old points are emptied.
void MoveAndDelete(App& app, int first, int last, int target) {
  Store& store = app.store;
  const int colour = app.colours().TextColour;
  app.con.PutTextAt(PadText("Moving lines/curves . . . .", kCols), 21, 1, colour);
  for (int old = first; old <= last; ++old) {
    const int t = target + (old - first);
    // Only numbers that were copied: a gap keeps its place, and a line left on it (from a
    // damaged file) must not be tied to whatever stands at its target.
    if (store.PointExists(old)) store.MovePointReferences(old, t);
  }
  app.con.PutTextAt(PadText("Deleting points . . . . . .", kCols), 21, 1, colour);
  for (int old = first; old <= last; ++old) store.ClearPoint(old);
  ReportDeleted(app, first, last);
}

}  // namespace

void DeletePoints(App& app) {
  BeginStoreCommand(app, "DELETE POINTS");
  for (;;) {
    ShowExitHint(app);
    ClearRow(app, 21);
    const FirstPoint start = EnterFirstPoint(app, 21, 1, "First Point to Delete: ", "");
    if (start.status == Exit::Esc) break;
    const std::optional<PointRange> range = EnterRangeEnd(app, start.number, 30);
    if (!range) continue;
    for (int n = range->first; n <= range->last; ++n) app.store.DeletePoint(n);
    app.ShowStatus();  // the current point may have gone
    if (!ReportDeleted(app, range->first, range->last)) break;
  }
  EndStoreCommand(app);
}

void RenumberPoints(App& app) {
  BeginStoreCommand(app, "RENUMBER PTS");
  Store& store = app.store;
  const int remembered = store.CurPt;
  int first = 0, last = 0, target = 0;
  enum class Step { First, Last, Target, Done, Cancelled } step = Step::First;
  while (step != Step::Done && step != Step::Cancelled) {
    if (step == Step::First) {
      ShowExitHint(app);
      ClearRow(app, 21);
      const FirstPoint start = EnterFirstPoint(app, 21, 1, "First Point to Renum: ", "1");
      first = start.number;
      step = start.status == Exit::Esc ? Step::Cancelled : Step::Last;
    } else if (step == Step::Last) {
      ClearRow(app, 22);
      step = EnterLastPoint(app, 21, 30, "Last Point: ", first, last, true) == Exit::Esc
                 ? Step::First
                 : Step::Target;
    } else {
      const std::optional<int> t = EnterNewFirst(app, first, last);
      if (t) target = *t;
      step = t ? Step::Done : Step::Last;
    }
  }
  if (step == Step::Done) {
    CopyRange(app, first, last, target);
    app.ShowStatus();
    ClearRow(app, 21);
    app.con.PutTextAt(" Done Renumbering, shall the old points be deleted?    ", 21, 1,
                      app.colours().TextColour);
    if (ConfirmAt(app.ui, 21, 53)) MoveAndDelete(app, first, last, target);
  }
  // The point remembered may have been one of the old range, now deleted.
  store.CurPt = store.PointExists(remembered) ? remembered : 0;
  app.report.PointNote = kRestingNote;
  EndStoreCommand(app);
}

}  // namespace platrix
