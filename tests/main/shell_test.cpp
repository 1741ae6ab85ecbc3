// The program as a user meets it: start-up, the menu bar, the status line and the shell's own
// commands, run headless from key scripts.
#include "main/shell.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cases.h"
#include "platform/headless.h"
#include "scenario.h"

namespace platrix::test {
namespace {

// From the start-up File menu: point 1 entered through Edit, back at the bare bar.
constexpr const char* kOnePoint =
    "<Right>P<Enter>1<Enter>5000<Enter>5000<Enter><Enter><Enter><Esc>";
// The same point saved as the job ONE: nothing left unsaved.
const std::string kOnePointSaved = std::string(kOnePoint) + "FS<Enter>ONE<Enter>";

TEST(StartUp, AboutBoxThenFileMenu) {
  Scenario s("<Snap about>");
  std::string about = s.dir().Read("about.txt");
  EXPECT_NE(about.find(" PLATRIX v. 1 SW "), std::string::npos);
  // After the 36-tick wait the work area is cleared and File is pulled down.
  EXPECT_EQ(s.cells(21, 1, 15), "Select Function");
  EXPECT_EQ(s.cells(1, 1, 19), " COGO  File  Edit  ");
  EXPECT_EQ(s.cells(3, 7, 18), "│ Open qpf file  │");
  EXPECT_EQ(s.attr(3, 8), 79);
  EXPECT_EQ(s.cells(2, 33, 16), "┤              ├");
  EXPECT_EQ(s.attr(2, 34), 49);
  EXPECT_EQ(s.cells(20, 1, 3), "└──");
  EXPECT_EQ(s.console().Ticks(), 36);
}

TEST(StartUp, StatusLineFields) {
  Scenario s("");
  EXPECT_EQ(s.row(25),
            "                                Toggles:      Mode:SELECT         0    CONTROL  ");
  EXPECT_EQ(s.attr(25, 1), 48);
  EXPECT_EQ(s.attr(25, 33), 48);
  EXPECT_EQ(s.attr(25, 52), 49);
  EXPECT_EQ(s.attr(25, 66), 8) << "CurPt 0 has no layer";
  EXPECT_EQ(s.attr(25, 72), 9) << "layer 1 in bright blue";
  EXPECT_EQ(s.attr(25, 41), 49);
}

TEST(StartUp, SwitchesPickDisplayAndColours) {
  struct Want {
    // attribute of the menu bar
    int bar;
    // attribute of the frame
    int text;
  };
  const test::Row<std::vector<std::string>, Want> cases[] = {
      {{}, {113, 3}},
      {{"/b"}, {112, 7}},
      {{"/e /V"}, {113, 3}},
      {{"--display", "mono"}, {112, 7}},
      {{"--display", "mono", "/e"}, {113, 3}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    ScenarioOptions o;
    o.args = c.input;
    Scenario s("", o);
    EXPECT_EQ(s.attr(1, 30), c.want.bar) << ::testing::PrintToString(c.input);
    EXPECT_EQ(s.attr(20, 1), c.want.text) << ::testing::PrintToString(c.input);
  });
}

TEST(StartUp, ReloadSwitchSkipsTheAboutBox) {
  ScenarioOptions o;
  o.args = {"/L"};
  Scenario s("<Snap first>", o);
  EXPECT_EQ(s.dir().Read("first.txt").find("PLATRIX v."), std::string::npos);
  EXPECT_EQ(s.console().Ticks(), 0);
}

TEST(Capacity, RuleAndMessage) {
  const test::Row<long, int> cases[] = {
      {212000, 4000}, {1000000, 4000}, {36044, 1}, {36022, 0}, {36066, 2}, {36000 + 44 * 7 + 22, 8},
  };
  test::ForEachCase(cases,
                    [&](const auto& c) { EXPECT_EQ(CapacityFor(c.input), c.want) << c.input; });

  ScenarioOptions o;
  o.memory = 80000;
  Scenario s("<Up><Up><Enter><Snap cap>x", o);  // File, up from Open wraps to Quit, then Capacity
  std::string cap = s.dir().Read("cap.txt");
  EXPECT_NE(cap.find(" FREE RAM: 80000 BYTES, 1000 MAXIMUM POINTS "), std::string::npos) << cap;
  EXPECT_NE(cap.find("Press any key to continue"), std::string::npos);
}

TEST(Capacity, TooLittleMemoryEndsTheProgram) {
  // (36022 - 36000) / 44 is a half, which rounds to the even 0; 36023 gives the first point.
  const test::Row<long, int> cases[] = {{30000, 1}, {36022, 1}, {36023, 0}};
  test::ForEachCase(cases, [&](const auto& c) {
    ScenarioOptions o;
    o.memory = c.input;
    testing::internal::CaptureStderr();
    Scenario s("", o);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(s.status(), c.want) << c.input;
    if (c.want == 1) {
      EXPECT_EQ(said, "platrix: " + std::to_string(c.input) +
                          " bytes of free memory leave no room for points (at least 36023 are "
                          "needed)\n");
    }
  });
  EXPECT_EQ(LeastMemory(), 36023);
}

TEST(Quit, EmptyStoreQuitsAtOnce) {
  Scenario s("<Up><Enter>");
  EXPECT_EQ(s.status(), 0);
  EXPECT_EQ(s.row(1), std::string(80, ' '));
  EXPECT_EQ(s.row(25), std::string(80, ' '));
}

TEST(Quit, QuestionWithPoints) {
  const test::Row<const char*, bool> cases[] = {
      {"<Enter>", true},
      {"y", true},
      {"Y", true},
      {"n", false},
      {"N", false},
      {"<Esc>", false},
      {"<Up><Up>n", false},
      {"<Up>N", false},
      {"<Left><Enter>", true},
      {"<S-Tab><Esc>", false},
      {"<Tab>", true},
      {"x<Down>", true},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Scenario s(kOnePointSaved + "FQ<Enter><Snap q>" + c.input);
    std::string q = s.dir().Read("q.txt");
    EXPECT_NE(q.find("\n QUITTING, ARE YOU SURE? Y "), std::string::npos) << c.input;
    EXPECT_TRUE(s.scriptUsedUp()) << c.input;
    if (c.want) {
      EXPECT_EQ(s.row(25), std::string(80, ' ')) << c.input;
    } else {
      EXPECT_EQ(s.cells(25, 47, 11), "Mode:SELECT") << c.input;
      EXPECT_EQ(s.cells(21, 1, 15), "Select Function") << c.input;
    }
  });
  // The question in the highlight colour, the answer in the bar colour at column 26.
  Scenario s(kOnePointSaved + "FQ<Enter>");
  EXPECT_EQ(s.cells(25, 1, 27), " QUITTING, ARE YOU SURE? Y ");
  EXPECT_EQ(s.attr(25, 25), 79);
  EXPECT_EQ(s.attr(25, 26), 113);
  EXPECT_EQ(s.attr(25, 27), 79);
  EXPECT_EQ(s.cells(25, 47, 9), "Mode:QUIT");
  EXPECT_EQ(s.row(21), std::string(80, ' '));
}

// Work not saved since the last load or save: the question says so and offers N, so that
// Enter alone keeps the program running.
TEST(Quit, UnsavedWorkOffersNo) {
  const test::Row<const char*, bool> cases[] = {
      {"<Enter>", false}, {"n", false},    {"<Esc>", false},
      {"y", true},        {"<Up>Y", true}, {"<S-Tab><Enter>", false},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Scenario s(std::string(kOnePoint) + "FQ<Enter><Snap q>" + c.input);
    std::string q = s.dir().Read("q.txt");
    EXPECT_NE(q.find("\n WORK NOT SAVED, QUIT ANYWAY? N "), std::string::npos) << c.input;
    EXPECT_TRUE(s.scriptUsedUp()) << c.input;
    if (c.want) {
      EXPECT_EQ(s.row(25), std::string(80, ' ')) << c.input;
      EXPECT_FALSE(std::filesystem::exists(s.dir().file("ONE.QPF"))) << "nothing is saved";
    } else {
      EXPECT_EQ(s.cells(25, 47, 11), "Mode:SELECT") << c.input;
    }
  });
  Scenario s(std::string(kOnePoint) + "FQ<Enter>");
  EXPECT_EQ(s.cells(25, 1, 32), " WORK NOT SAVED, QUIT ANYWAY? N ");
  EXPECT_EQ(s.attr(25, 30), 79);
  EXPECT_EQ(s.attr(25, 31), 113);
  EXPECT_EQ(s.attr(25, 32), 79);

  // A change after the save is unsaved work again.
  Scenario changed(kOnePointSaved + "EP<Enter>2<Enter>5100<Enter>5000<Enter><Enter><Enter><Esc>" +
                   "FQ<Enter>");
  EXPECT_EQ(changed.cells(25, 1, 32), " WORK NOT SAVED, QUIT ANYWAY? N ");
}

TEST(Reset, QuestionWithPointsThenEverythingIsEmpty) {
  Scenario asked(std::string(kOnePoint) + "FR<Enter>");
  EXPECT_EQ(asked.cells(25, 1, 28), " RESETTING, ARE YOU SURE? Y ");
  EXPECT_EQ(asked.attr(25, 26), 79);
  EXPECT_EQ(asked.attr(25, 27), 113);
  EXPECT_EQ(asked.cells(25, 47, 10), "Mode:RESET");

  const test::Row<const char*, bool> cases[] = {
      {"<Enter>", true}, {"<Up>y", true}, {"n", false}, {"<Esc>", false}};
  test::ForEachCase(cases, [&](const auto& c) {
    Scenario s(std::string(kOnePoint) + "FR<Enter>" + c.input + "F");
    EXPECT_TRUE(s.scriptUsedUp()) << c.input;
    // CurPt on the status line, the result line in the work area, and Save qpf file, which
    // needs a point, in the File menu.
    EXPECT_EQ(s.cells(25, 66, 2), c.want ? " 0" : " 1") << c.input;
    EXPECT_EQ(s.cells(19, 2, 4) == "   1", !c.want) << c.input;
    EXPECT_EQ(s.attr(4, 9), c.want ? 56 : 49) << c.input;
  });
}

TEST(Reset, EmptyStoreResetsAtOnce) {
  Scenario s("<Up><Up><Up><Enter>");
  EXPECT_TRUE(s.scriptUsedUp());
  EXPECT_EQ(s.cells(25, 47, 11), "Mode:SELECT");
  EXPECT_EQ(s.cells(21, 1, 15), "Select Function");
}

TEST(Loop, ItemsNeedingAPointComeOnWithTheFirstPoint) {
  // Save qpf file and Export file; the Cogo menu's Inverse; Layer display in Settings.
  Scenario before("<Home><Snap file><Right><Right><Snap cogo><Left><Left><Left><Left>");
  Scenario after(std::string(kOnePoint) +
                 "F<Snap file><Right><Right><Snap cogo><Left><Left><Left><Left>");
  for (const Scenario* s : {&before, &after}) {
    const bool empty = s == &before;
    const int grey = empty ? 0x38 : 0x31;
    std::string file = s->dir().Read("file.attr"), cogo = s->dir().Read("cogo.attr");
    auto at = [](const std::string& attrs, int row, int col) {
      return std::stoi(attrs.substr(static_cast<size_t>((row - 1) * 161 + (col - 1) * 2), 2),
                       nullptr, 16);
    };
    EXPECT_EQ(at(file, 4, 9), grey) << "Save qpf file";
    EXPECT_EQ(at(file, 9, 9), grey) << "Export file";
    EXPECT_EQ(at(file, 5, 9), 0x31) << "Merge qpf file is always on";
    EXPECT_EQ(at(cogo, 4, 21), grey) << "Inverse";
    EXPECT_EQ(at(cogo, 3, 21), 0x4F) << "Traverse is always on, and highlighted";
    EXPECT_EQ(s->attr(6, 61), grey) << "Layer display";
    EXPECT_EQ(s->attr(3, 61), 79) << "qpf Path highlighted";
  }
}

TEST(Loop, ModulesNeedTheirProgramFilesInTheCurrentDirectory) {
  TempDir dir;
  auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  dir.Write("bal.exe", "");
  chmod(dir.file("bal.exe").c_str(), 0755);
  dir.Write("plot", "");
  chmod(dir.file("plot").c_str(), 0755);
  dir.Write("cont.exe", "");  // not a program it could start
  HeadlessFrontend fe({}, {});
  Console con(fe, {"/dev/null", 100000});
  App app(con, 10, 100000, {});
  RecomputeDisabled(app);
  EXPECT_FALSE(app.menu.MenuDisabled[1][7]);
  EXPECT_TRUE(app.menu.MenuDisabled[2][7]);
  EXPECT_FALSE(app.menu.MenuDisabled[3][7]);
  // Tested on every pass: the file going away greys its item again.
  std::filesystem::remove(dir.file("bal.exe"));
  RecomputeDisabled(app);
  EXPECT_TRUE(app.menu.MenuDisabled[1][7]);
  std::filesystem::current_path(cwd);
}

TEST(Loop, ClicksMadeForAnEarlierScreenAreNotAnswers) {
  // A right click on the bar, which has no use for it, must not answer the next question or
  // accept the next field; a left click in a field must not choose from the menu that comes
  // back after the command.
  Scenario reset(std::string(kOnePoint) + "<Mouse 10 70 2><Mouse 10 70 0>FR<Enter>");
  EXPECT_EQ(reset.cells(25, 1, 28), " RESETTING, ARE YOU SURE? Y ");
  EXPECT_EQ(reset.cells(25, 66, 2), " 1");

  Scenario field("<Left><Left><Mouse 10 70 2><Mouse 10 70 0><Enter>");
  EXPECT_EQ(field.cells(25, 47, 17), "Mode:SET QPF PATH");

  Scenario menu("<Left><Left><Enter><Mouse 4 65 1><Mouse 4 65 0><Enter><Wait 2>");
  EXPECT_EQ(menu.cells(25, 47, 11), "Mode:SELECT");
  EXPECT_EQ(menu.attr(3, 61), 79) << "qpf Path still highlighted";
}

TEST(HotKeys, TogglesReopenTheSameMenu) {
  Scenario s("<Right><Down><A-P><A-Z>");
  EXPECT_EQ(s.cells(25, 41, 5), "PZ   ");
  // Edit is pulled down again with its highlight where it was.
  EXPECT_EQ(s.cells(1, 13, 6), " Edit ");
  EXPECT_EQ(s.attr(1, 13), 15);
}

TEST(Loop, EscClosesTheMenuAndCommandsCloseTheBar) {
  Scenario esc("<Esc>");
  EXPECT_EQ(esc.cells(3, 7, 18), std::string(18, ' ')) << "no menu pulled down";
  EXPECT_EQ(esc.attr(1, 1), 15) << "the bar alone, COGO brightened";

  // A Settings item reopens Settings with the item highlighted; Linefeed reopens Utility.
  Scenario settings("<Left><Left><End><Enter><Esc>");
  EXPECT_EQ(settings.cells(1, 59, 10), " Settings ");
  EXPECT_EQ(settings.attr(1, 59), 15);
  EXPECT_EQ(settings.attr(17, 60), 79) << "View/save highlighted";
}

TEST(HotKeys, F10ShowsThePlotAndReopensTheSameMenu) {
  Scenario s("<Right><Down><Down><F10><Snap plot><Esc>");
  EXPECT_NE(s.dir().Read("plot.txt").find("<Esc=Exit>"), std::string::npos);
  EXPECT_EQ(s.cells(1, 13, 6), " Edit ");
  EXPECT_EQ(s.attr(1, 13), 15);
  EXPECT_EQ(s.attr(8, 14), 79) << "the highlight where it was";
}

// F10 and F4 inside a field come back to the field with its status line as it was, the
// angle-code field's help hint included; on a display without a plot F10 changes nothing.
TEST(HotKeys, FieldHooksLeaveTheFieldsStatusLine) {
  struct Given {
    const char* keys;
    std::vector<std::string> args;
  };
  const std::vector<test::Row<Given>> cases = {
      {{"<F10><Esc>", {}}},
      {{"<F10>", {"--display", "cga"}}},
      {{"<F4>", {}}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    ScenarioOptions o;
    o.args = c.input.args;
    Scenario s(std::string("<Right><Right><Enter>1<Enter>5000<Enter>5000<Enter><Snap before>") +
                   c.input.keys + "<Snap after>",
               o);
    auto lastRow = [&](const std::string& name) {
      const std::string text = s.dir().Read(name);
      const size_t end = text.find_last_not_of('\n');
      return text.substr(text.rfind('\n', end) + 1);
    };
    ASSERT_EQ(lastRow("before.txt").substr(0, 11), " <F1=Help> ") << c.input.keys;
    EXPECT_EQ(lastRow("after.txt"), lastRow("before.txt")) << c.input.keys;
    EXPECT_EQ(lastRow("after.attr"), lastRow("before.attr")) << c.input.keys;
    EXPECT_EQ(s.row(21).substr(0, 18), "Enter Angle Code: ") << c.input.keys;
  });
}

// Ctrl-C ends nothing: at the menu bar and in a field the message row says how to leave, and
// the menu, or the field with what was typed in it, stays as it was.
TEST(Loop, CtrlCSaysHowToLeave) {
  const std::string hint = " <ESC> LEAVES, FILE/QUIT ENDS ";
  auto messageRow = [&hint](const Scenario& s, const std::string& snap) {
    const std::string text = s.dir().Read(snap + ".txt");
    return text.substr(text.rfind('\n', text.size() - 2) + 1, hint.size());
  };
  Scenario s("\x03<Snap bar><Esc>EP<Enter>12\x03<Snap field>");
  EXPECT_EQ(messageRow(s, "bar"), hint);
  EXPECT_NE(s.dir().Read("bar.txt").find("│ Open qpf file  │"), std::string::npos)
      << "the File menu still down";
  EXPECT_EQ(messageRow(s, "field"), hint);
  EXPECT_EQ(s.row(21).substr(0, 10), "Point: 12 ") << "the field keeps what was typed";
  EXPECT_EQ(s.cells(25, 47, 19), "Mode:EDIT/ENTER PTS") << "the status line back";
}

TEST(Loop, LinefeedReopensTheUtilityMenu) {
  Scenario s("<Esc>ULL<Enter>");  // the second L: from Linefeed round to Linefeed again
  EXPECT_EQ(s.cells(1, 41, 9), " Utility ");
  EXPECT_EQ(s.attr(1, 41), 15);
  EXPECT_EQ(s.cells(15, 43, 8), "Linefeed");
  EXPECT_EQ(s.attr(15, 43), 79);
}

TEST(Loop, ModulesNeedTheirProgramFiles) {
  Scenario s("<Left><Left><Left>");  // Modules
  EXPECT_EQ(s.attr(3, 52), 56) << "Balance disabled without bal";
  EXPECT_EQ(s.attr(4, 52), 56);
  EXPECT_EQ(s.attr(5, 52), 56);
}

}  // namespace
}  // namespace platrix::test
