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

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "cases.h"
#include "core/cp437.h"
#include "core/keys.h"
#include "core/store.h"
#include "formats/jobfile.h"
#include "platform/picture.h"
#include "platform/termkeys.h"
#include "scenario.h"

namespace platrix {
namespace {

using keys::Ext;
using termkeys::EscapeResult;

// ---- Key translation

TEST(TermKeys, KeyCodes) {
  const termkeys::NamedCodes named = {{600, keys::kCtrlLeft}, {601, keys::kCtrlRight}};

  const test::Case<int, std::string> cases[] = {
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
  test::ForEachCase(
      cases, [&](const auto& c) { EXPECT_EQ(termkeys::FromKeyCode(c.input, named), c.want); });
}

TEST(TermKeys, NamedKeysCoverTheCtrlKeys) {
  std::set<std::pair<std::string, int>> got;
  for (const auto& k : termkeys::NamedKeys()) got.emplace(k.capability, k.scan);
  EXPECT_TRUE(got.count({"kLFT5", 115}));
  EXPECT_TRUE(got.count({"kRIT5", 116}));
  EXPECT_TRUE(got.count({"kEND5", 117}));
}

TEST(TermKeys, TypedCharacters) {
  const test::Case<char32_t, std::string> cases[] = {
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
  test::ForEachCase(cases, [&](const auto& c) { EXPECT_EQ(termkeys::FromChar(c.input), c.want); });
}

TEST(TermKeys, EscapeSequences) {
  struct Given {
    std::string bytes;
    bool final;
  };
  const test::Case<Given, EscapeResult> cases[] = {
      {"Esc, more may come", {"\x1b", false}, {true, 0, ""}},
      {"Esc alone", {"\x1b", true}, {false, 1, "\x1b"}},
      {"Alt-X",
       {"\x1b"
        "x",
        false},
       {false, 2, Ext(45)}},
      {"Alt-P upper case", {"\x1bP", false}, {false, 2, Ext(25)}},
      {"Alt-O needs a pause to tell from SS3", {"\x1bO", false}, {true, 0, ""}},
      {"Alt-O", {"\x1bO", true}, {false, 2, Ext(24)}},
      {"Esc then a digit",
       {"\x1b"
        "1",
        false},
       {false, 1, "\x1b"}},
      {"Esc then Esc", {"\x1b\x1b", false}, {false, 1, "\x1b"}},
      {"Up", {"\x1b[A", false}, {false, 3, Ext(72)}},
      {"Shift-Up is Up", {"\x1b[1;2A", false}, {false, 6, Ext(72)}},
      {"Ctrl-Left", {"\x1b[1;5D", false}, {false, 6, Ext(115)}},
      {"Ctrl-Right", {"\x1b[1;5C", false}, {false, 6, Ext(116)}},
      {"Ctrl-End", {"\x1b[1;5F", false}, {false, 6, Ext(117)}},
      {"Ctrl-Left unfinished", {"\x1b[1;5", false}, {true, 0, ""}},
      {"Ctrl-Left cut short: dropped", {"\x1b[1;5", true}, {false, 5, ""}},
      {"Alt-Left: nothing", {"\x1b[1;3D", false}, {false, 6, ""}},
      {"Del", {"\x1b[3~", false}, {false, 4, Ext(83)}},
      {"PgUp", {"\x1b[5~", false}, {false, 4, Ext(73)}},
      {"Home, vt220", {"\x1b[1~", false}, {false, 4, Ext(71)}},
      {"F10", {"\x1b[21~", false}, {false, 5, Ext(68)}},
      {"Shift-Tab", {"\x1b[Z", false}, {false, 3, Ext(15)}},
      {"F1, SS3", {"\x1bOP", false}, {false, 3, Ext(59)}},
      {"keypad Enter", {"\x1bOM", false}, {false, 3, "\r"}},
      {"F1, Linux console", {"\x1b[[A", false}, {false, 4, Ext(59)}},
      {"rxvt Ctrl-Left", {"\x1bOd", false}, {false, 3, Ext(115)}},
      {"rxvt Ctrl-End", {"\x1b[8^", false}, {false, 4, Ext(117)}},
      {"late device attributes reply", {"\x1b[?62;4c", false}, {false, 8, ""}},
      {"mouse report", {"\x1b[<0;3;4M", false}, {false, 9, ""}},
      {"cursor report", {"\x1b[12;40R", false}, {false, 8, ""}},
      {"sequence broken by a control", {"\x1b[1\x03", false}, {false, 3, ""}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    EscapeResult got = termkeys::ParseEscape(c.input.bytes, c.input.final);
    EXPECT_EQ(got.needMore, c.want.needMore);
    EXPECT_EQ(got.length, c.want.length);
    EXPECT_EQ(got.key, c.want.key);
  });
}

// What follows an Esc continues it only when it came in the same burst: a person typing Esc and
// then a letter (during the about box, say) means two keys, not Alt with the letter.
TEST(TermKeys, EscapeTypedApartFromWhatFollows) {
  using termkeys::TimedInput;
  auto chars = [](std::string_view text, long from, long step) {
    std::vector<TimedInput> out;
    for (char c : text) {
      out.push_back({false, static_cast<char32_t>(c), from});
      from += step;
    }
    return out;
  };
  struct Given {
    // the Esc came at 1000
    std::vector<TimedInput> after;
    bool final;
  };
  const test::Case<Given, EscapeResult> cases[] = {
      {"nothing yet", {{}, false}, {true, 0, ""}},
      {"nothing more", {{}, true}, {false, 1, "\x1b"}},
      {"a letter in the same burst: Alt", {chars("e", 1001, 0), false}, {false, 2, Ext(18)}},
      {"a letter at the edge of the burst", {chars("e", 1025, 0), false}, {false, 2, Ext(18)}},
      {"a letter typed after it", {chars("e", 1026, 0), false}, {false, 1, "\x1b"}},
      {"Esc E P Enter at typing speed", {chars("EP\r", 1200, 150), false}, {false, 1, "\x1b"}},
      {"a sequence in one burst", {chars("[A", 1000, 1), false}, {false, 3, Ext(72)}},
      {"a sequence still coming", {chars("[1;5", 1000, 1), false}, {true, 0, ""}},
      {"a sequence whose end came much later", {chars("[A", 1000, 300), false}, {false, 1, "\x1b"}},
      {"the gap counts from the byte before",
       {chars("[1;5D", 1010, 20), false},
       {false, 6, Ext(115)}},
      {"a key code ends it", {{{true, 0403, 1000}}, false}, {false, 1, "\x1b"}},
      {"a character beyond ASCII ends it", {{{false, U'\u00e9', 1000}}, false}, {false, 1, "\x1b"}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    const EscapeResult got = termkeys::ParseTimedEscape(1000, c.input.after, c.input.final);
    EXPECT_EQ(got.needMore, c.want.needMore);
    EXPECT_EQ(got.length, c.want.length);
    EXPECT_EQ(got.key, c.want.key);
  });
}

TEST(TermKeys, MouseButtons) {
  struct Given {
    mmask_t state;
    int before;
  };
  const test::Case<Given, int> cases[] = {
      {"left down", {BUTTON1_PRESSED, 0}, 1},
      {"right down while left held", {BUTTON3_PRESSED, 1}, 3},
      {"left up", {BUTTON1_RELEASED, 3}, 2},
      {"motion keeps the buttons", {REPORT_MOUSE_POSITION, 2}, 2},
      {"a click leaves it up", {BUTTON1_CLICKED, 0}, 0},
      {"middle button is neither", {BUTTON2_PRESSED, 0}, 0},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    EXPECT_EQ(termkeys::MouseButtonsAfter(c.input.state, c.input.before), c.want);
  });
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

  EXPECT_TRUE(termkeys::RepliesKittyGraphics("\x1b_Gi=31;OK\x1b\\\x1b[?62c"));
  EXPECT_FALSE(termkeys::RepliesKittyGraphics("\x1b_Gi=31;ENOTSUPPORTED:x\x1b\\"));
  EXPECT_FALSE(termkeys::RepliesKittyGraphics("\x1b_Gi=7;OK\x1b\\")) << "another query's";
  EXPECT_FALSE(termkeys::RepliesKittyGraphics("\x1b_Gi=31;OK")) << "not ended";
  EXPECT_FALSE(termkeys::RepliesSixel("\x1b_Gi=31;OK\x1b\\"));
  EXPECT_EQ(termkeys::StripReplies("a\x1b_Gi=31;OK\x1b\\b\x1b[?62;4c"), "ab");
}

// ---- Colours

TEST(TermColours, AttributesToColours) {
  struct Given {
    uint8_t attr;
    int colours;
  };
  struct Want {
    int fg, bg;
    bool bold, reverse;
    std::string sgr;
    bool dim = false;
  };
  const test::Case<Given, Want> cases[] = {
      {"grey on black", {0x07, 16}, {7, 0, false, false, "\x1b[0;37;40m"}},
      {"white on blue", {0x1F, 16}, {15, 4, false, false, "\x1b[0;97;44m"}},
      {"blue on grey", {0x71, 16}, {4, 7, false, false, "\x1b[0;34;47m"}},
      {"brown on cyan", {0x36, 16}, {3, 6, false, false, "\x1b[0;33;46m"}},
      {"bit 7 is a bright background", {0xCE, 16}, {11, 9, false, false, "\x1b[0;93;101m"}},
      {"8 colours: bright by bold", {0x1F, 8}, {7, 4, true, false, "\x1b[0;1;37;44m"}},
      {"8 colours: no bright background", {0xCE, 8}, {3, 1, true, false, "\x1b[0;1;33;41m"}},
      {"no colours: plain", {0x07, 0}, {7, 0, false, false, "\x1b[0m"}},
      {"no colours: bright", {0x0F, 0}, {7, 0, true, false, "\x1b[0;1m"}},
      {"no colours: lit background", {0x70, 0}, {7, 0, false, true, "\x1b[0;7m"}},
      {"no colours: blue on grey reads as the plain reverse",
       {0x71, 0},
       {7, 0, false, true, "\x1b[0;7m"}},
      {"no colours: the disabled items' red on grey is dim",
       {0x74, 0},
       {7, 0, false, true, "\x1b[0;2;7m", true}},
      {"no colours: dark grey on cyan is dim", {0x38, 0}, {7, 0, false, true, "\x1b[0;2;7m", true}},
      {"no colours: the shadow's dark grey is dim, not bright",
       {0x08, 0},
       {7, 0, false, false, "\x1b[0;2m", true}},
      {"no colours: cyan on black is plain", {0x03, 0}, {7, 0, false, false, "\x1b[0m"}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    TermColour t = ColourForAttr(c.input.attr, c.input.colours);
    EXPECT_EQ(t.fg, c.want.fg);
    EXPECT_EQ(t.bg, c.want.bg);
    EXPECT_EQ(t.bold, c.want.bold);
    EXPECT_EQ(t.reverse, c.want.reverse);
    EXPECT_EQ(t.dim, c.want.dim);
    EXPECT_EQ(SgrForAttr(c.input.attr, c.input.colours), c.want.sgr);
  });
}

TEST(TermColours, ChangesSendOnlyWhatDiffers) {
  struct Given {
    int from;
    uint8_t to;
    int colours;
  };
  struct Want {
    std::string sgr;
    int dimCode = kSgrDim;
  };
  const test::Case<Given, Want> cases[] = {
      {"not known: everything", {-1, 0x0B, 16}, {"\x1b[0;96;40m"}},
      {"the same: nothing", {0x1F, 0x1F, 16}, {""}},
      {"foreground only", {0x0B, 0x0E, 16}, {"\x1b[93m"}},
      {"background only", {0x07, 0x17, 16}, {"\x1b[44m"}},
      {"both", {0x1F, 0x0B, 16}, {"\x1b[96;40m"}},
      {"bright to dark foreground", {0x0F, 0x07, 16}, {"\x1b[37m"}},
      {"into a bright background", {0x07, 0x87, 16}, {"\x1b[100m"}},
      {"8 colours: bold added", {0x07, 0x0F, 8}, {"\x1b[1m"}},
      {"8 colours: bold kept", {0x1F, 0x0E, 8}, {"\x1b[33;40m"}},
      {"8 colours: bold dropped by a reset", {0x0F, 0x17, 8}, {"\x1b[0;37;44m"}},
      {"8 colours: the same look", {0x07, 0x87, 8}, {""}},
      {"no colours: reverse added", {0x07, 0x70, 0}, {"\x1b[7m"}},
      {"no colours: reverse dropped", {0x70, 0x0F, 0}, {"\x1b[0;1m"}},
      {"no colours: colours alone change nothing", {0x01, 0x04, 0}, {""}},
      {"no colours: into the disabled look", {0x70, 0x74, 0}, {"\x1b[2m"}},
      {"no colours: out of it by a reset", {0x74, 0x70, 0}, {"\x1b[0;7m"}},
      {"no colours: dim underlined where the terminal has no dim",
       {0x70, 0x74, 0},
       {"\x1b[4m", kSgrUnderline}},
      {"no colours: nothing to show it with", {0x70, 0x74, 0}, {"", 0}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    EXPECT_EQ(SgrBetween(c.input.from, c.input.to, c.input.colours, c.want.dimCode), c.want.sgr);
  });
}

// Each pair number stands for exactly one colour combination, within what was set up.
TEST(TermColours, PairsAreDistinctAndInRange) {
  for (int colours : {16, 8}) {
    std::set<std::pair<int, int>> combos;
    std::set<int> pairs;
    const int n = colours;
    for (int a = 0; a < 256; ++a) {
      TermColour t = ColourForAttr(static_cast<uint8_t>(a), colours);
      ASSERT_GE(t.pair, 1) << colours;
      ASSERT_LE(t.pair, n * n) << colours;
      EXPECT_EQ(t.pair, 1 + t.fg * n + t.bg) << colours << " colours, attr " << a;
      combos.emplace(t.fg, t.bg);
      pairs.insert(t.pair);
    }
    EXPECT_EQ(combos.size(), static_cast<size_t>(n * n));
    EXPECT_EQ(pairs.size(), combos.size());
  }
}

// ---- The front end on a file and a pipe

// A terminal that is a file for the output and a pipe for the keys.
class PipeTerminal {
 public:
  // answer is what the terminal has said before the front end starts (its replies to the
  // queries, when opt.askTerminal).
  explicit PipeTerminal(int rows = 25, int cols = 80, TerminalFrontend::Options opt = {},
                        const std::string& answer = "") {
    setenv("LINES", std::to_string(rows).c_str(), 1);
    setenv("COLUMNS", std::to_string(cols).c_str(), 1);
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    in_ = fdopen(fds[0], "r");
    keys_ = fds[1];
    if (!answer.empty() &&
        write(keys_, answer.data(), answer.size()) != static_cast<ssize_t>(answer.size()))
      throw std::runtime_error("answer");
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
    if (keys_ >= 0) close(keys_);
  }
  // The terminal's end of the keys closed: nothing more will come.
  void CloseKeys() {
    close(keys_);
    keys_ = -1;
  }

  void Type(const std::string& bytes) {
    ASSERT_EQ(write(keys_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // The output since the last call.
  std::string Output() {
    std::fflush(out_);
    std::string s;
    char buf[4096];
    ssize_t n;
    while ((n = pread(fileno(out_), buf, sizeof buf, seen_)) > 0) {
      s.append(buf, static_cast<size_t>(n));
      seen_ += n;
    }
    return s;
  }
  // Polls until an event comes (a few polls: the keys are already waiting).
  InputEvent Next() {
    for (int i = 0; i < 20; ++i) {
      InputEvent ev = fe->Poll(screen);
      if (ev.kind != InputEvent::Kind::None) return ev;
    }
    return {};
  }

  Screen screen;
  std::unique_ptr<TerminalFrontend> fe;

 private:
  std::FILE* in_ = nullptr;
  std::FILE* out_ = nullptr;
  int keys_ = -1;
  off_t seen_ = 0;
};

TEST(TerminalFrontend, ReadsKeysAsTheProgramWantsThem) {
  const test::Case<std::string, std::string> cases[] = {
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
    test::ForEachCase(cases, [&](const auto& c) {
      t.Type(c.input);
      InputEvent ev = t.Next();
      EXPECT_EQ(ev.kind, InputEvent::Kind::Key);
      EXPECT_EQ(ev.key, c.want);
    });
    // A character outside the set is no key; the one after it still arrives.
    t.Type(
        "\xe2\x82\xac"
        "z");
    EXPECT_EQ(t.Next().key, "z");
  }
}

TEST(TerminalFrontend, MouseInCellsOfEightPixels) {
  PipeTerminal t;
  ASSERT_TRUE(t.fe->MousePresent());
  t.Type("\x1b[<0;11;6M");  // left press at column 11, row 6
  InputEvent ev = t.Next();
  ASSERT_EQ(ev.kind, InputEvent::Kind::Mouse);
  EXPECT_EQ(ev.pixelX, 80);
  EXPECT_EQ(ev.pixelY, 40);
  EXPECT_EQ(ev.buttons, 1);
  t.Type("\x1b[<2;12;6M");  // right press
  EXPECT_EQ(t.Next().buttons, 3);
  t.Type("\x1b[<0;12;6m");  // left release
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

  t.screen.at(10, 40) = Cell{'X', 0x1F};
  t.screen.dirty[9 * kCols + 39] = true;
  t.fe->Present(t.screen);
  std::string one = t.Output();
  EXPECT_NE(one.find('X'), std::string::npos);
  // Only the one cell goes out: a position, its colours and the character; a repaint of the
  // screen would be thousands.
  EXPECT_LT(one.size(), 20u) << one;

  t.screen.dirty[9 * kCols + 39] = true;
  t.screen.dirty[0] = true;
  t.fe->Present(t.screen);
  EXPECT_EQ(t.Output(), "") << "cells marked but not changed are not sent";

  // The next cell to the right, in the same colours: neither a position nor colours.
  t.screen.at(10, 41) = Cell{'Y', 0x1F};
  t.screen.dirty[9 * kCols + 40] = true;
  t.fe->Present(t.screen);
  EXPECT_EQ(t.Output(), "Y");
}

// A repaint after the clear sends no blank that looks like the cleared screen: neither those of
// the clear's attribute nor those that differ from it only in the foreground; a blank on another
// background is sent.
size_t CountOf(const std::string& text, std::string_view part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(TerminalFrontend, RepaintSendsNoNeedlessBlanks) {
  struct Given {
    uint8_t blankAttr;
    bool noColor;
  };
  const test::Case<Given, bool> cases[] = {
      {"the clear's attribute", {0x07, false}, false},
      {"black on black", {0x00, false}, false},
      {"cyan on black", {0x03, false}, false},
      {"on blue", {0x17, false}, true},
      {"without colours: cyan on black", {0x03, true}, false},
      {"without colours: a lit background", {0x70, true}, true},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    if (c.input.noColor) setenv("NO_COLOR", "1", 1);
    PipeTerminal t;
    unsetenv("NO_COLOR");
    t.Output();  // what ncurses sends at the start
    for (auto& cell : t.screen.cells) cell = Cell{' ', c.input.blankAttr};
    t.screen.at(10, 10) = Cell{'X', 0x0F};
    t.fe->Present(t.screen);
    std::string out = t.Output();
    for (size_t at; (at = out.find(" q")) != std::string::npos;)
      out.erase(at, 2);  // the cursor shape
    EXPECT_NE(out.find('X'), std::string::npos);
    const size_t blanks = static_cast<size_t>(std::count(out.begin(), out.end(), ' '));
    if (c.want) {
      // Written as blanks, or erased in that background where the terminal erases so.
      const size_t erased = CountOf(out, "\x1b[K") * 80;
      EXPECT_GE(blanks + erased, 1999u);
    } else {
      EXPECT_EQ(blanks, 0u);
      EXPECT_LT(out.size(), 80u) << "a clear, one cell and the cursor";
    }
  });
}

TEST(TerminalFrontend, CursorShapeSentWhenItChanges) {
  PipeTerminal t;
  t.screen.cursorVisible = true;
  t.screen.cursorShape = CursorShape::Block;
  t.fe->Present(t.screen);
  EXPECT_NE(t.Output().find("\x1b[2 q"), std::string::npos);
  t.fe->Present(t.screen);
  EXPECT_EQ(t.Output().find("\x1b[2 q"), std::string::npos);
  t.screen.cursorShape = CursorShape::Underline;
  t.fe->Present(t.screen);
  EXPECT_NE(t.Output().find("\x1b[4 q"), std::string::npos);
}

TEST(TerminalFrontend, SmallTerminalShowsANotice) {
  PipeTerminal t(20, 70);
  t.fe->Present(t.screen);
  EXPECT_NE(t.Output().find("PLATRIX needs a terminal of at least 80 x 25; this one is 70 x 20"),
            std::string::npos);
}

TEST(TerminalFrontend, ShutdownRestoresOnceAndEndsWithMouseOff) {
  PipeTerminal t;
  t.fe->Present(t.screen);
  t.Output();
  t.fe->Shutdown(t.screen);
  std::string out = t.Output();
  EXPECT_TRUE(out.ends_with("\x1b[?1002l")) << out;
  EXPECT_NE(out.find("\x1b[?1049l"), std::string::npos) << "alternate screen left";
  t.fe->Shutdown(t.screen);
  t.fe->Present(t.screen);
  EXPECT_EQ(t.Output(), "");
  EXPECT_EQ(t.fe->Poll(t.screen).kind, InputEvent::Kind::None);
}

TEST(TerminalFrontend, SuspendGivesTheTerminalAwayAndResumeShowsEveryCellAgain) {
  PipeTerminal t;
  t.screen.at(3, 5) = Cell{'Q', 0x1F};
  t.fe->Present(t.screen);
  t.Output();

  t.fe->Suspend(t.screen, true);
  std::string out = t.Output();
  EXPECT_NE(out.find("\x1b[?1049l"), std::string::npos) << "alternate screen left";
  EXPECT_NE(out.find("\x1b[?1002l"), std::string::npos) << "mouse reporting off";
  EXPECT_TRUE(out.ends_with("\x1b[H\x1b[2J")) << "cleared when asked: " << out;
  t.screen.dirty.fill(true);
  t.fe->Present(t.screen);
  EXPECT_EQ(t.Output(), "") << "nothing drawn over the other program";

  t.fe->Resume(t.screen);
  t.fe->Present(t.screen);
  out = t.Output();
  EXPECT_NE(out.find("\x1b[?1049h"), std::string::npos) << "alternate screen again";
  EXPECT_NE(out.find("\x1b[?1002h"), std::string::npos) << "mouse motion again";
  EXPECT_NE(out.find('Q'), std::string::npos) << "the cells the other program wrote over";

  // Ending while the terminal is away leaves it alone: it was given back already.
  t.fe->Suspend(t.screen, false);
  out = t.Output();
  EXPECT_FALSE(out.ends_with("\x1b[H\x1b[2J")) << "not cleared unless asked";
  t.fe->Shutdown(t.screen);
  EXPECT_EQ(t.Output(), "");
}

TEST(TerminalFrontend, DisplayKind) {
  {
    TerminalFrontend::Options o;
    o.displayKind = 3;
    PipeTerminal t(25, 80, o);
    EXPECT_EQ(t.fe->DisplayKind(), 3);
  }
  {
    PipeTerminal t;
    EXPECT_EQ(t.fe->DisplayKind(), std::getenv("NO_COLOR") ? 0 : 7);
  }
  {
    const char* was = std::getenv("NO_COLOR");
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

// A poll gives up after a tick; the idle wait sleeps on until the key comes, in one call.
TEST(TerminalFrontend, IdleWaitSleepsUntilTheKeyComes) {
  PipeTerminal t;
  EXPECT_EQ(t.fe->Poll(t.screen).kind, InputEvent::Kind::None);
  std::thread typist([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    t.Type("q");
  });
  const InputEvent ev = t.fe->WaitInput(t.screen);
  typist.join();
  EXPECT_EQ(ev.kind, InputEvent::Kind::Key);
  EXPECT_EQ(ev.key, "q");
}

// The keys' end closed (the terminal gone): what was typed before is still read, and then each
// wait ends the run as a hang-up does instead of returning empty-handed, again and again.
TEST(TerminalFrontend, EndOfTheKeysIsAHangUp) {
  const test::Row<std::function<void(PipeTerminal&)>> waits[] = {
      {[](PipeTerminal& t) { t.fe->Poll(t.screen); }},
      {[](PipeTerminal& t) { t.fe->Pause(t.screen, 4); }},
  };
  test::ForEachCase(waits, [&](const auto& c) {
    PipeTerminal t;
    t.Type("q");
    t.CloseKeys();
    EXPECT_EQ(t.Next().key, "q");
    int signal = 0;
    try {
      c.input(t);
    } catch (const StopRequested& stop) {
      signal = stop.signal;
    }
    EXPECT_EQ(signal, SIGHUP);
  });
}

TEST(TerminalFrontend, PauseLeavesTypedKeysQueued) {
  PipeTerminal t;
  t.Type("k");
  t.fe->Pause(t.screen, 1);
  EXPECT_EQ(t.Next().key, "k");
}

// Keys typed while the program pauses (the about box, a message) are read as they come: an Esc
// and a letter typed after it are two keys, while Alt with the letter, which the terminal sends
// as one burst, stays one.
TEST(TerminalFrontend, KeysTypedDuringAPauseKeepTheirTiming) {
  PipeTerminal t;
  std::thread typist([&] {
    t.Type("\x1b");
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    t.Type("E");
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    t.Type(
        "\x1b"
        "p");
  });
  t.fe->Pause(t.screen, 12);
  typist.join();
  EXPECT_EQ(t.Next().key, "\x1b");
  EXPECT_EQ(t.Next().key, "E");
  EXPECT_EQ(t.Next().key, Ext(keys::kAltP));
}

// ---- What the terminal shows

// Just enough of a VT100-style terminal to replay what the front end writes and read back the
// screen: cursor moves, clearing, SGR colours, UTF-8, automatic margins with or without the
// delayed wrap. The rest is passed over.
class FakeTerminal {
 public:
  struct Look {
    int fg = -1;  // -1: the terminal's own
    int bg = -1;
    bool bold = false;
    bool reverse = false;
    bool dim = false;
    bool underline = false;
    bool operator==(const Look&) const = default;
  };
  struct Glyph {
    char32_t ch = U' ';
    Look look;
  };

  FakeTerminal(int rows, int cols, bool bce, bool delayedWrap)
      : rows_(rows), cols_(cols), bce_(bce), delayedWrap_(delayedWrap) {
    grid_.assign(static_cast<size_t>(rows * cols), Glyph{});
  }

  void Feed(std::string_view bytes) {
    pending_ += bytes;
    size_t i = 0;
    while (i < pending_.size()) {
      size_t used = Step(std::string_view(pending_).substr(i));
      if (used == 0) break;  // an unfinished sequence: wait for the rest
      i += used;
    }
    pending_.erase(0, i);
  }

  const Glyph& at(int row, int col) const {
    return grid_[static_cast<size_t>((row - 1) * cols_ + col - 1)];
  }
  int row = 1;
  int col = 1;
  bool cursorVisible = true;
  int scrolls = 0;
  int regionScrolls = 0;

 private:
  Glyph& cell(int r, int c) { return grid_[static_cast<size_t>((r - 1) * cols_ + c - 1)]; }
  Glyph Blank() const {
    Glyph g;
    if (bce_) g.look.bg = look_.bg;
    return g;
  }
  // Moves the rows of the scrolling region up (n > 0) or down by n, blanks coming in.
  void ScrollRegion(int n) {
    const int top = top_, bottom = bottom_ ? bottom_ : rows_;
    if (top == 1 && bottom == rows_)
      ++scrolls;  // the whole screen: what must never happen
    else
      ++regionScrolls;
    auto rowAt = [&](int r) { return grid_.begin() + (r - 1) * cols_; };
    for (; n > 0; --n) {
      std::copy(rowAt(top + 1), rowAt(bottom + 1), rowAt(top));
      std::fill(rowAt(bottom), rowAt(bottom + 1), Blank());
    }
    for (; n < 0; ++n) {
      std::copy_backward(rowAt(top), rowAt(bottom), rowAt(bottom + 1));
      std::fill(rowAt(top), rowAt(top + 1), Blank());
    }
  }
  void LineFeed() {
    if (row == (bottom_ ? bottom_ : rows_)) {
      ScrollRegion(1);
    } else if (row < rows_) {
      ++row;
    }
  }
  void ReverseIndex() {
    if (row == top_)
      ScrollRegion(-1);
    else if (row > 1)
      --row;
  }
  void Print(char32_t ch) {
    if (wrapPending_) {
      wrapPending_ = false;
      col = 1;
      LineFeed();
    }
    cell(row, col) = Glyph{ch, look_};
    if (col < cols_) {
      ++col;
    } else if (autoWrap_) {
      if (delayedWrap_) {
        wrapPending_ = true;
      } else {
        col = 1;
        LineFeed();
      }
    }
  }
  void Sgr(const std::vector<int>& params) {
    if (params.empty()) look_ = Look{};
    for (int p : params) {
      if (p == 0) look_ = Look{};
      if (p == 1) look_.bold = true;
      if (p == 22) look_.bold = look_.dim = false;
      if (p == 2) look_.dim = true;
      if (p == 4) look_.underline = true;
      if (p == 24) look_.underline = false;
      if (p == 7) look_.reverse = true;
      if (p == 27) look_.reverse = false;
      if (p >= 30 && p <= 37) look_.fg = p - 30;
      if (p == 39) look_.fg = -1;
      if (p >= 40 && p <= 47) look_.bg = p - 40;
      if (p == 49) look_.bg = -1;
      if (p >= 90 && p <= 97) look_.fg = p - 90 + 8;
      if (p >= 100 && p <= 107) look_.bg = p - 100 + 8;
    }
  }
  void Csi(char priv, const std::vector<int>& params, char final) {
    auto arg = [&](size_t i, int dflt) {
      return i < params.size() && params[i] > 0 ? params[i] : dflt;
    };
    if (priv == '?') {
      for (int p : params) {
        if (p == 25) cursorVisible = final == 'h';
        if (p == 7) autoWrap_ = final == 'h';
      }
      return;
    }
    if (priv != 0) return;
    switch (final) {
      case 'H':
      case 'f':
        row = std::clamp(arg(0, 1), 1, rows_);
        col = std::clamp(arg(1, 1), 1, cols_);
        break;
      case 'A':
        row = std::max(1, row - arg(0, 1));
        break;
      case 'B':
        row = std::min(rows_, row + arg(0, 1));
        break;
      case 'C':
        col = std::min(cols_, col + arg(0, 1));
        break;
      case 'D':
        col = std::max(1, col - arg(0, 1));
        break;
      case 'J':
        if (arg(0, 0) == 2) std::fill(grid_.begin(), grid_.end(), Blank());
        break;
      case 'K':
        for (int c = col; c <= cols_; ++c) cell(row, c) = Blank();
        break;
      case 'X':  // erasing cells from the cursor on, the cursor staying
        for (int c = col; c < col + arg(0, 1) && c <= cols_; ++c) cell(row, c) = Blank();
        break;
      case 'm':
        Sgr(params);
        break;
      case 'r':  // the scrolling region; the cursor goes home
        top_ = arg(0, 1);
        bottom_ = arg(1, rows_);
        if (top_ >= bottom_ || bottom_ > rows_) top_ = 1, bottom_ = 0;
        if (bottom_ == rows_) bottom_ = 0;
        row = col = 1;
        break;
      case 'S':
        ScrollRegion(arg(0, 1));
        break;
      case 'T':
        ScrollRegion(-arg(0, 1));
        break;
      default:
        return;  // scroll region, window title, cursor shape: nothing on the screen
    }
    wrapPending_ = false;
  }
  // One control, sequence or character from the start of s; 0 when s ends inside it.
  size_t Step(std::string_view s) {
    const auto c = static_cast<unsigned char>(s[0]);
    if (c == 0x1b) {
      if (s.size() < 2) return 0;
      if (s[1] == '[') {
        size_t i = 2;
        char priv = 0;
        if (i < s.size() && (s[i] == '?' || s[i] == '>' || s[i] == '=')) priv = s[i++];
        std::vector<int> params;
        std::string number;
        while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == ';')) {
          if (s[i] == ';') {
            params.push_back(number.empty() ? 0 : std::stoi(number));
            number.clear();
          } else {
            number += s[i];
          }
          ++i;
        }
        if (!number.empty() || (!params.empty() && s[i - 1] == ';'))
          params.push_back(number.empty() ? 0 : std::stoi(number));
        while (i < s.size() && s[i] >= 0x20 && s[i] <= 0x2f) {
          if (priv == 0) priv = ' ';  // DECSCUSR and the like: no screen change
          ++i;
        }
        if (i >= s.size()) return 0;
        Csi(priv, params, s[i]);
        return i + 1;
      }
      if (s[1] == 'P') {  // a device control string (sixel) runs to the string terminator
        size_t end = s.find("\x1b\\");
        return end == std::string_view::npos ? 0 : end + 2;
      }
      if (s[1] == '(' || s[1] == ')') return s.size() < 3 ? 0 : 3;
      if (s[1] == 'M') ReverseIndex();
      if (s[1] == 'D') LineFeed();
      return 2;
    }
    if (c == '\r') {
      col = 1;
      wrapPending_ = false;
      return 1;
    }
    if (c == '\n') {
      LineFeed();
      return 1;
    }
    if (c == '\b') {
      if (wrapPending_)
        wrapPending_ = false;
      else if (col > 1)
        --col;
      return 1;
    }
    if (c < 0x20 || c == 0x7f) return 1;
    size_t length = c < 0x80 ? 1 : c < 0xe0 ? 2 : c < 0xf0 ? 3 : 4;
    if (s.size() < length) return 0;
    size_t pos = 0;
    Print(DecodeUtf8(s.substr(0, length), pos));
    return length;
  }

  int rows_, cols_;
  bool bce_, delayedWrap_;
  bool autoWrap_ = true;
  bool wrapPending_ = false;
  int top_ = 1;
  int bottom_ = 0;  // 0: the last row
  Look look_;
  std::vector<Glyph> grid_;
  std::string pending_;
};

FakeTerminal::Look LookOf(uint8_t attr, int colours, int dimCode) {
  TermColour t = ColourForAttr(attr, colours);
  FakeTerminal::Look l;
  l.bold = t.bold;
  l.reverse = t.reverse;
  l.dim = t.dim && dimCode == kSgrDim;
  l.underline = t.dim && dimCode == kSgrUnderline;
  if (colours >= 8) {
    l.fg = t.fg;
    l.bg = t.bg;
  }
  return l;
}

// The first difference between what the terminal shows and what the screen holds; "" when
// there is none.
std::string Difference(const FakeTerminal& vt, const Screen& s, int rows, int cols, int colours,
                       int dimCode, bool cornerUnwritable, bool hides) {
  auto describe = [](int r, int c, const FakeTerminal::Glyph& g) {
    return "at " + std::to_string(r) + "," + std::to_string(c) + ": U+" +
           std::to_string(static_cast<unsigned>(g.ch)) + " fg " + std::to_string(g.look.fg) +
           " bg " + std::to_string(g.look.bg) + (g.look.bold ? " bold" : "") +
           (g.look.reverse ? " reverse" : "") + (g.look.dim ? " dim" : "") +
           (g.look.underline ? " underline" : "");
  };
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c) {
      if (cornerUnwritable && r == rows && c == cols) continue;
      const bool inGrid = r <= kRows && c <= kCols;
      const Cell want = inGrid ? s.at(r, c) : Cell{' ', 7};
      const FakeTerminal::Glyph& got = vt.at(r, c);
      const FakeTerminal::Look look = LookOf(want.attr, colours, dimCode);
      // A blank shows only its background (clearing sets no foreground).
      auto ground = [](const FakeTerminal::Look& l) { return l.reverse ? l.fg : l.bg; };
      const bool same =
          got.ch == U' ' && Cp437ToUnicode(want.ch) == U' '
              ? ground(got.look) == ground(look) && got.look.underline == look.underline
              : got.look == look;
      if (got.ch != Cp437ToUnicode(want.ch) || !same)
        return describe(r, c, got) + ", wanted character " + std::to_string(want.ch) +
               " attribute " + std::to_string(want.attr);
    }
  if (hides && vt.cursorVisible != s.cursorVisible) return "cursor visibility";
  if (s.cursorVisible && (vt.row != s.cursorRow || vt.col != s.cursorCol))
    return "cursor at " + std::to_string(vt.row) + "," + std::to_string(vt.col);
  if (vt.scrolls != 0) return "the screen scrolled";
  return "";
}

// A picture: a diagonal line on black, and a help row.
class FakePicture : public GraphicsView, public PixelSource {
 public:
  bool WritePng(const std::string&) const override { return false; }
  const PixelSource& Pixels() const override { return *this; }
  int TextRowCount() const override { return 25; }
  std::string TextRow(int row) const override {
    std::string s = row == 25 ? " <Esc=Exit> \x1b\x12\x1a" : "";
    s.resize(80, ' ');
    return s;
  }
  std::string AttrRow(int) const override { return std::string(80, '\x07'); }
  int Width() const override { return 640; }
  int Height() const override { return 350; }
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
  EXPECT_NE(shown.find("\xe2\xa0"), std::string::npos) << "braille cells";
  EXPECT_NE(shown.find("\x1b[25;1H"), std::string::npos) << "help row on the bottom row";
  EXPECT_NE(shown.find(" <Esc=Exit> \xe2\x86\x90\xe2\x86\x95\xe2\x86\x92"), std::string::npos);
  EXPECT_FALSE(t.screen.graphicsChanged);

  t.fe->Present(t.screen);
  EXPECT_EQ(t.Output(), "") << "an unchanged picture is not sent again";

  t.screen.graphics = nullptr;
  t.fe->Present(t.screen);
  EXPECT_NE(t.Output().find('Q'), std::string::npos) << "the text screen repainted in full";
}

// A braille picture panned a step at a time, labels and all, goes out as the cells that changed
// (the old dots erased, the new ones written), and the terminal then shows what the picture
// sent whole shows.
TEST(TerminalFrontend, BraillePanShowsWhatTheWholePictureShows) {
  // A square outline with a label at its corner, shifted by (dx, dy) pixels.
  class Moved : public FakePicture {
   public:
    int dx = 0, dy = 0;
    uint8_t Pixel(int x, int y) const override {
      x -= dx, y -= dy;
      const bool side = (x == 100 || x == 300) && y >= 80 && y <= 240;
      const bool end = (y == 80 || y == 240) && x >= 100 && x <= 300;
      return side || end ? 14 : 0;
    }
    std::vector<PictureLabel> Labels() const override { return {{100 + dx, 80 + dy, "12", 15}}; }
  };
  const test::EnvGuard braille("PLATRIX_GRAPHICS", "braille");
  const std::pair<int, int> steps[] = {{0, 0}, {0, -40}, {-60, -40}, {-60, 0}};
  Moved picture;
  // Each picture sent whole, on a terminal of its own (one front end at a time: ncurses has one
  // current terminal).
  std::vector<std::string> whole;
  for (const auto& [dx, dy] : steps) {
    picture.dx = dx, picture.dy = dy;
    PipeTerminal fresh;
    fresh.screen.graphics = &picture;
    fresh.screen.graphicsChanged = true;
    fresh.fe->Present(fresh.screen);
    whole.push_back(fresh.Output());
  }
  PipeTerminal t;
  FakeTerminal vt(25, 80, true, true);
  t.screen.graphics = &picture;
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    picture.dx = steps[i].first, picture.dy = steps[i].second;
    t.screen.graphicsChanged = true;
    t.fe->Present(t.screen);
    const std::string out = t.Output();
    vt.Feed(out);
    FakeTerminal all(25, 80, true, true);
    all.Feed(whole[i]);
    for (int r = 1; r <= 24; ++r)
      for (int c = 1; c <= 80; ++c) {
        ASSERT_EQ(vt.at(r, c).ch, all.at(r, c).ch) << r << "," << c;
        if (vt.at(r, c).ch != U' ') {
          ASSERT_EQ(vt.at(r, c).look, all.at(r, c).look) << r << "," << c;
        }
      }
  }
}

// Whatever the front end leaves out or reorders, the terminal must end up showing exactly the
// screen: a long run of changes of every size, on terminals of different abilities, read back
// through a terminal of the same abilities.
TEST(TerminalFrontend, TerminalShowsTheScreenAfterEveryChange) {
  struct Want {
    int rows, cols;
    bool noColor;
    bool bce, delayedWrap;
    int colours;
    // the cursor can be hidden
    bool hides;
    int dimCode = kSgrDim;
  };
  const test::Case<const char*, Want> cases[] = {
      {"xterm, exactly 80 x 25", "xterm-256color", {25, 80, false, true, true, 16, true}},
      {"xterm, larger", "xterm-256color", {30, 100, false, true, true, 16, true}},
      {"xterm without colours", "xterm-256color", {25, 80, true, true, true, 0, true}},
      {"xterm without colours, larger", "xterm-256color", {26, 81, true, true, true, 0, true}},
      {"screen: 8 colours, clearing in its own colours",
       "screen",
       {25, 80, false, false, true, 8, true}},
      {"screen, larger", "screen", {27, 90, false, false, true, 8, true}},
      {"linux console", "linux", {25, 80, false, true, true, 8, true}},
      {"rxvt: erasing in the colours set, to the end of the line only",
       "rxvt",
       {25, 80, false, true, true, 8, true}},
      {"ansi: the bottom right cell would scroll, no scrolling region",
       "ansi",
       {25, 80, false, false, false, 8, false}},
      {"ansi without colours: dim shown underlined",
       "ansi",
       {25, 80, true, false, false, 0, false, kSgrUnderline}},
  };
  FakePicture picture;
  test::ForEachCase(cases, [&](const auto& c) {
    const char* was = std::getenv("NO_COLOR");
    std::string keep = was ? was : "";
    if (c.want.noColor)
      setenv("NO_COLOR", "1", 1);
    else
      unsetenv("NO_COLOR");
    TerminalFrontend::Options o;
    o.term = c.input;
    PipeTerminal t(c.want.rows, c.want.cols, o);
    if (was)
      setenv("NO_COLOR", keep.c_str(), 1);
    else
      unsetenv("NO_COLOR");
    FakeTerminal vt(c.want.rows, c.want.cols, c.want.bce, c.want.delayedWrap);
    // Without the delayed wrap nor a way to switch the margins off the corner stays unwritten.
    const bool corner = !c.want.delayedWrap && c.want.rows == kRows && c.want.cols == kCols;

    Screen& s = t.screen;
    for (int i = 0; i < kRows * kCols; ++i)
      s.cells[static_cast<size_t>(i)] = Cell{static_cast<uint8_t>(i), static_cast<uint8_t>(i / 7)};
    uint32_t seed = 12345;
    auto random = [&](int n) {
      seed = seed * 1103515245 + 12345;
      return static_cast<int>((seed >> 16) % static_cast<uint32_t>(n));
    };
    for (int step = 0; step < 80; ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      const int kind = step % 8;
      if (kind == 0) {  // a run of rows moves up or down, new rows coming in where it left
        const int top = 1 + random(kRows - 2);
        const int bottom = top + 1 + random(kRows - top);
        const int n = 1 + random(std::min(3, bottom - top));
        const bool up = random(3) != 0;
        auto rowAt = [&](int r) { return s.cells.begin() + (r - 1) * kCols; };
        if (up)
          std::copy(rowAt(top + n), rowAt(bottom + 1), rowAt(top));
        else
          std::copy_backward(rowAt(top), rowAt(bottom + 1 - n), rowAt(bottom + 1));
        const int fresh = up ? bottom - n + 1 : top;
        for (int r = fresh; r < fresh + n; ++r)
          for (int col = 1; col <= kCols; ++col)
            s.at(r, col) = col > 1 && col < 30
                               ? Cell{static_cast<uint8_t>('a' + col % 26), 0x1E}
                               : Cell{' ', static_cast<uint8_t>(step & 1 ? 0x17 : 0x00)};
        std::fill(s.dirty.begin() + (top - 1) * kCols, s.dirty.begin() + bottom * kCols, true);
      } else if (kind == 1 || kind == 2) {
        for (int n = kind == 1 ? 1 : 3; n > 0; --n) {
          const int i = random(kRows * kCols);
          s.cells[static_cast<size_t>(i)] =
              Cell{static_cast<uint8_t>(random(256)), static_cast<uint8_t>(random(256))};
          s.dirty[static_cast<size_t>(i)] = true;
        }
      } else if (kind == 3) {  // two whole rows, one running into the next
        const int r = 1 + random(kRows);
        for (int rr = r; rr <= std::min(r + 1, kRows); ++rr)
          for (int col = 1; col <= kCols; ++col) {
            s.at(rr, col) = Cell{static_cast<uint8_t>('A' + step % 26),
                                 static_cast<uint8_t>(rr == r ? 0x1F : 0x4E)};
            s.dirty[static_cast<size_t>((rr - 1) * kCols + col - 1)] = true;
          }
      } else if (kind == 4) {  // cells a step or two apart in the same colours, and the corners
        const int r = 1 + random(kRows);
        for (int col = 1; col <= kCols; col += 1 + random(4)) {
          s.at(r, col) = Cell{static_cast<uint8_t>(0xB0 + random(3)), s.at(r, 1).attr};
          s.dirty[static_cast<size_t>((r - 1) * kCols + col - 1)] = true;
        }
        s.at(kRows, kCols) = Cell{static_cast<uint8_t>('a' + step % 26), 0x70};
        s.at(1, kCols) = Cell{'Z', 0x07};
        s.dirty.back() = s.dirty[kCols - 1] = true;
      } else if (kind == 5) {  // many cells marked, few changed
        s.dirty.fill(true);
        s.at(12, 40).ch = static_cast<uint8_t>(s.at(12, 40).ch + 1);
      } else if (kind == 6) {
        for (int n = 200; n > 0; --n) {
          const int i = random(kRows * kCols);
          s.cells[static_cast<size_t>(i)].attr = static_cast<uint8_t>(random(256));
          s.dirty[static_cast<size_t>(i)] = true;
        }
      } else if (kind == 7 && step % 16 == 15) {  // a picture, then the text again
        s.graphics = &picture;
        s.graphicsChanged = true;
        t.fe->Present(s);
        vt.Feed(t.Output());
        s.graphics = nullptr;
      }
      s.cursorVisible = random(3) != 0;
      s.cursorRow = 1 + random(kRows);
      s.cursorCol = random(2) ? s.cursorCol : 1 + random(kCols);
      t.fe->Present(s);
      vt.Feed(t.Output());
      ASSERT_EQ(Difference(vt, s, c.want.rows, c.want.cols, c.want.colours, c.want.dimCode, corner,
                           c.want.hides),
                "");
    }
    if (std::string_view(c.input) != "ansi") {
      EXPECT_GT(vt.regionScrolls, 0) << "moved rows are scrolled into place";
    }
  });
}

// A change that runs from a row's last column on into the row below goes on from the wrap the
// terminal holds there, without a move, except where that wrap would scroll (at the foot of the
// scrolling region) or other colours come between; the terminal shows the screen after it.
TEST(TerminalFrontend, WritesOnFromTheHeldWrap) {
  struct Given {
    // the rows 5 to 19 moved up a row first, so that row 19 is the foot of the region scrolled
    bool scrolled;
    uint8_t below;  // the attribute of the first cell of the row below
  };
  const test::Case<Given, bool> cases[] = {
      {"the row below in the same colours", {false, 0x07}, true},
      {"the row below in other colours", {false, 0x1F}, false},
      {"from the foot of the scrolling region", {true, 0x07}, false},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    PipeTerminal t;
    FakeTerminal vt(25, 80, true, true);
    Screen& s = t.screen;
    s.cursorVisible = false;
    auto fillRow = [&](int row, char first) {
      for (int col = 1; col <= kCols; ++col)
        s.at(row, col) = Cell{static_cast<uint8_t>(first + (row + col) % 26), 0x07};
    };
    for (int row = 1; row <= kRows; ++row) fillRow(row, 'A');
    t.fe->Present(s);
    vt.Feed(t.Output());

    const int row = c.input.scrolled ? 19 : 10;
    if (c.input.scrolled) {
      std::copy(s.cells.begin() + 5 * kCols, s.cells.begin() + 19 * kCols,
                s.cells.begin() + 4 * kCols);
      std::fill(s.dirty.begin() + 4 * kCols, s.dirty.begin() + 19 * kCols, true);
    }
    fillRow(row, 'a');
    s.at(row, kCols) = Cell{'P', 0x07};
    s.at(row + 1, 1) = Cell{'Q', c.input.below};
    std::fill(s.dirty.begin() + (row - 1) * kCols, s.dirty.begin() + row * kCols + 1, true);
    t.fe->Present(s);
    const std::string out = t.Output();
    vt.Feed(out);
    EXPECT_EQ(Difference(vt, s, 25, 80, 16, kSgrDim, false, true), "");
    EXPECT_EQ(out.find("PQ") != std::string::npos, c.want) << out;
    if (c.input.scrolled) {
      EXPECT_EQ(vt.regionScrolls, 1) << "the rows moved by scrolling";
    }
  });
}

// A field typed into while the status line changes below it: the field's row goes out last,
// which leaves the cursor beside the field instead of a step back up to it.
TEST(TerminalFrontend, TheCursorsRowGoesOutLastWhereThatIsShorter) {
  PipeTerminal t;
  FakeTerminal vt(25, 80, true, true);
  Screen& s = t.screen;
  s.cursorVisible = true;
  s.cursorRow = 21;
  s.cursorCol = 20;
  t.fe->Present(s);
  vt.Feed(t.Output());
  s.at(21, 19) = Cell{'x', 0x71};
  s.at(25, 69) = Cell{'y', 0x09};
  s.dirty[20 * kCols + 18] = s.dirty[24 * kCols + 68] = true;
  t.fe->Present(s);
  const std::string out = t.Output();
  vt.Feed(out);
  EXPECT_EQ(Difference(vt, s, 25, 80, 16, kSgrDim, false, true), "");
  EXPECT_TRUE(out.ends_with("x")) << out;
  EXPECT_LT(out.find('y'), out.find('x'));
}

// With NO_COLOR the monochrome set's enabled and disabled menu items (black and red on grey)
// must still look different: dim where the terminal has it, else underlined.
TEST(TerminalFrontend, DisabledItemsStandOutWithoutColours) {
  struct Want {
    bool dim, underline;
  };
  const test::Row<const char*, Want> cases[] = {{"xterm-256color", {true, false}},
                                                {"ansi", {false, true}}};
  test::ForEachCase(cases, [&](const auto& c) {
    SCOPED_TRACE(c.input);
    setenv("NO_COLOR", "1", 1);
    TerminalFrontend::Options o;
    o.term = c.input;
    PipeTerminal t(25, 80, o);
    unsetenv("NO_COLOR");
    const std::string item = "Open qpf file", disabled = "Save qpf file";
    for (size_t i = 0; i < item.size(); ++i) {
      t.screen.at(3, 2 + static_cast<int>(i)) = Cell{static_cast<uint8_t>(item[i]), 112};
      t.screen.at(4, 2 + static_cast<int>(i)) = Cell{static_cast<uint8_t>(disabled[i]), 116};
    }
    t.fe->Present(t.screen);
    FakeTerminal vt(25, 80, false, std::string_view(c.input) != "ansi");
    vt.Feed(t.Output());
    const FakeTerminal::Look on = vt.at(3, 2).look, off = vt.at(4, 2).look;
    EXPECT_TRUE(on.reverse && off.reverse);
    EXPECT_FALSE(on.dim || on.underline);
    EXPECT_EQ(off.dim, c.want.dim);
    EXPECT_EQ(off.underline, c.want.underline);
  });
}

TEST(TerminalFrontend, PictureInSixelWhenAsked) {
  setenv("PLATRIX_GRAPHICS", "sixel", 1);
  PipeTerminal t;
  unsetenv("PLATRIX_GRAPHICS");
  FakePicture picture;
  t.screen.graphics = &picture;
  t.fe->Present(t.screen);
  std::string shown = t.Output();
  EXPECT_NE(shown.find("\x1bPq"), std::string::npos);
  EXPECT_EQ(shown.find("\xe2\xa0"), std::string::npos);
}

// ---- The picture keeps its shape

// A square outline as the plot draws it on a canvas of w x h pixels standing for a 4:3 screen:
// side pixels across and, the pixels being as tall as 4:3 makes them, fewer or as many down; and
// a label at its top left corner.
class SquarePicture : public GraphicsView, public PixelSource {
 public:
  SquarePicture(int w, int h, int textRows, int side) : w_(w), h_(h), rows_(textRows) {
    across_ = side;
    down_ = static_cast<int>(std::lround(side * h * 4.0 / (3.0 * w)));
    x0_ = (w - across_) / 2;
    y0_ = (h - h / textRows - down_) / 2;
  }
  bool WritePng(const std::string&) const override { return false; }
  const PixelSource& Pixels() const override { return *this; }
  int TextRowCount() const override { return rows_; }
  std::string TextRow(int) const override { return std::string(80, ' '); }
  std::string AttrRow(int) const override { return std::string(80, '\x07'); }
  std::vector<PictureLabel> Labels() const override { return {{x0_, y0_, "17", 13}}; }
  int Width() const override { return w_; }
  int Height() const override { return h_; }
  uint8_t Pixel(int x, int y) const override {
    const bool inX = x >= x0_ && x < x0_ + across_, inY = y >= y0_ && y < y0_ + down_;
    const bool edge = (inY && (x == x0_ || x == x0_ + across_ - 1)) ||
                      (inX && (y == y0_ || y == y0_ + down_ - 1));
    return edge ? 14 : 0;
  }

 private:
  int w_, h_, rows_, across_, down_, x0_, y0_;
};

struct Box {
  int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
  void Add(int x, int y) {
    minX = std::min(minX, x), maxX = std::max(maxX, x);
    minY = std::min(minY, y), maxY = std::max(maxY, y);
  }
  double Shape() const { return (maxX - minX + 1.0) / (maxY - minY + 1.0); }
};

// The lit braille dots of the output, each dot a square unit; the text written over them (the
// labels) by the cell it starts in.
Box BrailleDots(const std::string& out, std::map<std::pair<int, int>, char>* texts) {
  Box box;
  int row = 1, col = 1;
  for (size_t i = 0; i < out.size();) {
    if (out[i] == '\x1b') {
      size_t j = i + 2;
      while (j < out.size() && !std::isalpha(static_cast<unsigned char>(out[j]))) ++j;
      int a = 0, b = 1;
      const int n = std::sscanf(out.c_str() + i + 2, "%d;%d", &a, &b);
      if (out[j] == 'H') row = n >= 1 ? a : 1, col = n >= 2 ? b : 1;
      if (out[j] == 'C') col += n >= 1 ? a : 1;
      if (out[j] == 'D') col -= n >= 1 ? a : 1;
      i = j + 1;
      continue;
    }
    if (out[i] == '\r' || out[i] == '\n' || out[i] == '\b') {
      if (out[i] == '\r') col = 1;
      if (out[i] == '\n') ++row;
      if (out[i] == '\b') --col;
      ++i;
      continue;
    }
    size_t pos = i;
    const char32_t ch = DecodeUtf8(out, pos);
    i = pos;
    if (ch >= 0x2800 && ch <= 0x28FF) {
      static constexpr int kDots[8][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 0},
                                          {1, 1}, {1, 2}, {0, 3}, {1, 3}};
      for (int b = 0; b < 8; ++b)
        if ((ch - 0x2800) & (1 << b))
          box.Add(2 * (col - 1) + kDots[b][0], 4 * (row - 1) + kDots[b][1]);
    } else if (ch != U' ' && texts) {
      (*texts)[{row, col}] = static_cast<char>(ch);
      ++col;
      continue;
    }
    ++col;
  }
  return box;
}

// The lit pixels of a sixel image.
Box SixelPixels(const std::string& out) {
  Box box;
  const size_t start = out.find("\x1bPq");
  const size_t end = out.find("\x1b\\", start);
  int x = 0, band = 0, colour = 0;
  for (size_t i = out.find('#', start); i < end; ++i) {
    const char c = out[i];
    if (c == '#') {
      size_t j = i + 1;
      colour = std::atoi(out.c_str() + j);
      while (std::isdigit(static_cast<unsigned char>(out[j]))) ++j;
      if (out[j] == ';') j = out.find_first_not_of("0123456789;", j);  // a colour set up
      i = j - 1;
    } else if (c == '$') {
      x = 0;
    } else if (c == '-') {
      x = 0, ++band;
    } else if (c == '!' || (c >= '?' && c <= '~')) {
      int run = 1;
      if (c == '!') {
        run = std::atoi(out.c_str() + i + 1);
        while (std::isdigit(static_cast<unsigned char>(out[i + 1]))) ++i;
        ++i;
      }
      const int bits = out[i] - '?';
      for (int k = 0; k < run; ++k, ++x)
        for (int b = 0; b < 6; ++b)
          if (colour != 0 && (bits & (1 << b))) box.Add(x, band * 6 + b);
    }
  }
  return box;
}

// A square lot looks square, within 5 percent, whatever the terminal's size, the canvas and the
// way the picture is sent; in braille the point's number stands next to its cross as text.
TEST(TerminalFrontend, PictureKeepsItsShape) {
  struct Given {
    const char* graphics;
    int rows, cols;
    int width, height, textRows;
    // the terminal's replies: the cell size, the device attributes
    std::string answer;
  };
  struct Want {
    // the cell size that must have been taken
    int cellW, cellH;
  };
  const test::Case<Given, Want> cases[] = {
      {"braille, VGA, 80 x 25", {"braille", 25, 80, 640, 480, 30, ""}, {0, 0}},
      {"braille, EGA, 80 x 25", {"braille", 25, 80, 640, 350, 25, ""}, {0, 0}},
      {"braille, a wide terminal", {"braille", 30, 160, 640, 480, 30, ""}, {0, 0}},
      {"braille, a tall terminal", {"braille", 60, 80, 640, 480, 30, ""}, {0, 0}},
      {"sixel, VGA, cells of 10 x 20",
       {"", 25, 80, 640, 480, 30, "\x1b[6;20;10t\x1b[?62;4c"},
       {10, 20}},
      {"sixel, EGA, no cell size: 8 x 16", {"", 40, 100, 640, 350, 25, "\x1b[?62;4c"}, {8, 16}},
      {"sixel, a wide terminal of 9 x 18 cells",
       {"sixel", 30, 200, 640, 480, 30, "\x1b[6;18;9t\x1b[?1;2c"},
       {9, 18}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    setenv("PLATRIX_GRAPHICS", c.input.graphics, 1);
    TerminalFrontend::Options o;
    o.askTerminal = true;
    PipeTerminal t(c.input.rows, c.input.cols, o, c.input.answer);
    unsetenv("PLATRIX_GRAPHICS");
    t.Output();
    SquarePicture square(c.input.width, c.input.height, c.input.textRows, 300);
    t.screen.graphics = &square;
    t.fe->Present(t.screen);
    const std::string out = t.Output();
    if (std::string_view(c.input.graphics) == "braille") {
      std::map<std::pair<int, int>, char> texts;
      const Box dots = BrailleDots(out, &texts);
      EXPECT_NEAR(dots.Shape(), 1.0, 0.05)
          << dots.maxX - dots.minX + 1 << " x " << dots.maxY - dots.minY + 1 << " dots";
      EXPECT_LT(dots.maxY / 4 + 1, c.input.rows) << "the bottom row keeps the help line";
      // The label: in the cell right of the corner's.
      const int row = dots.minY / 4 + 1, col = dots.minX / 2 + 2;
      EXPECT_EQ(std::string({texts[{row, col}], texts[{row, col + 1}]}), "17");
    } else {
      ASSERT_NE(out.find("\x1bPq"), std::string::npos);
      const Box pixels = SixelPixels(out);
      EXPECT_NEAR(pixels.Shape(), 1.0, 0.05)
          << pixels.maxX - pixels.minX + 1 << " x " << pixels.maxY - pixels.minY + 1 << " pixels";
      // The image is as tall as the rows above the help line allow, or as wide as the terminal,
      // in the cells' pixels.
      const size_t raster = out.find("\"1;1;");
      int w = 0, h = 0;
      std::sscanf(out.c_str() + raster, "\"1;1;%d;%d", &w, &h);
      EXPECT_LE(h, (c.input.rows - 1) * c.want.cellH);
      EXPECT_LE(w, c.input.cols * c.want.cellW);
      EXPECT_TRUE(h > (c.input.rows - 1) * c.want.cellH - 6 - c.want.cellH ||
                  w == c.input.cols * c.want.cellW)
          << w << " x " << h;
    }
  });
}

// The terminal is asked once at the start; kitty graphics win over sixel, sixel over braille,
// each only when the terminal says it has it; no answer in time is braille, and keys typed
// meanwhile are kept.
TEST(TerminalFrontend, GraphicsChosenByTheTerminalsAnswer) {
  struct Given {
    std::string answer;
    // what the picture starts with
    const char* sent;
    // typed among the answers
    std::string key;
  };
  const test::Case<Given> cases[] = {
      {"kitty and sixel", {"\x1b_Gi=31;OK\x1b\\\x1b[?62;4c", "\x1b_Ga=T", ""}},
      {"kitty refused, sixel", {"\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\\x1b[?62;4c", "\x1bPq", ""}},
      {"sixel only", {"\x1b[6;20;10t\x1b[?62;4c", "\x1bPq", ""}},
      {"neither", {"q\x1b[?62;22c", "\xe2\xa0", "q"}},
      {"no answer: the wait gives up", {"", "\xe2\xa0", ""}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    unsetenv("PLATRIX_GRAPHICS");
    TerminalFrontend::Options o;
    o.askTerminal = true;
    PipeTerminal t(25, 80, o, c.input.answer);
    const std::string asked = t.Output();
    EXPECT_NE(asked.find("\x1b_Gi=31,"), std::string::npos) << "the kitty query";
    EXPECT_NE(asked.find("\x1b[c"), std::string::npos) << "the device attributes";
    if (!c.input.key.empty()) {
      EXPECT_EQ(t.Next().key, c.input.key);
    }
    SquarePicture square(640, 480, 30, 300);
    t.screen.graphics = &square;
    t.fe->Present(t.screen);
    const std::string shown = t.Output();
    EXPECT_NE(shown.find(c.input.sent), std::string::npos);
    if (std::string_view(c.input.sent) == "\x1b_Ga=T") {
      // Leaving the picture takes the kitty image away.
      t.screen.graphics = nullptr;
      t.fe->Present(t.screen);
      EXPECT_NE(t.Output().find("\x1b_Ga=d"), std::string::npos);
    }
  });
  // The Linux console would print the kitty query as text: it is asked the rest only.
  TerminalFrontend::Options o;
  o.askTerminal = true;
  o.term = "linux";
  PipeTerminal t(25, 80, o, "\x1b[?6c");
  const std::string asked = t.Output();
  EXPECT_EQ(asked.find("\x1b_G"), std::string::npos);
  EXPECT_NE(asked.find("\x1b[c"), std::string::npos);
}

// ---- The real program on a pseudo-terminal

// How the program is started on the pseudo-terminal.
struct PtyOptions {
  unsigned short rows = 30;
  unsigned short cols = 100;
  // Started as a shell with job control starts a program: in a process group of its own, made
  // the terminal's foreground, by a parent that stays in the session and waits for it. Only then
  // can the program stop (Ctrl-Z, SIGTTOU): a session's first group has nobody to stop for.
  bool asJob = false;
  std::vector<std::pair<std::string, std::string>> env;
  // Executable files written into the directory first: name and text.
  std::vector<std::pair<std::string, std::string>> programs;
  // Other files written there: name and bytes.
  std::vector<std::pair<std::string, std::string>> files;
  // Arguments after the usual ones.
  std::vector<std::string> args;
  // A command the program is started under (strace and its options), empty for none.
  std::vector<std::string> wrapper;
  // The pty is the program's controlling terminal, whose closing sends it SIGHUP; else closing
  // it ends the input and nothing more.
  bool controlling = true;
};

class PtyRun {
 public:
  explicit PtyRun(unsigned short rows = 30, unsigned short cols = 100)
      : PtyRun(Sized(rows, cols)) {}
  explicit PtyRun(const PtyOptions& o) {
    for (const auto& [name, text] : o.programs) {
      dir_.Write(name, text);
      std::filesystem::permissions(dir_.file(name), std::filesystem::perms::owner_all);
    }
    for (const auto& [name, bytes] : o.files) dir_.Write(name, bytes);
    args_ = o.wrapper;
    args_.push_back(o.wrapper.empty() ? "platrix" : PLATRIX_BINARY);
    for (std::string a : {"--memory", "212000"}) args_.push_back(a);
    args_.insert(args_.end(), o.args.begin(), o.args.end());
    winsize ws{};
    ws.ws_row = o.rows;
    ws.ws_col = o.cols;
    if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) throw std::runtime_error("openpty");
    int report[2] = {-1, -1};
    if (o.asJob && pipe(report) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ == 0) {
      setsid();
      if (o.controlling) ioctl(slave_, TIOCSCTTY, 0);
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
      for (const auto& [name, value] : o.env) setenv(name.c_str(), value.c_str(), 1);
      if (o.asJob) RunAsJob(report);
      Exec();
    }
    if (o.asJob) {
      close(report[1]);
      report_ = report[0];
      if (read(report_, &job_, sizeof job_) != sizeof job_) job_ = -1;
    }
  }
  ~PtyRun() {
    if (job_ > 0 && !reaped_) kill(job_, SIGKILL);
    if (pid_ > 0 && (job_ > 0 || !reaped_)) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (report_ >= 0) close(report_);
    if (master_ >= 0) close(master_);
    close(slave_);
  }

  // Reads the program's output until done() holds or the time is up.
  bool ReadUntil(const std::function<bool()>& done, int ms) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(std::min<long>(left.count(), 50))) > 0) {
        char buf[4096];
        ssize_t n = read(master_, buf, sizeof buf);
        if (n > 0) output.append(buf, static_cast<size_t>(n));
      }
      // Answer the device attributes query as a terminal without sixel would.
      if (!answered_ && output.find("\x1b[c") != std::string::npos) {
        answered_ = true;
        (void)!write(master_, "\x1b[?62;22c", 9);
      }
    }
    return true;
  }

  // Waits for the program to end, reading what it still writes.
  bool Reap(int ms, int& status) {
    bool ended = ReadUntil(
        [&] {
          if (!reaped_) reaped_ = Ended();
          return reaped_;
        },
        ms);
    ReadUntil([] { return false; }, 200);  // the tail still in the pty
    status = status_;
    return ended;
  }

  // The program's process.
  pid_t pid() const { return job_ > 0 ? job_ : pid_; }
  int slave() const { return slave_; }
  const test::TempDir& dir() const { return dir_; }
  // Types keys as a terminal sends them.
  void Type(std::string_view keys) { (void)!write(master_, keys.data(), keys.size()); }
  // The terminal's side closed, as when its window goes away; the program's output is lost from
  // here on.
  void CloseTerminal() {
    close(master_);
    master_ = -1;
  }
  // The terminal window takes a new size.
  void Resize(unsigned short rows, unsigned short cols) {
    winsize ws{};
    ws.ws_row = rows;
    ws.ws_col = cols;
    ioctl(master_, TIOCSWINSZ, &ws);
    kill(pid_, SIGWINCH);
  }
  std::string output;

 private:
  // True once the program has ended, with its status in status_.
  bool Ended() {
    if (job_ <= 0) return waitpid(pid_, &status_, WNOHANG) == pid_;
    pollfd p{report_, POLLIN, 0};
    return poll(&p, 1, 0) > 0 && read(report_, &status_, sizeof status_) == sizeof status_;
  }

  static PtyOptions Sized(unsigned short rows, unsigned short cols) {
    PtyOptions o;
    o.rows = rows;
    o.cols = cols;
    return o;
  }

  // The launching shell, in the child: starts the program as its foreground job, tells the test
  // its process and then how it ended, and stays, as a shell does, until the test ends.
  [[noreturn]] void RunAsJob(const int report[2]) {
    close(report[0]);
    std::signal(SIGTTOU, SIG_IGN);  // the launcher is in the background once the job runs
    const pid_t job = fork();
    if (job == 0) {
      close(report[1]);
      setpgid(0, 0);
      tcsetpgrp(0, getpid());
      std::signal(SIGTTOU, SIG_DFL);
      Exec();
    }
    setpgid(job, job);  // both sides, as shells do, so that neither waits for the other
    tcsetpgrp(0, job);
    (void)!write(report[1], &job, sizeof job);
    int status = 0;
    while (waitpid(job, &status, 0) < 0 && errno == EINTR) {
    }
    (void)!write(report[1], &status, sizeof status);
    for (;;) pause();
  }

  [[noreturn]] void Exec() {
    std::vector<char*> argv;
    for (std::string& a : args_) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (args_.front() == "platrix")
      execv(PLATRIX_BINARY, argv.data());
    else
      execvp(argv[0], argv.data());
    _exit(127);
  }

  test::TempDir dir_;
  std::vector<std::string> args_;
  int master_ = -1;
  int slave_ = -1;
  pid_t pid_ = -1;
  pid_t job_ = -1;
  int report_ = -1;
  bool reaped_ = false;
  bool answered_ = false;
  int status_ = 0;
};

TEST(TerminalFrontend, TerminalRestoredAfterASignal) {
  const test::Case<int> cases[] = {
      {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP},   {"SIGINT", SIGINT},   {"SIGQUIT", SIGQUIT},
      {"SIGSEGV", SIGSEGV}, {"SIGABRT", SIGABRT}, {"SIGUSR1", SIGUSR1}, {"SIGUSR2", SIGUSR2},
      {"SIGALRM", SIGALRM}, {"SIGXCPU", SIGXCPU}, {"SIGPROF", SIGPROF}, {"SIGVTALRM", SIGVTALRM},
  };
  test::ForEachCase(cases, [&](const auto& c) {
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

    kill(run.pid(), c.input);
    int status = 0;
    ASSERT_TRUE(run.Reap(5000, status));
    EXPECT_TRUE(WIFSIGNALED(status));
    if (WIFSIGNALED(status)) {
      EXPECT_EQ(WTERMSIG(status), c.input);
    }

    termios after{};
    ASSERT_EQ(tcgetattr(run.slave(), &after), 0);
    EXPECT_TRUE(after.c_lflag & ICANON);
    EXPECT_TRUE(after.c_lflag & ECHO);
    EXPECT_TRUE(run.output.ends_with("\x1b[?1002l"))
        << run.output.substr(run.output.size() > 80 ? run.output.size() - 80 : 0);
    EXPECT_NE(run.output.rfind("\x1b[?1049l"), std::string::npos) << "alternate screen left";
  });
}

// ---- The real program in a real terminal emulator

// Runs a shell command and returns what it printed.
std::string Capture(const std::string& command) {
  std::string out;
  if (std::FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

std::vector<std::string> SplitRows(const std::string& text) {
  std::vector<std::string> rows;
  size_t from = 0;
  for (size_t nl; (nl = text.find('\n', from)) != std::string::npos; from = nl + 1) {
    std::string row = text.substr(from, nl - from);
    row.erase(row.find_last_not_of(' ') + 1);
    rows.push_back(row);
  }
  return rows;
}

// The work area's log scrolls a line at a time through the terminal's scrolling region; tmux,
// which keeps a screen of its own, must end up showing what the headless grid holds.
// Keys that key in point 1 from the File menu the program starts on: Edit, edit/enter Points,
// the number, the northing, the easting, then Enter through the elevation and description.
constexpr std::string_view kKeyInPoint = "\x1b[CP\r1\r5000\r4000\r\r\r";

bool StartedUp(PtyRun& run) {
  return run.ReadUntil([&] { return run.output.find("\x1b[?1049h") != std::string::npos; }, 5000);
}

TEST(TerminalFrontend, PipeAndFileSizeSignalsAreIgnored) {
  PtyRun run;
  ASSERT_TRUE(StartedUp(run));
  kill(run.pid(), SIGPIPE);
  kill(run.pid(), SIGXFSZ);
  int status = 0;
  EXPECT_FALSE(run.Reap(300, status)) << "still running";
  kill(run.pid(), SIGTERM);
  ASSERT_TRUE(run.Reap(5000, status));
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
}

// A hang-up or SIGTERM with work never saved keeps it as the job RECOVER, which opens as any
// job does; beside an earlier recovery (someone's work too) it takes the next name, and
// standard error names the file really written. With nothing unsaved there is nothing to keep.
TEST(TerminalFrontend, HangUpKeepsUnsavedWorkAsAJob) {
  for (int sig : {SIGHUP, SIGTERM}) {
    SCOPED_TRACE(sig);
    PtyRun run;
    ASSERT_TRUE(StartedUp(run));
    const bool earlier = sig == SIGTERM;
    if (earlier) run.dir().Write("RECOVER.QPF", "an earlier recovery");
    const std::string job = earlier ? "RECOVER1" : "RECOVER";
    run.Type(kKeyInPoint);
    ASSERT_TRUE(
        run.ReadUntil([&] { return run.output.find("5000.000") != std::string::npos; }, 5000));
    kill(run.pid(), sig);
    int status = 0;
    ASSERT_TRUE(run.Reap(5000, status));
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
    EXPECT_NE(run.output.find("unsaved work was saved as " + run.dir().file(job + ".QPF")),
              std::string::npos)
        << run.output.substr(run.output.size() > 200 ? run.output.size() - 200 : 0);
    EXPECT_NE(run.output.rfind("\x1b[?1049l"), std::string::npos) << "alternate screen left";

    Store back(10);
    const QpfReadResult read = ReadQpf(run.dir().Read(job + ".QPF"), back);
    EXPECT_FALSE(read.Truncated);
    EXPECT_EQ(back.PointTable[1].Northing(), 5000.0);
    EXPECT_EQ(back.PointTable[1].Easting(), 4000.0);
    EXPECT_FALSE(run.dir().Read(job + ".LAY").empty());
    if (earlier) {
      EXPECT_EQ(run.dir().Read("RECOVER.QPF"), "an earlier recovery");
    }
  }
  PtyRun idle;
  ASSERT_TRUE(StartedUp(idle));
  kill(idle.pid(), SIGHUP);
  int status = 0;
  ASSERT_TRUE(idle.Reap(5000, status));
  EXPECT_FALSE(std::filesystem::exists(idle.dir().file("RECOVER.QPF")));
}

// The terminal closed without a hang-up signal (the pty is not the program's controlling
// terminal, so none comes): the end of its input is the hang-up, with the unsaved work kept as
// RECOVER, where the wait for input used to spin on reads that return at once with nothing.
TEST(TerminalFrontend, TerminalClosedWithoutSIGHUPIsAHangUp) {
  const test::Case<bool> cases[] = {{"a point keyed in, never saved", true},
                                    {"idle at the menu bar, nothing unsaved", false}};
  test::ForEachCase(cases, [&](const auto& c) {
    PtyOptions o;
    o.controlling = false;
    PtyRun run(o);
    ASSERT_TRUE(StartedUp(run));
    if (c.input) {
      run.Type(kKeyInPoint);
      ASSERT_TRUE(
          run.ReadUntil([&] { return run.output.find("5000.000") != std::string::npos; }, 5000));
    } else {
      ASSERT_TRUE(
          run.ReadUntil([&] { return run.output.find("Quit") != std::string::npos; }, 5000));
    }
    run.CloseTerminal();
    int status = 0;
    ASSERT_TRUE(run.Reap(10000, status)) << "still running";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGHUP) << status;
    EXPECT_EQ(std::filesystem::exists(run.dir().file("RECOVER.QPF")), c.input);
    if (c.input) {
      Store back(10);
      ReadQpf(run.dir().Read("RECOVER.QPF"), back);
      EXPECT_EQ(back.PointTable[1].Northing(), 5000.0);
    }
  });
}

// Esc E P Enter typed at a person's pace while the about box shows: Esc closes the File menu,
// E pulls down Edit and P picks "edit/enter Points". Read as Alt-E, P would pick "set qpf Path"
// in the File menu.
TEST(TerminalFrontend, EscAndALetterTypedDuringTheAboutBoxAreTwoKeys) {
  PtyRun run;
  ASSERT_TRUE(StartedUp(run));
  for (std::string_view key : {"\x1b", "E", "P", "\r"}) {
    run.ReadUntil([] { return false; }, 120);
    run.Type(key);
  }
  EXPECT_TRUE(
      run.ReadUntil([&] { return run.output.find("EDIT/ENTER") != std::string::npos; }, 5000));
  kill(run.pid(), SIGKILL);
}

// Types keys one at a time, as a person does.
void TypeSlowly(PtyRun& run, std::initializer_list<std::string_view> keys) {
  for (std::string_view key : keys) {
    run.ReadUntil([] { return false; }, 150);
    run.Type(key);
  }
}

// The state letter of a process (R, S, T for stopped, ...); 0 when it is gone.
char ProcessState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return 0;
  const size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() ? line[close + 2] : 0;
}

// The process number a program started from the job's directory wrote into a file.
pid_t PidFrom(PtyRun& run, const std::string& name) {
  pid_t pid = 0;
  run.ReadUntil(
      [&] {
        std::istringstream(run.dir().Read(name)) >> pid;
        return pid > 0;
      },
      5000);
  return pid;
}

// A hang-up or SIGTERM while the Dos command's shell runs ends that shell and then PLATRIX by
// that signal, with the unsaved work kept. An interactive shell takes the terminal for its
// own jobs and ignores SIGTERM: PLATRIX hangs it up, takes the terminal back without being
// stopped for it (SIGTTOU), and does not leave the launching shell's prompt over the DOS shell.
TEST(TerminalFrontend, StopSignalDuringTheDosShellEndsItAndKeepsTheWork) {
  for (int sig : {SIGHUP, SIGTERM}) {
    SCOPED_TRACE(sig);
    PtyOptions o;
    o.asJob = true;
    o.env = {{"SHELL", "/bin/sh"}, {"ENV", ""}, {"PS1", "INNER$ "}};
    PtyRun run(o);
    ASSERT_GT(run.pid(), 0);
    ASSERT_TRUE(StartedUp(run));
    run.Type(kKeyInPoint);
    ASSERT_TRUE(
        run.ReadUntil([&] { return run.output.find("5000.000") != std::string::npos; }, 5000));
    // Out of the point entry, then File, Dos command.
    TypeSlowly(run, {"\x1b", "\x1b", "\x1b", "F", "D", "\r"});
    ASSERT_TRUE(
        run.ReadUntil([&] { return run.output.find("INNER$ ") != std::string::npos; }, 5000));
    run.Type("echo $$ >shell.pid\r");
    const pid_t shell = PidFrom(run, "shell.pid");
    ASSERT_GT(shell, 0);

    kill(run.pid(), sig);
    int status = 0;
    ASSERT_TRUE(run.Reap(10000, status)) << "stopped or still running";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
    EXPECT_EQ(ProcessState(shell), 0) << "the shell still runs";
    EXPECT_NE(run.output.find("unsaved work was saved as"), std::string::npos);
    Store back(10);
    ReadQpf(run.dir().Read("RECOVER.QPF"), back);
    EXPECT_EQ(back.PointTable[1].Northing(), 5000.0);
  }
}

// The same signal while a companion runs ends the companion and then PLATRIX by that signal,
// not by the alarm that bounds the time PLATRIX takes to keep its work.
TEST(TerminalFrontend, StopSignalDuringACompanionEndsBoth) {
  for (int sig : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    PtyOptions o;
    o.asJob = true;
    o.programs = {{"bal", "#!/bin/sh\necho $$ >bal.pid\nexec sleep 60\n"}};
    PtyRun run(o);
    ASSERT_TRUE(StartedUp(run));
    // Out of the File menu, then Modules, Balance.
    TypeSlowly(run, {"\x1b", "M", "B", "\r"});
    const pid_t companion = PidFrom(run, "bal.pid");
    ASSERT_GT(companion, 0);

    kill(run.pid(), sig);
    int status = 0;
    ASSERT_TRUE(run.Reap(10000, status));
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
    EXPECT_EQ(ProcessState(companion), 0) << "the companion still runs";
  }
}

// Ctrl-Z gives the terminal back and stops PLATRIX, as terminal programs do; continued (fg), it
// takes the terminal again and shows the whole screen.
TEST(TerminalFrontend, CtrlZSuspendsAndTheScreenComesBackOnContinue) {
  PtyOptions o;
  o.asJob = true;
  PtyRun run(o);
  ASSERT_TRUE(StartedUp(run));
  ASSERT_TRUE(run.ReadUntil([&] { return run.output.find("Quit") != std::string::npos; }, 5000));
  const size_t before = run.output.size();
  run.Type("\x1a");
  // The stop can be seen before the bytes written just ahead of it have been read: wait for both.
  const auto givenBack = [&] {
    return run.output.find("\x1b[?1049l", before) != std::string::npos;
  };
  ASSERT_TRUE(run.ReadUntil([&] { return ProcessState(run.pid()) == 'T' && givenBack(); }, 5000))
      << "not stopped" << (givenBack() ? "" : ", the screen not given back");
  termios given{};
  ASSERT_EQ(tcgetattr(run.slave(), &given), 0);
  EXPECT_TRUE(given.c_lflag & ICANON) << "the terminal's own modes";

  const size_t stopped = run.output.size();
  kill(run.pid(), SIGCONT);
  EXPECT_TRUE(run.ReadUntil(
      [&] {
        const size_t back = run.output.find("\x1b[?1049h", stopped);
        return back != std::string::npos && run.output.find("Quit", back) != std::string::npos;
      },
      5000))
      << "the screen shown again";
  termios taken{};
  ASSERT_EQ(tcgetattr(run.slave(), &taken), 0);
  EXPECT_FALSE(taken.c_lflag & ICANON);
  kill(run.pid(), SIGTERM);
  int status = 0;
  ASSERT_TRUE(run.Reap(5000, status));
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
}

TEST(TerminalFrontend, KeysTypedWhileTheTerminalIsTooSmallAreDropped) {
  PtyRun run(20, 70);
  ASSERT_TRUE(run.ReadUntil(
      [&] { return run.output.find("at least 80 x 25") != std::string::npos; }, 5000));
  run.Type(kKeyInPoint);
  run.ReadUntil([] { return false; }, 300);
  run.Resize(30, 100);
  ASSERT_TRUE(run.ReadUntil([&] { return run.output.find("Quit") != std::string::npos; }, 5000));
  kill(run.pid(), SIGHUP);
  int status = 0;
  ASSERT_TRUE(run.Reap(5000, status)) << run.output.substr(run.output.size() - 300);
  EXPECT_FALSE(std::filesystem::exists(run.dir().file("RECOVER.QPF")))
      << "a point was keyed in behind the notice";
}

TEST(TerminalFrontend, LogScrolledInTmuxEqualsTheHeadlessGrid) {
  if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "no tmux";
  const std::vector<std::string> steps = {"<Right><Right><Enter>",
                                          "1<Enter>5000<Enter>5000<Enter>",
                                          "1<Enter>0<Enter>100<Enter><Enter>",
                                          "1<Enter>45<Enter>80<Enter><Enter>",
                                          "2<Enter>30<Enter>50.5<Enter><Enter>",
                                          "4<Enter>12.3<Enter>20<Enter><Enter>"};
  std::string script;
  for (const auto& s : steps) script += s;
  test::TempDir dir;
  dir.Write("keys.txt", script);
  const std::string run =
      std::string(PLATRIX_BINARY) + " --now 2026-12-22T09:00:00 --memory 212000";
  ASSERT_EQ(std::system(("cd " + dir.path() + " && " + run + " --keys " + dir.file("keys.txt") +
                         " --snap-dir " + dir.path() + " --printer /dev/null")
                            .c_str()),
            0);
  const std::vector<std::string> want = SplitRows(dir.Read("final.txt"));
  ASSERT_EQ(want.size(), 25u);

  const std::string tmux = "tmux -L platrix-test-" + std::to_string(getpid()) + " -f /dev/null ";
  ASSERT_EQ(std::system((tmux + "new-session -d -x 80 -y 25 -c " + dir.path() + " 'LANG=C.UTF-8 " +
                         run + " --printer /dev/null'")
                            .c_str()),
            0);
  auto screen = [&] { return SplitRows(Capture(tmux + "capture-pane -p")); };
  auto waitFor = [&](const std::function<bool(const std::vector<std::string>&)>& done) {
    for (int i = 0; i < 100; ++i) {
      if (done(screen())) return true;
      usleep(50000);
    }
    return false;
  };
  EXPECT_TRUE(waitFor([](const auto& rows) {
    return rows.size() == 25 && rows[24].find("Mode:") != std::string::npos;
  }));
  // The same keys, a step at a time, each in tmux's own names.
  for (const std::string& step : steps) {
    std::string words;
    for (size_t i = 0; i < step.size();) {
      if (step[i] == '<') {
        const size_t end = step.find('>', i);
        words += " " + step.substr(i + 1, end - i - 1);
        i = end + 1;
      } else {
        words += " '" + step.substr(i, 1) + "'";
        ++i;
      }
    }
    std::system((tmux + "send-keys -t 0" + words).c_str());
    usleep(100000);
  }
  std::vector<std::string> got;
  EXPECT_TRUE(waitFor([&](const auto& rows) {
    got = rows;
    return rows == want;
  }));
  std::system((tmux + "kill-server 2>/dev/null").c_str());
  for (size_t r = 0; r < want.size() && r < got.size(); ++r)
    EXPECT_EQ(got[r], want[r]) << "row " << r + 1;
}

// ---- The bytes of a surveyor's day

// Reads on until the program has been quiet a while: all that the last key caused has gone out.
void Settle(PtyRun& run) {
  size_t seen = run.output.size();
  auto last = std::chrono::steady_clock::now();
  run.ReadUntil(
      [&] {
        const auto now = std::chrono::steady_clock::now();
        if (run.output.size() != seen) seen = run.output.size(), last = now;
        return now - last > std::chrono::milliseconds(120);
      },
      10000);
}

// Types keys one at a time, each once the output of the one before has gone out; the bytes the
// program sent for them.
long Sent(PtyRun& run, std::initializer_list<std::string_view> keys) {
  Settle(run);
  const size_t before = run.output.size();
  for (std::string_view k : keys) {
    run.Type(k);
    Settle(run);
  }
  return static_cast<long>(run.output.size() - before);
}

// A job of points 1 to count, a few hundred feet apart, each with a description; the first five
// are a lot, its sides drawn.
std::pair<std::string, std::string> JobOf(int count) {
  Store s(4000);
  for (int n = 1; n <= count; ++n) {
    s.SetCoordinates(n, 5000 + 37.25 * (n % 10) + n, 5000 + 41.5 * (n / 10) - n * 0.5);
    s.SetDescription(n, n % 3 ? "IRON PIN" : "FENCE");
    s.PointTable[static_cast<size_t>(n)].Layer = 1;
  }
  s.HighPt = count;
  if (count == 5) {
    for (int n = 1; n <= 5; ++n) s.AppendLine(n, n % 5 + 1);
  }
  return {WriteQpf(s), WriteLay(s)};
}

// Started, past the about box, at the menu bar.
bool AtTheMenuBar(PtyRun& run) {
  return StartedUp(run) &&
         run.ReadUntil([&] { return run.output.find("Quit") != std::string::npos; }, 10000);
}

PtyOptions SurveyRun(int points) {
  PtyOptions o;
  o.rows = 25;
  o.cols = 80;
  const auto [qpf, lay] = JobOf(points);
  o.files = {{"JOB.QPF", qpf}, {"JOB.LAY", lay}};
  o.args = {"--now", "2026-12-22T09:00:00", "--printer", "REPORT.PRN"};
  o.env = {{"PLATRIX_GRAPHICS", "braille"}};
  return o;
}

constexpr std::string_view kEsc = "\x1b";
constexpr std::string_view kEnter = "\r";

// The program's own screen after a key script, run headless as the pty run was.
Screen HeadlessScreen(const std::string& script, const PtyOptions& o) {
  test::ScenarioOptions so;
  so.files = o.files;
  so.now = "2026-12-22T09:00:00";
  const test::Scenario run(script, so);
  Screen s;
  for (int r = 1; r <= kRows; ++r) {
    const std::string cells = Utf8ToCp437(run.row(r));
    for (int c = 1; c <= kCols; ++c)
      s.at(r, c) = Cell{static_cast<uint8_t>(cells[static_cast<size_t>(c - 1)]),
                        static_cast<uint8_t>(run.attr(r, c))};
  }
  s.cursorVisible = false;
  return s;
}

// A step of a day's work: the keys as the terminal sends them, as a key script, and the most
// bytes the terminal may be sent for them (0: not measured).
struct DayStep {
  const char* name;
  std::vector<std::string_view> keys;
  const char* script;
  long most = 0;
};

// Types each step's keys on the pty, measures what the terminal is sent, and replays all of it
// through a terminal emulator that must show, cell for cell, the screen the program holds.
void RunTheDay(const PtyOptions& o, const std::vector<DayStep>& steps) {
  PtyRun run(o);
  ASSERT_TRUE(AtTheMenuBar(run));
  std::string script;
  for (const DayStep& step : steps) {
    SCOPED_TRACE(step.name);
    long bytes = 0;
    const size_t from = run.output.size();
    for (std::string_view k : step.keys) bytes += Sent(run, {k});
    // PLATRIX_TEST_STEPS=FILE: what each step sent is added to FILE, to see where bytes go.
    if (const char* dump = std::getenv("PLATRIX_TEST_STEPS"))
      if (std::ofstream f(dump, std::ios::app); f)
        f << "== " << step.name << ": " << bytes << " bytes\n" << run.output.substr(from) << "\n";
    script += step.script;
    if (step.most > 0) {
      EXPECT_LE(bytes, step.most);
    }
    FakeTerminal vt(o.rows, o.cols, true, true);
    vt.Feed(run.output);
    const std::string d =
        Difference(vt, HeadlessScreen(script, o), kRows, kCols, 16, kSgrDim, false, false);
    EXPECT_EQ(d, "");
    if (!d.empty()) return;
  }
}

// What the terminal is sent, on an 80 x 25 xterm, for the steps a surveyor takes all day: closing
// a menu, a page of a hundred-point listing with the printer on, and a traverse course whose two
// result lines scroll into a full work area. The figures are below what ncurses sends for the
// same screens (278, 1714 and 239 bytes); before the erasing, the typed-over blanks, the
// scrolling region kept between scrolls, SU from anywhere and the held wrap left by a carriage
// return they were 400, 1932 and 261, and the course 203 before it wrote on from the held wrap
// and put the cursor's row last.
TEST(TerminalFrontend, BytesOfTheDaysSteps) {
  std::vector<std::string_view> twoCourses;
  for (int i = 0; i < 2; ++i)
    for (std::string_view k : {"1", "\r", "1", "0", "\r", "1", "0", "0", "\r", "\r"})
      twoCourses.push_back(k);
  RunTheDay(SurveyRun(100), {
                                {"open the job, pull Edit down",
                                 {kEsc, "F", "O", kEnter, kEnter, "E"},
                                 "<Esc>FO<Enter><Enter>E"},
                                {"closing the Edit menu", {kEsc}, "<Esc>", 275},
                                // Alt-P (the printer on), Edit, list Used points, from 1 to 100.
                                {"the listing asked for",
                                 {"\x1bp", "E", "\x1b[F", kEnter, "1", kEnter, "1", "0", "0"},
                                 "<A-p>E<End><Enter>1<Enter>100"},
                                // The keys after it come once the listing has run, as on the
                                // terminal (where a key typed while it runs stops it).
                                {"the listing's last page", {kEnter}, "<Enter><Wait 1>", 1427},
                                {"Cogo, Traverse from point 1",
                                 {kEsc, kEsc, "C", "T", kEnter, "1", kEnter},
                                 "<Esc><Esc>CT<Enter>1<Enter>"},
                                {"two courses", twoCourses,
                                 "1<Enter>10<Enter>100<Enter><Enter>"
                                 "1<Enter>10<Enter>100<Enter><Enter>"},
                                {"a third course keyed",
                                 {"2", kEnter, "3", "0", kEnter, "5", "0", ".", "5", kEnter},
                                 "2<Enter>30<Enter>50.5<Enter>"},
                                {"a traverse course", {kEnter}, "<Enter>", 200},
                            });
}

// A seeded random walk through the menus (pulling them down by letter, moving along the bar and
// down the items, closing them): the terminal shows the program's screen after every key.
TEST(TerminalFrontend, MenuWalkShowsTheProgramsScreen) {
  struct Key {
    std::string_view sent, script;
  };
  const Key keys[] = {{"\x1b[C", "<Right>"},
                      {"\x1b[D", "<Left>"},
                      {"\x1b[B", "<Down>"},
                      {"\x1b[A", "<Up>"},
                      {kEsc, "<Esc>"},
                      {"F", "F"},
                      {"E", "E"},
                      {"C", "C"},
                      {"R", "R"},
                      {"U", "U"},
                      {"S", "S"},
                      {"\x1b[F", "<End>"}};
  uint32_t seed = 2027;
  std::vector<DayStep> walk;
  for (int i = 0; i < 24; ++i) {
    seed = seed * 1103515245 + 12345;
    const Key& k = keys[(seed >> 16) % std::size(keys)];
    walk.push_back({"a key of the walk", {k.sent}, k.script.data()});
  }
  RunTheDay(SurveyRun(5), walk);
}

// The plot of a small lot in braille, panned down and then to the right: only the cells that
// changed go out (it was 2043 bytes a step when the picture went out whole).
TEST(TerminalFrontend, BraillePanSendsOnlyTheChangedCells) {
  PtyRun lot(SurveyRun(5));
  ASSERT_TRUE(AtTheMenuBar(lot));
  Sent(lot, {kEsc, "F", "O", kEnter, kEnter, "\x1b[21~"});
  EXPECT_LE(Sent(lot, {"\x1b[6~"}), 600) << "PgDn";
  EXPECT_LE(Sent(lot, {"\x1b[C"}), 600) << "Right";
}

// Idle at the menu bar or in a field, the program sleeps in one system call until a key comes:
// none returns in seconds of waiting (it used to wake every second).
TEST(TerminalFrontend, IdleWaitsMakeNoSystemCalls) {
  if (std::system("command -v strace >/dev/null 2>&1") != 0) GTEST_SKIP() << "no strace";
  PtyOptions o = SurveyRun(5);
  test::TempDir logs;
  const std::string log = logs.file("calls");
  o.wrapper = {"strace", "-f", "-qq", "-o", log};
  PtyRun run(o);
  ASSERT_TRUE(AtTheMenuBar(run));
  auto calls = [&] {
    std::ifstream in(log);
    return std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n');
  };
  for (const char* where : {"the menu bar", "a field"}) {
    SCOPED_TRACE(where);
    if (std::string_view(where) == "a field") Sent(run, {kEsc, "C", "T", kEnter});
    Settle(run);
    const auto before = calls();
    run.ReadUntil([] { return false; }, 3000);
    EXPECT_LE(calls() - before, 2);
    const auto idle = calls();
    Sent(run, {"\x1b[A"});
    EXPECT_GT(calls(), idle) << "a key wakes it";
  }
}

}  // namespace
}  // namespace platrix
