#include "ui/console.h"

#include <gtest/gtest.h>

#include "cases.h"
#include "core/cp437.h"
#include "core/keys.h"
#include "platform/headless.h"
#include "scenario.h"

namespace platrix {
namespace {

struct ConsoleFixture : ::testing::Test {
  HeadlessFrontend fe{{}, {}};
  Console con{fe, {"/dev/null", 100000}};
  std::string Row(int r) { return Cp437ToUtf8(con.RowText(r)); }
};

TEST_F(ConsoleFixture, DrawBoxStyles) {
  struct Want {
    const char* top;
    const char* mid;
    const char* bottom;
  };
  const test::Row<int, Want> cases[] = {
      {1, {"┌──┐", "│  │", "└──┘"}}, {2, {"╔══╗", "║  ║", "╚══╝"}},   {3, {"╒══╕", "│  │", "╘══╛"}},
      {4, {"╓──╖", "║  ║", "╙──╜"}}, {'*', {"****", "*  *", "****"}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    con.ClearScreen();
    con.DrawBox(2, 3, 4, 6, 0x1F, c.input);
    EXPECT_EQ(Row(2).substr(2, std::string(c.want.top).size()), c.want.top) << c.input;
    EXPECT_EQ(Row(3).substr(2, std::string(c.want.mid).size()), c.want.mid) << c.input;
    EXPECT_EQ(Row(4).substr(2, std::string(c.want.bottom).size()), c.want.bottom) << c.input;
    EXPECT_EQ(con.At(2, 3).attr, 0x1F);
    EXPECT_EQ(con.At(3, 4).attr, 7) << "the inside is left alone";
  });
}

TEST_F(ConsoleFixture, SaveRestoreAndScroll) {
  con.PutTextAt("ABCDEF", 3, 2, 0x13);
  con.PutTextAt("GHIJKL", 4, 2, 0x14);
  con.PutTextAt("MNOPQR", 5, 2, 0x15);
  RectBuffer saved = con.SaveRect(3, 2, 5, 7);
  ASSERT_EQ(saved.size(), 18u);
  con.FillRect(3, 2, 5, 7, 0x70);
  EXPECT_EQ(con.RowText(4).substr(1, 6), "      ");
  con.RestoreRect(3, 2, 5, 7, saved);
  EXPECT_EQ(con.RowText(4).substr(1, 6), "GHIJKL");
  EXPECT_EQ(con.At(4, 2).attr, 0x14);

  // Scrolling moves characters and attributes together; the freed row is blanked but keeps
  // its attribute.
  con.ScrollUp(3, 2, 5, 7, 1);
  EXPECT_EQ(con.RowText(3).substr(1, 6), "GHIJKL");
  EXPECT_EQ(con.RowText(4).substr(1, 6), "MNOPQR");
  EXPECT_EQ(con.RowText(5).substr(1, 6), "      ");
  EXPECT_EQ(con.At(3, 2).attr, 0x14);
  EXPECT_EQ(con.At(4, 2).attr, 0x15);
  EXPECT_EQ(con.At(5, 2).attr, 0x15);
  // Cells outside the rectangle are untouched.
  EXPECT_EQ(con.RowText(3)[0], ' ');
}

TEST_F(ConsoleFixture, PaintKeepsCharactersAndPutListPads) {
  con.PutTextAt("XYZ", 1, 1, 7);
  con.PaintRect(1, 1, 1, 2, 0x4F);
  EXPECT_EQ(con.RowText(1).substr(0, 3), "XYZ");
  EXPECT_EQ(con.At(1, 2).attr, 0x4F);
  EXPECT_EQ(con.At(1, 3).attr, 7);

  std::vector<std::string> list = {"first", "second line", "x"};
  con.Locate(10, 5, false);
  con.PutList(list, 1, 3, 1, 6);
  EXPECT_EQ(con.RowText(10).substr(4, 7), "second ");
  EXPECT_EQ(con.RowText(11).substr(4, 7), "x      ");
  EXPECT_EQ(con.RowText(12).substr(4, 7), "       ");
  EXPECT_EQ(con.CursorRow(), 10) << "writes never move the cursor";
}

TEST_F(ConsoleFixture, WritesOffTheGridAreClipped) {
  con.PutTextAt("overflowing", 25, 75, 7);
  EXPECT_EQ(con.RowText(25).substr(74), "overfl");
  con.FillRect(24, 79, 30, 90, 0x11);
  EXPECT_EQ(con.At(25, 80).attr, 0x11);
  con.ScrollUp(20, 70, 40, 100, 3);  // must not touch memory past the grid
}

// A console typing the given key script.
struct ScriptedConsole {
  explicit ScriptedConsole(const std::string& script) : fe(Items(script), {}) {}
  static std::vector<ScriptItem> Items(const std::string& script) {
    return test::ScriptItems(script);
  }
  // Polls until the queue is used up to the next key (the key is left waiting).
  void Drain() {
    while (!fe.QueueEmpty() && !fe.KeyWaiting()) con.ReadKey();
  }
  HeadlessFrontend fe;
  Console con{fe, {"/dev/null", 100000}};
};

TEST(ConsoleMouse, PressesAreCountedUntilAsked) {
  ScriptedConsole s("<Mouse 3 10 1><Mouse 3 10 0><Mouse 7 20 1><Mouse 7 21 3><Mouse 8 22 2>k");
  ASSERT_TRUE(s.con.MouseInit());
  s.Drain();
  MousePress left = s.con.MousePresses(1);
  EXPECT_EQ(left.count, 2);
  EXPECT_FALSE(left.down);
  EXPECT_EQ(left.Row(), 7) << "where the last press happened";
  EXPECT_EQ(left.Col(), 20);
  MousePress right = s.con.MousePresses(2);
  EXPECT_EQ(right.count, 1) << "held from the fourth event on: one press";
  EXPECT_TRUE(right.down);
  EXPECT_EQ(right.Col(), 21);
  EXPECT_EQ(s.con.MousePresses(1).count, 0) << "asking resets the count";
  EXPECT_EQ(s.con.MousePresses(2).count, 0);
  EXPECT_TRUE(s.con.MousePresses(2).down);
  MouseStatus at = s.con.MouseState();
  EXPECT_EQ(at.x, 21 * 8);
  EXPECT_EQ(at.y, 7 * 8);
  EXPECT_EQ(at.buttons, 2);
  EXPECT_EQ(s.con.ReadKey(), "k");
}

TEST(ConsoleMouse, AreaConfinesThePointer) {
  ScriptedConsole s("<Mouse 1 1 0><Mouse 25 80 0><Mouse 12 40 0>");
  ASSERT_TRUE(s.con.MouseInit());
  s.con.MouseArea(5, 10, 20, 70);
  s.con.ReadKey();
  EXPECT_EQ(s.con.MouseState().Row(), 5);
  EXPECT_EQ(s.con.MouseState().Col(), 10);
  s.con.ReadKey();
  EXPECT_EQ(s.con.MouseState().Row(), 20);
  EXPECT_EQ(s.con.MouseState().Col(), 70);
  s.con.ReadKey();
  EXPECT_EQ(s.con.MouseState().Row(), 12);
  EXPECT_EQ(s.con.MouseState().Col(), 40);
}

TEST(ConsoleMouse, WaitEndsOnAKeyOrAHeldButton) {
  ScriptedConsole s("<Wait 3><Mouse 2 2 0><Mouse 2 2 2>x");
  s.con.MouseInit();
  EXPECT_EQ(s.con.WaitKeyOrButton(), "") << "the right button is held";
  EXPECT_EQ(s.con.Ticks(), 3);
  EXPECT_EQ(s.con.WaitKeyOrButton(), "x") << "a waiting key comes first";
  ScriptedConsole keyed("<Wait 2><F10>");
  keyed.con.MouseInit();
  EXPECT_EQ(keyed.con.WaitKeyOrButton(), keys::Ext(keys::kF10));
  EXPECT_EQ(keyed.con.Ticks(), 2);
}

TEST_F(ConsoleFixture, ScrollPastTheHeightBlanksAndFullScreenSaves) {
  con.PutTextAt("one", 3, 2, 0x17);
  con.PutTextAt("two", 4, 2, 0x17);
  con.ScrollUp(3, 2, 4, 79, 5);
  EXPECT_EQ(con.RowText(3).substr(1, 3), "   ");
  EXPECT_EQ(con.RowText(4).substr(1, 3), "   ");
  EXPECT_EQ(con.At(3, 2).attr, 0x17);
  EXPECT_EQ(con.SaveRect(1, 1, 25, 80).size(), 2000u);

  // The cursor stays on the grid.
  con.Locate(0, 99, true);
  EXPECT_EQ(con.CursorRow(), 1);
  EXPECT_EQ(con.CursorCol(), 80);
  EXPECT_TRUE(con.CursorVisible());
}

TEST_F(ConsoleFixture, PutListCutsFromTheFirstCharacter) {
  con.PaintRect(6, 1, 7, 80, 0x1E);
  con.Locate(6, 3, false);
  con.PutList({"  101 CORNER", "  7"}, 0, 2, 3, 5);
  EXPECT_EQ(con.RowText(6).substr(2, 5), "101 C");
  EXPECT_EQ(con.RowText(7).substr(2, 5), "7    ");
  EXPECT_EQ(con.At(7, 5).attr, 0x1E) << "attributes kept";
}

TEST(ConsoleClock, RunsOnFromTheStartAskedFor) {
  HeadlessFrontend::Options hopt;
  hopt.start.tm_year = 126;  // the machine's clock: 22 December 2026, 09:00
  hopt.start.tm_mon = 11;
  hopt.start.tm_mday = 22;
  hopt.start.tm_hour = 9;
  HeadlessFrontend fe({}, hopt);
  ConsoleOptions copt{"/dev/null", 100000};
  copt.haveStart = true;
  copt.start.tm_year = 124;  // asked for: 29 February 2024, 23:59:55
  copt.start.tm_mon = 1;
  copt.start.tm_mday = 29;
  copt.start.tm_hour = 23;
  copt.start.tm_min = 59;
  copt.start.tm_sec = 55;
  Console con(fe, copt);
  EXPECT_EQ(con.Now().tm_sec, 55);
  con.Pause(182);  // ten seconds
  const std::tm t = con.Now();
  EXPECT_EQ(t.tm_year, 124);
  EXPECT_EQ(t.tm_mon, 2);
  EXPECT_EQ(t.tm_mday, 1);
  EXPECT_EQ(t.tm_hour, 0);
  EXPECT_EQ(t.tm_min, 0);
  EXPECT_EQ(t.tm_sec, 5);
}

// Idle, the program sleeps until input comes wherever nothing on the screen depends on the clock
// (a pick list counts ticks only while a button is held): ten seconds of waiting wake it at most
// ten times.
TEST(ConsoleIdle, SleepsAtTheMenuBarInAFieldAndInTheViewer) {
  const test::Case<const char*> cases[] = {
      {"menu bar", ""},
      {"the traverse's first field", "<Right><Right><Enter>"},
      {"a field after it", "<Right><Right><Enter>7<Enter>"},
      {"point entry", "<Right>P<Enter>"},
      {"plot viewer", "<F10>"},
      {"a pick list, no button held", "<Esc>ST<Enter>"},
  };
  constexpr int kTenSeconds = 182;
  test::ForEachCase(cases, [&](const auto& c) {
    test::Scenario run(std::string(c.input) + "<Wait 182><Snap idle>");
    EXPECT_TRUE(run.scriptUsedUp());
    EXPECT_LE(run.frontend().IdleWakeups(), 10);
    EXPECT_GE(run.console().Ticks(), kTenSeconds) << "the time still passes";
  });
}

TEST(Cp437, RoundTripsEveryGlyph) {
  for (int c = 1; c < 256; ++c) {
    char32_t u = Cp437ToUnicode(static_cast<uint8_t>(c));
    EXPECT_EQ(UnicodeToCp437(u), c == 255 ? 255 : c) << c;
  }
  EXPECT_EQ(Cp437ToUtf8("\xC9\xCD\xBB\xFB\xB2\x18\x19"), "╔═╗√▓↑↓");
  EXPECT_EQ(Utf8ToCp437("╔═╗✓▓é"), "\xC9\xCD\xBB\xFB\xB2\x82");
  EXPECT_EQ(Utf8ToCp437("€"), "?");
}

}  // namespace
}  // namespace platrix
