// The machine below the console: a terminal, or a key script with a virtual clock.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

namespace platrix {

// The terminal went away (SIGHUP) or the program was told to stop (SIGTERM). Thrown from the
// next wait for input, so that the program can keep its unsaved work on the way out; the
// program then ends as the signal would have ended it.
struct StopRequested : std::runtime_error {
  explicit StopRequested(int sig) : std::runtime_error("stopped by a signal"), signal(sig) {}
  int signal;
  bool unsaved = false;  // the store held work never saved
  std::string savedTo;   // where that work went; "" when it could not be written
};

inline constexpr int kRows = 25;
inline constexpr int kCols = 80;

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 7;
  bool operator==(const Cell&) const = default;
};

enum class CursorShape { Underline, Block };

class PixelSource;

// A text a picture carries for the presenters whose dots are too coarse for its small print (the
// point numbers next to their crosses): where it belongs, as a pixel of the picture, and its
// colour (0 to 15).
struct PictureLabel {
  int x = 0;
  int y = 0;
  std::string text;
  uint8_t colour = 15;
};

// A picture shown instead of the text screen while the plot viewer is open.
class GraphicsView {
 public:
  virtual ~GraphicsView() = default;
  virtual bool WritePng(const std::string& path) const = 0;
  // The pixels, for the terminal presenters.
  virtual const PixelSource& Pixels() const = 0;
  // The canvas's text rows (code page 437) and their attributes, for snapshots.
  virtual int TextRowCount() const = 0;
  virtual std::string TextRow(int row) const = 0;  // row from 1
  virtual std::string AttrRow(int row) const = 0;  // 80 attribute bytes
  // The labels, in the order they were drawn.
  virtual std::vector<PictureLabel> Labels() const { return {}; }
};

// What the front end presents: the grid of cells, the cursor, and an optional picture.
struct Screen {
  std::array<Cell, kRows * kCols> cells{};
  std::array<bool, kRows * kCols> dirty{};
  int cursorRow = 1;
  int cursorCol = 1;
  bool cursorVisible = false;
  CursorShape cursorShape = CursorShape::Underline;
  const GraphicsView* graphics = nullptr;
  bool graphicsChanged = false;

  Cell& at(int row, int col) { return cells[(row - 1) * kCols + (col - 1)]; }
  const Cell& at(int row, int col) const { return cells[(row - 1) * kCols + (col - 1)]; }
};

// One thing read from the input: nothing, a key string, or the mouse's new state.
struct InputEvent {
  enum class Kind { None, Key, Mouse } kind = Kind::None;
  std::string key;
  int pixelX = 0;  // pixels, 8 to a text cell
  int pixelY = 0;
  int buttons = 0;  // 1 left, 2 right
};

class Frontend {
 public:
  virtual ~Frontend() = default;

  // One input poll: a waiting event at once, else present the screen and wait at most a tick.
  virtual InputEvent Poll(Screen& screen) = 0;
  // The same, but sleeping until input comes however long that takes: for the waits where
  // nothing on the screen depends on the clock (the menu bar, an entry field, the plot viewer),
  // so that an idle program does not wake up every tick.
  virtual InputEvent WaitInput(Screen& screen) { return Poll(screen); }
  // True when a key is waiting, without taking it or waiting for one (and without ending a
  // key script): long drawings look at it between items.
  virtual bool KeyWaiting() { return false; }
  // Let the given number of ticks pass (the screen is presented first).
  virtual void Pause(Screen& screen, int ticks) = 0;
  // Clock ticks of 1/18.2 second since the front end started.
  virtual long Ticks() = 0;
  // The wall-clock date and time (the report header).
  virtual std::tm Now() = 0;
  // A tone in the program's music notation ("L32O4E").
  virtual void Tone(const std::string& notes) = 0;
  // 3 CGA, 5 EGA, 7 VGA colour; anything else is monochrome.
  virtual int DisplayKind() = 0;
  virtual bool MousePresent() = 0;
  // Put the screen on the terminal now (before the program leaves it, for instance).
  virtual void Present(Screen& screen) = 0;
  // Leave the terminal as it was found (idempotent).
  virtual void Shutdown(Screen& screen) = 0;
  // Give the terminal to another program for a while (the normal screen, cooked mode, no mouse
  // reporting; cleared first when asked), and take it back again: Resume repaints the whole
  // screen at the next present.
  virtual void Suspend(Screen& screen, bool clear) = 0;
  virtual void Resume(Screen& screen) = 0;
  // Waits until the child process given the terminal ends and returns its wait status. A stop
  // signal taken meanwhile is passed on to it; the stop itself comes at the next wait for input.
  virtual int WaitChild(int pid) = 0;
  virtual bool Headless() const = 0;
};

}  // namespace platrix
