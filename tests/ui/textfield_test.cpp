#include "ui/textfield.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cases.h"
#include "core/cp437.h"
#include "platform/headless.h"
#include "scenario.h"
#include "ui/console.h"

namespace platrix {
namespace {

constexpr int kRow = 21;
constexpr int kCol = 30;
constexpr int kFieldColour = 113;

// A headless front end that keeps the screen as it stood whenever the program read a key.
class WatchedFrontend : public HeadlessFrontend {
 public:
  using HeadlessFrontend::HeadlessFrontend;

  InputEvent Poll(Screen& screen) override { return Watch(screen, false); }
  InputEvent WaitInput(Screen& screen) override { return Watch(screen, true); }

  struct Read {
    std::string key;
    Screen screen;
  };
  std::vector<Read> reads;

 private:
  InputEvent Watch(Screen& screen, bool sleep) {
    Screen before = screen;
    InputEvent ev = sleep ? HeadlessFrontend::WaitInput(screen) : HeadlessFrontend::Poll(screen);
    if (ev.kind == InputEvent::Kind::Key) reads.push_back({ev.key, before});
    return ev;
  }
};

struct FieldSetup {
  std::string text;
  int width = 10;
  bool numOnly = false;
  bool capsOn = false;
  std::string allowed{};
  std::string forbidden{};
  int help = kNoHelp;
};

// n cells of a row from col, as UTF-8.
std::string Cells(const Screen& s, int row, int col, int n) {
  std::string cp;
  for (int c = col; c < col + n; ++c) cp += static_cast<char>(s.at(row, c).ch);
  return Cp437ToUtf8(cp);
}

class EditFieldTest : public ::testing::Test {
 protected:
  // A fresh console on the key script; hooks are set on ui() afterwards.
  void Keys(const std::string& script) {
    fe_ = std::make_unique<WatchedFrontend>(test::ScriptItems(script), HeadlessFrontend::Options{});
    con_ = std::make_unique<Console>(*fe_, ConsoleOptions{"/dev/null", 100000});
    con_->MouseInit();
    ui_ = std::make_unique<Ui>(*con_);
    con_->ClearScreen();
  }

  Exit Edit(const FieldSetup& s) {
    con_->Locate(kRow, kCol, false);
    text = s.text;
    return EditField(*ui_, s.help, text, s.width, s.numOnly, s.capsOn, s.allowed, s.forbidden,
                     kFieldColour);
  }

  Ui& ui() { return *ui_; }
  Console& con() { return *con_; }
  // The screen when the program read the n-th key (0-based) that equals key.
  const Screen& When(const std::string& key, int n = 0) {
    for (const auto& r : fe_->reads)
      if (r.key == key && n-- == 0) return r.screen;
    ADD_FAILURE() << "key never read";
    return con_->ScreenState();
  }
  std::string Field(int width) const { return Cells(con_->ScreenState(), kRow, kCol, width); }

  std::string text;

 private:
  std::unique_ptr<WatchedFrontend> fe_;
  std::unique_ptr<Console> con_;
  std::unique_ptr<Ui> ui_;
};

struct KeyCase {
  const char* name;
  FieldSetup field;
  const char* keys;
  const char* result;
  Exit exit = Exit::Accept;
  int tones = 0;
};

TEST_F(EditFieldTest, KeysEditTheText) {
  const KeyCase cases[] = {
      // The first key.
      {"first character replaces the default", {"100"}, "5<Enter>", "5  "},
      {"an extended first key keeps the default", {"100"}, "<Right>5<Enter>", "150"},
      {"Esc first blanks the field", {"100"}, "<Esc>", "   ", Exit::Esc},
      {"Tab first blanks the field too", {"AB"}, "<Tab><Enter>", "  "},
      {"Backspace first keeps the default", {"ABC"}, "<BS><Enter>", "ABC"},
      {"Enter first keeps the default", {"ABC"}, "<Enter>", "ABC"},
      {"a default longer than the field is cut", {"ABCDEFG", 4}, "<Enter>", "ABCD"},
      // The length counts up to the cursor cell, so typing leaves a trailing blank.
      {"typing into an empty field", {""}, "AB<Enter>", "AB "},
      {"typing to the last cell", {"", 3}, "ABC<Enter>", "ABC"},
      // Overwrite on the last cell.
      {"the last cell takes every key", {"1234", 4}, "<End>98<Enter>", "1238"},
      {"Right stops at the last cell", {"AB", 3}, "<Right><Right><Right><Right>X<Enter>", "ABX"},
      {"Left stops at the first cell", {"ABC"}, "<Left>X<Enter>", "XBC"},
      {"Home", {"ABC"}, "<End><Home>X<Enter>", "XBC"},
      {"End stands after the text", {"AB", 5}, "<End>X<Enter>", "ABX "},
      // Deleting.
      {"Backspace at the start does nothing", {"ABC"}, "<Right><Left><BS><Enter>", "ABC"},
      {"Backspace after the text", {"ABC"}, "<End><BS><Enter>", "AB"},
      {"Backspace in the text", {"ABC"}, "<Right><Right><BS><Enter>", "AC"},
      {"Del at the start", {"ABC"}, "<Del><Enter>", "BC"},
      {"Del after the text does nothing", {"ABC"}, "<End><Del><Enter>", "ABC"},
      // Insert.
      {"insert fills the field and turns off", {"ABC", 4}, "<Ins>XY<Enter>", "XYBC"},
      {"insert in the middle", {"ABC", 6}, "<Right><Ins>XY<Enter>", "AXYBC"},
      {"no insert beyond the text", {"AB", 5}, "<End><Ins>X<Enter>", "ABX "},
      {"no insert in a full field", {"ABCD", 4}, "<Ins>X<Enter>", "XBCD"},
      {"insert ends when the cursor leaves the text", {"AB", 5}, "<Ins><End>X<Enter>", "ABX "},
      {"Ins twice is overwrite", {"ABC", 5}, "<Ins><Ins>X<Enter>", "XBC"},
      // A default that fills the field leaves no room to insert into.
      {"Alt-R into a full field ends insert", {"ABCD", 4}, "<Del><Ins><A-R>X<Enter>", "XBCD"},
      // Clear and restore.
      {"Alt-C empties", {"100"}, "<A-C><Enter>", ""},
      {"typing after Alt-C", {"100"}, "<A-C>5<Enter>", "5 "},
      {"Alt-R brings the default back", {"100"}, "77<A-R><Enter>", "100"},
      {"Alt-R puts the cursor on the first cell", {"100"}, "77<A-R>9<Enter>", "900"},
      // Filters.
      {"a letter in a numeric field", {"12", 5, true}, "<End>a<Enter>", "12", Exit::Accept, 1},
      {"allowed extras", {"", 6, true, false, ".-"}, "-1.5<Enter>", "-1.5 "},
      {"CapsOn raises letters only", {"", 5, false, true}, "ab1<Enter>", "AB1 "},
      {"forbidden characters",
       {"", 5, false, false, "", "*?"},
       "A*B?<Enter>",
       "AB ",
       Exit::Accept,
       2},
      {"forbidden in a numeric field",
       {"", 5, true, false, ".-", "-"},
       "1-2<Enter>",
       "12 ",
       Exit::Accept,
       1},
      {"ignored keys",
       {"AB", 5},
       "<Right><Up><Down><Tab><S-Tab><F2><C-left><C-right><C-end><A-Q><PgUp><Enter>",
       "AB"},
      // Ctrl-C only says how to leave, with a beep; the text stays as it is.
      {"Ctrl-C first keeps the default", {"100"}, "\x03<Enter>", "100", Exit::Accept, 1},
      {"Ctrl-C after typing",
       {"100"},
       "5\x03"
       "7<Enter>",
       "57 ",
       Exit::Accept,
       1},
      // "+" is only a plain character without a current point to count from.
      {"+ without a current point", {"", 4, true, false, "+"}, "+<Enter>", "+ "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Keys(c.keys);
    EXPECT_EQ(Edit(c.field), c.exit);
    EXPECT_EQ(text, c.result);
    EXPECT_EQ(con().ToneCount(), c.tones);
  }
}

TEST_F(EditFieldTest, RefusedCharactersSoundTheirTones) {
  Keys("<End>x<Enter>");
  Edit({"1", 5, true});
  EXPECT_EQ(con().LastTone(), "L64O4EC");
  Keys("<End>*<Enter>");
  Edit({"1", 5, false, false, "", "*"});
  EXPECT_EQ(con().LastTone(), "L64o4EC");
}

TEST_F(EditFieldTest, FieldIsEditedInFieldColourAndLeftInTextColour) {
  Keys("<Right><Ins>x<Enter>");
  ui().colours.TextColour = 0x1E;
  EXPECT_EQ(Edit({"AB", 5}), Exit::Accept);

  const Screen& start = When(std::string(1, '\0') + "\x4d");  // Right
  EXPECT_EQ(Cells(start, kRow, kCol, 5), "AB   ");
  for (int c = kCol; c < kCol + 5; ++c) EXPECT_EQ(start.at(kRow, c).attr, kFieldColour);
  EXPECT_EQ(start.cursorCol, kCol);
  EXPECT_TRUE(start.cursorVisible);
  EXPECT_EQ(start.cursorShape, CursorShape::Underline);

  const Screen& inserting = When("x");
  EXPECT_EQ(inserting.cursorCol, kCol + 1);
  EXPECT_EQ(inserting.cursorShape, CursorShape::Block);

  const Screen& typed = When("\r");
  EXPECT_EQ(Cells(typed, kRow, kCol, 5), "AxB  ");
  EXPECT_EQ(typed.cursorCol, kCol + 2);
  EXPECT_EQ(typed.cursorShape, CursorShape::Block) << "still room: insert stays on";

  EXPECT_EQ(text, "AxB");
  EXPECT_EQ(Field(6), "AxB   ");
  for (int c = kCol; c < kCol + 5; ++c) EXPECT_EQ(con().At(kRow, c).attr, 0x1E);
  EXPECT_EQ(con().At(kRow, kCol + 5).attr, 7) << "nothing written past the field";
  EXPECT_EQ(con().CursorRow(), kRow);
  EXPECT_EQ(con().CursorCol(), kCol);
  EXPECT_FALSE(con().CursorVisible());
  EXPECT_EQ(con().CursorShapeNow(), CursorShape::Underline);
}

TEST_F(EditFieldTest, PlusGivesThePointAfterTheCurrentOne) {
  for (int cur : {0, 41}) {
    // Nothing after the "+": the field must end without reading another key.
    Keys("+");
    ui().curPt = [cur] { return cur; };
    EXPECT_EQ(Edit({"7", 4, true, false, "+"}), Exit::Accept);
    EXPECT_EQ(text, std::to_string(cur + 1));
    EXPECT_EQ(Field(4), (std::to_string(cur + 1) + "   ").substr(0, 4));
    EXPECT_EQ(con().At(kRow, kCol).attr, ui().colours.TextColour);
  }
  // A number wider than the field is returned whole; only the cells are cut.
  Keys("+");
  ui().curPt = [] { return 99; };
  Edit({"", 2, true, false, "+"});
  EXPECT_EQ(text, "100");
  EXPECT_EQ(Field(3), "10 ");
  // Anywhere but the first cell "+" is an ordinary character.
  Keys("1+<Enter>");
  ui().curPt = [] { return 5; };
  Edit({"", 4, true, false, "+"});
  EXPECT_EQ(text, "1+ ");
}

TEST_F(EditFieldTest, RightButtonCountsAsEnter) {
  Keys("<Right>X<Mouse 10 10 2><Mouse 10 10 0><Esc>");
  EXPECT_EQ(Edit({"AB", 5}), Exit::Accept);
  EXPECT_EQ(text, "AX ");
}

TEST_F(EditFieldTest, HooksRunAndTheFieldCarriesOn) {
  Keys("<Right>5<F10><F4>7<Enter>");
  int plots = 0;
  Screen afterPlot;
  ui().viewPlot = [&] {
    ++plots;
    con().ClearScreen(0x44);  // the viewer takes the whole screen
    con().Locate(1, 1, false);
  };
  ui().area = [&] { afterPlot = con().ScreenState(); };
  EXPECT_EQ(Edit({"100"}), Exit::Accept);
  EXPECT_EQ(plots, 1);
  EXPECT_EQ(Cells(afterPlot, kRow, kCol, 10), "150       ");
  EXPECT_EQ(afterPlot.at(kRow, kCol).attr, kFieldColour);
  const Screen& resumed = When("7");
  EXPECT_EQ(resumed.cursorRow, kRow);
  EXPECT_EQ(resumed.cursorCol, kCol + 2);
  EXPECT_TRUE(resumed.cursorVisible);
  EXPECT_EQ(text, "157 ");
}

TEST_F(EditFieldTest, HookKeepsInsertMode) {
  Keys("<Ins><F10>X<Enter>");
  ui().viewPlot = [&] { con().SetCursorShape(CursorShape::Underline); };
  Edit({"ABC", 5});
  EXPECT_EQ(When("X").cursorShape, CursorShape::Block);
  EXPECT_EQ(text, "XABC");
}

TEST_F(EditFieldTest, AltTogglesFlipByLetter) {
  Keys("<A-P><A-A><A-D><A-L><A-Z>9<Enter>");
  std::string flipped;
  ui().flipToggle = [&](char letter) { flipped += letter; };
  Edit({"12", 4});
  EXPECT_EQ(flipped, "PADLZ");
  EXPECT_EQ(text, "92") << "extended keys end the first-key state";
}

TEST_F(EditFieldTest, KeysWithoutHooksDoNothing) {
  Keys("<F10><F4><A-P><F1>5<Enter>");
  Edit({"12", 4});
  EXPECT_EQ(text, "52");
}

struct HelpCase {
  int ctx;
  int row, col, width, titleCol;
  const char* title;
  std::vector<std::string> lines;
};

TEST_F(EditFieldTest, HelpBoxesShowTheirLines) {
  const std::vector<std::string> plainCodes = {"<1> = North East or North Azimuth",
                                               "<2> = South East", "<3> = South West",
                                               "<4> = North West", "<5> = Recall Brg"};
  const std::vector<std::string> turnCodes = {
      "<1> = North East or North Azimuth", "<2> = South East    <6> = Angle Left",
      "<3> = South West    <7> = Angle Right", "<4> = North West    <8> = Defl. Left",
      "<5> = Recall Brg    <9> = Defl. Right"};
  auto with = [](std::vector<std::string> v, const char* last) {
    v.push_back(last);
    return v;
  };
  const HelpCase cases[] = {
      {1, 6, 18, 37, 28, " ANGLE CODES ",
       with(turnCodes, "<-> = Curve         <0> = Cur. Bearing")},
      {2, 6, 18, 37, 28, " ANGLE CODES ", turnCodes},
      {3, 6, 18, 37, 28, " ANGLE CODES ", plainCodes},
      {4,
       6,
       18,
       37,
       28,
       " ANGLE CODES ",
       {"<1> = North East or North Azimuth", "<2> = South East    <6> = Angle Left",
        "<3> = South West    <7> = Angle Right", "<4> = North West", "<5> = Recall Brg"}},
      {5, 6, 18, 37, 28, " ANGLE CODES ", with(plainCodes, "<0> = Cur. Bearing")},
      {10,
       13,
       28,
       33,
       38,
       " SEARCH SYNTAX ",
       {" XYZ  means Description is XYZ", ",XYZ, means Desc. contains XYZ",
        " XYZ, means Desc. begins with XYZ", ",XYZ  means Desc. ends with XYZ"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ctx);
    Keys("<Right><F1>q<End>X<Enter>");
    for (int r = 1; r <= 20; ++r) con().PutTextAt(std::string(80, 'a' + r % 26), r, 1, 7);
    FieldSetup field{"AB", 5};
    field.help = c.ctx;
    EXPECT_EQ(Edit(field), Exit::Accept);

    const Screen& box = When("q");
    int right = c.col + c.width + 3;
    EXPECT_EQ(Cells(box, c.row, c.col, 1), "╔");
    EXPECT_EQ(Cells(box, c.row, right, 1), "╗");
    EXPECT_EQ(Cells(box, c.row, c.titleCol, static_cast<int>(std::string(c.title).size())),
              c.title);
    EXPECT_EQ(box.at(c.row, c.titleCol).attr, ui().colours.BoxColour);
    EXPECT_EQ(Cells(box, c.row, c.col + 1, c.titleCol - c.col - 1), [&] {
      std::string s;
      for (int i = c.col + 1; i < c.titleCol; ++i) s += "═";
      return s;
    }());
    for (size_t i = 0; i < c.lines.size(); ++i) {
      std::string line = c.lines[i];
      line.resize(static_cast<size_t>(c.width + 1), ' ');
      EXPECT_EQ(Cells(box, c.row + 1 + static_cast<int>(i), c.col, c.width + 4), "║ " + line + "║")
          << "line " << i + 1;
    }
    EXPECT_EQ(Cells(box, c.row + 1 + static_cast<int>(c.lines.size()), c.col, 1), "╚");

    // Closed again: the screen under the box is back and the field goes on where it was.
    const Screen& after = When(std::string(1, '\0') + "\x4f");   // End
    const Screen& before = When(std::string(1, '\0') + "\x3b");  // F1
    for (int r = 1; r <= 20; ++r) EXPECT_EQ(Cells(after, r, 1, 80), Cells(before, r, 1, 80));
    EXPECT_EQ(after.cursorRow, kRow);
    EXPECT_EQ(after.cursorCol, kCol + 1);
    EXPECT_TRUE(after.cursorVisible);
    EXPECT_EQ(text, "ABX ") << "the key that closed the help is not typed";
  }
}

TEST_F(EditFieldTest, NoHelpOutsideTheHelpContexts) {
  for (int ctx : {0, 6, 9, 11}) {
    Keys("<Right><F1>q<Enter>");
    FieldSetup field{"AB", 5};
    field.help = ctx;
    Edit(field);
    EXPECT_EQ(Cells(When("q"), 6, 18, 1), " ") << ctx;
    EXPECT_EQ(text, "Aq ") << ctx;
  }
}

// A field over two rows that refuses keys past its end: 4 cells after the cursor, then rows of
// 3 cells from column 5 below it.
TEST_F(EditFieldTest, AShapedFieldWrapsAndRefusesKeysPastItsEnd) {
  const FieldShape shape{4, 5, 3, true};
  auto edit = [&](const char* keys, const char* start) {
    Keys(keys);
    con().Locate(kRow, kCol, false);
    text = start;
    return EditField(ui(), kNoHelp, text, 7, false, false, "", "", kFieldColour, shape);
  };
  struct Given {
    const char* text;
    const char* keys;
  };
  struct Want {
    const char* result;
    int tones;
  };
  const test::Case<Given, Want> cases[] = {
      {"typed to the end, one key more is refused", {"", "151,156X<Enter>"}, {"151,156", 1}},
      {"End in a full field stands after it", {"ABCDEFG", "<End>X<Enter>"}, {"ABCDEFG", 1}},
      {"Right goes one place past the last cell",
       {"ABCDEFG", "<Right><Right><Right><Right><Right><Right><Right><Right>X<Enter>"},
       {"ABCDEFG", 1}},
      {"Backspace after the end takes the last character",
       {"ABCDEFG", "<End><BS>9<Enter>"},
       {"ABCDEF9", 0}},
      {"the last cell itself is still overwritten",
       {"ABCDEFG", "<Right><Right><Right><Right><Right><Right>9<Enter>"},
       {"ABCDEF9", 0}},
      {"Del on the second row",
       {"ABCDEFG", "<Right><Right><Right><Right><Del><Enter>"},
       {"ABCDFG", 0}},
      {"insert across the rows", {"ABCDEF", "<Right><Right><Right><Ins>X<Enter>"}, {"ABCXDEF", 0}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    EXPECT_EQ(edit(c.input.keys, c.input.text), Exit::Accept);
    EXPECT_EQ(text, c.want.result);
    EXPECT_EQ(con().ToneCount(), c.want.tones);
    std::string shown = c.want.result;
    shown.resize(7, ' ');
    EXPECT_EQ(Field(5), shown.substr(0, 4) + " ") << "nothing past the first row's cells";
    EXPECT_EQ(Cells(con().ScreenState(), kRow + 1, 4, 5), " " + shown.substr(4) + " ");
  });
  // While the text runs on the second row the cursor follows it there, and after the last
  // cell it stands beside it.
  edit("ABCDE<End>X<Enter>", "");
  EXPECT_EQ(When("E").cursorRow, kRow + 1);
  EXPECT_EQ(When("E").cursorCol, 5);
  EXPECT_EQ(When("X").cursorCol, 7);
  edit("ABCDEFG<Enter>", "");
  EXPECT_EQ(When("\r").cursorRow, kRow + 1);
  EXPECT_EQ(When("\r").cursorCol, 8);
}

TEST_F(EditFieldTest, ZeroWidthFieldStaysOneCell) {
  Keys("AB<Enter>");
  Edit({"XYZ", 0});
  EXPECT_EQ(text, "B");
  EXPECT_EQ(Field(2), "B ");
}

}  // namespace
}  // namespace platrix
