// The terminal front end: ncursesw in raw mode, xterm mouse, 16 colours, code page 437 shown
// as Unicode, only changed cells sent.
#pragma once

#include <memory>
#include <string>

#include "platform/frontend.h"

namespace platrix {

class TerminalFrontend : public Frontend {
 public:
  struct Options {
    int displayKind = -1;  // -1: colour terminal -> 7, else monochrome (also with NO_COLOR)
    bool mouse = true;
  };
  // Takes over the terminal; throws std::runtime_error when there is none.
  explicit TerminalFrontend(Options options);
  ~TerminalFrontend() override;

  InputEvent Poll(Screen& screen) override;
  void Pause(Screen& screen, int ticks) override;
  long Ticks() override;
  std::tm Now() override;
  void Tone(const std::string& notes) override;
  int DisplayKind() override;
  bool MousePresent() override;
  void Present(Screen& screen) override;
  void Shutdown(Screen& screen) override;
  bool Headless() const override { return false; }

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace platrix
