// The linework editor: lines and curves typed as point numbers on the viewer's help row, added
// to or removed from the store and drawn (or wiped) on the plot at once.
#pragma once

#include <string>

#include "viewer/plotview.h"

namespace platrix {

class App;
class Canvas;
class Console;
class Store;

class LineworkEditor {
 public:
  LineworkEditor(Console& con, Store& store, Canvas& canvas, int promptRow, int textColour,
                 PlotMode mode);

  // The whole prompt row from the editor's state.
  void ShowPrompt();
  // A key that is not one of the viewer's own. False when the viewer is to close.
  bool HandleKey(const std::string& key);
  PlotMode Mode() const { return mode_; }

 private:
  enum class Field { From, To, End };
  struct Message {
    const char* text;
    int col;
  };

  std::string& Typed();
  int TypedCol() const;
  void ShowField(int col, const std::string& text, int width);
  void TypeCharacter(char ch);
  void Backspace();
  bool Escape();
  void Enter();
  void EnterFrom();
  void EnterTo();
  void EnterEnd();
  // The chain goes on from p: it becomes the current point and the next from point.
  void ChainTo(int p);
  void ShowMessage(const Message& m);
  bool Exists(int n) const;

  Console& con_;
  Store& store_;
  Canvas& canvas_;
  int row_;
  int colour_;
  PlotMode mode_;
  Field field_ = Field::From;
  std::string fromText_, toText_, endText_;
  int fromPt_ = 0;
  int radiusPt_ = 0;
};

// "Draw lines" and "Erase lines": the viewer opened with the editor running.
void DrawLines(App& app);
void EraseLines(App& app);

}  // namespace platrix
