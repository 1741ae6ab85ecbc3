#include "commands/utility/triangle.h"

#include <array>
#include <string>

#include "app/app.h"
#include "app/prompts.h"
#include "app/report.h"
#include "commands/utility/trianglecalc.h"
#include "commands/utility/utilityfields.h"
#include "core/angles.h"
#include "core/masks.h"
#include "core/numtext.h"
#include "ui/dialogs.h"

namespace platrix {
namespace {

constexpr int kFieldWidth = 8;
constexpr int kSolutionPageAfter = 59;

// The six prompts in the order they are asked, with what Esc blanks before going back.
struct PartPrompt {
  int row, col;
  const char* label;
  bool angle;
  int clearCount;  // cells blanked from (row, col) on Esc; 0 = none
};
constexpr std::array<PartPrompt, 6> kPrompts = {{
    {21, 1, "Enter Angle A: ", true, 0},
    {21, 25, "Angle B: ", true, 0},
    {21, 43, "Angle C: ", true, 37},
    {22, 1, "Side a: ", false, 80},
    {22, 19, "Side b: ", false, 61},
    {22, 37, "Side c: ", false, 43},
}};

// The typed texts and what they stand for; index as kPrompts.
struct Entry {
  std::array<std::string, 6> text;
  std::array<double, 6> value{};
  std::array<bool, 6> given{};

  int Count() const {
    int n = 0;
    for (bool g : given) n += g;
    return n;
  }
  Triangle Parts() const { return {value[0], value[1], value[2], value[3], value[4], value[5]}; }
  TriangleKnowns Knowns() const {
    return {given[0], given[1], given[2], given[3], given[4], given[5]};
  }
};

std::string AngleText(const App& app, double degrees) {
  const int prec = app.settings.AnglPrec;
  return ShownAngle(DegreesToDms(degrees), prec);
}

void ShowSolution(App& app, const Triangle& t) {
  const std::string_view dist = DistMask(app.settings.DistPrec);
  const std::string angles = "Angle A=" + AngleText(app, t.A) + ", Angle B=" + AngleText(app, t.B) +
                             ", Angle C=" + AngleText(app, t.C);
  const std::string sides = "Side a=" + FormatUsing(dist, t.a) +
                            ", Side b=" + FormatUsing(dist, t.b) +
                            ", Side c=" + FormatUsing(dist, t.c);
  ShowBlock(app, {{2, "TRIANGLE SOLUTION:"}, {5, angles}, {5, sides}});
  PrintBlock(app, {" TRIANGLE SOLUTION:", "    " + angles, "    " + sides}, kSolutionPageAfter);
}

// When a prompt's answer settles the dialogue: the case to solve, or a refusal.
enum class After { Next, Solve, ThreeAngles, TooFew };

After Decide(const Entry& e, size_t prompt) {
  const int count = e.Count();
  switch (prompt) {
    case 2:
      return count == 3 ? After::ThreeAngles : After::Next;
    case 3:
    case 4:
      return count == 3 ? After::Solve : After::Next;
    case 5:
      return !e.given[5] || count < 3 ? After::TooFew : After::Solve;
    default:
      return After::Next;
  }
}

}  // namespace

void Triangles(App& app) {
  StartUtility(app, "TRIANGLES");
  for (;;) {
    ClearPromptArea(app);
    ShowExitHint(app);
    Entry e;
    size_t at = 0;
    TriangleRefusal refusal = TriangleRefusal::None;
    bool solved = false;
    while (refusal == TriangleRefusal::None && !solved) {
      const PartPrompt& p = kPrompts[at];
      if (NumberField(app, p.row, p.col, p.label, e.text[at], kFieldWidth, ".") == Exit::Esc) {
        if (at == 0) {
          ClearPromptArea(app);
          return;
        }
        e.value[at] = 0;
        e.given[at] = false;
        e.text[at].clear();
        if (at == 1) break;  // the whole dialogue again
        if (p.clearCount) ClearCells(app, p.row, p.col, p.clearCount);
        --at;
        continue;
      }
      const double typed = ReadNumber(e.text[at]);
      e.value[at] = p.angle ? DmsToDegrees(typed) : typed;
      e.given[at] = typed != 0;
      switch (Decide(e, at)) {
        case After::Next:
          ++at;
          break;
        case After::ThreeAngles:
          refusal = TriangleRefusal::ThreeAngles;
          break;
        case After::TooFew:
          refusal = TriangleRefusal::ThreeKnowns;
          break;
        case After::Solve: {
          const TriangleSolution s = SolveTriangle(e.Parts(), e.Knowns());
          if (s.Solved()) {
            ShowSolution(app, s.parts);
            solved = true;
          } else {
            refusal = s.refusal;
          }
          break;
        }
      }
    }
    if (solved) {
      ClearPromptArea(app);
      return;
    }
    if (refusal != TriangleRefusal::None) ShowError(app.ui, TextOf(kTriangleRefusals, refusal));
  }
}

}  // namespace platrix
