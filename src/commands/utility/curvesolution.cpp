#include "commands/utility/curvesolution.h"

#include <array>
#include <cmath>
#include <string>

#include "app/app.h"
#include "app/prompts.h"
#include "app/report.h"
#include "commands/utility/curvesolutioncalc.h"
#include "commands/utility/utilityfields.h"
#include "core/angles.h"
#include "core/masks.h"
#include "core/numtext.h"
#include "ui/dialogs.h"

namespace platrix {
namespace {

constexpr int kFieldWidth = 8;
constexpr int kDataPageAfter = 59;

struct ElementPrompt {
  int row, col;
  const char* label;
  int clearCount;  // cells blanked from (row, col) on Esc
};
// Delta, radius, arc, tangent, chord, external.
constexpr std::array<ElementPrompt, 6> kPrompts = {{
    {21, 1, "Enter Delta: ", 0},
    {21, 25, "Radius: ", 0},
    {21, 43, "Arc Length: ", 37},
    {22, 1, "Tangent: ", 80},
    {22, 20, "Chord: ", 60},
    {22, 37, "Ext Dist: ", 43},
}};

void ShowData(App& app, const CurveElements& c) {
  const int prec = app.settings.AnglPrec;
  const std::string_view dist = DistMask(app.settings.DistPrec);
  const std::string first = "DELTA=" + ShownAngle(DegreesToDms(c.delta), prec) +
                            ", RAD=" + FormatUsing(dist, c.radius) +
                            ", ARC=" + FormatUsing(dist, std::fabs(c.arc));
  const std::string second = "TAN=" + FormatUsing(dist, std::fabs(c.tangent)) +
                             ", CHORD=" + FormatUsing(dist, std::fabs(c.chord)) +
                             ", EXT=" + FormatUsing(dist, std::fabs(c.external));
  ShowBlock(app, {{2, "CURVE DATA: " + first}, {14, second}});
  PrintBlock(app, {" CURVE DATA: " + first, std::string(13, ' ') + second}, kDataPageAfter);
}

}  // namespace

void CurveSolution(App& app) {
  StartUtility(app, "CURVE SOLUTION");
  for (;;) {
    ClearPromptArea(app);
    ShowExitHint(app);
    std::array<std::string, 6> text;
    std::array<double, 6> value{};
    size_t at = 0;
    bool again = false;
    while (!again) {
      const ElementPrompt& p = kPrompts[at];
      if (NumberField(app, p.row, p.col, p.label, text[at], kFieldWidth, ".") == Exit::Esc) {
        if (at == 0) {
          ClearPromptArea(app);
          return;
        }
        if (at == 1) break;  // the radius given up: the dialogue from the start
        ClearCells(app, p.row, p.col, p.clearCount);
        text[at].clear();
        --at;
        continue;
      }
      value[at] = ReadNumber(text[at]);
      // The delta is typed as degrees, minutes and seconds; it is solved in degrees.
      if (at == 0) value[0] = DmsToDegrees(value[0]);
      int count = 0;
      for (size_t i = 0; i <= at; ++i) count += value[i] != 0;
      const bool last = at == kPrompts.size() - 1;
      if (at == 1 && count == 0) {
        ShowError(app.ui, kDeltaOrRadius);
        again = true;
      } else if ((at >= 1 && count == 2) || last) {
        const CurveElementSolution s =
            SolveCurveElements({value[0], value[1], value[2], value[3], value[4], value[5]});
        if (s.Solved()) {
          ShowData(app, s.curve);
          ClearPromptArea(app);
          return;
        }
        ShowError(app.ui, TextOf(kCurveSolutionRefusals, s.refusal));
        again = true;
      } else {
        ++at;
      }
    }
  }
}

}  // namespace platrix
