#include "platform/terminal.h"

#include <curses.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "platform/picture.h"
#include "platform/termkeys.h"
#include "scenario.h"
#include "ui/keys.h"

namespace platrix {
namespace {

using keys::Ext;
using termkeys::EscapeResult;

// ---- Key translation

TEST(TermKeys, KeyCodes) {
  // Stands for the codes ncurses hands out at run time for keys it has no constant for. The
  // numbers are free choices above KEY_MAX; 602 is left out of the map so that the last case can
  // show an unknown code giving an empty key.
  const termkeys::NamedCodes named = {{600, keys::kCtrlLeft}, {601, keys::kCtrlRight}};
  struct Case {
    const char* name;
    int code;
    std::string key;
  };
  // An empty key means the code is swallowed. Keypad corners give the same key as their named
  // twins: KEY_A1 and KEY_HOME both end as Ext(71), KEY_C3 and KEY_NPAGE both as Ext(81).
  const Case cases[] = {
      {"F1", KEY_F(1), Ext(59)},
      {"F4", KEY_F(4), Ext(62)},
      {"F10", KEY_F(10), Ext(68)},
      {"Up", KEY_UP, Ext(72)},
      {"Down", KEY_DOWN, Ext(80)},
      {"Left", KEY_LEFT, Ext(75)},
      {"Right", KEY_RIGHT, Ext(77)},
      {"Home", KEY_HOME, Ext(71)},
      {"End", KEY_END, Ext(79)},
      {"PgUp", KEY_PPAGE, Ext(73)},
      {"PgDn", KEY_NPAGE, Ext(81)},
      {"Ins", KEY_IC, Ext(82)},
      {"Del", KEY_DC, Ext(83)},
      {"Shift-Tab", KEY_BTAB, Ext(15)},
      {"keypad Home", KEY_A1, Ext(71)},
      {"keypad PgDn", KEY_C3, Ext(81)},
      {"Enter key", KEY_ENTER, "\r"},
      {"Backspace key", KEY_BACKSPACE, "\b"},
      {"Ctrl-Left found at start", 600, Ext(115)},
      {"Ctrl-Right found at start", 601, Ext(116)},
      {"keypad centre: nothing", KEY_B2, ""},
      {"unknown code: nothing", 602, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(termkeys::FromKeyCode(c.code, named), c.key) << c.name;
}

TEST(TermKeys, NamedKeysCoverTheCtrlKeys) {
  // The names and scan codes go into a set, so neither the order of NamedKeys nor further entries
  // in it can fail the test; just these three pairs have to be there.
  std::set<std::pair<std::string, int>> got;
  for (const auto& k : termkeys::NamedKeys()) got.emplace(k.capability, k.scan);
  EXPECT_TRUE(got.count({"kLFT5", 115}));
  EXPECT_TRUE(got.count({"kRIT5", 116}));
  EXPECT_TRUE(got.count({"kEND5", 117}));
}

TEST(TermKeys, TypedCharacters) {
  struct Case {
    const char* name;
    char32_t ch;
    std::string key;
  };
  // An empty key means the character is refused. U+263A is code 1 in code page 437, the very byte
  // Ctrl-A gives, so translating it would turn a typed smiley into a control key.
  const Case cases[] = {
      {"letter", U'a', "a"},
      {"digit", U'7', "7"},
      {"blank", U' ', " "},
      {"newline is Enter", U'\n', "\r"},
      {"return is Enter", U'\r', "\r"},
      {"DEL is Backspace", 127, "\b"},
      {"Ctrl-H is Backspace", 8, "\b"},
      {"Tab", U'\t', "\t"},
      {"Ctrl-A", 1, "\x01"},
      {"NUL refused", 0, ""},
      {"e acute", U'\u00e9', "\x82"},
      {"box drawing", U'\u2502', "\xb3"},
      {"middle dot", U'\u00b7', "\xfa"},
      {"euro sign: not in the set", U'\u20ac', ""},
      {"CJK: not in the set", U'\u4e2d', ""},
      {"smiley would be Ctrl-A", U'\u263a', ""},
  };
  for (const auto& c : cases) EXPECT_EQ(termkeys::FromChar(c.ch), c.key) << c.name;
}

TEST(TermKeys, EscapeSequences) {
  struct Case {
    const char* name;
    std::string bytes;
    // True when no more bytes are coming, so that a prefix which could still grow has to be
    // settled now. The same "\x1b" asks for more when false and is the Esc key when true.
    bool final;
    // In order: more bytes needed, bytes used up, key. A length with an empty key means the bytes
    // are recognised and dropped; a length of 0 goes with needing more, since nothing may be taken
    // yet.
    EscapeResult want;
  };
  // Literals are split after \x1b where a hex digit follows, because "\x1b1" would be read as one
  // oversized escape. In the modified arrows the number after the semicolon is one plus the
  // modifier bits: 2 is Shift, 3 is Alt, 5 is Ctrl. Where a sequence is broken off, the length
  // stops short of the byte that broke it: of "\x1b[1\x03" three bytes go and the control
  // character is left to be read as a key of its own.
  const Case cases[] = {
      {"Esc, more may come", "\x1b", false, {true, 0, ""}},
      {"Esc alone", "\x1b", true, {false, 1, "\x1b"}},
      {"Alt-X",
       "\x1b"
       "x",
       false,
       {false, 2, Ext(45)}},
      {"Alt-P upper case", "\x1bP", false, {false, 2, Ext(25)}},
      {"Alt-O needs a pause to tell from SS3", "\x1bO", false, {true, 0, ""}},
      {"Alt-O", "\x1bO", true, {false, 2, Ext(24)}},
      {"Esc then a digit",
       "\x1b"
       "1",
       false,
       {false, 1, "\x1b"}},
      {"Esc then Esc", "\x1b\x1b", false, {false, 1, "\x1b"}},
      {"Up", "\x1b[A", false, {false, 3, Ext(72)}},
      {"Shift-Up is Up", "\x1b[1;2A", false, {false, 6, Ext(72)}},
      {"Ctrl-Left", "\x1b[1;5D", false, {false, 6, Ext(115)}},
      {"Ctrl-Right", "\x1b[1;5C", false, {false, 6, Ext(116)}},
      {"Ctrl-End", "\x1b[1;5F", false, {false, 6, Ext(117)}},
      {"Ctrl-Left unfinished", "\x1b[1;5", false, {true, 0, ""}},
      {"Ctrl-Left cut short: dropped", "\x1b[1;5", true, {false, 5, ""}},
      {"Alt-Left: nothing", "\x1b[1;3D", false, {false, 6, ""}},
      {"Del", "\x1b[3~", false, {false, 4, Ext(83)}},
      {"PgUp", "\x1b[5~", false, {false, 4, Ext(73)}},
      {"Home, vt220", "\x1b[1~", false, {false, 4, Ext(71)}},
      {"F10", "\x1b[21~", false, {false, 5, Ext(68)}},
      {"Shift-Tab", "\x1b[Z", false, {false, 3, Ext(15)}},
      {"F1, SS3", "\x1bOP", false, {false, 3, Ext(59)}},
      {"keypad Enter", "\x1bOM", false, {false, 3, "\r"}},
      {"F1, Linux console", "\x1b[[A", false, {false, 4, Ext(59)}},
      {"rxvt Ctrl-Left", "\x1bOd", false, {false, 3, Ext(115)}},
      {"rxvt Ctrl-End", "\x1b[8^", false, {false, 4, Ext(117)}},
      {"late device attributes reply", "\x1b[?62;4c", false, {false, 8, ""}},
      {"mouse report", "\x1b[<0;3;4M", false, {false, 9, ""}},
      {"cursor report", "\x1b[12;40R", false, {false, 8, ""}},
      {"sequence broken by a control", "\x1b[1\x03", false, {false, 3, ""}},
  };
  for (const auto& c : cases) {
    // The three results are checked apart, so a wrong length shows up even when the key is right;
    // a caller that skips the wrong number of bytes would misread whatever follows.
    EscapeResult got = termkeys::ParseEscape(c.bytes, c.final);
    EXPECT_EQ(got.needMore, c.want.needMore) << c.name;
    EXPECT_EQ(got.length, c.want.length) << c.name;
    EXPECT_EQ(got.key, c.want.key) << c.name;
  }
}

TEST(TermKeys, MouseButtons) {
  struct Case {
    const char* name;
    mmask_t state;
    // Bit 0 is the left button and bit 1 the right, so both held is 3. Releasing the left one from
    // 3 leaves 2.
    int before, after;
  };
  // A click is press and release in one event, so it must not leave a button held. The middle
  // button has no bit, and its press leaves the state as it was.
  const Case cases[] = {
      {"left down", BUTTON1_PRESSED, 0, 1},
      {"right down while left held", BUTTON3_PRESSED, 1, 3},
      {"left up", BUTTON1_RELEASED, 3, 2},
      {"motion keeps the buttons", REPORT_MOUSE_POSITION, 2, 2},
      {"a click leaves it up", BUTTON1_CLICKED, 0, 0},
      {"middle button is neither", BUTTON2_PRESSED, 0, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(termkeys::MouseButtonsAfter(c.state, c.before), c.after) << c.name;
}

TEST(TermKeys, TerminalReplies) {
  EXPECT_TRUE(termkeys::RepliesSixel("\x1b[?62;4;6;22c"));
  EXPECT_TRUE(termkeys::RepliesSixel("\x1b[6;20;10t\x1b[?63;1;2;4c"));
  EXPECT_FALSE(termkeys::RepliesSixel("\x1b[?1;2c"));
  EXPECT_FALSE(termkeys::RepliesSixel("\x1b[?4c")) << "the first number is the class";
  EXPECT_FALSE(termkeys::RepliesSixel(""));

  int w = 0, h = 0;
  EXPECT_TRUE(termkeys::RepliesCellSize("\x1b[6;20;10t\x1b[?62c", w, h));
  EXPECT_EQ(w, 10);
  EXPECT_EQ(h, 20);
  EXPECT_FALSE(termkeys::RepliesCellSize("\x1b[?62c", w, h));

  EXPECT_EQ(termkeys::StripReplies("a\x1b[6;20;10tb\x1b[?1;2c\x1b[Ac"), "ab\x1b[Ac");
}

// ---- Colours

TEST(TermColours, AttributesToColours) {
  struct Case {
    const char* name;
    uint8_t attr;
    int colours;
    int fg, bg;
    bool bold, reverse;
    std::string sgr;
  };
  const Case cases[] = {
      {"grey on black", 0x07, 16, 7, 0, false, false, "\x1b[0;37;40m"},
      {"white on blue", 0x1F, 16, 15, 4, false, false, "\x1b[0;97;44m"},
      {"blue on grey", 0x71, 16, 4, 7, false, false, "\x1b[0;34;47m"},
      {"brown on cyan", 0x36, 16, 3, 6, false, false, "\x1b[0;33;46m"},
      {"bit 7 is a bright background", 0xCE, 16, 11, 9, false, false, "\x1b[0;93;101m"},
      {"8 colours: bright by bold", 0x1F, 8, 7, 4, true, false, "\x1b[0;1;37;44m"},
      {"8 colours: no bright background", 0xCE, 8, 3, 1, true, false, "\x1b[0;1;33;41m"},
      {"no colours: plain", 0x07, 0, 7, 0, false, false, "\x1b[0m"},
      {"no colours: bright", 0x0F, 0, 7, 0, true, false, "\x1b[0;1m"},
      {"no colours: lit background", 0x70, 0, 7, 0, false, true, "\x1b[0;7m"},
  };
  for (const auto& c : cases) {
    TermColour t = ColourForAttr(c.attr, c.colours);
    EXPECT_EQ(t.fg, c.fg) << c.name;
    EXPECT_EQ(t.bg, c.bg) << c.name;
    EXPECT_EQ(t.bold, c.bold) << c.name;
    EXPECT_EQ(t.reverse, c.reverse) << c.name;
    EXPECT_EQ(SgrForAttr(c.attr, c.colours), c.sgr) << c.name;
  }
}

// Each pair number stands for exactly one colour combination, within what was set up.
TEST(TermColours, PairsAreDistinctAndInRange) {
  // All 256 attribute bytes are tried on both palettes. With 16 colours they make 256
  // combinations; with 8 the bright ones fold onto the dark ones and 64 remain.
  for (int colours : {16, 8}) {
    std::set<std::pair<int, int>> combos;
    std::set<int> pairs;
    const int n = colours;
    for (int a = 0; a < 256; ++a) {
      TermColour t = ColourForAttr(static_cast<uint8_t>(a), colours);
      // Pair 0 is curses' own default pair, so numbering has to start at 1; a 0 here would draw in
      // the terminal's colours.
      ASSERT_GE(t.pair, 1) << colours;
      ASSERT_LE(t.pair, n * n) << colours;
      // For 0x1F, white on blue, that is 1 + 15 * 16 + 4 = 245 with 16 colours and 1 + 7 * 8 + 4 =
      // 61 with 8.
      EXPECT_EQ(t.pair, 1 + t.fg * n + t.bg) << colours << " colours, attr " << a;
      combos.emplace(t.fg, t.bg);
      pairs.insert(t.pair);
    }
    // Equal sizes of both sets, together with the full count, show that every combination is
    // reached and that no two share a pair.
    EXPECT_EQ(combos.size(), static_cast<size_t>(n * n));
    EXPECT_EQ(pairs.size(), combos.size());
  }
}

// ---- The front end on a file and a pipe

// A terminal that is a file for the output and a pipe for the keys.
class PipeTerminal {
 public:
  explicit PipeTerminal(int rows = 25, int cols = 80, TerminalFrontend::Options opt = {}) {
    setenv("LINES", std::to_string(rows).c_str(), 1);
    setenv("COLUMNS", std::to_string(cols).c_str(), 1);
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    in_ = fdopen(fds[0], "r");
    keys_ = fds[1];
    out_ = std::tmpfile();
    opt.in = in_;
    opt.out = out_;
    if (opt.term.empty()) opt.term = "xterm-256color";
    fe = std::make_unique<TerminalFrontend>(opt);
    unsetenv("LINES");
    unsetenv("COLUMNS");
    for (auto& c : screen.cells) c = Cell{' ', 7};
    screen.dirty.fill(true);
  }
  ~PipeTerminal() {
    fe.reset();
    std::fclose(in_);
    std::fclose(out_);
    close(keys_);
  }

  void Type(const std::string& bytes) {
    // A failed ASSERT returns from this function alone; the calling test would go on and fail at
    // its next event.
    ASSERT_EQ(write(keys_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // The output since the last call.
  std::string Output() {
    // What the front end wrote may still sit in the stream's buffer, where reading through the
    // descriptor would miss it.
    std::fflush(out_);
    std::string s;
    char buf[4096];
    ssize_t n;
    // Reads at its own offset, seen_, and leaves the file position alone, because the front end's
    // stream shares that position and must go on writing at the end.
    while ((n = pread(fileno(out_), buf, sizeof buf, seen_)) > 0) {
      s.append(buf, static_cast<size_t>(n));
      seen_ += n;
    }
    return s;
  }
  // Polls until an event comes (a few polls: the keys are already waiting).
  InputEvent Next() {
    // One poll can come back empty although input was taken, for instance after a character that
    // is no key, so a single None does not mean that nothing is left. After 20 of them an event of
    // kind None is returned and the caller's check fails.
    for (int i = 0; i < 20; ++i) {
      InputEvent ev = fe->Poll(screen);
      if (ev.kind != InputEvent::Kind::None) return ev;
    }
    return {};
  }

  // The tests change cells here and mark them dirty; Present compares, sends and clears the marks.
  Screen screen;
  std::unique_ptr<TerminalFrontend> fe;

 private:
  std::FILE* in_ = nullptr;
  std::FILE* out_ = nullptr;
  int keys_ = -1;
  // The offset in out_ up to which Output has already returned bytes.
  off_t seen_ = 0;
};

TEST(TerminalFrontend, ReadsKeysAsTheProgramWantsThem) {
  struct Case {
    const char* name;
    std::string typed;
    std::string key;
  };
  const Case cases[] = {
      {"letter", "q", "q"},
      {"Enter", "\r", "\r"},
      {"Backspace", "\x7f", "\b"},
      {"Esc alone", "\x1b", "\x1b"},
      {"Alt-A",
       "\x1b"
       "a",
       Ext(30)},
      {"F1", "\x1bOP", Ext(59)},
      {"F10", "\x1b[21~", Ext(68)},
      {"Up", "\x1bOA", Ext(72)},
      {"Del", "\x1b[3~", Ext(83)},
      {"Shift-Tab", "\x1b[Z", Ext(15)},
      {"Ctrl-Left", "\x1b[1;5D", Ext(115)},
      {"Ctrl-Right", "\x1b[1;5C", Ext(116)},
      {"Ctrl-End", "\x1b[1;5F", Ext(117)},
      {"UTF-8 to code page 437", "\xc3\xa9", "\x82"},
  };
  // ncurses knows Ctrl-Left and the rest for xterm; for screen they come raw and are read here.
  for (std::string term : {"xterm-256color", "screen"}) {
    SCOPED_TRACE(term);
    TerminalFrontend::Options o;
    o.term = term;
    PipeTerminal t(25, 80, o);
    for (const auto& c : cases) {
      // Each key is read before the next one is typed. Otherwise the lone Esc would have the
      // following case's bytes right behind it and could be taken for the start of a sequence.
      t.Type(c.typed);
      InputEvent ev = t.Next();
      EXPECT_EQ(ev.kind, InputEvent::Kind::Key) << c.name;
      EXPECT_EQ(ev.key, c.key) << c.name;
    }
    // A character outside the set is no key; the one after it still arrives.
    t.Type(
        "\xe2\x82\xac"
        "z");
    EXPECT_EQ(t.Next().key, "z");
  }
}

TEST(TerminalFrontend, MouseInCellsOfEightPixels) {
  // The default terminal type, xterm-256color, has a mouse, which the assertion below makes sure
  // of before any report is sent.
  PipeTerminal t;
  ASSERT_TRUE(t.fe->MousePresent());
  t.Type("\x1b[<0;11;6M");  // left press at column 11, row 6
  InputEvent ev = t.Next();
  ASSERT_EQ(ev.kind, InputEvent::Kind::Mouse);
  // Columns and rows count from 1 and a cell is 8 pixels either way: (11 - 1) * 8 = 80 and (6 - 1)
  // * 8 = 40.
  EXPECT_EQ(ev.pixelX, 80);
  EXPECT_EQ(ev.pixelY, 40);
  EXPECT_EQ(ev.buttons, 1);
  t.Type("\x1b[<2;12;6M");  // right press
  // The left button has not been released, so the right one's bit 2 is added to its bit 1.
  EXPECT_EQ(t.Next().buttons, 3);
  t.Type("\x1b[<0;12;6m");  // left release
  // A report that ends in a small m is a release. The left bit goes, the right one stays, and the
  // position follows the report: (12 - 1) * 8 = 88.
  ev = t.Next();
  EXPECT_EQ(ev.buttons, 2);
  EXPECT_EQ(ev.pixelX, 88);
}

TEST(TerminalFrontend, SendsOnlyWhatChanged) {
  PipeTerminal t;
  t.screen.at(3, 5) = Cell{0xC9, 0x1F};  // a double frame corner
  t.fe->Present(t.screen);
  std::string full = t.Output();
  EXPECT_NE(full.find("\xe2\x95\x94"), std::string::npos) << "code page 437 shown as Unicode";
  for (bool d : t.screen.dirty) ASSERT_FALSE(d);

  t.fe->Present(t.screen);
  EXPECT_EQ(t.Output(), "") << "nothing changed, nothing sent";

  t.screen.at(10, 40) = Cell{'X', 0x07};
  t.screen.dirty[9 * kCols + 39] = true;
  t.fe->Present(t.screen);
  std::string one = t.Output();
  EXPECT_NE(one.find('X'), std::string::npos);
  // Only the one cell goes out: a position, its colours, the character and ncurses' closing
  // attribute reset; a repaint of the screen would be thousands.
  EXPECT_LT(one.size(), 40u) << one;
}

TEST(TerminalFrontend, CursorShapeSentWhenItChanges) {
  PipeTerminal t;
  t.screen.cursorVisible = true;
  t.screen.cursorShape = CursorShape::Block;
  t.fe->Present(t.screen);
  // Shape 2 is a steady block and 4 a steady underline.
  EXPECT_NE(t.Output().find("\x1b[2 q"), std::string::npos);
  t.fe->Present(t.screen);
  // The same shape again must not be repeated, or every refresh would cost these bytes.
  EXPECT_EQ(t.Output().find("\x1b[2 q"), std::string::npos);
  t.screen.cursorShape = CursorShape::Underline;
  t.fe->Present(t.screen);
  EXPECT_NE(t.Output().find("\x1b[4 q"), std::string::npos);
}

TEST(TerminalFrontend, SmallTerminalShowsANotice) {
  PipeTerminal t(20, 70);
  t.fe->Present(t.screen);
  // The notice takes the place of the screen and names columns before rows, while the constructor
  // above takes rows first.
  EXPECT_NE(t.Output().find("PLATRIX needs a terminal of at least 80 x 25; this one is 70 x 20"),
            std::string::npos);
}

TEST(TerminalFrontend, ShutdownRestoresOnceAndEndsWithMouseOff) {
  PipeTerminal t;
  t.fe->Present(t.screen);
  t.Output();
  t.fe->Shutdown(t.screen);
  std::string out = t.Output();
  // Mouse reporting goes off after all else, even after the alternate screen is left. The signal
  // tests on the real program look for the same ending.
  EXPECT_TRUE(out.ends_with("\x1b[?1002l")) << out;
  EXPECT_NE(out.find("\x1b[?1049l"), std::string::npos) << "alternate screen left";
  // After the first Shutdown, a second one, a Present and a Poll must all leave the terminal
  // alone, since it belongs to the shell again.
  t.fe->Shutdown(t.screen);
  t.fe->Present(t.screen);
  EXPECT_EQ(t.Output(), "");
  EXPECT_EQ(t.fe->Poll(t.screen).kind, InputEvent::Kind::None);
}

TEST(TerminalFrontend, DisplayKind) {
  {
    TerminalFrontend::Options o;
    // A display kind given in the options is returned as it is; the two blocks below leave it
    // unset and let the colours decide.
    o.displayKind = 3;
    PipeTerminal t(25, 80, o);
    EXPECT_EQ(t.fe->DisplayKind(), 3);
  }
  {
    PipeTerminal t;
    // The result depends on the environment the tests are run in, so the expected value looks at
    // NO_COLOR too.
    EXPECT_EQ(t.fe->DisplayKind(), std::getenv("NO_COLOR") ? 0 : 7);
  }
  {
    const char* was = std::getenv("NO_COLOR");
    // The value is copied because the pointer from getenv may no longer be good once setenv has
    // changed the variable.
    std::string keep = was ? was : "";
    setenv("NO_COLOR", "1", 1);
    PipeTerminal t;
    EXPECT_EQ(t.fe->DisplayKind(), 0);
    if (was)
      setenv("NO_COLOR", keep.c_str(), 1);
    else
      unsetenv("NO_COLOR");
  }
}

TEST(TerminalFrontend, PauseLeavesTypedKeysQueued) {
  PipeTerminal t;
  t.Type("k");
  t.fe->Pause(t.screen, 1);
  // The key was in the pipe during the pause; had Pause read input, it would be gone by now.
  EXPECT_EQ(t.Next().key, "k");
}

// A picture: a diagonal line on black, and a help row.
class FakePicture : public GraphicsView, public PixelSource {
 public:
  bool WritePng(const std::string&) const override { return false; }
  const PixelSource& Pixels() const override { return *this; }
  int TextRowCount() const override { return 25; }
  std::string TextRow(int row) const override {
    // In code page 437 the bytes 0x1b, 0x12 and 0x1a are arrows. They check that a control code in
    // a text row is shown as its glyph instead of reaching the terminal, where 0x1b would start a
    // sequence.
    std::string s = row == 25 ? " <Esc=Exit> \x1b\x12\x1a" : "";
    s.resize(80, ' ');
    return s;
  }
  std::string AttrRow(int) const override { return std::string(80, '\x07'); }
  int Width() const override { return 640; }
  int Height() const override { return 350; }
  // Integer division keeps x on a line from the top left towards the bottom right: y = 35 lights x
  // = 35 * 640 / 350 = 64.
  uint8_t Pixel(int x, int y) const override { return x == y * 640 / 350 ? 15 : 0; }
};

TEST(TerminalFrontend, PictureInBrailleThenTextAgain) {
  setenv("PLATRIX_GRAPHICS", "braille", 1);
  PipeTerminal t;
  unsetenv("PLATRIX_GRAPHICS");
  t.screen.at(5, 5) = Cell{'Q', 7};
  t.fe->Present(t.screen);
  t.Output();

  FakePicture picture;
  t.screen.graphics = &picture;
  t.screen.graphicsChanged = true;
  t.fe->Present(t.screen);
  std::string shown = t.Output();
  // These are the first two bytes of U+2800 to U+283F, so they match a braille cell whatever dots
  // are lit among its upper six.
  EXPECT_NE(shown.find("\xe2\xa0"), std::string::npos) << "braille cells";
  EXPECT_NE(shown.find("\x1b[25;1H"), std::string::npos) << "help row on the bottom row";
  EXPECT_NE(shown.find(" <Esc=Exit> \xe2\x86\x90\xe2\x86\x95\xe2\x86\x92"), std::string::npos);
  // Present takes the flag back once the picture is sent; that is what lets the next call send
  // nothing.
  EXPECT_FALSE(t.screen.graphicsChanged);

  t.fe->Present(t.screen);
  EXPECT_EQ(t.Output(), "") << "an unchanged picture is not sent again";

  // No cell is marked here. Going back from a picture has to repaint the text by itself, because
  // the picture overwrote it.
  t.screen.graphics = nullptr;
  t.fe->Present(t.screen);
  EXPECT_NE(t.Output().find('Q'), std::string::npos) << "the text screen repainted in full";
}

TEST(TerminalFrontend, PictureInSixelWhenAsked) {
  setenv("PLATRIX_GRAPHICS", "sixel", 1);
  PipeTerminal t;
  unsetenv("PLATRIX_GRAPHICS");
  FakePicture picture;
  t.screen.graphics = &picture;
  t.fe->Present(t.screen);
  std::string shown = t.Output();
  // The start of a sixel image. No answer was given and askTerminal is not set, so the variable
  // alone made the choice.
  EXPECT_NE(shown.find("\x1bPq"), std::string::npos);
  EXPECT_EQ(shown.find("\xe2\xa0"), std::string::npos);
}

// ---- The real program on a pseudo-terminal

class PtyRun {
 public:
  PtyRun() {
    winsize ws{};
    ws.ws_row = 30;
    ws.ws_col = 100;
    if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) throw std::runtime_error("openpty");
    pid_ = fork();
    if (pid_ == 0) {
      setsid();
      ioctl(slave_, TIOCSCTTY, 0);
      dup2(slave_, 0);
      dup2(slave_, 1);
      dup2(slave_, 2);
      close(master_);
      close(slave_);
      rlimit none{0, 0};
      setrlimit(RLIMIT_CORE, &none);  // the fatal signals would leave cores behind
      if (chdir(dir_.path().c_str()) != 0) _exit(126);
      setenv("TERM", "xterm-256color", 1);
      setenv("LANG", "C.UTF-8", 1);
      unsetenv("PLATRIX_GRAPHICS");
      execl(PLATRIX_BINARY, "platrix", "--memory", "212000", static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~PtyRun() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(master_);
    close(slave_);
  }

  // Reads the program's output until done() holds or the time is up.
  bool ReadUntil(const std::function<bool()>& done, int ms) {
    // The condition is tested before the clock, so one that already holds succeeds even when ms is
    // 0.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd p{master_, POLLIN, 0};
      // Waits at most 50 ms at a time, because done() may depend on something that brings no
      // output, such as the program's end in Reap.
      if (poll(&p, 1, static_cast<int>(std::min<long>(left.count(), 50))) > 0) {
        char buf[4096];
        ssize_t n = read(master_, buf, sizeof buf);
        if (n > 0) output.append(buf, static_cast<size_t>(n));
      }
      // Answer the device attributes query as a terminal without sixel would.
      if (!answered_ && output.find("\x1b[c") != std::string::npos) {
        // Answered once, though the query stays in output and would be found again each time
        // round. Without an answer the program would wait its time out at each start.
        answered_ = true;
        (void)!write(master_, "\x1b[?62;22c", 9);
      }
    }
    return true;
  }

  // Waits for the program to end, reading what it still writes.
  bool Reap(int ms, int& status) {
    // The program is waited for while its output is still being read; if nobody read it, a full
    // terminal buffer could keep it from ever ending.
    bool ended = ReadUntil(
        [&] {
          // The result is kept in status_ and reaped_, so a later call does not wait for the same
          // process twice and the destructor does not kill it.
          if (!reaped_ && waitpid(pid_, &status_, WNOHANG) == pid_) reaped_ = true;
          return reaped_;
        },
        ms);
    ReadUntil([] { return false; }, 200);  // the tail still in the pty
    status = status_;
    return ended;
  }

  pid_t pid() const { return pid_; }
  int slave() const { return slave_; }
  std::string output;

 private:
  // The body of the destructor ends the program before the members go, so the directory outlives
  // the process working in it.
  test::TempDir dir_;
  int master_ = -1;
  int slave_ = -1;
  pid_t pid_ = -1;
  bool reaped_ = false;
  bool answered_ = false;
  int status_ = 0;
};

TEST(TerminalFrontend, TerminalRestoredAfterASignal) {
  struct Case {
    const char* name;
    int sig;
  };
  const Case cases[] = {
      {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP},   {"SIGINT", SIGINT},
      {"SIGQUIT", SIGQUIT}, {"SIGSEGV", SIGSEGV}, {"SIGABRT", SIGABRT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PtyRun run;
    // Something drawn: a frame character after ncurses took the screen.
    ASSERT_TRUE(run.ReadUntil(
        [&] {
          size_t at = run.output.find("\x1b[?1049h");
          return at != std::string::npos && run.output.find("\xe2\x94", at) != std::string::npos;
        },
        5000))
        << run.output;
    termios raw{};
    ASSERT_EQ(tcgetattr(run.slave(), &raw), 0);
    EXPECT_FALSE(raw.c_lflag & ICANON) << "the program runs in raw mode";

    kill(run.pid(), c.sig);
    int status = 0;
    ASSERT_TRUE(run.Reap(5000, status));
    EXPECT_TRUE(WIFSIGNALED(status));
    if (WIFSIGNALED(status)) {
      EXPECT_EQ(WTERMSIG(status), c.sig);
    }

    termios after{};
    ASSERT_EQ(tcgetattr(run.slave(), &after), 0);
    EXPECT_TRUE(after.c_lflag & ICANON);
    EXPECT_TRUE(after.c_lflag & ECHO);
    EXPECT_TRUE(run.output.ends_with("\x1b[?1002l"))
        << run.output.substr(run.output.size() > 80 ? run.output.size() - 80 : 0);
    EXPECT_NE(run.output.rfind("\x1b[?1049l"), std::string::npos) << "alternate screen left";
  }
}

}  // namespace
}  // namespace platrix
