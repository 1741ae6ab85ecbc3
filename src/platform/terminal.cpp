#include "platform/terminal.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "platform/picture.h"
#include "platform/termkeys.h"
#include "ui/cp437.h"

namespace platrix {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kTicksPerSecond = 18.2;
constexpr int kTickMs = 55;
// Long enough for Alt+letter to arrive as one burst, short enough that Esc feels immediate.
constexpr int kEscDelayMs = 25;
// How long the terminal may take to answer the start-up queries.
constexpr int kQueryTimeoutMs = 250;

// PC colour numbers (blue 1, red 4) to curses numbers (red 1, blue 4).
constexpr std::array<int, 8> kPcToCurses = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr std::array kSignals = {SIGINT, SIGTERM, SIGHUP,  SIGQUIT, SIGSEGV,
                                 SIGBUS, SIGFPE,  SIGABRT, SIGILL};

constexpr std::string_view kMouseMotionOn = "\x1b[?1002h";
// ncurses turns its own mouse mode off on the way out; this covers the path through a signal
// handler, where ncurses cannot be called, and the motion mode it does not know about.
constexpr std::string_view kMouseOff = "\x1b[?1006l\x1b[?1000l\x1b[?1002l";
constexpr std::string_view kMotionOff = "\x1b[?1002l";
constexpr std::string_view kShapeDefault = "\x1b[0 q";
constexpr std::string_view kShapeUnderline = "\x1b[4 q";
constexpr std::string_view kShapeBlock = "\x1b[2 q";

// What the signal handlers and the exit hook need to put the terminal back. It is the one piece
// of mutable global state: a handler has no other way to reach it. Filled while the handlers
// are disarmed; afterwards only read.
struct RestoreState {
  volatile std::sig_atomic_t armed = 0;
  int inFd = -1;
  int outFd = -1;
  bool haveTermios = false;
  termios saved{};
  std::array<char, 512> bytes{};
  size_t length = 0;
  std::array<struct sigaction, kSignals.size()> previous{};
  bool handlersInstalled = false;
  bool atExitRegistered = false;
};
RestoreState gRestore;

void WriteAll(int fd, const char* data, size_t length) {
  while (length > 0) {
    ssize_t n = ::write(fd, data, length);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    data += n;
    length -= static_cast<size_t>(n);
  }
}

// Async-signal-safe: write(2) and tcsetattr(3) only.
void RestoreFromState() {
  if (!gRestore.armed) return;
  gRestore.armed = 0;
  if (gRestore.outFd >= 0) WriteAll(gRestore.outFd, gRestore.bytes.data(), gRestore.length);
  if (gRestore.haveTermios) tcsetattr(gRestore.inFd, TCSADRAIN, &gRestore.saved);
}

void OnSignal(int sig) {
  int savedErrno = errno;
  RestoreFromState();
  // Die of the same signal, so that the shell and a core dump see what really happened.
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, sig);
  sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  raise(sig);
  errno = savedErrno;
  _exit(128 + sig);
}

void OnExit() {
  RestoreFromState();
}

void InstallHandlers() {
  if (!gRestore.atExitRegistered) {
    std::atexit(OnExit);
    gRestore.atExitRegistered = true;
  }
  if (gRestore.handlersInstalled) return;
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  for (int sig : kSignals) sigaddset(&sa.sa_mask, sig);
  for (size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &sa, &gRestore.previous[i]);
  gRestore.handlersInstalled = true;
}

void RemoveHandlers() {
  gRestore.armed = 0;
  if (!gRestore.handlersInstalled) return;
  for (size_t i = 0; i < kSignals.size(); ++i)
    sigaction(kSignals[i], &gRestore.previous[i], nullptr);
  gRestore.handlersInstalled = false;
}

// A terminfo string capability without its padding ("$<5>"), which only tputs understands;
// "" when the terminal has none.
std::string Capability(const char* name) {
  char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return "";
  std::string out;
  for (const char* p = s; *p; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* close = std::strchr(p, '>');
      if (close) {
        p = close;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

// Wide characters need a UTF-8 character type; the numeric and other categories stay "C" so that
// numbers are written and read with a decimal point whatever the user's locale.
void UseUtf8CharacterType() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

bool HasDeviceAttributes(std::string_view s) {
  for (size_t i = s.find("\x1b[?"); i != std::string_view::npos; i = s.find("\x1b[?", i + 1)) {
    size_t j = i + 3;
    while (j < s.size() && ((s[j] >= '0' && s[j] <= '9') || s[j] == ';')) ++j;
    if (j < s.size() && s[j] == 'c') return true;
  }
  return false;
}

// Asks the cell size and the device attributes (last, so that its answer ends the wait: every
// terminal of the VT100 line answers it) and returns what came back.
std::string QueryTerminal(int inFd, int outFd, const termios& saved) {
  termios quiet = saved;
  quiet.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  quiet.c_cc[VMIN] = 0;
  quiet.c_cc[VTIME] = 0;
  if (tcsetattr(inFd, TCSANOW, &quiet) != 0) return "";
  constexpr std::string_view kQuery = "\x1b[16t\x1b[c";
  WriteAll(outFd, kQuery.data(), kQuery.size());
  std::string reply;
  auto deadline = Clock::now() + std::chrono::milliseconds(kQueryTimeoutMs);
  while (!HasDeviceAttributes(reply)) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    pollfd p{inFd, POLLIN, 0};
    int r = ::poll(&p, 1, static_cast<int>(left.count()));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    char buf[256];
    ssize_t n = ::read(inFd, buf, sizeof buf);
    if (n <= 0) break;
    reply.append(buf, static_cast<size_t>(n));
  }
  tcsetattr(inFd, TCSANOW, &saved);
  return reply;
}

bool NoColorAsked() {
  const char* v = std::getenv("NO_COLOR");
  return v != nullptr && *v != '\0';
}

// DECSCUSR is an xterm sequence; consoles that do not know it print the final "q".
bool KnowsCursorShapes(const std::string& term) {
  if (!Capability("Ss").empty()) return true;
  for (std::string_view plain : {"linux", "vt", "dumb", "ansi", "cons", "sun"})
    if (term.compare(0, plain.size(), plain) == 0) return false;
  return true;
}

std::string CursorTo(int row, int col) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H";
}

struct RawInput {
  bool isCode = false;  // an ncurses key code, else a character
  wint_t value = 0;
};

}  // namespace

TermColour ColourForAttr(uint8_t attr, int colours) {
  const int fg = attr & 15;
  const int bg = attr >> 4;
  TermColour t;
  if (colours >= 16) {
    t.fg = kPcToCurses[fg & 7] + (fg & 8);
    t.bg = kPcToCurses[bg & 7] + (bg & 8);
    t.pair = 1 + t.fg * 16 + t.bg;
  } else if (colours >= 8) {
    t.fg = kPcToCurses[fg & 7];
    t.bg = kPcToCurses[bg & 7];
    t.bold = (fg & 8) != 0;
    t.pair = 1 + t.fg * 8 + t.bg;
  } else {
    t.bold = (fg & 8) != 0;
    t.reverse = (bg & 7) != 0;
  }
  return t;
}

std::string SgrForAttr(uint8_t attr, int colours) {
  TermColour t = ColourForAttr(attr, colours);
  std::string s = "\x1b[0";
  if (t.bold) s += ";1";
  if (t.reverse) s += ";7";
  if (colours >= 8) {
    s += ";" + std::to_string(t.fg < 8 ? 30 + t.fg : 90 + t.fg - 8);
    s += ";" + std::to_string(t.bg < 8 ? 40 + t.bg : 100 + t.bg - 8);
  }
  return s + "m";
}

struct TerminalFrontend::Impl {
  explicit Impl(Options o);
  ~Impl() { Shutdown(); }

  void Shutdown();
  void Present(Screen& s);
  InputEvent Poll(Screen& s);
  bool KeyWaiting();
  void WriteRaw(std::string_view text);

 private:
  void SetUpColours();
  void BuildRestoreBytes();
  bool RawNext(int timeoutMs, RawInput& in);
  bool Next(int timeoutMs, InputEvent& ev);
  std::string ReadEscape();
  bool ReadMouse(InputEvent& ev);
  void PresentText(Screen& s);
  void PresentGraphics(Screen& s, int rows, int cols);
  void PresentNotice(int rows, int cols);
  void PutCell(int row, int col, Cell cell);
  void SetCursor(bool visible);
  void SetShape(CursorShape shape);

 public:
  Options opt;
  std::FILE* in = nullptr;
  std::FILE* out = nullptr;
  int inFd = -1;
  int outFd = -1;
  bool tty = false;
  bool open = false;
  Clock::time_point start = Clock::now();
  bool hasColours = false;
  int colours = 0;
  bool mouseOk = false;

 private:
  SCREEN* screen_ = nullptr;
  WINDOW* input_ = nullptr;  // a pad: reading from it never refreshes the screen
  std::string term_;
  std::string savedCtype_;
  termkeys::NamedCodes named_;
  std::deque<RawInput> pending_;
  std::optional<InputEvent> pendingMouse_;
  int held_ = 0;

  bool fullRepaint_ = true;
  bool noticeShown_ = false;
  int cursorState_ = -1;
  int shapeSent_ = -1;
  bool shapes_ = false;

  bool sixel_ = false;
  int cellWidth_ = 0;
  int cellHeight_ = 0;
  bool inGraphics_ = false;
  const GraphicsView* shownGraphics_ = nullptr;
  bool bottomValid_ = false;
  std::string bottomText_;
  std::string bottomAttr_;
};

TerminalFrontend::Impl::Impl(Options o) : opt(std::move(o)) {
  in = opt.in ? opt.in : stdin;
  out = opt.out ? opt.out : stdout;
  inFd = fileno(in);
  outFd = fileno(out);
  tty = inFd >= 0 && outFd >= 0 && isatty(inFd) && isatty(outFd);
  if (!opt.in && !opt.out && !tty)
    throw std::runtime_error(
        "standard input and output are not a terminal (--keys FILE runs without one)");
  term_ = opt.term;
  if (term_.empty()) {
    const char* t = std::getenv("TERM");
    if (t == nullptr || *t == '\0') throw std::runtime_error("TERM is not set");
    term_ = t;
  }
  const char* ctype = std::setlocale(LC_CTYPE, nullptr);
  savedCtype_ = ctype ? ctype : "C";
  UseUtf8CharacterType();

  std::string typedAhead;
  const char* forced = std::getenv("PLATRIX_GRAPHICS");
  std::string_view graphics = forced ? forced : "";
  if (tty) {
    gRestore.armed = 0;
    gRestore.inFd = inFd;
    gRestore.outFd = outFd;
    gRestore.haveTermios = tcgetattr(inFd, &gRestore.saved) == 0;
    gRestore.length = 0;
    // Ours go in before ncurses starts, so that it leaves SIGINT and SIGTERM to us.
    InstallHandlers();
    gRestore.armed = 1;
    if (gRestore.haveTermios && (graphics.empty() || graphics == "sixel")) {
      std::string reply = QueryTerminal(inFd, outFd, gRestore.saved);
      sixel_ = termkeys::RepliesSixel(reply);
      termkeys::RepliesCellSize(reply, cellWidth_, cellHeight_);
      typedAhead = termkeys::StripReplies(reply);
    }
  }
  if (graphics == "sixel") sixel_ = true;
  if (graphics == "braille") sixel_ = false;

  screen_ = newterm(term_.c_str(), out, in);
  if (screen_ == nullptr) {
    RemoveHandlers();
    std::setlocale(LC_CTYPE, savedCtype_.c_str());
    throw std::runtime_error("cannot drive a terminal of type \"" + term_ + "\"");
  }
  set_term(screen_);
  raw();
  noecho();
  nonl();
  set_escdelay(kEscDelayMs);
  intrflush(stdscr, FALSE);
  input_ = newpad(1, 1);
  keypad(input_, TRUE);
  meta(input_, TRUE);
  for (const auto& k : termkeys::NamedKeys()) {
    std::string seq = Capability(k.capability);
    if (seq.empty()) continue;
    int code = key_defined(seq.c_str());
    if (code > 0) named_.emplace_back(code, k.scan);
  }
  hasColours = has_colors();
  if (hasColours && !NoColorAsked()) SetUpColours();
  if (opt.mouse) {
    mmask_t want = BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON3_PRESSED | BUTTON3_RELEASED |
                   REPORT_MOUSE_POSITION;
    mouseOk = mousemask(want, nullptr) != 0 && has_mouse();
    mouseinterval(0);  // presses and releases as they come; the program counts clicks itself
  }
  shapes_ = KnowsCursorShapes(term_);
  if (tty) BuildRestoreBytes();

  // The first refresh clears the screen and sends ncurses' own mouse mode; motion reporting
  // must come after it, or that mode would replace it.
  leaveok(stdscr, TRUE);
  wnoutrefresh(stdscr);
  doupdate();
  if (mouseOk) WriteRaw(kMouseMotionOn);
  open = true;

  for (size_t pos = 0; pos < typedAhead.size();)
    pending_.push_back({false, static_cast<wint_t>(DecodeUtf8(typedAhead, pos))});
}

void TerminalFrontend::Impl::SetUpColours() {
  start_color();
  // Every cell names its pair, so pair 0 may be the terminal's own colours; ncurses returns to
  // pair 0 after each update, and that is cheapest when it is the default.
  use_default_colors();
  if (COLORS >= 16 && COLOR_PAIRS > 16 * 16)
    colours = 16;
  else if (COLORS >= 8 && COLOR_PAIRS > 8 * 8)
    colours = 8;
  else
    return;
  const int n = colours == 16 ? 16 : 8;
  for (int fg = 0; fg < n; ++fg)
    for (int bg = 0; bg < n; ++bg) init_pair(static_cast<short>(1 + fg * n + bg), fg, bg);
  // Outside the 80 x 25 grid the terminal shows what an unused part of the PC screen showed.
  cchar_t blank;
  wchar_t space[2] = {L' ', 0};
  setcchar(&blank, space, A_NORMAL, static_cast<short>(ColourForAttr(7, colours).pair), nullptr);
  wbkgrndset(stdscr, &blank);
}

void TerminalFrontend::Impl::BuildRestoreBytes() {
  std::string s =
      Capability("sgr0") + Capability("cnorm") + Capability("rmkx") + Capability("rmcup");
  if (shapes_) s += kShapeDefault;
  if (mouseOk) s += kMouseOff;
  gRestore.armed = 0;
  gRestore.length = std::min(s.size(), gRestore.bytes.size());
  std::memcpy(gRestore.bytes.data(), s.data(), gRestore.length);
  gRestore.armed = 1;
}

void TerminalFrontend::Impl::WriteRaw(std::string_view text) {
  // ncurses has flushed its own buffer by the time this runs (doupdate, curs_set and beep all
  // flush), so going through the same stream keeps the order.
  if (text.empty()) return;
  std::fwrite(text.data(), 1, text.size(), out);
  std::fflush(out);
}

void TerminalFrontend::Impl::Shutdown() {
  if (!open) return;
  open = false;
  set_term(screen_);
  if (mouseOk) mousemask(0, nullptr);
  SetCursor(true);
  endwin();
  std::string tail;
  if (shapes_) tail += kShapeDefault;
  if (mouseOk) tail += kMotionOff;
  WriteRaw(tail);
  if (input_) delwin(input_);
  input_ = nullptr;
  delscreen(screen_);
  screen_ = nullptr;
  if (tty) RemoveHandlers();
  std::setlocale(LC_CTYPE, savedCtype_.c_str());
}

// ---- Input

bool TerminalFrontend::Impl::RawNext(int timeoutMs, RawInput& r) {
  if (!pending_.empty()) {
    r = pending_.front();
    pending_.pop_front();
    return true;
  }
  wtimeout(input_, timeoutMs);
  wint_t ch = 0;
  int rc = wget_wch(input_, &ch);
  if (rc == ERR) return false;
  r = {rc == KEY_CODE_YES, ch};
  return true;
}

std::string TerminalFrontend::Impl::ReadEscape() {
  std::string seq = "\x1b";
  std::vector<RawInput> burst;  // what was read after the Esc, in order
  RawInput r;
  for (;;) {
    termkeys::EscapeResult res = termkeys::ParseEscape(seq, false);
    bool more = res.needMore && seq.size() < 64 && RawNext(0, r);
    if (more && (r.isCode || r.value >= 128)) {
      burst.push_back(r);  // not part of any sequence: read on its own afterwards
      more = false;
    }
    if (!more) {
      if (res.needMore) res = termkeys::ParseEscape(seq, true);
      // Everything after the sequence goes back to be read as keys of their own.
      size_t used = res.length > 0 ? res.length - 1 : 0;
      pending_.insert(pending_.begin(),
                      burst.begin() + static_cast<long>(std::min(used, burst.size())), burst.end());
      return res.key;
    }
    burst.push_back(r);
    seq += static_cast<char>(r.value);
  }
}

bool TerminalFrontend::Impl::ReadMouse(InputEvent& ev) {
  MEVENT me{};
  if (getmouse(&me) != OK) return false;
  const int before = held_;
  held_ = termkeys::MouseButtonsAfter(me.bstate, held_);
  ev.kind = InputEvent::Kind::Mouse;
  ev.pixelX = std::clamp(me.x, 0, kCols - 1) * 8;
  ev.pixelY = std::clamp(me.y, 0, kRows - 1) * 8;
  // A press and release reported as one click: show the press first, the release next.
  int clicked = 0;
  if (me.bstate & (BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED | BUTTON1_TRIPLE_CLICKED)) clicked |= 1;
  if (me.bstate & (BUTTON3_CLICKED | BUTTON3_DOUBLE_CLICKED | BUTTON3_TRIPLE_CLICKED)) clicked |= 2;
  clicked &= ~held_;
  if (clicked) {
    ev.buttons = before | clicked;
    InputEvent release = ev;
    release.buttons = held_;
    pendingMouse_ = release;
  } else {
    ev.buttons = held_;
  }
  return true;
}

bool TerminalFrontend::Impl::Next(int timeoutMs, InputEvent& ev) {
  if (pendingMouse_) {
    ev = *pendingMouse_;
    pendingMouse_.reset();
    return true;
  }
  RawInput r;
  if (!RawNext(timeoutMs, r)) return false;
  std::string key;
  if (r.isCode) {
    if (r.value == KEY_RESIZE) {
      fullRepaint_ = true;
      noticeShown_ = false;
      inGraphics_ = false;
      return false;
    }
    if (r.value == KEY_MOUSE) return mouseOk && ReadMouse(ev);
    key = termkeys::FromKeyCode(static_cast<int>(r.value), named_);
  } else if (r.value == 27) {
    key = ReadEscape();
  } else {
    key = termkeys::FromChar(static_cast<char32_t>(r.value));
  }
  if (key.empty()) return false;
  ev = InputEvent{};
  ev.kind = InputEvent::Kind::Key;
  ev.key = std::move(key);
  return true;
}

bool TerminalFrontend::Impl::KeyWaiting() {
  if (!open) return false;
  if (pendingMouse_ || !pending_.empty()) return true;
  RawInput r;
  if (!RawNext(0, r)) return false;
  pending_.push_back(r);
  return true;
}

InputEvent TerminalFrontend::Impl::Poll(Screen& s) {
  InputEvent ev;
  if (!open) return ev;
  if (Next(0, ev)) return ev;
  Present(s);
  if (Next(kTickMs, ev)) return ev;
  return InputEvent{};
}

// ---- Output

void TerminalFrontend::Impl::PutCell(int row, int col, Cell cell) {
  TermColour t = ColourForAttr(cell.attr, colours);
  attr_t a = A_NORMAL;
  if (t.bold) a |= A_BOLD;
  if (t.reverse) a |= A_REVERSE;
  wchar_t text[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.ch)), 0};
  cchar_t cc;
  setcchar(&cc, text, a, static_cast<short>(t.pair), nullptr);
  mvwadd_wch(stdscr, row, col, &cc);
}

void TerminalFrontend::Impl::SetCursor(bool visible) {
  int want = visible ? 1 : 0;
  if (want == cursorState_) return;
  curs_set(want);
  cursorState_ = want;
}

void TerminalFrontend::Impl::SetShape(CursorShape shape) {
  int want = static_cast<int>(shape);
  if (!shapes_ || want == shapeSent_) return;
  WriteRaw(shape == CursorShape::Block ? kShapeBlock : kShapeUnderline);
  shapeSent_ = want;
}

void TerminalFrontend::Impl::PresentNotice(int rows, int cols) {
  if (noticeShown_) return;
  std::string msg = "PLATRIX needs a terminal of at least 80 x 25; this one is " +
                    std::to_string(cols) + " x " + std::to_string(rows);
  werase(stdscr);
  clearok(curscr, TRUE);
  int row = 0;
  for (size_t i = 0; i < msg.size() && row < rows && cols > 0; i += static_cast<size_t>(cols))
    mvwaddnstr(stdscr, row++, 0, msg.c_str() + i, cols);
  leaveok(stdscr, TRUE);
  wnoutrefresh(stdscr);
  doupdate();
  SetCursor(false);
  noticeShown_ = true;
  fullRepaint_ = true;
  inGraphics_ = false;
}

void TerminalFrontend::Impl::PresentText(Screen& s) {
  if (inGraphics_) {
    inGraphics_ = false;
    fullRepaint_ = true;
  }
  if (fullRepaint_) {
    werase(stdscr);
    clearok(curscr, TRUE);
    s.dirty.fill(true);
    fullRepaint_ = false;
  }
  for (int row = 0; row < kRows; ++row)
    for (int col = 0; col < kCols; ++col) {
      size_t i = static_cast<size_t>(row * kCols + col);
      if (!s.dirty[i]) continue;
      PutCell(row, col, s.cells[i]);
      s.dirty[i] = false;
    }
  if (s.cursorVisible) {
    leaveok(stdscr, FALSE);
    wmove(stdscr, s.cursorRow - 1, s.cursorCol - 1);
  } else {
    leaveok(stdscr, TRUE);  // no cursor moves for a cursor nobody sees
  }
  wnoutrefresh(stdscr);
  doupdate();
  SetCursor(s.cursorVisible);
  SetShape(s.cursorShape);
}

void TerminalFrontend::Impl::PresentGraphics(Screen& s, int rows, int cols) {
  const GraphicsView& view = *s.graphics;
  std::string o;
  if (!inGraphics_ || fullRepaint_) {
    // From here on ncurses no longer knows what the screen shows; the way back repaints all.
    SetCursor(false);
    o += "\x1b[0m\x1b[H\x1b[2J";
    bottomValid_ = false;
  }
  if (!inGraphics_ || fullRepaint_ || s.graphicsChanged || shownGraphics_ != s.graphics) {
    const PixelSource& pixels = view.Pixels();
    const int pictureRows = rows - 1;
    if (sixel_) {
      int cw = cellWidth_, ch = cellHeight_;
      winsize ws{};
      if (ioctl(outFd, TIOCGWINSZ, &ws) == 0 && ws.ws_xpixel > 0 && ws.ws_ypixel > 0 &&
          ws.ws_col > 0 && ws.ws_row > 0) {
        cw = ws.ws_xpixel / ws.ws_col;
        ch = ws.ws_ypixel / ws.ws_row;
      }
      if (cw <= 0 || ch <= 0) cw = 8, ch = 16;
      // Sixel bands are 6 pixels high; a picture reaching the bottom row would scroll it away.
      const int height = pictureRows * ch / 6 * 6;
      o += "\x1b[1;1H";
      o += EncodeSixel(pixels, cols * cw, height);
    } else {
      o += EncodeBraille(pixels, cols, pictureRows, 1);
    }
    o += "\x1b[0m";
    inGraphics_ = true;
    fullRepaint_ = false;
    shownGraphics_ = s.graphics;
    s.graphicsChanged = false;
  }
  const int textRow = view.TextRowCount();
  std::string text = textRow > 0 ? view.TextRow(textRow) : std::string();
  std::string attrs = textRow > 0 ? view.AttrRow(textRow) : std::string();
  if (!bottomValid_ || text != bottomText_ || attrs != bottomAttr_) {
    o += CursorTo(rows, 1);
    const size_t n = std::min<size_t>(text.size(), kCols);
    int last = -1;
    for (size_t i = 0; i < n; ++i) {
      int a = i < attrs.size() ? static_cast<uint8_t>(attrs[i]) : 7;
      if (a != last) o += SgrForAttr(static_cast<uint8_t>(a), colours);
      last = a;
      AppendUtf8(o, Cp437ToUnicode(static_cast<uint8_t>(text[i])));
    }
    o += "\x1b[0m";
    // Erasing from the last column would take its character too.
    if (static_cast<int>(n) < cols) o += "\x1b[K";
    bottomText_ = text;
    bottomAttr_ = attrs;
    bottomValid_ = true;
  }
  if (s.cursorVisible) o += CursorTo(rows, std::clamp(s.cursorCol, 1, cols));
  WriteRaw(o);
  SetCursor(s.cursorVisible);
  SetShape(s.cursorShape);
}

void TerminalFrontend::Impl::Present(Screen& s) {
  if (!open) return;
  int rows = 0, cols = 0;
  getmaxyx(stdscr, rows, cols);
  if (rows < kRows || cols < kCols) {
    PresentNotice(rows, cols);
    return;
  }
  noticeShown_ = false;
  if (s.graphics)
    PresentGraphics(s, rows, cols);
  else
    PresentText(s);
}

// ---- The front end

TerminalFrontend::TerminalFrontend(Options options)
    : impl_(std::make_unique<Impl>(std::move(options))) {}

TerminalFrontend::~TerminalFrontend() = default;

bool TerminalFrontend::KeyWaiting() { return impl_->KeyWaiting(); }

InputEvent TerminalFrontend::Poll(Screen& screen) {
  return impl_->Poll(screen);
}

void TerminalFrontend::Pause(Screen& screen, int ticks) {
  impl_->Present(screen);
  if (ticks <= 0) return;
  // A plain sleep: keys typed meanwhile stay in the terminal's queue for the next read.
  auto length = std::chrono::duration<double>(ticks / kTicksPerSecond);
  std::this_thread::sleep_until(Clock::now() + std::chrono::duration_cast<Clock::duration>(length));
}

long TerminalFrontend::Ticks() {
  std::chrono::duration<double> since = Clock::now() - impl_->start;
  return static_cast<long>(since.count() * kTicksPerSecond);
}

std::tm TerminalFrontend::Now() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

void TerminalFrontend::Tone(const std::string&) {
  if (impl_->open) beep();
}

int TerminalFrontend::DisplayKind() {
  if (impl_->opt.displayKind >= 0) return impl_->opt.displayKind;
  return impl_->hasColours && !NoColorAsked() ? 7 : 0;
}

bool TerminalFrontend::MousePresent() {
  return impl_->mouseOk && impl_->opt.mouse;
}

void TerminalFrontend::Present(Screen& screen) {
  impl_->Present(screen);
}

void TerminalFrontend::Shutdown(Screen&) {
  impl_->Shutdown();
}

}  // namespace platrix
