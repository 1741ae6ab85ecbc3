// Provisional: replaced by the ncursesw front end.
#include "platform/terminal.h"

#include <stdexcept>

namespace platrix {

struct TerminalFrontend::Impl {};
TerminalFrontend::TerminalFrontend(Options) {
  throw std::runtime_error("the terminal front end is not built yet");
}
TerminalFrontend::~TerminalFrontend() = default;
InputEvent TerminalFrontend::Poll(Screen&) { return {}; }
void TerminalFrontend::Pause(Screen&, int) {}
long TerminalFrontend::Ticks() { return 0; }
std::tm TerminalFrontend::Now() { return {}; }
void TerminalFrontend::Tone(const std::string&) {}
int TerminalFrontend::DisplayKind() { return 7; }
bool TerminalFrontend::MousePresent() { return false; }
void TerminalFrontend::Present(Screen&) {}
void TerminalFrontend::Shutdown(Screen&) {}

}  // namespace platrix
