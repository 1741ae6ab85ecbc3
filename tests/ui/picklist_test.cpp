#include "ui/picklist.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "cases.h"
#include "core/cp437.h"
#include "core/keys.h"
#include "platform/headless.h"
#include "scenario.h"

namespace platrix {
namespace {

const std::string kSep = "\xC4\xC4\xC4\xC4\xC4\xC4";  // a line of "─"

std::vector<std::string> Numbered(int n) {
  std::vector<std::string> items;
  for (int i = 1; i <= n; ++i) items.push_back("Line " + std::to_string(i));
  return items;
}

// A pick list on a headless console whose screen is filled with a known pattern, so that what
// the box leaves behind can be told apart from what was there.
struct PickListTest : ::testing::Test {
  std::unique_ptr<HeadlessFrontend> fe;
  std::unique_ptr<Console> con;
  std::unique_ptr<Ui> ui;
  std::optional<PickList> list;
  Screen before;

  std::vector<std::string> items = Numbered(5);
  int choice = 1, width = 8, bottom = 20, action = kPickModal;
  std::string key;

  void Script(std::string_view text, bool mouse = true) {
    HeadlessFrontend::Options opt;
    opt.snapDir = ::testing::TempDir();
    fe = std::make_unique<HeadlessFrontend>(test::ScriptItems(text), opt);
    con = std::make_unique<Console>(*fe, ConsoleOptions{"/dev/null", 100000});
    ui = std::make_unique<Ui>(*con);
    ui->colours.MousePresent = con->MouseInit() && mouse;
    for (int r = 1; r <= kRows; ++r)
      con->PutTextAt(std::string(kCols, static_cast<char>('a' + r % 26)), r, 1, 0x17);
    before = con->ScreenState();
    list.emplace(*ui);
  }
  // One call with the given action, the box's top left corner at (row, col).
  void RunAt(int row, int col, int act) {
    con->Locate(row, col);
    Call(act);
  }
  void Call(int act) {
    action = act;
    list->Run(items, choice, width, bottom, key, action);
  }

  std::string Row(int r) const { return Cp437ToUtf8(con->RowText(r)); }
  std::string Text(int r, int c, int n) const {
    return Cp437ToUtf8(con->RowText(r).substr(static_cast<size_t>(c - 1), n));
  }
  int Attr(int r, int c) const { return con->At(r, c).attr; }
  unsigned char Ch(int r, int c) const { return con->At(r, c).ch; }
  bool Restored() const { return con->ScreenState().cells == before.cells; }
  // The highlighted screen row between rows from and to, 0 when none.
  int HighlightRow(int from, int to, int col) const {
    for (int r = from; r <= to; ++r)
      if (Attr(r, col) == ui->colours.HighlightColour) return r;
    return 0;
  }
  // The rows of the scroll bar holding the thumb.
  std::vector<int> ThumbRows(int from, int to, int col) const {
    std::vector<int> rows;
    for (int r = from; r <= to; ++r)
      if (Ch(r, col) == 8) rows.push_back(r);
    return rows;
  }
};

// ---- Drawing

TEST_F(PickListTest, ShortListHasFrameShadowAndNoScrollBar) {
  Script("<Left>");
  RunAt(11, 10, kPickDraw);  // the ignored key leaves the box up
  EXPECT_EQ(action, kPickPoll);
  const int right = 10 + width + 3;
  EXPECT_EQ(Text(11, 10, 12), "╔══════════╗");
  EXPECT_EQ(Text(12, 10, 12), "║ Line 1   ║");
  EXPECT_EQ(Text(16, 10, 12), "║ Line 5   ║");
  EXPECT_EQ(Text(17, 10, 12), "╚══════════╝");
  for (int r = 12; r <= 16; ++r) EXPECT_EQ(Text(r, right, 1), "║") << r;

  const ColourSet& cs = ui->colours;
  EXPECT_EQ(Attr(11, 10), cs.BoxColour);
  EXPECT_EQ(Attr(13, 10), cs.BoxColour);
  EXPECT_EQ(Attr(13, 11), cs.BoxColour) << "the blank after the frame belongs to it";
  EXPECT_EQ(Attr(13, 12), cs.ItemColour);
  EXPECT_EQ(Attr(13, right - 1), cs.ItemColour);
  EXPECT_EQ(Attr(13, right), cs.BoxColour);
  // Line 1 highlighted from the blank after the frame to the column before the right edge.
  EXPECT_EQ(Attr(12, 11), cs.HighlightColour);
  EXPECT_EQ(Attr(12, right - 1), cs.HighlightColour);
  EXPECT_EQ(Attr(12, right), cs.BoxColour);
  EXPECT_EQ(con->CursorRow(), 12);
  EXPECT_EQ(con->CursorCol(), 12);

  // Shadow: two columns right from the first line to the bottom edge, and the row under the
  // box from the third column; the characters beneath are kept.
  for (int r = 12; r <= 17; ++r) {
    EXPECT_EQ(Attr(r, right + 1), 8) << r;
    EXPECT_EQ(Attr(r, right + 2), 8) << r;
    EXPECT_EQ(Ch(r, right + 2), before.at(r, right + 2).ch) << r;
  }
  for (int c = 12; c <= right + 2; ++c) EXPECT_EQ(Attr(18, c), 8) << c;
  EXPECT_EQ(Attr(11, right + 1), 0x17) << "the top edge row casts no shadow";
  EXPECT_EQ(Attr(18, 11), 0x17);
  EXPECT_EQ(Attr(18, right + 3), 0x17);
  EXPECT_EQ(Attr(19, 12), 0x17);
}

TEST_F(PickListTest, LongListScrollsWithArrowsShadeAndThumb) {
  items = Numbered(30);
  Script("<Up>");
  RunAt(4, 10, kPickDraw);
  EXPECT_EQ(choice, 1) << "no wrap from line 1 when the list scrolls";
  const int right = 10 + width + 3;
  EXPECT_EQ(Text(5, 12, 8), "Line 1  ");
  EXPECT_EQ(Text(19, 12, 8), "Line 15 ");
  EXPECT_EQ(Text(20, 10, 12), "╚══════════╝");
  EXPECT_EQ(Ch(5, right), 24);
  EXPECT_EQ(Ch(19, right), 25);
  EXPECT_EQ(ThumbRows(5, 19, right), std::vector<int>{6});
  for (int r = 7; r <= 18; ++r) EXPECT_EQ(Text(r, right, 1), "▓") << r;
  EXPECT_EQ(Attr(5, right), 3) << "box colour 48 with its colours exchanged";
  EXPECT_EQ(Attr(12, right), 3);
  EXPECT_EQ(Attr(6, right), ui->colours.BoxColour) << "the thumb";
  EXPECT_EQ(Attr(21, right + 2), 8);
}

TEST_F(PickListTest, ScrollBarColourExchangesColoursWithoutBlink) {
  const test::Row<int, int> cases[] = {{48, 3}, {112, 7}, {0x1F, 0x71}, {0x9E, 0x69}, {0x07, 0x70}};
  items = Numbered(30);
  test::ForEachCase(cases, [&](const auto& c) {
    Script("<Left>");
    ui->colours.BoxColour = static_cast<int16_t>(c.input);
    RunAt(4, 10, kPickDraw);
    EXPECT_EQ(Attr(5, 21), c.want) << c.input;
    EXPECT_EQ(Attr(4, 10), c.input);
  });
}

TEST_F(PickListTest, BottomZeroOrTooLowMeansRow24) {
  items = Numbered(40);
  for (int b : {0, 25, 99}) {
    Script("<Left>");
    bottom = b;
    RunAt(2, 10, kPickDraw);
    EXPECT_EQ(bottom, 24) << b;
    EXPECT_EQ(Text(24, 10, 1), "╚") << b;
    EXPECT_EQ(Text(23, 12, 7), "Line 21") << b;
  }
}

TEST_F(PickListTest, ChoiceOutsideTheListStartsOnLineOne) {
  for (int start : {6, 99, -3}) {
    Script("<Left>");
    choice = start;
    RunAt(11, 10, kPickDraw);
    EXPECT_EQ(choice, 1) << start;
    EXPECT_EQ(HighlightRow(12, 16, 12), 12) << start;
  }
}

TEST_F(PickListTest, ListEndsAtItsLastNonEmptyEntry) {
  items = {"One", "", "Three", "", ""};
  Script("<End>");
  RunAt(11, 10, kPickDraw);
  EXPECT_EQ(choice, 3);
  EXPECT_EQ(Text(13, 12, 5), "     ") << "an inner empty entry is a blank line";
  EXPECT_EQ(Text(15, 10, 1), "╚");
}

// ---- The three uses

TEST_F(PickListTest, ModalEndRestoresTheScreenExceptAfterF10) {
  struct Want {
    std::string key;
    bool restored;
    int action;
  };
  const test::Row<const char*, Want> cases[] = {
      {"<Down><Enter>", {keys::kEnter, true, kPickModal}},
      {"<Down><Esc>", {keys::kEsc, true, kPickModal}},
      {"<Down><F10>", {std::string(1, '\x44'), false, kPickDone}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Script(c.input);
    choice = 1;
    RunAt(11, 10, kPickModal);
    EXPECT_EQ(key, c.want.key) << c.input;
    EXPECT_EQ(choice, 2) << c.input;
    EXPECT_EQ(action, c.want.action) << c.input;
    EXPECT_EQ(Restored(), c.want.restored) << c.input;
    if (!c.want.restored) {
      EXPECT_EQ(Text(11, 10, 1), "╔");
      Call(kPickClose);
      EXPECT_TRUE(Restored()) << "the close call takes down what F10 left";
    }
  });
}

TEST_F(PickListTest, PolledUseHandlesOneKeyPerCall) {
  Script("<Down><Down><Enter>");
  RunAt(11, 10, kPickDraw);
  EXPECT_EQ(action, kPickPoll);
  EXPECT_EQ(key, keys::Ext(keys::kDown));
  EXPECT_EQ(choice, 2);
  Call(action);
  EXPECT_EQ(action, kPickPoll);
  EXPECT_EQ(choice, 3);
  EXPECT_EQ(HighlightRow(12, 16, 12), 14);
  Call(action);
  EXPECT_EQ(action, kPickDone);
  EXPECT_EQ(key, keys::kEnter);
  EXPECT_EQ(Text(11, 10, 1), "╔") << "the box stays for the caller";
  Call(kPickClose);
  EXPECT_TRUE(Restored());
}

TEST_F(PickListTest, PollAfterDoneStartsAfresh) {
  Script("<Down><Enter><Left>");
  RunAt(11, 10, kPickDraw);
  Call(action);
  ASSERT_EQ(action, kPickDone);
  Call(kPickClose);
  RunAt(11, 10, kPickDone);
  EXPECT_EQ(action, kPickPoll);
  EXPECT_EQ(HighlightRow(12, 16, 12), 13) << "drawn again on the same line";
  Call(kPickClose);
  EXPECT_TRUE(Restored());
}

TEST_F(PickListTest, DisplayOnlyLeavesTheKeyboardAndCloses) {
  Script("");  // reading a key here would end the script
  choice = 0;
  RunAt(6, 18, kPickDraw);
  EXPECT_EQ(action, kPickPoll);
  EXPECT_EQ(key, "");
  EXPECT_EQ(Text(7, 20, 6), "Line 1");
  EXPECT_EQ(HighlightRow(7, 11, 20), 0);
  Call(kPickClose);
  EXPECT_TRUE(Restored());
  Call(kPickClose);  // a second close has nothing left to put back
  EXPECT_TRUE(Restored());
}

// ---- Keys

TEST_F(PickListTest, LetterSearch) {
  struct Given {
    std::vector<std::string> items;
    int start;
    const char* keys;
  };
  const test::Row<Given, int> cases[] = {
      {{{"Alpha", "beta", "Bravo", "Charlie", "delta"}, 1, "b"}, 2},
      {{{"Alpha", "beta", "Bravo", "Charlie", "delta"}, 1, "bB"}, 3},
      {{{"Alpha", "beta", "Bravo", "Charlie", "delta"}, 3, "b"}, 2},  // wraps to line 1
      {{{"Alpha", "beta", "Bravo", "Charlie", "delta"}, 4, "D"}, 5},
      {{{"Alpha", "beta", "Bravo", "Charlie", "delta"}, 2, "x"}, 2},  // no line starts with x
      {{{"Apple", "Kiwi", "Plum"}, 1, "aa"}, 1},                      // the only match
      {{{"1 one", "2 two", "3 three"}, 1, "3"}, 3},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Script(std::string(c.input.keys) + "<Enter>");
    items = c.input.items;
    choice = c.input.start;
    RunAt(11, 10, kPickModal);
    EXPECT_EQ(choice, c.want) << c.input.keys << " from " << c.input.start;
  });
}

TEST_F(PickListTest, UpAndDownPassOverSeparators) {
  struct Given {
    std::vector<std::string> items;
    int start;
    const char* keys;
  };
  const test::Row<Given, int> cases[] = {
      {{{"One", kSep, "Two", kSep, "Three"}, 1, "<Down>"}, 3},
      {{{"One", kSep, "Two", kSep, "Three"}, 3, "<Up>"}, 1},
      {{{"One", kSep, "Two", kSep, "Three"}, 1, "<Up>"}, 5},    // wraps to the last line
      {{{"One", kSep, "Two", kSep, "Three"}, 5, "<Down>"}, 1},  // and back
      {{{"One", "Two", kSep}, 2, "<Down>"}, 1},                 // a separator last
      {{{kSep, "One", "Two"}, 2, "<Up>"}, 3},                   // a separator first
      {{{"One", kSep, "Two"}, 1, "<Down><Down><Down>"}, 3},
      {{{"A", "B", "C", "D", "E"}, 1, "<Up>"}, 5},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Script(std::string(c.input.keys) + "<Enter>");
    items = c.input.items;
    choice = c.input.start;
    RunAt(11, 10, kPickModal);
    EXPECT_EQ(choice, c.want) << c.input.keys << " from " << c.input.start;
  });
}

// 30 lines from row 5 to row 19: 15 visible. The window is told by the text on its first row.
TEST_F(PickListTest, WindowMovesWithPagesHomeEndAndSteps) {
  struct Given {
    int start;
    const char* keys;
  };
  struct Want {
    int choice;
    const char* firstLine;
  };
  const test::Row<Given, Want> cases[] = {
      {{3, ""}, {3, "Line 1  "}},
      {{25, ""}, {25, "Line 11 "}},  // shown at the window's bottom
      {{3, "<PgDn>"}, {18, "Line 16 "}},
      {{3, "<PgDn><PgDn>"}, {18, "Line 16 "}},  // the window stops at the last line
      {{10, "<PgDn>"}, {25, "Line 16 "}},
      {{3, "<PgDn><PgUp>"}, {3, "Line 1  "}},
      {{3, "<PgUp>"}, {3, "Line 1  "}},  // at the top nothing moves
      {{25, "<PgUp>"}, {15, "Line 1  "}},
      {{3, "<End>"}, {30, "Line 16 "}},
      {{3, "<End><Home>"}, {1, "Line 1  "}},
      {{15, "<Down>"}, {16, "Line 2  "}},
      {{1, "<PgDn><Up>"}, {15, "Line 15 "}},  // leaving the top scrolls by one
      {{3, "l"}, {4, "Line 1  "}},
      {{30, "L"}, {1, "Line 1  "}},
      {{30, "<Down>"}, {30, "Line 16 "}},  // no wrap at the end either
      {{3, "<Down>p<Up>"}, {3, "Line 1  "}},
  };
  items = Numbered(30);
  test::ForEachCase(cases, [&](const auto& c) {
    Script(std::string(c.input.keys) + "<F10>");
    choice = c.input.start;
    RunAt(4, 10, kPickModal);
    EXPECT_EQ(choice, c.want.choice) << c.input.keys << " from " << c.input.start;
    EXPECT_EQ(Text(5, 12, 8), c.want.firstLine) << c.input.keys << " from " << c.input.start;
    EXPECT_EQ(HighlightRow(5, 19, 12), 5 + c.want.choice - std::stoi(c.want.firstLine + 5))
        << c.input.keys << " from " << c.input.start;
  });
}

TEST_F(PickListTest, ThumbFollowsTheHighlight) {
  struct Given {
    int start;
    const char* keys;
  };
  const test::Row<Given, int> cases[] = {
      {{1, ""}, 6},            // 6 + 12 * 1 / 29
      {{16, ""}, 12},          // 6 + 12 * 16 / 29
      {{1, "<End>"}, 18},      // the row above the down arrow
      {{27, ""}, 17},          // 6 + 12 * 27 / 29
      {{1, "<End><Up>"}, 18},  // 6 + 12 * 29 / 29
      {{30, "<Home>"}, 6},     // back to the top
      {{1, "<PgDn>"}, 12},     // line 16
  };
  items = Numbered(30);
  test::ForEachCase(cases, [&](const auto& c) {
    Script(std::string(c.input.keys) + "<F10>");
    choice = c.input.start;
    RunAt(4, 10, kPickModal);
    EXPECT_EQ(ThumbRows(6, 18, 21), std::vector<int>{c.want})
        << c.input.keys << " from " << c.input.start;
  });
}

// ---- Sound behaviour at the edges

TEST_F(PickListTest, EmptyListShowsOnlyTheFrame) {
  items = {"", ""};
  Script("<Down>a<End><PgDn><Enter>");
  choice = 3;
  RunAt(11, 10, kPickModal);
  EXPECT_EQ(key, keys::kEnter);
  EXPECT_EQ(choice, 0);
  EXPECT_TRUE(Restored());
}

TEST_F(PickListTest, BoxStartingAtTheLimitStillShowsOneLine) {
  items = Numbered(30);
  Script("<Down><Down><F10>");
  RunAt(21, 10, kPickModal);  // first line on row 22, the limit row 20 above it
  EXPECT_EQ(choice, 3);
  EXPECT_EQ(Text(22, 12, 6), "Line 3");
  EXPECT_EQ(Text(23, 10, 1), "╚");
  EXPECT_TRUE(ThumbRows(22, 22, 21).empty()) << "no room for a thumb between the arrows";
}

TEST_F(PickListTest, ThreeRowBarKeepsItsThumbInTheMiddle) {
  items = Numbered(10);
  // Rows 5 to 7: the thumb has one cell; dragging it cannot move it.
  Script("<End><Mouse 6 21 1><Mouse 7 21 1><Mouse 7 21 0><F10>");
  bottom = 8;
  RunAt(4, 10, kPickModal);
  EXPECT_EQ(choice, 10);
  EXPECT_EQ(ThumbRows(5, 7, 21), std::vector<int>{6});
}

// ---- Mouse

TEST_F(PickListTest, ClickOnALineChoosesIt) {
  Script("<Mouse 14 13 1><Mouse 14 13 0>");
  RunAt(11, 10, kPickModal);
  EXPECT_EQ(key, keys::kEnter);
  EXPECT_EQ(choice, 3);
  EXPECT_TRUE(Restored());
}

TEST_F(PickListTest, DraggingOverLinesPassesOverSeparators) {
  items = {"One", kSep, "Two", "Three"};
  Script("<Mouse 12 13 1><Mouse 13 13 1><Mouse 14 13 1><Mouse 13 14 1><Mouse 13 14 0>");
  RunAt(11, 10, kPickModal);
  // The release on the separator row is inside the list: Enter with the last line held.
  EXPECT_EQ(key, keys::kEnter);
  EXPECT_EQ(choice, 3);
}

TEST_F(PickListTest, ClickOnASeparatorIsNoChoice) {
  items = {"One", kSep, "Two", "Three"};
  // The click is passed over; the list ends with the key after it.
  Script("<Mouse 13 13 1><Mouse 13 13 0><Esc>");
  RunAt(11, 10, kPickModal);
  EXPECT_EQ(key, keys::kEsc);
  EXPECT_EQ(choice, 1);
}

TEST_F(PickListTest, ClickOutsideIsEsc) {
  Script("<Mouse 3 40 1><Mouse 3 40 0>");
  RunAt(11, 10, kPickModal);
  EXPECT_EQ(key, keys::kEsc);
  EXPECT_EQ(choice, 1);
  EXPECT_TRUE(Restored());
}

TEST_F(PickListTest, MouseIgnoredWithoutAMouse) {
  Script("<Mouse 3 40 1><Mouse 3 40 0><Mouse 14 13 1><Mouse 14 13 0><Enter>", false);
  RunAt(11, 10, kPickModal);
  EXPECT_EQ(key, keys::kEnter);
  EXPECT_EQ(choice, 1);
}

TEST_F(PickListTest, PressInsideConfinesThePointerUntilRelease) {
  // Held from line 2, the pointer cannot leave the box; released on the frame nothing ends.
  Script("<Mouse 13 13 1><Mouse 2 70 1><Mouse 2 70 0><Mouse 2 70 0><Esc>");
  RunAt(11, 10, kPickDraw);  // the press
  EXPECT_EQ(choice, 2);
  Call(action);  // the move
  EXPECT_EQ(con->MouseState().Row(), 11);
  EXPECT_EQ(con->MouseState().Col(), 21);
  Call(action);  // the release, on the top right corner
  EXPECT_EQ(action, kPickPoll);
  Call(action);
  EXPECT_EQ(con->MouseState().Row(), 2) << "free again after the release";
  Call(action);
  EXPECT_EQ(key, keys::kEsc);
}

// Scroll bar of 30 lines from row 5 to 19 in column 21; the thumb starts on row 6.
TEST_F(PickListTest, ScrollBar) {
  struct Given {
    const char* mouse;
    int start;
  };
  struct Want {
    int choice;
    const char* firstLine;
  };
  const test::Case<Given, Want> cases[] = {
      {"down arrow click", {"<Mouse 19 21 1><Mouse 19 21 0>", 1}, {2, "Line 1  "}},
      {"up arrow click", {"<Mouse 5 21 1><Mouse 5 21 0>", 16}, {15, "Line 2  "}},
      // Held: one step at once, then one at tick 4 and one at every tick after.
      {"down arrow held", {"<Mouse 19 21 1><Wait 3><Mouse 19 21 0>", 1}, {2, "Line 1  "}},
      {"down arrow held longer", {"<Mouse 19 21 1><Wait 6><Mouse 19 21 0>", 1}, {5, "Line 1  "}},
      {"held below the list",
       {"<Mouse 12 15 1><Mouse 20 15 1><Wait 5><Mouse 20 15 0>", 1},
       {11, "Line 1  "}},
      {"held above the list",
       {"<Mouse 6 15 1><Mouse 4 15 1><Wait 5><Mouse 4 15 0>", 20},
       {4, "Line 4  "}},
      {"click below the thumb", {"<Mouse 15 21 1><Mouse 15 21 0>", 2}, {17, "Line 16 "}},
      {"click above the thumb", {"<Mouse 7 21 1><Mouse 7 21 0>", 30}, {15, "Line 1  "}},
      // Dragged to row 12: 1 + (12 - 5 - 1) * 29 / 12 = 15, shown at the top.
      {"thumb dragged", {"<Mouse 6 21 1><Mouse 12 21 1><Mouse 12 21 0>", 1}, {15, "Line 15 "}},
      {"thumb dragged to the end",
       {"<Mouse 6 21 1><Mouse 18 21 1><Mouse 18 21 0>", 1},
       {30, "Line 16 "}},
      {"thumb pressed, not moved", {"<Mouse 6 21 1><Mouse 6 21 0>", 1}, {1, "Line 1  "}},
  };
  items = Numbered(30);
  test::ForEachCase(cases, [&](const auto& c) {
    Script(std::string(c.input.mouse) + "<F10>");
    choice = c.input.start;
    RunAt(4, 10, kPickModal);
    EXPECT_EQ(key, "D");
    EXPECT_EQ(choice, c.want.choice);
    EXPECT_EQ(Text(5, 12, 8), c.want.firstLine);
    EXPECT_EQ(ThumbRows(6, 18, 21).size(), 1u);
  });
}

TEST_F(PickListTest, ThumbDragPassesOverASeparator) {
  items = Numbered(30);
  items[14] = kSep;  // line 15, where a drag to row 12 lands
  Script("<Mouse 6 21 1><Mouse 12 21 1><Mouse 12 21 0><F10>");
  RunAt(4, 10, kPickModal);
  EXPECT_EQ(choice, 16);
  EXPECT_EQ(Text(5, 12, 8), "Line 16 ");
}

TEST(RunPickList, ReturnsTheKeyAndLeavesTheScreenAsItWas) {
  HeadlessFrontend::Options opt;
  opt.snapDir = ::testing::TempDir();
  HeadlessFrontend fe(test::ScriptItems("<Down><F10>"), opt);
  Console con(fe, {"/dev/null", 100000});
  Ui ui(con);
  const Screen before = con.ScreenState();
  int choice = 1;
  con.Locate(3, 3);
  EXPECT_EQ(RunPickList(ui, {"A", "B"}, choice, 4), "D");
  EXPECT_EQ(choice, 2);
  EXPECT_EQ(con.ScreenState().cells, before.cells);
}

}  // namespace
}  // namespace platrix
