// The vertical pick list: a double-framed list box at the cursor with a highlight bar, a scroll
// bar when it is longer than the room below, letter search and the mouse.
#pragma once

#include <string>
#include <vector>

#include "core/keys.h"
#include "ui/ui.h"

namespace platrix {

// Actions of the pick list.
enum PickActionCode : int {
  kPickModal = 0,
  kPickDraw = 1,
  kPickPoll = 3,
  kPickDone = 4,
  kPickClose = 5
};

// What a list leaves in its key after F10: the one-character text of that key's scan code.
inline const std::string kListF10Key(1, static_cast<char>(keys::kF10));

// One list box. Modal use: one Run with action 0. Polled use: Run with 1, then with the
// returned 3 until it comes back as 4. Display-only: Run with 1 and choice 0, then with 5.
// The box keeps what it saved from the screen between calls.
class PickList {
 public:
  explicit PickList(Ui& ui) : ui_(ui) {}

  // items[0] is line 1. choice is 1-based (0 = no highlight). bottom 0 = row 24.
  // key gets Enter, Esc, or the one-character text of code 68 after F10; in polled use it is
  // the key handled by that call ("" when none came).
  void Run(const std::vector<std::string>& items, int& choice, int width, int& bottom,
           std::string& key, int& action);

  // Where the box stands, for callers that write a title on its frame.
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Last() const { return last_; }
  int Right() const { return left_ + width_ + 3; }
  int First() const { return first_; }  // lines above the window
  bool Scrolls() const { return scrolls_; }
  bool Open() const { return open_; }

 private:
  // What the left button is over.
  enum class Zone {
    Outside,
    Frame,
    List,
    UpArrow,
    DownArrow,
    BarAbove,
    BarBelow,
    Thumb,
    Above,
    Below
  };

  void Draw(int bottom);
  void Close();
  void Step();  // one key or nothing, then the mouse
  void HandleKey(const std::string& k);
  void End(const std::string& k);

  bool IsSeparator(int line) const;
  bool SeparatorAtRow(int row) const;  // the line shown on a screen row
  void Search(unsigned char c);
  void StepUp();
  void StepDown();
  void PageUp();
  void PageDown();
  void Moved();  // scroll to the highlight, redraw lines, thumb and highlight
  void DrawLines();
  void DrawThumb();
  void DrawHighlight();
  int ScrollColour() const;

  void MouseStep();
  Zone ZoneAt(int row, int col) const;
  void Press(int row, int col);
  void Held(int row, int col);
  void Release(int row, int col);
  void PointAt(int row);
  // The key a held button repeats over a zone: Up over the up arrow and above the list, Down
  // over the down arrow and below it; "" elsewhere.
  static std::string RepeatKeyFor(Zone z);
  void Repeat(const std::string& k);
  void DragTo(int row);
  void FreeMouse();

  Ui& ui_;
  const std::vector<std::string>* items_ = nullptr;
  int choice_ = 0;
  bool modal_ = false;
  bool ended_ = false;
  std::string key_;

  // Geometry, fixed when the box is drawn.
  int left_ = 0, top_ = 0, last_ = 0, rows_ = 0, count_ = 0, first_ = 0, width_ = 0;
  bool scrolls_ = false;
  int highlightRow_ = 0, thumbRow_ = 0;  // screen rows painted as highlight and thumb

  bool open_ = false;
  RectBuffer saved_;
  int savedTop_ = 0, savedLeft_ = 0, savedBottom_ = 0, savedRight_ = 0;

  // The left button from a press until its release.
  bool pressed_ = false, pressInside_ = false, confined_ = false, dragging_ = false;
  // The press fell on a separator and the highlight has not moved since: a click there is
  // no choice.
  bool separatorClick_ = false;
  int dragRow_ = 0;
  std::string repeatKey_;
  long nextRepeat_ = 0;
};

// A modal choice in one call; returns the key that ended it. Nobody else could close the box,
// so after F10 it is taken down here too.
std::string RunPickList(Ui& ui, const std::vector<std::string>& items, int& choice, int width,
                        int bottom = 0);

}  // namespace platrix
