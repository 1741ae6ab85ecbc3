// What every widget and dialog works with: the console, the colour set, and the program's
// hooks (status line, toggles, F4 and F10) that the widgets call without knowing the commands.
#pragma once

#include <cstdint>
#include <functional>

#include "ui/console.h"

namespace platrix {

// Exit codes of fields and questions.
enum class Exit : int { Accept = 0, Back = 1, Esc = 2 };

struct ColourSet {
  int16_t DisplayKind = 7;
  int16_t BarColour = 113;
  int16_t BoxColour = 48;
  int16_t ItemColour = 49;
  int16_t InactiveColour = 56;
  int16_t HighlightColour = 79;
  int16_t TextColour = 3;
  bool MousePresent = false;

  static ColourSet Colour() { return {}; }
  static ColourSet Mono() { return {7, 112, 112, 112, 116, 15, 7, false}; }
};

struct Ui {
  explicit Ui(Console& console) : con(console) {}

  Console& con;
  ColourSet colours;

  // Hooks the program fills in; each does nothing until then.
  std::function<void()> showStatus;             // redraw the status line
  std::function<void(char)> flipToggle;         // Alt-P/A/D/L/Z
  std::function<void()> area;                   // F4 in an entry field
  std::function<void()> viewPlot;               // F10 in an entry field
  std::function<int()> curPt;                   // the current point, for "+"

  void ShowStatus() {
    if (showStatus) showStatus();
  }
};

}  // namespace platrix
