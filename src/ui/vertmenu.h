// The vertical pick list: a double-framed list box at the cursor with a highlight bar, a scroll
// bar when it is longer than the room below, letter search and the mouse.
#pragma once

#include <string>
#include <vector>

#include "ui/ui.h"

namespace platrix {

// Actions of the pick list.
enum PickActionCode : int { kPickModal = 0, kPickDraw = 1, kPickPoll = 3, kPickDone = 4, kPickClose = 5 };

// One list box. Modal use: one Run with action 0. Polled use: Run with 1, then with the
// returned 3 until it comes back as 4. Display-only: Run with 1 and choice 0, then with 5.
// The box keeps what it saved from the screen between calls.
class PickList {
 public:
  explicit PickList(Ui& ui) : ui_(ui) {}

  // items[0] is line 1. choice is 1-based (0 = no highlight). bottom 0 = row 24.
  // key gets Enter, Esc, or the one-character text of code 68 after F10.
  void Run(const std::vector<std::string>& items, int& choice, int width, int& bottom,
           std::string& key, int& action);

 private:
  struct State;
  Ui& ui_;
  // Geometry and the saved screen while the box is up.
  int left_ = 0, top_ = 0, last_ = 0, rows_ = 0, count_ = 0, first_ = 0, width_ = 0;
  int prevChoice_ = 0, prevThumb_ = 0;
  bool scrolls_ = false;
  RectBuffer saved_;
  int savedTop_ = 0, savedLeft_ = 0, savedBottom_ = 0, savedRight_ = 0;
};

// A modal choice in one call; returns the key that ended it.
std::string RunPickList(Ui& ui, const std::vector<std::string>& items, int& choice, int width,
                        int bottom = 0);

}  // namespace platrix
