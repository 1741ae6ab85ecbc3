// What the design utilities share: their numeric entry fields, the way a long listing is
// stopped, the block of result lines written at the bottom of the work area, and the messages
// of a refused curve set-up.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "app/refusals.h"
#include "commands/utility/stationcalc.h"
#include "ui/ui.h"

namespace platrix {

class App;

// The curve set-up of the stationing and the stakeout.
inline constexpr std::string_view kRadiusTooShort = " BC OR EC ON THE RADIUS POINT ";
inline constexpr std::string_view kNoCurve = " EC ON THE BC'S RADIUS, NO CURVE ";
inline constexpr CodeText<StationArcRefusal> kStationArcRefusals[] = {
    {StationArcRefusal::RadiusTooShort, kRadiusTooShort},
    {StationArcRefusal::RadiiUnequal, kRadiiUnequal},
    {StationArcRefusal::NoCurve, kNoCurve},
};

// The prompt at (row, col), then an entry field right after it: width characters, digits and
// `allowed`, the text kept as the default. Returns Accept (Enter) or Esc.
Exit NumberField(App& app, int row, int col, std::string_view label, std::string& text, int width,
                 std::string_view allowed);

// A one-letter answer after its prompt: only the given letters (typed in either case), open
// until one is given. Returns Accept with the letter in answer, or Esc.
Exit LetterField(App& app, int row, int col, std::string_view label, std::string_view letters,
                 char& answer);

// A stationing interval: open until a value above 0 is given (0 or below beeps, since the
// listing would never reach its end).
Exit IntervalField(App& app, int row, int col, std::string_view label, std::string& text, int width,
                   std::string_view allowed, double& interval);

// The title and key hint of a utility, and the status line redrawn.
void StartUtility(App& app, std::string_view title, std::string_view keyHint = " <F10=ViewPlot>");

// Blanks the prompt area (rows 21 to 24).
void ClearPromptArea(App& app);

// Scrolls the work area up by as many lines as given and writes each at its column, the last
// on row 19; each entry is (column, text).
struct WorkLine {
  int col;
  std::string text;
};
void ShowBlock(App& app, std::initializer_list<WorkLine> lines);

// A listing that may run long (a small interval over a long range) looks at the keyboard now
// and then and stops on Esc. Short listings never look, so keys typed ahead for the prompts
// after them are left alone.
class ListingBreak {
 public:
  explicit ListingBreak(App& app) : app_(app) {}
  // True when the user asked the listing to stop.
  bool Stop();

 private:
  static constexpr int kLinesPerLook = 64;
  App& app_;
  int lines_ = 0;
};

}  // namespace platrix
