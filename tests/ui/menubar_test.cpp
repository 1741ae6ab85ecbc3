#include "ui/menubar.h"

#include <gtest/gtest.h>

#include "cases.h"
#include "core/cp437.h"
#include "core/keys.h"
#include "platform/headless.h"
#include "scenario.h"

namespace platrix {
namespace {

// Runs the bar once over a key script and keeps what it returned.
struct Bar {
  explicit Bar(const std::string& script, int menu = 1, int item = 1, bool emptyStore = false)
      : fe(Parse(script), {}), con(fe, {"/dev/null", 100000}), ui(con), bar(ui) {
    ui.colours.MousePresent = con.MouseInit();
    table = MenuTable::Standard();
    if (emptyStore) {
      table.MenuDisabled[2][1] = true;  // Save qpf file
      table.MenuDisabled[7][1] = true;  // Export file
    }
    menuNo = menu;
    itemNo = item;
    con.PutTextAt("under the menu", 5, 10, 0x07);
    before = con.SaveRect(1, 1, 22, 80);
    try {
      bar.Run(table, menuNo, itemNo, key, kMenuRun);
    } catch (const ScriptEnded&) {
      ended = true;
    }
  }
  static std::vector<ScriptItem> Parse(const std::string& s) { return test::ScriptItems(s); }
  std::string Row(int r) const { return Cp437ToUtf8(con.RowText(r)); }
  // Cells col..col+count-1 (1-based) as UTF-8.
  std::string Cells(int r, int col, int count) const {
    return Cp437ToUtf8(con.RowText(r).substr(col - 1, count));
  }

  HeadlessFrontend fe;
  Console con;
  Ui ui;
  PullDown bar;
  MenuTable table;
  int menuNo, itemNo;
  std::string key;
  RectBuffer before;
  bool ended = false;
};

TEST(PullDown, TitlesSitAtTheirColumns) {
  MenuTable t = MenuTable::Standard();
  const int expected[] = {2, 8, 14, 20, 26, 36, 42, 51, 60};
  for (int m = 0; m < kMenus; ++m) EXPECT_EQ(MenuTitleColumn(t, m), expected[m]) << m;
}

TEST(PullDown, FileMenuBoxGeometryAndColours) {
  Bar b("<Esc>");
  EXPECT_EQ(b.key, keys::kEsc);
  // File: BoxLeft 7, Width 14 ("Merge qpf file"), 13 items.
  EXPECT_EQ(b.Cells(1, 1, 19), " COGO  File  Edit  ");
  EXPECT_EQ(b.Cells(2, 7, 18), "╒════════════════╕");
  EXPECT_EQ(b.Cells(3, 7, 18), "│ Open qpf file  │");
  EXPECT_EQ(b.Cells(7, 7, 18), "├────────────────┤");
  EXPECT_EQ(b.Cells(16, 7, 18), "└────────────────┘");
  EXPECT_EQ(b.con.At(1, 7).attr, 15) << "the open title is brightened";
  EXPECT_EQ(b.con.At(1, 12).attr, 15);
  EXPECT_EQ(b.con.At(1, 13).attr, 113);
  EXPECT_EQ(b.con.At(3, 8).attr, 79) << "first item highlighted";
  EXPECT_EQ(b.con.At(3, 23).attr, 79);
  EXPECT_EQ(b.con.At(4, 9).attr, 49);
  // Shadow: columns BoxLeft+Width+4, +5 from row 3, and the row under the box.
  EXPECT_EQ(b.con.At(3, 25).attr, 8);
  EXPECT_EQ(b.con.At(16, 26).attr, 8);
  EXPECT_EQ(b.con.At(17, 9).attr, 8);
  EXPECT_EQ(b.con.At(17, 8).attr, 7);
  EXPECT_EQ(b.con.CursorRow(), 3);
  EXPECT_EQ(b.con.CursorCol(), 8);
}

TEST(PullDown, EnterAndHotKeysPutTheScreenBack) {
  for (const char* script : {"<Down><Enter>", "<A-P>", "<F10>", "<A-z>"}) {
    Bar b(script);
    EXPECT_EQ(b.con.SaveRect(1, 1, 22, 80), b.before) << script;
  }
  Bar enter("<Down><Enter>");
  EXPECT_EQ(enter.key, keys::kEnter);
  EXPECT_EQ(enter.itemNo, 2);
  Bar hot("<A-L>");
  EXPECT_EQ(hot.key, keys::Ext(keys::kAltL));
}

TEST(PullDown, EscLeavesTheBoxUntilClosed) {
  Bar b("<Esc>");
  EXPECT_NE(b.con.SaveRect(1, 1, 22, 80), b.before);
  b.bar.Run(b.table, b.menuNo, b.itemNo, b.key, kMenuClose);
  EXPECT_EQ(b.con.SaveRect(1, 1, 22, 80), b.before);
}

TEST(PullDown, MovingTheHighlight) {
  struct Given {
    const char* script;
    int menu, item;
    bool emptyStore;
  };
  struct Want {
    int wantMenu, wantItem;
  };
  const test::Row<Given, Want> cases[] = {
      {{"<Up><Enter>", 1, 1, false}, {1, 13}},                     // wraps to Quit
      {{"<Down><Enter>", 1, 13, false}, {1, 1}},                   // Quit wraps to Open
      {{"<Down><Down><Down><Down><Enter>", 1, 1, false}, {1, 6}},  // skips the separator
      {{"<Down><Enter>", 1, 1, true}, {1, 3}},                     // skips disabled Save
      {{"<End><Enter>", 1, 1, false}, {1, 13}},
      {{"<Home><Enter>", 1, 5 + 1, false}, {1, 1}},
      {{"P<Enter>", 1, 1, false}, {1, 4}},    // set qpf Path
      {{"PP<Enter>", 1, 1, false}, {1, 8}},   // imp/exp Path
      {{"ppp<Enter>", 1, 1, false}, {1, 4}},  // wraps round
      {{"X<Enter>", 1, 1, false}, {1, 1}},    // no item holds an X
      {{"f<Enter>", 2, 6, false}, {2, 1}},    // View plot <F10>
      {{"1<Enter>", 2, 6, false}, {2, 1}},
      {{"<Right><Enter>", 1, 5, false}, {2, 1}},
      {{"<Left><Left><Enter>", 1, 3, false}, {8, 1}},
      {{"<Right><Enter>", 8, 3, false}, {0, 0}},  // wraps to the bare bar
      {{"<Enter>", 2, 2, false}, {2, 1}},         // a separator can't be chosen
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Bar b(c.input.script, c.input.menu, c.input.item, c.input.emptyStore);
    EXPECT_EQ(b.key, keys::kEnter) << c.input.script;
    EXPECT_EQ(b.menuNo, c.want.wantMenu) << c.input.script;
    EXPECT_EQ(b.itemNo, c.want.wantItem) << c.input.script;
  });
}

TEST(PullDown, LettersOnTheBareBarOpenMenus) {
  const char* letters = "FECRTUMS";
  for (int m = 1; m <= 8; ++m) {
    std::string script = std::string(1, static_cast<char>(std::tolower(letters[m - 1]))) + "<Esc>";
    Bar b(script, 0, 0);
    EXPECT_EQ(b.menuNo, m) << script;
  }
  Bar none("q<Enter>", 0, 0);
  EXPECT_EQ(none.menuNo, 0);
  EXPECT_EQ(none.key, keys::kEnter);
  Bar bare("<Esc>", 0, 0);
  EXPECT_EQ(bare.con.At(1, 1).attr, 15) << "COGO is brightened";
  EXPECT_EQ(bare.con.At(2, 1).attr, 7);
}

TEST(PullDown, DisabledItemsAreGreyAndSkippedByTheMouse) {
  Bar grey("<Esc>", 1, 1, true);
  EXPECT_EQ(grey.con.At(4, 9).attr, 56);
  EXPECT_EQ(grey.con.At(3, 9).attr, 79);
  Bar b("<Mouse 4 10 1><Mouse 4 10 0><Esc>", 1, 1, true);
  // Releasing over a disabled item acts as Enter with nothing chosen.
  EXPECT_EQ(b.key, keys::kEnter);
  EXPECT_EQ(b.itemNo, 0);
}

TEST(PullDown, MouseChoosesOpensAndCancels) {
  Bar pick("<Mouse 5 10 1><Mouse 5 10 0>");
  EXPECT_EQ(pick.key, keys::kEnter);
  EXPECT_EQ(pick.itemNo, 3);

  // Pressing on a title opens that menu; releasing there highlights its first item.
  Bar title("<Mouse 1 21 1><Mouse 1 21 0><Enter>");
  EXPECT_EQ(title.menuNo, 3);
  EXPECT_EQ(title.itemNo, 1);

  Bar outside("<Mouse 20 70 1><Mouse 20 70 0>");
  EXPECT_EQ(outside.key, keys::kEsc);

  // Dragging down the items follows with the highlight, release chooses.
  Bar drag("<Mouse 3 10 1><Mouse 4 10 1><Mouse 6 10 1><Mouse 6 10 0>");
  EXPECT_EQ(drag.itemNo, 4);
  EXPECT_EQ(drag.key, keys::kEnter);
}

}  // namespace
}  // namespace platrix
