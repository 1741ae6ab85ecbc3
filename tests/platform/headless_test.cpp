// The headless front end: key-script tokens, the order in which the queue is served, and the
// snapshot files other tools read.
#include "platform/headless.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cases.h"
#include "core/cp437.h"
#include "core/keys.h"
#include "scenario.h"
#include "ui/console.h"

namespace platrix {
namespace {

namespace fs = std::filesystem;
using keys::Ext;

std::vector<ScriptItem> Parse(const std::string& text) {
  std::vector<ScriptItem> items;
  std::string error;
  EXPECT_TRUE(ParseKeyScript(text, items, error)) << text << ": " << error;
  return items;
}

TEST(KeyScript, TokensGiveTheKeyStrings) {
  const test::Row<const char*, std::string> cases[] = {
      {"<Enter>", "\r"},       {"<esc>", "\x1b"},     {"<TAB>", "\t"},      {"<S-Tab>", Ext(15)},
      {"<BS>", "\b"},          {"<Del>", Ext(83)},    {"<Ins>", Ext(82)},   {"<Home>", Ext(71)},
      {"<End>", Ext(79)},      {"<PgUp>", Ext(73)},   {"<PgDn>", Ext(81)},  {"<Up>", Ext(72)},
      {"<Down>", Ext(80)},     {"<Left>", Ext(75)},   {"<Right>", Ext(77)}, {"<C-Left>", Ext(115)},
      {"<c-right>", Ext(116)}, {"<C-End>", Ext(117)}, {"<F1>", Ext(59)},    {"<F2>", Ext(60)},
      {"<F4>", Ext(62)},       {"<f10>", Ext(68)},    {"<Space>", " "},     {"<lt>", "<"},
      {"<A-r>", Ext(19)},      {"<A-P>", Ext(25)},    {"<a-a>", Ext(30)},   {"<A-d>", Ext(32)},
      {"<A-l>", Ext(38)},      {"<A-z>", Ext(44)},    {"<A-c>", Ext(46)},   {"<A-q>", Ext(16)},
      {"<A-m>", Ext(50)},      {"\xC3\xA9", "\x82"},  {"\t", "\t"},         {">", ">"},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    std::vector<ScriptItem> items = Parse(c.input);
    ASSERT_EQ(items.size(), 1u) << c.input;
    EXPECT_EQ(items[0].kind, ScriptItem::Kind::Key) << c.input;
    EXPECT_EQ(items[0].key, c.want) << c.input;
  });
}

TEST(KeyScript, LineEndsAndCommentsTypeNothing) {
  std::vector<ScriptItem> items =
      Parse("a\r\n<# a note, then b>b\n<Mouse 25 80 3><Wait 4><Snap x-1.a>");
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[0].key, "a");
  EXPECT_EQ(items[1].key, "b");
  EXPECT_EQ(items[2].kind, ScriptItem::Kind::Mouse);
  EXPECT_EQ(items[2].row, 25);
  EXPECT_EQ(items[2].col, 80);
  EXPECT_EQ(items[2].buttons, 3);
  EXPECT_EQ(items[3].kind, ScriptItem::Kind::Wait);
  EXPECT_EQ(items[3].ticks, 4);
  EXPECT_EQ(items[4].kind, ScriptItem::Kind::Snap);
  EXPECT_EQ(items[4].name, "x-1.a");
}

TEST(KeyScript, LeadingByteOrderMarkTypesNothing) {
  std::vector<ScriptItem> items = Parse(
      "\xEF\xBB\xBF"
      "a");
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].key, "a");
  std::string error;
  EXPECT_FALSE(ParseKeyScript("a\xEF\xBB\xBF", items, error)) << "only at the very start";
}

TEST(KeyScript, BadTokensNameThemselvesAndTheirLine) {
  // The want, message: a part of the message
  const test::Row<const char*, const char*> cases[] = {
      {"ab\n\n<Foo>", "line 3: unknown token <Foo>"},
      {"<A-1>", "line 1: unknown token <A-1>"},
      {"<>", "unknown token <>"},
      {"x\n<Enter", "line 2: unclosed token"},
      {"<Enter\n>", "line 1: unclosed token"},
      {"<Mouse 0 1 0>", "<Mouse 0 1 0>"},
      {"<Mouse 26 1 0>", "<Mouse 26 1 0>"},
      {"<Mouse 1 81 0>", "<Mouse 1 81 0>"},
      {"<Mouse 1 1 4>", "<Mouse 1 1 4>"},
      {"<Mouse 1 1>", "<Mouse 1 1>"},
      {"<Wait>", "<Wait>"},
      {"<Wait -1>", "<Wait -1>"},
      {"<Wait 2x>", "<Wait 2x>"},
      {"<Snap>", "<Snap>"},
      {"<Snap ../up>", "<Snap ../up>"},
      {"<Snap a/b>", "<Snap a/b>"},
      {"\xE2\x82\xAC", "line 1: character U+20AC has no code page 437 form"},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    std::vector<ScriptItem> items;
    std::string error;
    EXPECT_FALSE(ParseKeyScript(c.input, items, error)) << c.input;
    EXPECT_NE(error.find(c.want), std::string::npos) << c.input << " gave: " << error;
  });
}

struct Queue : ::testing::Test {
  test::TempDir tmp;
  std::unique_ptr<HeadlessFrontend> fe;
  std::unique_ptr<Console> con;

  void Start(const std::string& script) {
    HeadlessFrontend::Options opt;
    opt.snapDir = tmp.path();
    opt.start.tm_year = 126;
    opt.start.tm_mon = 11;
    opt.start.tm_mday = 22;
    opt.start.tm_hour = 9;
    fe = std::make_unique<HeadlessFrontend>(Parse(script), opt);
    con = std::make_unique<Console>(*fe, ConsoleOptions{"/dev/null", 100000});
    con->MouseInit();
  }
  bool Snapped(const std::string& name) const { return fs::exists(tmp.file(name + ".txt")); }
  // The first row of a snapshot, as text.
  std::string FirstRow(const std::string& name) const {
    std::istringstream in(tmp.Read(name + ".txt"));
    std::string line;
    std::getline(in, line);
    return line;
  }
};

TEST_F(Queue, KeysMouseWaitsAndSnapshotsInScriptOrder) {
  Start("a<Mouse 2 3 1><Wait 2><Snap s>b");
  EXPECT_EQ(con->ReadKey(), "a");
  // The mouse event is applied by the poll that meets it, and that poll has no key.
  EXPECT_EQ(con->ReadKey(), "");
  EXPECT_EQ(con->MouseState().Row(), 2);
  EXPECT_EQ(con->MouseState().Col(), 3);
  EXPECT_EQ(con->MouseState().buttons, 1);
  // A wait: polls report no key, one tick each.
  EXPECT_EQ(con->Ticks(), 0);
  EXPECT_EQ(con->ReadKey(), "");
  EXPECT_EQ(con->Ticks(), 1);
  con->PutTextAt("shown", 1, 1, 7);
  EXPECT_EQ(con->ReadKey(), "");
  EXPECT_EQ(con->Ticks(), 2);
  EXPECT_FALSE(Snapped("s"));
  // The snapshot goes with the next wait, which then has the key.
  EXPECT_EQ(con->ReadKey(), "b");
  ASSERT_TRUE(Snapped("s"));
  EXPECT_EQ(FirstRow("s").substr(0, 5), "shown");
  EXPECT_FALSE(Snapped("final"));
  // Input wanted and nothing left: the final snapshot, and the run ends.
  con->PutTextAt("last", 1, 1, 7);
  EXPECT_THROW(con->ReadKey(), ScriptEnded);
  EXPECT_EQ(FirstRow("final").substr(0, 5), "lastn");
}

TEST_F(Queue, OneWaitTakesAtMostOneSnapshot) {
  Start("<Snap a><Snap b>x");
  con->PutTextAt("1", 1, 1, 7);
  con->Pause(9);
  EXPECT_TRUE(Snapped("a"));
  EXPECT_FALSE(Snapped("b"));
  EXPECT_FALSE(con->KeyPending()) << "a snapshot is still before the key";
  con->PutTextAt("2", 1, 1, 7);
  EXPECT_EQ(con->ReadKey(), "x");
  EXPECT_EQ(FirstRow("a")[0], '1');
  EXPECT_EQ(FirstRow("b")[0], '2');
  EXPECT_EQ(con->Ticks(), 9);
}

TEST_F(Queue, ThePauseThatShowsAMessageTakesTheSnapshot) {
  Start("<Snap msg>");
  con->PutTextAt(" POINT DOES NOT EXIST ", 25, 1, 0x4F);
  con->Pause(18);
  con->PutTextAt(std::string(22, ' '), 25, 1, 7);
  std::istringstream in(tmp.Read("msg.txt"));
  std::string line;
  for (int r = 1; r <= 25; ++r) std::getline(in, line);
  EXPECT_EQ(line.substr(0, 22), " POINT DOES NOT EXIST ");
}

TEST_F(Queue, TheClockMovesOnlyWithPausesAndWaits) {
  Start("ab<Wait 182>c");
  EXPECT_EQ(con->ReadKey(), "a");
  EXPECT_EQ(con->ReadKey(), "b");
  EXPECT_EQ(con->Ticks(), 0);
  con->Pause(182);
  while (con->ReadKey() != "c") {
  }
  EXPECT_EQ(con->Ticks(), 364);
  const std::tm now = con->Now();
  EXPECT_EQ(now.tm_hour, 9);
  EXPECT_EQ(now.tm_min, 0);
  EXPECT_EQ(now.tm_sec, 20);
  EXPECT_EQ(now.tm_mday, 22);
}

TEST_F(Queue, MouseOnlyWithAMouse) {
  HeadlessFrontend::Options opt;
  opt.snapDir = tmp.path();
  opt.mouse = false;
  fe = std::make_unique<HeadlessFrontend>(Parse("<Mouse 5 5 2>k"), opt);
  con = std::make_unique<Console>(*fe, ConsoleOptions{"/dev/null", 100000});
  EXPECT_FALSE(con->MouseInit());
  EXPECT_EQ(con->ReadKey(), "");
  EXPECT_EQ(con->MousePresses(2).count, 0);
  EXPECT_EQ(con->MouseState().buttons, 0);
  EXPECT_EQ(con->ReadKey(), "k");
}

TEST_F(Queue, FinalIsWrittenOnceWhateverTheExit) {
  Start("k");
  con->Shutdown();
  ASSERT_TRUE(Snapped("final"));
  fs::remove(tmp.file("final.txt"));
  con->Shutdown();
  fe->Finish(con->ScreenState());
  EXPECT_FALSE(Snapped("final"));
}

TEST(Snapshot, FilesHoldTwentyFiveRowsOfEightyCells) {
  Screen screen;
  for (auto& c : screen.cells) c = Cell{' ', 0x07};
  screen.at(1, 1) = Cell{0xC9, 0x1F};  // ╔
  screen.at(1, 2) = Cell{0x00, 0xA0};  // code 0 is a blank
  screen.at(1, 3) = Cell{0xFB, 0x4E};  // the check mark cell
  screen.at(25, 80) = Cell{'Z', 0xFF};
  test::TempDir tmp;
  ASSERT_TRUE(WriteSnapshot(screen, tmp.path(), "s"));

  const std::string txt = tmp.Read("s.txt");
  const std::string blank = std::string(80, ' ') + "\n";
  std::string want = "╔ √" + std::string(77, ' ') + "\n";
  for (int r = 2; r <= 24; ++r) want += blank;
  want += std::string(79, ' ') + "Z\n";
  EXPECT_EQ(txt, want);

  const std::string attr = tmp.Read("s.attr");
  std::string wantAttr = "1FA04E";
  for (int c = 4; c <= 80; ++c) wantAttr += "07";
  wantAttr += "\n";
  std::string plain;
  for (int c = 1; c <= 80; ++c) plain += "07";
  for (int r = 2; r <= 24; ++r) wantAttr += plain + "\n";
  wantAttr += plain.substr(0, 158) + "FF\n";
  EXPECT_EQ(attr, wantAttr);
  EXPECT_FALSE(fs::exists(tmp.file("s.png")));
}

TEST(Snapshot, UnwritableDirectoryIsReported) {
  Screen screen;
  test::TempDir tmp;
  EXPECT_FALSE(WriteSnapshot(screen, tmp.file("none"), "s"));
}

}  // namespace
}  // namespace platrix
