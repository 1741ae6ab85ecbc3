// The prompts the store's listing, deleting, renumbering and layer commands share: the first
// and last numbers of a range, the description search, the layer lists and the printed
// lines whose printer-ready check can end a command.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/pattern.h"
#include "ui/ui.h"

namespace platrix {

class App;
class PickList;

inline constexpr const char* kPlotKeyHint = " <F10=ViewPlot>";

// The start of a command that asks ranges: title, the plot key hint, status line, no mouse
// pointer; and its end: rows 21 and 22 cleared, the pointer back.
void BeginStoreCommand(App& app, const char* title);
void EndStoreCommand(App& app);

// What the first field of a range gave: a number within 1..MaxPts, or one of its letters.
struct FirstPoint {
  Exit status = Exit::Esc;
  int number = 0;
  char letter = 0;  // 0 when a number was given
};

// label at (row, col) and a 4-character field after it with `offered` as its default, open
// until Esc, a non-zero number or one of `letters` on its own (typed in either case). A number
// outside 1..MaxPts beeps and the prompt is asked again with the same default.
FirstPoint EnterFirstPoint(App& app, int row, int col, std::string_view label,
                           const std::string& offered, std::string_view letters = "");

// label at (row, col) and a 4-digit field offering `first`, open until Esc or a non-zero
// number. A number outside 1..MaxPts (or, with notBelowFirst, below `first`) beeps and the
// field opens again empty. On Accept, last holds the number.
Exit EnterLastPoint(App& app, int row, int col, std::string_view label, int first, int& last,
                    bool notBelowFirst = false);

// The whole range: the first from EnterFirstPoint's result, the last asked at (21, lastCol)
// after row 22 is blanked; the two are put in order. Esc at the last number gives nullopt.
struct PointRange {
  int first = 0;
  int last = 0;
};
std::optional<PointRange> EnterRangeEnd(App& app, int first, int lastCol, bool blankRow22 = true);

// "Description to search for: " on row 21 with the search syntax on F1 (and its hint on the
// status line while it is open). Nothing when Esc is pressed or nothing is typed; a text that
// holds no more than its commas is asked again.
std::optional<DescriptionPattern> EnterDescriptionPattern(App& app);

// A modal pick list of `items` with its top-left corner at (row, col), reaching at most to
// `bottom`, starting on `choice`. F10 shows the plot and the list again. Returns the line
// chosen with Enter, or nothing after Esc.
std::optional<int> PickFromList(App& app, const std::vector<std::string>& items, int choice,
                                int row, int col, int width, int bottom);

// PickFromList, but after Enter the box stays on the screen (for what is shown over it) until
// the caller closes `list`. After Esc it is gone.
std::optional<int> PickAndHold(App& app, PickList& list, const std::vector<std::string>& items,
                               int choice, int row, int col, int width, int bottom);
// Takes down a box PickAndHold left up.
void ClosePick(PickList& list, const std::vector<std::string>& items);

// The seven layer names, and the same followed by a separator and "< OK >   ".
std::vector<std::string> LayerNames(const App& app);
std::vector<std::string> LayerListWithOk(const App& app);
inline constexpr int kLayerListOk = 9;

// One printed line of a command that stops when the printer-ready check is cancelled: with the
// printer toggle on, a new page when more than pageAfter lines are on this one, the check, the
// line. False when the check was cancelled.
bool PrintOrStop(App& app, std::string_view line, int pageAfter);

}  // namespace platrix
