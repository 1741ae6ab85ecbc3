// The dialogue the road layouts share: their prompts on rows 21 to 24 as a table of fields
// walked forward with Enter and back with Esc, the first new number of a block with its checks,
// and the store step that writes a computed layout and reports it.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/refusals.h"
#include "commands/roadlot/layoutplan.h"
#include "ui/ui.h"

namespace platrix {

class App;

inline constexpr std::string_view kStraightLine = " STRAIGHT LINE - NO SOLUTION ";
inline constexpr CodeText<LayoutRefusal> kLayoutRefusals[] = {
    {LayoutRefusal::StraightLine, kStraightLine},
};
// The notes of the coordinate lines a stored layout shows.
inline constexpr CodeText<PlanNote> kPlanNotes[] = {
    {PlanNote::BcCorner, "BC Corner"},
    {PlanNote::BcOppositeCorner, "BC Opposite Corner"},
    {PlanNote::CurvePoint, "Curve Point"},
};

enum class FormFieldKind {
  Point,     // an existing point (EnterExistingPoint)
  FirstNew,  // the first number of the block of new points
  Length,    // 6 characters, digits and ".", not 0
  Choice,    // one letter of `choices`, folded to upper case
};

struct FormField {
  FormFieldKind kind = FormFieldKind::Point;
  int row = 21;
  int col = 1;
  std::string_view label;
  int clearCount = 0;         // cells blanked from (row, col) when Esc leaves it; 0: the row's end
  bool curPtDefault = false;  // Point: CurPt is offered
  int apartFrom = -1;         // Point: an earlier point field it must not lie on
  int countFrom = -1;         // FirstNew: the point field the next free number is sought from
  int below = -1;             // Length: an earlier length it must stay below
  std::string_view belowMessage;
  std::string_view choices;  // Choice
};

// The fields as the commands' tables write them.
constexpr FormField PointField(int row, int col, std::string_view label, int apartFrom = -1,
                               int clearCount = 0) {
  FormField f;
  f.row = row;
  f.col = col;
  f.label = label;
  f.apartFrom = apartFrom;
  f.clearCount = clearCount;
  return f;
}
// The layout's first prompt, which offers CurPt.
constexpr FormField CurrentPointField(std::string_view label) {
  FormField f = PointField(21, 1, label);
  f.curPtDefault = true;
  return f;
}
constexpr FormField FirstNewField(int row, int col, std::string_view label, int countFrom) {
  FormField f = PointField(row, col, label);
  f.kind = FormFieldKind::FirstNew;
  f.countFrom = countFrom;
  return f;
}
constexpr FormField LengthField(int row, int col, std::string_view label, int clearCount = 0,
                                int below = -1, std::string_view belowMessage = {}) {
  FormField f = PointField(row, col, label);
  f.kind = FormFieldKind::Length;
  f.clearCount = clearCount;
  f.below = below;
  f.belowMessage = belowMessage;
  return f;
}
constexpr FormField ChoiceField(int row, int col, std::string_view label,
                                std::string_view choices) {
  FormField f = PointField(row, col, label);
  f.kind = FormFieldKind::Choice;
  f.choices = choices;
  return f;
}

// A point named twice, or two points on one spot: no direction can be taken between them.
inline constexpr std::string_view kSamePosition = " POINTS AT THE SAME POSITION ";
inline constexpr std::string_view kBulbRadiusMessage = " CANNOT BE > = BULB RADIUS ";

class LayoutForm {
 public:
  LayoutForm(App& app, std::span<const FormField> fields);

  // Asks the fields from the first, each with its default. blockSize is how many numbers the
  // first new number takes. Esc at the first field returns Esc.
  Exit Run(int blockSize);

  int Number(size_t i) const;    // a point field or the first new number
  Position At(size_t i) const;   // the position of a point field's point
  double Value(size_t i) const;  // a length
  char Letter(size_t i) const;   // a choice

 private:
  bool Ask(size_t i, int blockSize);
  bool AskPoint(size_t i);
  bool AskFirstNew(size_t i, int blockSize);
  bool AskLength(size_t i);
  bool AskChoice(size_t i);
  bool BlockHoldsAnInput(int first, int blockSize) const;

  App& app_;
  std::span<const FormField> fields_;
  std::vector<std::string> texts_;
};

// The title of a layout: one line on the work area, and on paper a blank and the title, with a
// new page when LineCount is above 60.
void ShowLayoutTitle(App& app, std::string_view title);

// Before the first store: false, with the message shown, when a point of the plan could not
// be stored (its northing would read as 0).
bool PlanStorable(App& app, const LayoutPlan& plan);

// Stores the plan's points as first + offset in their order (description under the toggle),
// showing the coordinate line of each that carries a note, and reports each curve block
// (ShowCurve, which adds the curve with the lines toggle on). kDefiningPoint stands for
// definingPt.
void StorePlan(App& app, const LayoutPlan& plan, int first, int definingPt);

// A layout command: its mode title, the block its first new number takes, which fields hold
// the first new number and the point the layout is built round, the solution from the
// answers, its title line, and what is done once it is stored.
struct LayoutCommand {
  std::string_view modeTitle;
  int blockSize = 0;
  size_t firstField = 0;
  size_t definingField = 0;
  std::function<LayoutPlan(const LayoutForm&)> solve;
  std::function<std::string_view(const LayoutForm&)> title;
  std::function<void(const LayoutForm&)> stored;  // may be empty
};

// Runs a layout command: the mode title and key hint on the status line; then rounds of rows
// 21 to 24 cleared with the exit hint, the form asked and the layout solved, a refusal shown
// and the form asked again (so also a layout with a point that could not be stored), until a
// layout is stored (its title, then its points from the first new number) or Esc is pressed
// at the first prompt. CurPt is then put back as it was and rows 21 to 24 are cleared.
void RunLayout(App& app, std::span<const FormField> fields, const LayoutCommand& command);

}  // namespace platrix
