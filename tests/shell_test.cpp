// The program as a user meets it: start-up, the menu bar, the status line and the shell's own
// commands, run headless from key scripts.
#include <gtest/gtest.h>

#include "main/app.h"
#include "scenario.h"

namespace platrix::test {
namespace {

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
  struct Case {
    std::vector<std::string> args;
    int bar;    // attribute of the menu bar
    int text;   // attribute of the frame
  } cases[] = {
      {{}, 113, 3},
      {{"/b"}, 112, 7},
      {{"/e /V"}, 113, 3},
      {{"--display", "mono"}, 112, 7},
      {{"--display", "mono", "/e"}, 113, 3},
  };
  for (const auto& c : cases) {
    ScenarioOptions o;
    o.args = c.args;
    Scenario s("", o);
    EXPECT_EQ(s.attr(1, 30), c.bar) << ::testing::PrintToString(c.args);
    EXPECT_EQ(s.attr(20, 1), c.text) << ::testing::PrintToString(c.args);
  }
}

TEST(StartUp, ReloadSwitchSkipsTheAboutBox) {
  ScenarioOptions o;
  o.args = {"/L"};
  Scenario s("<Snap first>", o);
  EXPECT_EQ(s.dir().Read("first.txt").find("PLATRIX v."), std::string::npos);
  EXPECT_EQ(s.console().Ticks(), 0);
}

TEST(Capacity, RuleAndMessage) {
  struct Case {
    long memory;
    int points;
  } cases[] = {
      {212000, 4000}, {1000000, 4000}, {36044, 1}, {36022, 0}, {36066, 2}, {36000 + 44 * 7 + 22, 8},
  };
  for (const auto& c : cases) EXPECT_EQ(CapacityFor(c.memory), c.points) << c.memory;

  ScenarioOptions o;
  o.memory = 80000;
  Scenario s("<Up><Up><Enter><Snap cap>x", o);  // File, up from Open wraps to Quit, then Capacity
  std::string cap = s.dir().Read("cap.txt");
  EXPECT_NE(cap.find(" FREE RAM: 80000 BYTES, 1000 MAXIMUM POINTS "), std::string::npos) << cap;
  EXPECT_NE(cap.find("Press any key to continue"), std::string::npos);
}

TEST(Capacity, TooLittleMemoryEndsTheProgram) {
  ScenarioOptions o;
  o.memory = 30000;
  Scenario s("", o);
  EXPECT_EQ(s.status(), 1);
}

TEST(Quit, EmptyStoreQuitsAtOnce) {
  Scenario s("<Up><Enter>");
  EXPECT_EQ(s.status(), 0);
  EXPECT_EQ(s.row(1), std::string(80, ' '));
  EXPECT_EQ(s.row(25), std::string(80, ' '));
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

TEST(Loop, ModulesNeedTheirProgramFiles) {
  Scenario s("<Left><Left><Left>");  // Modules
  EXPECT_EQ(s.attr(3, 52), 56) << "Balance disabled without bal";
  EXPECT_EQ(s.attr(4, 52), 56);
  EXPECT_EQ(s.attr(5, 52), 56);
}

}  // namespace
}  // namespace platrix::test
