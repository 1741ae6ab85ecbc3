#include "platform/terminal.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "core/cp437.h"
#include "platform/picture.h"
#include "platform/signals.h"
#include "platform/termkeys.h"

namespace platrix {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kTicksPerSecond = 18.2;
constexpr int kTickMs = 55;
// Long enough for Alt+letter to arrive as one burst, short enough that Esc feels immediate.
constexpr int kEscDelayMs = termkeys::kEscDelayMs;
// How long the terminal may take to answer the start-up queries.
constexpr int queryTimeoutMs = 250;

// PC colour numbers (blue 1, red 4) to curses numbers (red 1, blue 4).
constexpr std::array<int, 8> kPcToCurses = {0, 4, 2, 6, 1, 5, 3, 7};

// Every signal whose default ends the program puts the terminal back first, then ends it as
// the signal would. SIGPIPE and SIGXFSZ are left out: the programs ignore them
// (IgnoreWriteSignals), so their failures come back as write errors. SIGTERM and SIGHUP
// (kStopSignals) are asked of the program first.
constexpr std::array kSignals = {SIGINT,  SIGQUIT,   SIGSEGV, SIGBUS,  SIGFPE,  SIGABRT,
                                 SIGILL,  SIGTRAP,   SIGSYS,  SIGXCPU, SIGUSR1, SIGUSR2,
                                 SIGALRM, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSTKFLT};
constexpr std::array kStopSignals = {SIGTERM, SIGHUP};
// How long the program has to keep its work after SIGTERM or SIGHUP before SIGALRM ends it.
constexpr unsigned kStopGraceSeconds = 5;
// How long a program given the terminal has to end after each signal passed on to it.
constexpr int kChildGraceMs = 2000;

constexpr mmask_t kMouseEvents =
    BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON3_PRESSED | BUTTON3_RELEASED | REPORT_MOUSE_POSITION;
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
  std::array<struct sigaction, kStopSignals.size()> previousStop{};
  // SIGTERM or SIGHUP taken while the program runs: the next wait for input ends the run.
  volatile std::sig_atomic_t stopSignal = 0;
  // The program the terminal is given to, while it runs (WaitChild); 0 otherwise.
  volatile std::sig_atomic_t childPid = 0;
  // SIGTSTP (from kill; Ctrl-Z comes as a key in raw mode) taken: the next read stops the
  // program. Not caught when the program started with it ignored (no job control).
  volatile std::sig_atomic_t suspendAsked = 0;
  bool catchesSuspend = false;
  struct sigaction previousSuspend {};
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

// Async-signal-safe: write(2), sigaction(2) and tcsetattr(3) only.
void RestoreFromState() {
  if (!gRestore.armed) return;
  gRestore.armed = 0;
  // A program given the terminal may have made its own process group the foreground (a shell
  // does); putting the terminal's modes back from the background must not stop this one.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGTTOU, &ignore, nullptr);
  sigaction(SIGTTIN, &ignore, nullptr);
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

// SIGTERM or SIGHUP: the program is asked to stop at its next wait for input, so that it can
// keep unsaved work; a second one, or one that the program does not take in time, ends it (and
// the program it gave the terminal to, if one runs).
void OnStopSignal(int sig) {
  if (!gRestore.armed || gRestore.stopSignal != 0) {
    if (gRestore.childPid > 0) kill(static_cast<pid_t>(gRestore.childPid), sig);
    OnSignal(sig);
    return;
  }
  gRestore.stopSignal = sig;
  alarm(kStopGraceSeconds);
}

// Where the program waits for input: a stop asked for by a signal ends the run from here.
void ThrowIfSignalled() {
  const int sig = gRestore.stopSignal;
  if (sig == 0) return;
  alarm(0);
  throw StopRequested(sig);
}

void OnExit() {
  RestoreFromState();
}

// Wakes WaitChild when the program it waits for ends.
void OnChildEnded(int) {}

void OnSuspendSignal(int) {
  gRestore.suspendAsked = 1;
}

// SIGTSTP caught (the program stops itself once the terminal is put back), or left to its
// default, which stops the program at once: while another program has the terminal, Ctrl-Z
// there stops both.
void CatchSuspend(bool on) {
  if (!gRestore.catchesSuspend) return;
  struct sigaction sa {};
  sa.sa_handler = on ? OnSuspendSignal : SIG_DFL;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTSTP, &sa, nullptr);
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
  for (int sig : kStopSignals) sigaddset(&sa.sa_mask, sig);
  for (size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &sa, &gRestore.previous[i]);
  sa.sa_handler = OnStopSignal;
  for (size_t i = 0; i < kStopSignals.size(); ++i)
    sigaction(kStopSignals[i], &sa, &gRestore.previousStop[i]);
  // Before ncurses starts, so that it leaves SIGTSTP to us too.
  sigaction(SIGTSTP, nullptr, &gRestore.previousSuspend);
  gRestore.catchesSuspend = gRestore.previousSuspend.sa_handler != SIG_IGN;
  CatchSuspend(true);
  gRestore.handlersInstalled = true;
}

void RemoveHandlers() {
  gRestore.armed = 0;
  if (!gRestore.handlersInstalled) return;
  for (size_t i = 0; i < kSignals.size(); ++i)
    sigaction(kSignals[i], &gRestore.previous[i], nullptr);
  for (size_t i = 0; i < kStopSignals.size(); ++i)
    sigaction(kStopSignals[i], &gRestore.previousStop[i], nullptr);
  if (gRestore.catchesSuspend) sigaction(SIGTSTP, &gRestore.previousSuspend, nullptr);
  gRestore.catchesSuspend = false;
  gRestore.suspendAsked = 0;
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

// Asks whether the kitty graphics protocol is there (a query that shows nothing, where the
// terminal parses such strings at all: not on the plain consoles), the cell size and the device
// attributes (last, so that its answer ends the wait: every terminal of the VT100 line answers
// it) and returns what came back. saved is the terminal's mode, null for streams that are not a
// terminal.
std::string QueryTerminal(int inFd, int outFd, const termios* saved, bool askKitty) {
  if (saved) {
    termios quiet = *saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    quiet.c_cc[VMIN] = 0;
    quiet.c_cc[VTIME] = 0;
    if (tcsetattr(inFd, TCSANOW, &quiet) != 0) return "";
  }
  std::string query = "\x1b[16t\x1b[c";
  if (askKitty)
    query.insert(
        0, "\x1b_Gi=" + std::string(termkeys::kKittyQueryId) + ",s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\");
  WriteAll(outFd, query.data(), query.size());
  std::string reply;
  auto deadline = Clock::now() + std::chrono::milliseconds(queryTimeoutMs);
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
  if (saved) tcsetattr(inFd, TCSANOW, saved);
  return reply;
}

bool NoColorAsked() {
  const char* v = std::getenv("NO_COLOR");
  return v != nullptr && *v != '\0';
}

// The consoles that know none of xterm's additions and print what they do not understand.
bool PlainConsole(std::string_view term) {
  for (std::string_view plain : {"linux", "vt", "dumb", "ansi", "cons", "sun"})
    if (term.compare(0, plain.size(), plain) == 0) return true;
  return false;
}

// DECSCUSR is an xterm sequence; consoles that do not know it print the final "q".
bool KnowsCursorShapes(const std::string& term) {
  return !Capability("Ss").empty() || !PlainConsole(term);
}

std::string CursorTo(int row, int col) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H";
}

// One thing read from the terminal, with when it came; a mouse report comes with its event,
// taken from ncurses at once so that it cannot be confused with a later one.
struct RawInput {
  bool isCode = false;  // an ncurses key code, else a character
  wint_t value = 0;
  long ms = 0;  // since the front end started
  bool haveMouse = false;
  MEVENT mouse{};

  termkeys::TimedInput Timed() const { return {isCode, static_cast<char32_t>(value), ms}; }
};

// The picture without the canvas's bottom text row: that row is shown as text on the terminal's
// bottom line, and drawn as dots above it would only be noise.
class AbovePictureText final : public PixelSource {
 public:
  AbovePictureText(const PixelSource& all, int textRows) : all_(all) {
    const int rowHeight = textRows > 0 ? all.Height() / textRows : 0;
    height_ = std::max(1, all.Height() - rowHeight);
  }
  int Width() const override { return all_.Width(); }
  int Height() const override { return height_; }
  uint8_t Pixel(int x, int y) const override { return all_.Pixel(x, y); }

 private:
  const PixelSource& all_;
  int height_ = 0;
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
    t.reverse = (bg & 7) != 0;
    // Dark grey is dim, not bright. On a lit background black and blue read as the plain
    // reverse video, and every lighter foreground (the disabled items' red) shows dim, so that
    // disabled items do not look like enabled ones.
    t.dim = fg == 8 || (t.reverse && (fg & 7) >= 2);
    t.bold = (fg & 8) != 0 && fg != 8;
  }
  return t;
}

std::string SgrForAttr(uint8_t attr, int colours, int dimCode) {
  TermColour t = ColourForAttr(attr, colours);
  std::string s = "\x1b[0";
  if (t.bold) s += ";1";
  if (t.dim && dimCode) s += ";" + std::to_string(dimCode);
  if (t.reverse) s += ";7";
  if (colours >= 8) {
    s += ";" + std::to_string(t.fg < 8 ? 30 + t.fg : 90 + t.fg - 8);
    s += ";" + std::to_string(t.bg < 8 ? 40 + t.bg : 100 + t.bg - 8);
  }
  return s + "m";
}

std::string SgrBetween(int from, uint8_t to, int colours, int dimCode) {
  if (from < 0) return SgrForAttr(to, colours, dimCode);
  if (from == to) return "";
  const TermColour was = ColourForAttr(static_cast<uint8_t>(from), colours);
  const TermColour now = ColourForAttr(to, colours);
  const bool wasDim = was.dim && dimCode, nowDim = now.dim && dimCode;
  // Switching bold, dim or reverse off takes codes (22, 24, 27) that not every terminal knows;
  // a reset is understood everywhere.
  if ((was.bold && !now.bold) || (was.reverse && !now.reverse) || (wasDim && !nowDim))
    return SgrForAttr(to, colours, dimCode);
  std::string params;
  auto add = [&](int code) {
    if (!params.empty()) params += ';';
    params += std::to_string(code);
  };
  if (now.bold && !was.bold) add(1);
  if (nowDim && !wasDim) add(dimCode);
  if (now.reverse && !was.reverse) add(7);
  if (colours >= 8) {
    if (now.fg != was.fg) add(now.fg < 8 ? 30 + now.fg : 90 + now.fg - 8);
    if (now.bg != was.bg) add(now.bg < 8 ? 40 + now.bg : 100 + now.bg - 8);
  }
  return params.empty() ? "" : "\x1b[" + params + "m";
}

struct TerminalFrontend::Impl {
  explicit Impl(Options o);
  ~Impl() { Shutdown(); }

  void Shutdown();
  void Suspend(bool clear);
  void Resume();
  int WaitChild(int pid);
  void Present(Screen& s);
  InputEvent Poll(Screen& s, bool sleep);
  void Pause(Screen& s, int ticks);
  bool KeyWaiting();
  void WriteRaw(std::string_view text);
  InputEvent Usable(const InputEvent& ev) const;

 private:
  void SetUpColours();
  void BuildRestoreBytes();
  void LeaveScreen();
  void RetakeScreen();
  void StopForJobControl();
  void ForgetShown();
  long NowMs() const;
  void ThrowIfStopped() const;
  bool ReadTerminal(int timeoutMs, RawInput& in);
  bool RawNext(int timeoutMs, RawInput& in);
  bool Next(int timeoutMs, InputEvent& ev);
  std::string ReadEscape(long escMs);
  bool ReadMouse(const RawInput& in, InputEvent& ev);
  void PresentText(Screen& s);
  void PutRows(Screen& s);
  void PutRow(Screen& s, int row);
  bool RowChanged(const Screen& s, int row) const;
  void PresentGraphics(Screen& s);
  void PresentPictureCells(const std::vector<PictureCell>& want, int rows, int cols);
  void PresentNotice();
  void Clear();
  uint32_t Appearance(uint32_t shown) const;
  uint32_t FreedValue(uint8_t fill) const;
  int RowCost(const uint32_t* want, const uint32_t* have) const;
  void ScrollToMatch(Screen& s);
  void ScrollRegion(Screen& s, int top, int bottom, int shift, uint8_t fill);
  void EndRegion();
  bool KeepsRegion() const { return !csrReset_.empty() && !cornerScrolls_; }
  int PutRun(Screen& s, int row, int col, int& runEnd);
  int PutRunFrom(Screen& s, int row, int col, int end, uint32_t look, uint8_t attr);
  bool Put(int row, int col, Cell cell);
  void MoveTo(int row, int col);
  bool Retype(int row, int from, int to, std::string& text) const;
  void SetAttr(uint8_t attr);
  void SetCursor(bool visible);
  void SetShape(CursorShape shape);
  void Flush();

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
  bool suspended = false;
  bool foreground = false;  // this program's process group had the terminal when it was given away

 private:
  SCREEN* screen_ = nullptr;
  WINDOW* input_ = nullptr;  // a pad: reading from it never refreshes the screen
  std::string term_;
  std::string savedCtype_;
  termkeys::NamedCodes named_;
  std::deque<RawInput> pending_;
  bool inputEnded_ = false;  // the terminal's input reached its end: taken as a hang-up
  std::optional<InputEvent> pendingMouse_;
  int held_ = 0;

  bool fullRepaint_ = true;
  bool noticeShown_ = false;
  int cursorState_ = -1;
  int shapeSent_ = -1;
  bool shapes_ = false;

  // What the terminal shows, as far as the front end knows, so that only what differs is sent:
  // each grid cell (character | attribute << 8, or kUnknown), the attribute it draws with (-1
  // unknown), and the cursor (from 1; row 0 when not known, as after the last column, where
  // terminals differ in what the next character does).
  static constexpr uint32_t kUnknown = 0xFFFFFFFF;
  std::array<uint32_t, kRows * kCols> shown_{};
  int sgr_ = -1;
  int curRow_ = 0;
  int curCol_ = 0;
  int rows_ = 0;  // the terminal's size at this present
  int cols_ = 0;
  std::string out_;  // what this present sends, written at once

  std::array<std::string, 256> glyph_;  // code page 437 as UTF-8
  std::array<bool, 256> narrow_{};      // the glyph takes exactly one column
  std::string civis_;
  std::string cnorm_;
  bool bce_ = false;  // clearing fills with the current background colour
  // Writing the bottom right cell scrolls the screen (automatic margins without the VT100's
  // delayed wrap); rmam_/smam_ switch the margins off around it.
  bool cornerScrolls_ = false;
  // Writing the last column leaves the cursor there, the wrap held until the next character (or
  // a carriage return, which drops it): the row written last, and where in out_ that was.
  bool delayedWrap_ = false;
  int wrapRow_ = 0;
  size_t wrapAt_ = std::string::npos;
  std::string rmam_;
  std::string smam_;
  int dimCode_ = kSgrDim;  // how a dim attribute is shown without colours
  // The scrolling region and the ways to scroll it by one line or by several (up: index; down:
  // reverse index); "" when the terminal lacks them.
  std::string csr_;
  std::string csrReset_;  // the whole screen again
  int regionTop_ = 0;     // the scrolling region still set (it stays between scrolls where the
  int regionBottom_ = 0;  // terminal has a short way back to the whole screen), else 0
  std::string ind_, indn_, ri_, rin_;
  std::string ech_;         // erasing a number of cells from the cursor on, "" when not to be used
  std::string el_;          // erasing to the end of the line, the same
  std::string eraseCells_;  // ech whatever the terminal erases with

  enum class Graphics { Braille, Sixel, Kitty } graphics_ = Graphics::Braille;
  int cellWidth_ = 0;
  int cellHeight_ = 0;
  bool inGraphics_ = false;
  const GraphicsView* shownGraphics_ = nullptr;
  // The braille picture's cells as the terminal shows them, above its bottom row.
  std::vector<PictureCell> pictureShown_;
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
  }
  // The terminal is asked unless braille is chosen (the cell size matters to the others).
  if ((tty ? gRestore.haveTermios : opt.askTerminal) && graphics != "braille") {
    std::string reply =
        QueryTerminal(inFd, outFd, tty ? &gRestore.saved : nullptr, !PlainConsole(term_));
    if (termkeys::RepliesKittyGraphics(reply))
      graphics_ = Graphics::Kitty;
    else if (termkeys::RepliesSixel(reply))
      graphics_ = Graphics::Sixel;
    termkeys::RepliesCellSize(reply, cellWidth_, cellHeight_);
    typedAhead = termkeys::StripReplies(reply);
  }
  if (graphics == "kitty") graphics_ = Graphics::Kitty;
  if (graphics == "sixel") graphics_ = Graphics::Sixel;
  if (graphics == "braille") graphics_ = Graphics::Braille;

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
    mouseOk = mousemask(kMouseEvents, nullptr) != 0 && has_mouse();
    mouseinterval(0);  // presses and releases as they come; the program counts clicks itself
  }
  shapes_ = KnowsCursorShapes(term_);
  civis_ = Capability("civis");
  cnorm_ = Capability("cnorm");
  bce_ = tigetflag("bce") > 0;
  cornerScrolls_ = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
  delayedWrap_ = tigetflag("am") > 0 && tigetflag("xenl") > 0;
  rmam_ = Capability("rmam");
  smam_ = Capability("smam");
  if (rmam_.empty() || smam_.empty()) rmam_.clear(), smam_.clear();
  dimCode_ = !Capability("dim").empty() ? kSgrDim : !Capability("smul").empty() ? kSgrUnderline : 0;
  csr_ = Capability("csr");
  if (!csr_.empty()) csrReset_ = csr_ == "\x1b[%i%p1%d;%p2%dr" ? "\x1b[r" : "";
  ind_ = Capability("ind");
  indn_ = Capability("indn");
  ri_ = Capability("ri");
  rin_ = Capability("rin");
  // Erasing fills with the background set only where the terminal has back-colour erase; else
  // it leaves the terminal's own background, which is not known.
  eraseCells_ = Capability("ech");
  if (bce_ && colours > 0) {
    ech_ = Capability("ech");
    el_ = Capability("el");
  }
  for (int c = 0; c < 256; ++c) {
    const char32_t u = Cp437ToUnicode(static_cast<uint8_t>(c));
    AppendUtf8(glyph_[static_cast<size_t>(c)], u);
    narrow_[static_cast<size_t>(c)] = wcwidth(static_cast<wchar_t>(u)) == 1;
  }
  shown_.fill(kUnknown);
  if (tty) BuildRestoreBytes();

  // The first refresh clears the screen and sends ncurses' own mouse mode; motion reporting
  // must come after it, or that mode would replace it. It is ncurses' last refresh: from here on
  // the cells go out from Present, and stdscr stays blank and untouched so that nothing of
  // ncurses' would ever be painted over them.
  leaveok(stdscr, TRUE);
  wnoutrefresh(stdscr);
  doupdate();
  if (mouseOk) WriteRaw(kMouseMotionOn);
  open = true;

  const long now = NowMs();
  for (size_t pos = 0; pos < typedAhead.size();) {
    RawInput r;
    r.value = static_cast<wint_t>(DecodeUtf8(typedAhead, pos));
    r.ms = now;
    pending_.push_back(r);
  }
}

void TerminalFrontend::Impl::SetUpColours() {
  start_color();
  // ncurses' one refresh, at the start, then clears in the terminal's own colours and sends
  // none.
  use_default_colors();
  // The cells carry their colours in SGR sequences of their own, so no pairs are needed: only
  // how many colours the terminal has.
  if (COLORS >= 16)
    colours = 16;
  else if (COLORS >= 8)
    colours = 8;
}

void TerminalFrontend::Impl::BuildRestoreBytes() {
  // The scrolling region may still be set when a signal ends the program.
  std::string s = csrReset_ + Capability("sgr0") + Capability("cnorm") + Capability("rmkx") +
                  Capability("rmcup");
  if (shapes_) s += kShapeDefault;
  if (mouseOk) s += kMouseOff;
  gRestore.armed = 0;
  gRestore.length = std::min(s.size(), gRestore.bytes.size());
  std::memcpy(gRestore.bytes.data(), s.data(), gRestore.length);
  gRestore.armed = 1;
}

void TerminalFrontend::Impl::WriteRaw(std::string_view text) {
  // ncurses has flushed its own buffer by the time this runs (its one refresh and the bell
  // flush, and the mouse mode is set before that refresh), so going through the same stream
  // keeps the order.
  if (text.empty()) return;
  std::fwrite(text.data(), 1, text.size(), out);
  std::fflush(out);
}

void TerminalFrontend::Impl::Shutdown() {
  if (!open) return;
  open = false;
  if (!suspended) LeaveScreen();
  if (input_) delwin(input_);
  input_ = nullptr;
  delscreen(screen_);
  screen_ = nullptr;
  if (tty) RemoveHandlers();
  std::setlocale(LC_CTYPE, savedCtype_.c_str());
}

// The normal screen, the terminal's own modes and no mouse reporting, as before the start.
void TerminalFrontend::Impl::LeaveScreen() {
  set_term(screen_);
  EndRegion();
  SetCursor(true);
  if (inGraphics_ && graphics_ == Graphics::Kitty) out_ += kKittyDeleteAll;
  if (sgr_ != -1) out_ += "\x1b[0m";
  // ncurses last saw the cursor at the top left, where its one refresh cleared the screen; put
  // back there, its own move to the bottom line on the way out lands where it means.
  out_ += "\x1b[H";
  Flush();
  if (mouseOk) mousemask(0, nullptr);
  endwin();
  std::string tail;
  if (shapes_) tail += kShapeDefault;
  if (mouseOk) tail += kMotionOff;
  WriteRaw(tail);
}

void TerminalFrontend::Impl::Suspend(bool clear) {
  if (!open || suspended) return;
  foreground = tty && tcgetpgrp(inFd) == getpgrp();
  LeaveScreen();
  if (clear) WriteRaw(Capability("clear"));
  suspended = true;
  if (tty) CatchSuspend(false);
}

// After another program had the terminal. A shell with job control makes its own process group
// the terminal's foreground, and one that ends by a signal does not give it back: the
// foreground is taken back, and the terminal with it, without this program being stopped for
// touching the terminal from the background.
void TerminalFrontend::Impl::Resume() {
  if (!open || !suspended) return;
  const SignalsIgnored quiet{SIGTTOU, SIGTTIN};
  if (foreground && tcgetpgrp(inFd) != getpgrp()) tcsetpgrp(inFd, getpgrp());
  RetakeScreen();
}

// Ctrl-Z, or SIGTSTP: the terminal given back as it was found, the program's process group
// stopped as the terminal would stop it, and on SIGCONT (fg) the terminal taken again, to be
// repainted whole at the next present. Continued in the background (bg), the program stops
// again (SIGTTOU) when it touches the terminal, as terminal programs do.
void TerminalFrontend::Impl::StopForJobControl() {
  gRestore.suspendAsked = 0;
  if (!open || suspended) return;
  Suspend(false);
  kill(0, SIGTSTP);
  RetakeScreen();
}

void TerminalFrontend::Impl::RetakeScreen() {
  suspended = false;
  set_term(screen_);
  // ncurses takes the terminal again (its modes, the alternate screen, the keypad) at its next
  // refresh; motion reporting goes after that, as at the start.
  if (mouseOk) mousemask(kMouseEvents, nullptr);
  keypad(input_, TRUE);
  wnoutrefresh(stdscr);
  doupdate();
  if (mouseOk) WriteRaw(kMouseMotionOn);
  ForgetShown();
  if (tty) CatchSuspend(true);
}

// Waits until the program given the terminal ends. A stop asked for meanwhile (SIGTERM, SIGHUP)
// is passed on to it, then a hang-up, which an interactive shell does not ignore (it ignores
// SIGTERM) and passes on to its own jobs, then SIGKILL, each after a grace; the stop is left
// for the next wait for input, with the time to keep the work counted from the end of the wait.
int TerminalFrontend::Impl::WaitChild(int pid) {
  sigset_t wake, saved;
  sigemptyset(&wake);
  sigaddset(&wake, SIGCHLD);
  for (int sig : kStopSignals) sigaddset(&wake, sig);
  sigprocmask(SIG_BLOCK, &wake, &saved);
  // pselect below waits with these let through, so that none can come between the test and the
  // wait unseen.
  sigset_t waiting = saved;
  sigdelset(&waiting, SIGCHLD);
  for (int sig : kStopSignals) sigdelset(&waiting, sig);
  struct sigaction chld {
  }, previousChld{};
  chld.sa_handler = OnChildEnded;
  sigemptyset(&chld.sa_mask);
  chld.sa_flags = SA_NOCLDSTOP;
  sigaction(SIGCHLD, &chld, &previousChld);
  gRestore.childPid = pid;

  int status = 0;
  std::vector<int> endings;  // the signals still to pass on, in order
  bool stopSeen = false;
  auto next = Clock::now();
  for (;;) {
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid || (r < 0 && errno != EINTR)) break;
    timespec left{};
    timespec* timeout = nullptr;
    if (const int stop = gRestore.stopSignal; stop != 0) {
      if (!stopSeen) {
        stopSeen = true;
        alarm(0);
        endings = {stop};
        if (stop != SIGHUP) endings.push_back(SIGHUP);
        endings.push_back(SIGKILL);
      }
      const auto now = Clock::now();
      if (!endings.empty() && now >= next) {
        kill(pid, endings.front());
        endings.erase(endings.begin());
        next = now + std::chrono::milliseconds(kChildGraceMs);
      }
      if (!endings.empty()) {
        const auto ns =
            std::chrono::duration_cast<std::chrono::nanoseconds>(next - Clock::now()).count();
        left.tv_sec = static_cast<time_t>(std::max<long long>(ns, 0) / 1000000000);
        left.tv_nsec = static_cast<long>(std::max<long long>(ns, 0) % 1000000000);
        timeout = &left;
      }
    }
    pselect(0, nullptr, nullptr, nullptr, timeout, &waiting);
  }

  gRestore.childPid = 0;
  sigaction(SIGCHLD, &previousChld, nullptr);
  sigprocmask(SIG_SETMASK, &saved, nullptr);
  if (gRestore.stopSignal != 0) alarm(kStopGraceSeconds);
  return status;
}

// Another program has written over the terminal: nothing it shows is known any more.
void TerminalFrontend::Impl::ForgetShown() {
  shown_.fill(kUnknown);
  sgr_ = -1;
  curRow_ = 0;
  regionTop_ = regionBottom_ = 0;
  cursorState_ = -1;
  shapeSent_ = -1;
  fullRepaint_ = true;
  noticeShown_ = false;
  inGraphics_ = false;
}

// ---- Input

long TerminalFrontend::Impl::NowMs() const {
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

namespace {

// The signals that end a wait for input: a stop (SIGTERM, SIGHUP), a suspend (SIGTSTP) and a new
// size (SIGWINCH, ncurses' handler). Blocked from before the test for what they leave behind
// until the wait, which lets them through, so that one coming in between still ends the wait.
class WakeSignalsBlocked {
 public:
  WakeSignalsBlocked() {
    sigset_t wake;
    sigemptyset(&wake);
    for (int sig : kStopSignals) sigaddset(&wake, sig);
    sigaddset(&wake, SIGTSTP);
    sigaddset(&wake, SIGWINCH);
    sigprocmask(SIG_BLOCK, &wake, &before_);
  }
  ~WakeSignalsBlocked() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
  WakeSignalsBlocked(const WakeSignalsBlocked&) = delete;
  WakeSignalsBlocked& operator=(const WakeSignalsBlocked&) = delete;

  // Sleeps until fd has input, one of the signals comes or timeoutMs (-1: no limit) is over;
  // whether fd was found hung up (the other end closed) or in error.
  bool Wait(int fd, int timeoutMs) const {
    pollfd p{fd, POLLIN, 0};
    timespec limit{timeoutMs / 1000, static_cast<long>(timeoutMs % 1000) * 1000000};
    return ppoll(&p, 1, timeoutMs < 0 ? nullptr : &limit, &before_) > 0 &&
           (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
  }

 private:
  sigset_t before_;
};

}  // namespace

// A stop asked for by a signal, or the end of the terminal's input, which is a hang-up whether
// or not SIGHUP came with it: the run ends from the wait for input, the work kept as a hang-up
// keeps it.
void TerminalFrontend::Impl::ThrowIfStopped() const {
  ThrowIfSignalled();
  if (inputEnded_) throw StopRequested(SIGHUP);
}

// What the terminal sends next, waiting at most timeoutMs for it (-1: as long as it takes);
// false when nothing came, or only a change of the terminal's size, or a signal ended the wait.
bool TerminalFrontend::Impl::ReadTerminal(int timeoutMs, RawInput& r) {
  if (gRestore.suspendAsked) StopForJobControl();
  wint_t ch = 0;
  int rc = ERR;
  {
    const WakeSignalsBlocked blocked;
    // What ncurses already holds (the rest of a sequence) or the terminal has sent.
    wtimeout(input_, 0);
    rc = wget_wch(input_, &ch);
    if (rc == ERR && timeoutMs != 0 && !gRestore.stopSignal && !gRestore.suspendAsked) {
      const bool hungUp = blocked.Wait(inFd, timeoutMs);
      rc = wget_wch(input_, &ch);
      // Hung up with nothing left to read: the terminal is gone (its other end closed, where no
      // SIGHUP comes, or a pipe's writer ended), and every read from here on returns at once
      // with nothing.
      if (rc == ERR && hungUp) inputEnded_ = true;
    }
  }
  if (rc == ERR) return false;
  // In raw mode Ctrl-Z is a key; on a terminal with job control it suspends, as it would in
  // cooked mode.
  constexpr wint_t kCtrlZ = 26;
  if (rc != KEY_CODE_YES && ch == kCtrlZ && tty && gRestore.catchesSuspend) {
    StopForJobControl();
    return false;
  }
  r = RawInput{};
  r.isCode = rc == KEY_CODE_YES;
  r.value = ch;
  r.ms = NowMs();
  if (r.isCode && ch == KEY_RESIZE) {
    fullRepaint_ = true;
    noticeShown_ = false;
    inGraphics_ = false;
    return false;
  }
  if (r.isCode && ch == KEY_MOUSE) r.haveMouse = getmouse(&r.mouse) == OK;
  return true;
}

bool TerminalFrontend::Impl::RawNext(int timeoutMs, RawInput& r) {
  if (!pending_.empty()) {
    r = pending_.front();
    pending_.pop_front();
    return true;
  }
  return ReadTerminal(timeoutMs, r);
}

std::string TerminalFrontend::Impl::ReadEscape(long escMs) {
  // What was read after the Esc, in order; at most a sequence's worth.
  constexpr size_t kLongest = 63;
  std::vector<RawInput> after;
  std::vector<termkeys::TimedInput> timed;
  RawInput r;
  termkeys::EscapeResult res = termkeys::ParseTimedEscape(escMs, timed, false);
  while (res.needMore) {
    if (after.size() >= kLongest || !RawNext(0, r)) {
      res = termkeys::ParseTimedEscape(escMs, timed, true);
      break;
    }
    after.push_back(r);
    timed.push_back(r.Timed());
    res = termkeys::ParseTimedEscape(escMs, timed, false);
  }
  // Everything after the sequence goes back to be read as keys of their own.
  const size_t used = std::min(res.length > 0 ? res.length - 1 : 0, after.size());
  pending_.insert(pending_.begin(), after.begin() + static_cast<long>(used), after.end());
  return res.key;
}

bool TerminalFrontend::Impl::ReadMouse(const RawInput& in, InputEvent& ev) {
  if (!in.haveMouse) return false;
  const MEVENT& me = in.mouse;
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
    if (r.value == KEY_MOUSE) return mouseOk && ReadMouse(r, ev);
    key = termkeys::FromKeyCode(static_cast<int>(r.value), named_);
  } else if (r.value == 27) {
    key = ReadEscape(r.ms);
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
  ThrowIfStopped();
  if (pendingMouse_ || !pending_.empty()) return true;
  RawInput r;
  if (!ReadTerminal(0, r)) return false;
  pending_.push_back(r);
  return true;
}

// The keys typed meanwhile are read as they come, with the time each came, so that an Esc and a
// letter typed after it are told apart from Alt with that letter when they are decoded.
void TerminalFrontend::Impl::Pause(Screen& s, int ticks) {
  Present(s);
  if (!open || ticks <= 0) return;
  const auto length = std::chrono::duration<double>(ticks / kTicksPerSecond);
  const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(length);
  RawInput r;
  for (;;) {
    ThrowIfStopped();
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
    if (left.count() <= 0) break;
    // Keys typed while the terminal is too small are dropped as they come (Usable).
    if (ReadTerminal(static_cast<int>(left.count() + 1), r) && !noticeShown_) pending_.push_back(r);
    if (fullRepaint_) Present(s);  // the terminal took a new size
  }
  // The rest of a burst that began in the pause came with it.
  while (ReadTerminal(0, r))
    if (!noticeShown_) pending_.push_back(r);
}

InputEvent TerminalFrontend::Impl::Poll(Screen& s, bool sleep) {
  InputEvent ev;
  if (!open) return ev;
  ThrowIfStopped();
  if (Next(0, ev)) return Usable(ev);
  Present(s);
  // An idle wait sleeps until input or a signal comes (ReadTerminal); a poll waits a tick.
  const bool got = Next(sleep ? -1 : kTickMs, ev);
  ThrowIfStopped();
  return got ? Usable(ev) : InputEvent{};
}

// Keys typed while the terminal is too small act on a screen nobody can see: they are dropped.
InputEvent TerminalFrontend::Impl::Usable(const InputEvent& ev) const {
  return noticeShown_ ? InputEvent{} : ev;
}

// ---- Output

void TerminalFrontend::Impl::Flush() {
  WriteRaw(out_);
  out_.clear();
  wrapAt_ = std::string::npos;
}

void TerminalFrontend::Impl::SetAttr(uint8_t attr) {
  if (sgr_ == attr) return;
  out_ += SgrBetween(sgr_, attr, colours, dimCode_);
  sgr_ = attr;
}

// The cells of row from column from up to to, written again as the terminal already shows them:
// the cheapest step over a gap of a cell or two.
bool TerminalFrontend::Impl::Retype(int row, int from, int to, std::string& text) const {
  if (row > kRows || to > kCols + 1 || sgr_ < 0) return false;
  for (int col = from; col < to; ++col) {
    const uint32_t v = shown_[static_cast<size_t>((row - 1) * kCols + col - 1)];
    if (v == kUnknown || !narrow_[v & 0xFF]) return false;
    // A blank looks the same in every foreground.
    const uint32_t same = (v & 0xFF) | static_cast<uint32_t>(sgr_) << 8;
    if (same != v && Appearance(same) != Appearance(v)) return false;
    text += glyph_[v & 0xFF];
  }
  return true;
}

void TerminalFrontend::Impl::MoveTo(int row, int col) {
  if (curRow_ == row && curCol_ == col) return;
  std::string best =
      col == 1 ? (row == 1 ? "\x1b[H" : "\x1b[" + std::to_string(row) + "H") : CursorTo(row, col);
  auto consider = [&](std::string step) {
    if (step.size() < best.size()) best = std::move(step);
  };
  if (curRow_ == row) {
    if (col == 1) {
      consider("\r");
    } else if (col > curCol_) {
      const int n = col - curCol_;
      consider(n == 1 ? "\x1b[C" : "\x1b[" + std::to_string(n) + "C");
      std::string text;
      if (n < 4 && Retype(row, curCol_, col, text)) consider(std::move(text));
    } else {
      const int n = curCol_ - col;
      consider(n == 1 ? "\b" : "\x1b[" + std::to_string(n) + "D");
    }
  } else if (curRow_ > 0 && row == curRow_ + 1 && col == 1 && curRow_ != regionBottom_) {
    consider("\r\n");
  } else if (curRow_ == 0 && wrapAt_ == out_.size() && row == wrapRow_ + 1 && col == 1 &&
             wrapRow_ != regionBottom_ && wrapRow_ < rows_) {
    consider("\r\n");  // from the held wrap at the end of the row above
  }
  out_ += best;
  curRow_ = row;
  curCol_ = col;
}

// A run of blanks from (row, col) that all look alike is erased rather than written, where the
// terminal erases in the background set and erasing is the shorter: to the end of the line when
// the run reaches the grid's edge (and beside the grid the blanks look the same), else a count
// of cells, the cursor staying where it is. The last column erased, or 0 when the first is
// written as it is; runEnd: the run's last column (0 when none was looked for).
int TerminalFrontend::Impl::PutRun(Screen& s, int row, int col, int& runEnd) {
  runEnd = 0;
  if (ech_.empty() && el_.empty()) return 0;
  const size_t first = static_cast<size_t>((row - 1) * kCols + col - 1);
  const Cell blank = s.cells[first];
  if (blank.ch != ' ') return 0;
  const uint32_t look = Appearance(' ' | static_cast<uint32_t>(blank.attr) << 8);
  int end = col;
  while (end < kCols) {
    const Cell& next = s.cells[first + static_cast<size_t>(end - col + 1)];
    if (next.ch != ' ' || Appearance(' ' | static_cast<uint32_t>(next.attr) << 8) != look) break;
    ++end;
  }
  runEnd = end;
  // Alike blanks between the cursor and the run, already shown, are erased with it: no step to
  // the run is needed then.
  if (curRow_ == row && curCol_ < col && curCol_ >= 1) {
    bool alike = true;
    for (int c = curCol_; c < col && alike; ++c) {
      const Cell& before = s.cells[first - static_cast<size_t>(col - c)];
      alike = before.ch == ' ' && Appearance(' ' | static_cast<uint32_t>(before.attr) << 8) == look;
    }
    if (alike)
      if (const int last = PutRunFrom(s, row, curCol_, end, look, blank.attr)) return last;
  }
  return PutRunFrom(s, row, col, end, look, blank.attr);
}

// Erases the blanks of row from column col to end, all of the look given, where that is the
// shorter; the last column erased, 0 when they are left to be written.
int TerminalFrontend::Impl::PutRunFrom(Screen& s, int row, int col, int end, uint32_t look,
                                       uint8_t attr) {
  const size_t first = static_cast<size_t>((row - 1) * kCols + col - 1);
  const int length = end - col + 1;
  const bool toEdge =
      end == kCols && !el_.empty() && (cols_ == kCols || look == Appearance(' ' | 7u << 8));
  std::string erase;
  if (toEdge)
    erase = el_;
  else if (!ech_.empty())
    erase = tiparm(ech_.c_str(), length);
  // Written, the blanks leave the cursor after the run; erased, a step there follows.
  const int stepAfter = toEdge ? 0 : 4;
  if (erase.empty() || static_cast<int>(erase.size()) + stepAfter >= length) return 0;
  MoveTo(row, col);
  // Colours already set that give the same blanks do as well.
  if (sgr_ < 0 || Appearance(' ' | static_cast<uint32_t>(sgr_) << 8) != look) SetAttr(attr);
  out_ += erase;
  for (size_t i = first; i < first + static_cast<size_t>(length); ++i) {
    shown_[i] = s.cells[i].ch | static_cast<uint32_t>(s.cells[i].attr) << 8;
    s.dirty[i] = false;
  }
  return end;
}

// Writes one cell at a terminal position; false when it cannot be written without scrolling.
bool TerminalFrontend::Impl::Put(int row, int col, Cell cell) {
  const bool corner = cornerScrolls_ && row == rows_ && col == cols_;
  if (corner && rmam_.empty()) return false;
  // The first cell of the row below the held wrap, in the colours already set, is just written:
  // the held wrap takes the cursor there before it writes (and a terminal that wrapped at once
  // and eats the newline after it has the cursor there already).
  const bool wraps = curRow_ == 0 && wrapAt_ == out_.size() && row == wrapRow_ + 1 && col == 1 &&
                     wrapRow_ != regionBottom_ && wrapRow_ < rows_ && narrow_[cell.ch] &&
                     sgr_ >= 0 && SgrBetween(sgr_, cell.attr, colours, dimCode_).empty();
  if (wraps)
    curRow_ = row, curCol_ = col;
  else
    MoveTo(row, col);
  SetAttr(cell.attr);
  if (corner) out_ += rmam_;
  out_ += glyph_[cell.ch];
  if (corner) out_ += smam_;
  if (col >= cols_ || !narrow_[cell.ch])
    curRow_ = 0;
  else
    curCol_ = col + 1;
  if (col >= cols_ && delayedWrap_ && narrow_[cell.ch] && !corner) {
    wrapRow_ = row;
    wrapAt_ = out_.size();
  }
  return true;
}

// An empty screen in the colours of attribute 7, which is also what is shown outside the grid
// (what an unused part of the PC screen showed).
void TerminalFrontend::Impl::Clear() {
  EndRegion();
  SetAttr(7);
  out_ += "\x1b[H\x1b[2J";
  curRow_ = 1;
  curCol_ = 1;
  if (bce_ || colours == 0) {
    shown_.fill(' ' | 7u << 8);
    return;
  }
  // Without bce the clear leaves the terminal's own background: blanks go out one by one.
  shown_.fill(kUnknown);
  const Cell blank{' ', 7};
  for (int row = 1; row <= rows_; ++row)
    for (int col = row <= kRows ? kCols + 1 : 1; col <= cols_; ++col) Put(row, col, blank);
}

// What a cell value looks like: a blank shows only its background (and an underline), so blanks
// that differ in the foreground alone need not be sent over one another.
uint32_t TerminalFrontend::Impl::Appearance(uint32_t v) const {
  if (v == kUnknown) return v;
  const uint8_t ch = v & 0xFF;
  if (ch != ' ' && ch != 0) return v;
  const uint8_t attr = static_cast<uint8_t>(v >> 8);
  uint32_t ground = 0;
  if (colours >= 16) {
    ground = attr & 0xF0;
  } else if (colours >= 8) {
    ground = attr & 0x70;
  } else {
    const TermColour t = ColourForAttr(attr, 0);
    ground = (t.reverse ? 0x70 : 0) | (t.dim && dimCode_ == kSgrUnderline ? 0x08 : 0);
  }
  return ' ' | ground << 8;
}

// A run of rows that the terminal shows a few rows lower (or higher) than the screen now has them
// (the work area's log moving up a line, above all) is moved there by scrolling a region of the
// terminal: some twenty bytes instead of the rows written again. Only whole rows are compared,
// so the region always spans the full width and nothing beside it moves with it.
void TerminalFrontend::Impl::ScrollToMatch(Screen& s) {
  if (csr_.empty()) return;
  const bool up = !ind_.empty() || !indn_.empty();
  const bool down = !ri_.empty() || !rin_.empty();
  if (!up && !down) return;
  std::array<uint32_t, kRows * kCols> want, have;
  std::array<int, kRows + 1> differ{};  // what each row costs to write as it is
  std::array<uint64_t, kRows + 1> wantHash{}, haveHash{};
  int changedRows = 0;
  for (int r = 1; r <= kRows; ++r) {
    uint64_t hw = 14695981039346656037ull, hh = hw;
    for (int c = 0; c < kCols; ++c) {
      const size_t i = static_cast<size_t>((r - 1) * kCols + c);
      want[i] = Appearance(s.cells[i].ch | static_cast<uint32_t>(s.cells[i].attr) << 8);
      have[i] = Appearance(shown_[i]);
      hw = (hw ^ want[i]) * 1099511628211ull;
      hh = (hh ^ have[i]) * 1099511628211ull;
    }
    differ[static_cast<size_t>(r)] = RowCost(&want[static_cast<size_t>((r - 1) * kCols)],
                                             &have[static_cast<size_t>((r - 1) * kCols)]);
    wantHash[static_cast<size_t>(r)] = hw;
    haveHash[static_cast<size_t>(r)] = hh;
    if (differ[static_cast<size_t>(r)] > 0) ++changedRows;
  }
  if (changedRows < 2) return;
  auto rowAt = [](auto& grid, int row) { return grid.begin() + (row - 1) * kCols; };
  auto same = [&](int newRow, int oldRow) {
    return wantHash[static_cast<size_t>(newRow)] == haveHash[static_cast<size_t>(oldRow)] &&
           std::equal(rowAt(want, newRow), rowAt(want, newRow) + kCols, rowAt(have, oldRow));
  };
  // The bytes of the region, the moves and the index; less than that is not worth scrolling.
  constexpr int kScrollCost = 24;
  struct Choice {
    int gain = kScrollCost;
    int top = 0, bottom = 0, shift = 0;
    uint8_t fill = 7;
  } best;
  for (int k = 1; k < kRows; ++k)
    for (int dir : {1, -1}) {
      if (dir > 0 ? !up : !down) continue;
      const int last = dir > 0 ? kRows - k : kRows;
      for (int r = dir > 0 ? 1 : 1 + k; r <= last;) {
        if (!same(r, r + dir * k)) {
          ++r;
          continue;
        }
        const int a = r;
        while (r <= last && same(r, r + dir * k)) ++r;
        const int b = r - 1;
        int gain = 0;
        for (int x = a; x <= b; ++x) gain += differ[static_cast<size_t>(x)];
        if (gain <= best.gain) continue;
        // The rows the scroll frees are left blank in the fill's background: what they then
        // still need, over what they needed anyway.
        const int f0 = dir > 0 ? b + 1 : a - k;
        std::array<int, 256> blanks{};
        for (int c = 0; c < k * kCols; ++c) {
          const Cell& cell = s.cells[static_cast<size_t>((f0 - 1) * kCols + c)];
          if (cell.ch == ' ') ++blanks[cell.attr];
        }
        uint8_t fill =
            static_cast<uint8_t>(std::max_element(blanks.begin(), blanks.end()) - blanks.begin());
        if (blanks[fill] == 0) fill = 7;
        std::array<uint32_t, kCols> freed;
        freed.fill(Appearance(FreedValue(fill)));
        for (int f = f0; f < f0 + k; ++f)
          gain += differ[static_cast<size_t>(f)] -
                  RowCost(&want[static_cast<size_t>((f - 1) * kCols)], freed.data());
        if (gain > best.gain)
          best = {gain, dir > 0 ? a : a - k, dir > 0 ? b + k : b, dir * k, fill};
      }
    }
  if (best.shift != 0) ScrollRegion(s, best.top, best.bottom, best.shift, best.fill);
}

// About the bytes that writing the cells of a row where want differs from have takes: each cell,
// and a move to each run of them (gaps of a few cells are typed over instead); a run of alike
// blanks that the terminal can erase costs no more than the erasing.
int TerminalFrontend::Impl::RowCost(const uint32_t* want, const uint32_t* have) const {
  constexpr int kEraseCost = 8;
  const bool erases = !ech_.empty() || !el_.empty();
  int cost = 0, last = -100;
  for (int c = 0; c < kCols; ++c) {
    if (want[c] == have[c]) continue;
    cost += c - last - 1 <= 3 ? c - last - 1 : 6;
    int run = 1;
    if (erases && (want[c] & 0xFF) == ' ')
      while (c + run < kCols && want[c + run] == want[c]) ++run;
    cost += run > kEraseCost ? kEraseCost : run;
    c += run - 1;
    last = c;
  }
  return cost;
}

// What the terminal leaves in the rows it scrolls in: blanks in the current background where it
// fills with it, in its plain look without colours, else its own background (not known).
uint32_t TerminalFrontend::Impl::FreedValue(uint8_t fill) const {
  if (colours == 0) return ' ' | 7u << 8;
  return bce_ ? ' ' | static_cast<uint32_t>(fill) << 8 : kUnknown;
}

void TerminalFrontend::Impl::ScrollRegion(Screen& s, int top, int bottom, int shift, uint8_t fill) {
  if (colours == 0) fill = 7;
  // Colours already set that give the fill's blanks do as well.
  if (sgr_ >= 0 && colours > 0 &&
      Appearance(' ' | static_cast<uint32_t>(sgr_) << 8) ==
          Appearance(' ' | static_cast<uint32_t>(fill) << 8))
    fill = static_cast<uint8_t>(sgr_);
  SetAttr(fill);
  if (regionTop_ != top || regionBottom_ != bottom) {
    out_ += tiparm(csr_.c_str(), top - 1, bottom - 1);
    curRow_ = 0;  // setting the region homes the cursor on some terminals, not on others
  }
  const int n = std::abs(shift);
  const std::string& one = shift > 0 ? ind_ : ri_;
  const std::string& many = shift > 0 ? indn_ : rin_;
  // SU and SD scroll the region wherever the cursor is; index and reverse index only from its
  // foot or its head.
  const bool anywhere = many == (shift > 0 ? "\x1b[%p1%dS" : "\x1b[%p1%dT");
  const int from = shift > 0 ? bottom : top;
  if (!many.empty() && (n > 1 || one.empty() || (anywhere && curRow_ != from))) {
    if (!anywhere) MoveTo(from, 1);
    out_ += tiparm(many.c_str(), n);
  } else {
    MoveTo(from, 1);
    for (int i = 0; i < n; ++i) out_ += one;
  }
  // The region stays set while the freed rows are written (the cursor is already there), except
  // where writing the last column moves the cursor on at once: at the region's foot that would
  // scroll it again.
  regionTop_ = top;
  regionBottom_ = bottom;
  if (cornerScrolls_) EndRegion();
  const uint32_t freed = FreedValue(fill);
  auto row = [&](int r) { return shown_.begin() + (r - 1) * kCols; };
  if (shift > 0) {
    for (int r = top; r <= bottom; ++r)
      if (r + n <= bottom)
        std::copy(row(r + n), row(r + n) + kCols, row(r));
      else
        std::fill(row(r), row(r) + kCols, freed);
  } else {
    for (int r = bottom; r >= top; --r)
      if (r - n >= top)
        std::copy(row(r - n), row(r - n) + kCols, row(r));
      else
        std::fill(row(r), row(r) + kCols, freed);
  }
  std::fill(s.dirty.begin() + (top - 1) * kCols, s.dirty.begin() + bottom * kCols, true);
  // Beside the grid the freed rows must show the blanks of attribute 7 again.
  if (cols_ > kCols && (freed == kUnknown || Appearance(freed) != Appearance(' ' | 7u << 8))) {
    const int f0 = shift > 0 ? bottom - n + 1 : top;
    for (int r = f0; r < f0 + n; ++r)
      for (int col = kCols + 1; col <= cols_; ++col) Put(r, col, Cell{' ', 7});
  }
}

void TerminalFrontend::Impl::EndRegion() {
  if (regionBottom_ == 0) return;
  out_ += !csrReset_.empty() ? csrReset_ : std::string(tiparm(csr_.c_str(), 0, rows_ - 1));
  regionTop_ = regionBottom_ = 0;
  curRow_ = 0;  // setting the region homes the cursor on some terminals, not on others
}

void TerminalFrontend::Impl::SetCursor(bool visible) {
  int want = visible ? 1 : 0;
  if (want == cursorState_) return;
  out_ += visible ? cnorm_ : civis_;
  cursorState_ = want;
}

void TerminalFrontend::Impl::SetShape(CursorShape shape) {
  int want = static_cast<int>(shape);
  if (!shapes_ || want == shapeSent_) return;
  out_ += shape == CursorShape::Block ? kShapeBlock : kShapeUnderline;
  shapeSent_ = want;
}

void TerminalFrontend::Impl::PresentNotice() {
  if (noticeShown_) return;
  std::string msg = "PLATRIX needs a terminal of at least 80 x 25; this one is " +
                    std::to_string(cols_) + " x " + std::to_string(rows_);
  SetCursor(false);
  SetAttr(7);
  if (inGraphics_ && graphics_ == Graphics::Kitty) out_ += kKittyDeleteAll;
  out_ += "\x1b[H\x1b[2J";
  int row = 0;
  for (size_t i = 0; i < msg.size() && row < rows_ && cols_ > 0; i += static_cast<size_t>(cols_))
    out_ += CursorTo(++row, 1) + msg.substr(i, static_cast<size_t>(cols_));
  curRow_ = 0;
  Flush();
  noticeShown_ = true;
  fullRepaint_ = true;
  inGraphics_ = false;
}

void TerminalFrontend::Impl::PresentText(Screen& s) {
  if (inGraphics_) {
    inGraphics_ = false;
    fullRepaint_ = true;
    if (graphics_ == Graphics::Kitty) out_ += kKittyDeleteAll;
  }
  // Hidden first, so that it is not seen running along the cells being written.
  if (!s.cursorVisible) SetCursor(false);
  if (fullRepaint_) {
    Clear();
    s.dirty.fill(true);
    fullRepaint_ = false;
  } else {
    ScrollToMatch(s);
  }
  PutRows(s);
  if (!KeepsRegion()) EndRegion();
  if (s.cursorVisible) SetCursor(true);
  SetShape(s.cursorShape);
  Flush();
}

// The changed cells of a row, left to right. Where the terminal cannot erase a count of cells,
// a run of blanks that is not erased from its first changed cell is not from any later one
// either (only erasing to the edge could take it, and the run ends where it did): the rest of
// it goes out as it is without the run looked for again at every cell.
void TerminalFrontend::Impl::PutRow(Screen& s, int row) {
  int written = 0;  // the blanks up to this column go out as they are
  for (int col = 1; col <= kCols; ++col) {
    const size_t i = static_cast<size_t>((row - 1) * kCols + col - 1);
    if (!s.dirty[i]) continue;
    s.dirty[i] = false;
    const Cell cell = s.cells[i];
    const uint32_t v = cell.ch | static_cast<uint32_t>(cell.attr) << 8;
    if (Appearance(shown_[i]) == Appearance(v)) continue;
    if (col > written) {
      int runEnd = 0;
      if (const int last = PutRun(s, row, col, runEnd); last > 0) {
        col = last;
        continue;
      }
      if (ech_.empty()) written = runEnd;
    }
    shown_[i] = Put(row, col, cell) ? v : kUnknown;
  }
}

// Whether a row has cells to send.
bool TerminalFrontend::Impl::RowChanged(const Screen& s, int row) const {
  for (int col = 1; col <= kCols; ++col) {
    const size_t i = static_cast<size_t>((row - 1) * kCols + col - 1);
    if (s.dirty[i] && Appearance(shown_[i]) !=
                          Appearance(s.cells[i].ch | static_cast<uint32_t>(s.cells[i].attr) << 8))
      return true;
  }
  return false;
}

// The changed rows top to bottom, and the cursor put where it shows. Where the cursor's row and
// rows below it change (a field and the status line, say), the rows go out again with the
// cursor's row last, which may end beside the cursor instead of a long step back up to it: the
// shorter of the two is sent. The rows above the cursor's go out alike either way, so they are
// sent once; only the rows from the cursor's down are kept and sent the second time (sending a
// row changes no other row's cells).
void TerminalFrontend::Impl::PutRows(Screen& s) {
  const int cursorRow = std::clamp(s.cursorRow, 1, kRows);
  const int cursorCol = std::clamp(s.cursorCol, 1, kCols);
  bool below = false;
  if (s.cursorVisible && RowChanged(s, cursorRow))
    for (int row = cursorRow + 1; row <= kRows && !below; ++row) below = RowChanged(s, row);
  for (int row = 1; row <= (below ? cursorRow - 1 : kRows); ++row) PutRow(s, row);
  if (!below) {
    if (s.cursorVisible) MoveTo(cursorRow, cursorCol);
    return;
  }
  const std::ptrdiff_t first = (cursorRow - 1) * kCols, count = kRows * kCols - first;
  auto keep = [&](const auto& grid, auto& into) {
    std::copy_n(grid.begin() + first, count, into.begin());
  };
  auto putBack = [&](const auto& kept, auto& grid) {
    std::copy_n(kept.begin(), count, grid.begin() + first);
  };
  struct Pen {
    int sgr, row, col, wrapRow;
    size_t wrapAt;
  };
  auto pen = [&] { return Pen{sgr_, curRow_, curCol_, wrapRow_, wrapAt_}; };
  auto setPen = [&](const Pen& p) {
    sgr_ = p.sgr, curRow_ = p.row, curCol_ = p.col, wrapRow_ = p.wrapRow, wrapAt_ = p.wrapAt;
  };
  const size_t mark = out_.size();
  std::array<uint32_t, kRows * kCols> shownBefore, shownInOrder;
  std::array<bool, kRows * kCols> dirtyBefore;
  keep(shown_, shownBefore);
  keep(s.dirty, dirtyBefore);
  const Pen before = pen();

  for (int row = cursorRow; row <= kRows; ++row) PutRow(s, row);
  MoveTo(cursorRow, cursorCol);
  const std::string inOrder = out_.substr(mark);
  keep(shown_, shownInOrder);
  const Pen afterInOrder = pen();

  putBack(shownBefore, shown_);
  putBack(dirtyBefore, s.dirty);
  setPen(before);
  out_.resize(mark);
  for (int row = cursorRow + 1; row <= kRows; ++row) PutRow(s, row);
  PutRow(s, cursorRow);
  MoveTo(cursorRow, cursorCol);
  if (out_.size() - mark < inOrder.size()) return;
  // In order it is: every dirty mark of these rows was cleared either way.
  putBack(shownInOrder, shown_);
  setPen(afterInOrder);
  out_.resize(mark);
  out_ += inOrder;
}

// The braille picture's cells that differ from what the terminal shows, each in its colour on the
// terminal's own background; runs of blanks are erased where that is shorter (erasing fills
// with the background set, here the terminal's own, with or without back-colour erase).
void TerminalFrontend::Impl::PresentPictureCells(const std::vector<PictureCell>& want, int rows,
                                                 int cols) {
  if (pictureShown_.size() != want.size()) return;
  int colour = -1;  // the foreground set, -1 when not known to be a picture colour
  bool reset = false;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const size_t i = static_cast<size_t>(r * cols + c);
      if (want[i] == pictureShown_[i]) continue;
      if (!reset) {  // the terminal's own colours, once, before the first cell
        out_ += "\x1b[0m";
        reset = true;
      }
      if (want[i].ch == U' ' && !eraseCells_.empty()) {
        int end = c;
        while (end + 1 < cols && want[i + static_cast<size_t>(end + 1 - c)].ch == U' ') ++end;
        const std::string erase = tiparm(eraseCells_.c_str(), end - c + 1);
        if (static_cast<int>(erase.size()) + 4 < end - c + 1) {
          MoveTo(r + 1, c + 1);
          out_ += erase;
          std::fill_n(pictureShown_.begin() + static_cast<long>(i), end - c + 1, PictureCell{});
          c = end;
          continue;
        }
      }
      MoveTo(r + 1, c + 1);
      if (want[i].ch != U' ' && want[i].colour != colour) {
        out_ += PictureColourSgr(want[i].colour);
        colour = want[i].colour;
      }
      AppendUtf8(out_, want[i].ch);
      pictureShown_[i] = want[i];
      if (c + 1 >= cols)
        curRow_ = 0;
      else
        curCol_ = c + 2;
    }
  if (colour >= 0) out_ += "\x1b[0m";
}

void TerminalFrontend::Impl::PresentGraphics(Screen& s) {
  const GraphicsView& view = *s.graphics;
  const int rows = rows_, cols = cols_;
  EndRegion();
  if (!inGraphics_ || fullRepaint_) {
    // The cells shown before are gone; the way back repaints all.
    SetCursor(false);
    out_ += "\x1b[0m\x1b[H\x1b[2J";
    shown_.fill(kUnknown);
    sgr_ = -1;
    curRow_ = 0;
    pictureShown_.assign(static_cast<size_t>((rows - 1) * cols), PictureCell{});
    bottomValid_ = false;
  }
  if (!inGraphics_ || fullRepaint_ || s.graphicsChanged || shownGraphics_ != s.graphics) {
    const AbovePictureText pixels(view.Pixels(), view.TextRowCount());
    const int pictureRows = rows - 1;
    // The shape the picture stands for: the canvas's, less its bottom text row.
    const double aspect = kCanvasAspect * view.Pixels().Height() / pixels.Height();
    if (graphics_ == Graphics::Braille) {
      // Cells are taken to be twice as tall as wide: each braille dot is then square.
      const PictureFit fit = FitPicture(aspect, cols, pictureRows, 0.5);
      std::vector<PictureCell> cells = BrailleCells(pixels, fit.width, fit.height);
      LabelCells(view.Labels(), pixels.Width(), pixels.Height(), fit.width, fit.height, cells);
      std::vector<PictureCell> screen(static_cast<size_t>(pictureRows * cols));
      if (!cells.empty())
        for (int r = 0; r < fit.height; ++r)
          std::copy_n(cells.begin() + r * fit.width, fit.width,
                      screen.begin() + (fit.top + r) * cols + fit.left);
      PresentPictureCells(screen, pictureRows, cols);
    } else {
      int cw = cellWidth_, ch = cellHeight_;
      winsize ws{};
      if (ioctl(outFd, TIOCGWINSZ, &ws) == 0 && ws.ws_xpixel > 0 && ws.ws_ypixel > 0 &&
          ws.ws_col > 0 && ws.ws_row > 0) {
        cw = ws.ws_xpixel / ws.ws_col;
        ch = ws.ws_ypixel / ws.ws_row;
      }
      if (cw <= 0 || ch <= 0) cw = 8, ch = 16;
      // The picture starts at a cell: the margins are whole cells.
      PictureFit fit = FitPicture(aspect, cols * cw, pictureRows * ch, 1.0);
      const int left = fit.left / cw, top = fit.top / ch;
      if (graphics_ == Graphics::Kitty) {
        out_ += kKittyDeleteAll;
        out_ += CursorTo(1 + top, 1 + left);
        out_ += EncodeKitty(pixels, fit.width, fit.height);
      } else {
        // Sixel bands are 6 pixels high; a picture reaching the bottom row would scroll it away.
        if (fit.height % 6 != 0) {
          fit.height -= fit.height % 6;
          fit.width = std::min(fit.width, static_cast<int>(std::lround(fit.height * aspect)));
        }
        out_ += CursorTo(1 + top, 1 + left);
        out_ += EncodeSixel(pixels, fit.width, fit.height);
      }
      out_ += "\x1b[0m";
    }
    inGraphics_ = true;
    fullRepaint_ = false;
    shownGraphics_ = s.graphics;
    s.graphicsChanged = false;
  }
  const int textRow = view.TextRowCount();
  std::string text = textRow > 0 ? view.TextRow(textRow) : std::string();
  std::string attrs = textRow > 0 ? view.AttrRow(textRow) : std::string();
  if (!bottomValid_ || text != bottomText_ || attrs != bottomAttr_) {
    out_ += CursorTo(rows, 1);
    const size_t n = std::min<size_t>(text.size(), kCols);
    int last = -1;
    for (size_t i = 0; i < n; ++i) {
      const uint8_t a = i < attrs.size() ? static_cast<uint8_t>(attrs[i]) : 7;
      const bool corner = cornerScrolls_ && static_cast<int>(i) + 1 == cols;
      if (corner && rmam_.empty()) break;
      out_ += SgrBetween(last, a, colours, dimCode_);
      last = a;
      if (corner) out_ += rmam_;
      out_ += glyph_[static_cast<uint8_t>(text[i])];
      if (corner) out_ += smam_;
    }
    out_ += "\x1b[0m";
    // Erasing from the last column would take its character too.
    if (static_cast<int>(n) < cols) out_ += "\x1b[K";
    bottomText_ = text;
    bottomAttr_ = attrs;
    bottomValid_ = true;
  }
  if (!out_.empty()) {
    // Pictures leave the cursor and the colours where their encoders left them.
    sgr_ = -1;
    curRow_ = 0;
  }
  if (s.cursorVisible) MoveTo(rows, std::clamp(s.cursorCol, 1, cols));
  SetCursor(s.cursorVisible);
  SetShape(s.cursorShape);
  Flush();
}

void TerminalFrontend::Impl::Present(Screen& s) {
  if (!open || suspended) return;
  getmaxyx(stdscr, rows_, cols_);
  if (rows_ < kRows || cols_ < kCols) {
    PresentNotice();
    return;
  }
  noticeShown_ = false;
  if (s.graphics)
    PresentGraphics(s);
  else
    PresentText(s);
}

// ---- The front end

TerminalFrontend::TerminalFrontend(Options options)
    : impl_(std::make_unique<Impl>(std::move(options))) {}

TerminalFrontend::~TerminalFrontend() = default;

bool TerminalFrontend::KeyWaiting() {
  return impl_->KeyWaiting();
}

InputEvent TerminalFrontend::Poll(Screen& screen) {
  return impl_->Poll(screen, false);
}

InputEvent TerminalFrontend::WaitInput(Screen& screen) {
  return impl_->Poll(screen, true);
}

void TerminalFrontend::Pause(Screen& screen, int ticks) {
  impl_->Pause(screen, ticks);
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

void TerminalFrontend::Suspend(Screen&, bool clear) {
  impl_->Suspend(clear);
}

void TerminalFrontend::Resume(Screen&) {
  impl_->Resume();
}

int TerminalFrontend::WaitChild(int pid) {
  return impl_->WaitChild(pid);
}

}  // namespace platrix
