// The terminal front end: ncursesw in raw mode for the keys, the mouse and the terminal's
// description; the cells it writes itself, only those that changed, in 16 colours with code
// page 437 shown as Unicode.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/frontend.h"

namespace platrix {

// How one attribute byte is shown on a terminal with the given number of colours (16 or more,
// 8, or 0 for none). Colours are curses numbers (red 1, blue 4); bit 7 is a bright background.
struct TermColour {
  int pair = 0;  // the colour pair set up for (fg, bg); 0 without colours
  int fg = 7;
  int bg = 0;
  bool bold = false;     // the bright foreground on an 8-colour terminal
  bool reverse = false;  // a lit background on a terminal without colours
  // Without colours: a foreground that would not be told apart otherwise (the disabled menu
  // items' red on grey, the shadow's dark grey) shows in the terminal's dim rendition.
  bool dim = false;
};
TermColour ColourForAttr(uint8_t attr, int colours);

// The SGR code that shows TermColour::dim: 2 (faint) where the terminal has it, 4 (underline)
// where it has only that, 0 where it has neither.
inline constexpr int kSgrDim = 2;
inline constexpr int kSgrUnderline = 4;

// The same as one SGR sequence that sets everything from scratch.
std::string SgrForAttr(uint8_t attr, int colours, int dimCode = kSgrDim);

// The shortest SGR sequence that turns the terminal's attribute from into to: only the colours
// that differ when nothing has to be switched off, else the whole of SgrForAttr; "" when the two
// look the same. from is -1 when the terminal's attribute is not known.
std::string SgrBetween(int from, uint8_t to, int colours, int dimCode = kSgrDim);

class TerminalFrontend : public Frontend {
 public:
  struct Options {
    int displayKind = -1;  // -1: colour terminal -> 7, else monochrome (also with NO_COLOR)
    bool mouse = true;
    // The streams of the terminal; null for standard input and output, which must then be a
    // terminal. Others (a file, a pipe) are driven as they are, without the terminal queries
    // and the signal handlers.
    std::FILE* in = nullptr;
    std::FILE* out = nullptr;
    std::string term;  // the terminal type; empty for $TERM
    // Ask the terminal what it has (the graphics protocols, the cell size) also when the streams
    // are not a terminal, as the tests driving a pipe do.
    bool askTerminal = false;
  };
  // Takes over the terminal; throws std::runtime_error when there is none.
  explicit TerminalFrontend(Options options);
  ~TerminalFrontend() override;
  TerminalFrontend(const TerminalFrontend&) = delete;
  TerminalFrontend& operator=(const TerminalFrontend&) = delete;

  InputEvent Poll(Screen& screen) override;
  InputEvent WaitInput(Screen& screen) override;
  void Pause(Screen& screen, int ticks) override;
  bool KeyWaiting() override;
  long Ticks() override;
  std::tm Now() override;
  void Tone(const std::string& notes) override;
  int DisplayKind() override;
  bool MousePresent() override;
  void Present(Screen& screen) override;
  void Shutdown(Screen& screen) override;
  void Suspend(Screen& screen, bool clear) override;
  void Resume(Screen& screen) override;
  int WaitChild(int pid) override;
  bool Headless() const override { return false; }

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace platrix
