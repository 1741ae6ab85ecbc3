// The settings commands and the toggle hot keys, as a user meets them.
#include <gtest/gtest.h>

#include "cases.h"
#include "formats/configfile.h"
#include "scenario.h"

namespace platrix::test {
namespace {

// The about box has kept the clock running for 36 ticks (1.98 s) before the first key.
const std::string kHeader =
    " PLATRIX output, date: 12-22-2026, time:  2:05:01 PM, FILE NOT YET LOADED\n\n";

// Line n (1-based) of the cogo.ini a run left, without its CR LF.
std::string IniLine(const Scenario& s, int n) {
  std::vector<std::string> lines = SplitLines(s.dir().Read("cogo.ini"));
  return n <= static_cast<int>(lines.size()) ? lines[static_cast<size_t>(n - 1)] : "<missing>";
}

// From the start-up File menu: Settings, then View/save answered with Enter.
constexpr const char* kSettings = "<Left><Left>";
constexpr const char* kSaveFromSettings = "V<Enter><Enter>";

ScenarioOptions PrinterNotReady() {
  ScenarioOptions o;
  o.dirs = {"REPORT.PRN"};
  return o;
}

// ---- Paths

TEST(PathRule, TypedPaths) {
  struct Want {
    bool ok;
    const char* path;
  };
  const test::Row<const char*, Want> cases[] = {
      {"C:", {true, "C:\\"}},
      {"C:\\JOBS", {true, "C:\\JOBS\\"}},
      {"C:\\JOBS\\", {true, "C:\\JOBS\\"}},
      {"  JOBS  ", {true, "JOBS\\"}},
      {"", {true, ""}},
      {"    ", {true, ""}},
      {"JOBS.OLD", {false, "KEEP\\"}},
      {"C:\\JOBS.OLD\\SUB", {false, "KEEP\\"}},
      {"C:\\\\JOBS", {false, "KEEP\\"}},
      {"MY JOBS", {false, "KEEP\\"}},
      {"1:X", {false, "KEEP\\"}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    std::string path = "KEEP\\";
    EXPECT_EQ(PathFromEntry(c.input, path), c.want.ok) << '"' << c.input << '"';
    EXPECT_EQ(path, c.want.path) << '"' << c.input << '"';
  });
}

TEST(PathCommands, PromptAndField) {
  Scenario s(std::string(kSettings) + "P<Enter><Snap f>");
  std::string f = s.dir().Read("f.txt");
  EXPECT_NE(f.find("Enter new path for QPF files: "), std::string::npos) << f;
  EXPECT_EQ(s.cells(22, 1, 13), "<Esc> to exit");
  EXPECT_EQ(s.cells(25, 47, 17), "Mode:SET QPF PATH");
  EXPECT_EQ(s.attr(21, 31), 113) << "the field";
  EXPECT_EQ(s.attr(21, 30), 3);
}

TEST(PathCommands, StoredThroughBothMenus) {
  struct Want {
    int line;
    const char* text;
  };
  const test::Case<std::string, Want> cases[] = {
      {"settings qpf, bare drive",
       std::string(kSettings) + "P<Enter>c:<Enter>" + kSaveFromSettings,
       {1, "QPFPath,C:\\"}},
      {"settings imp, blanks trimmed",
       std::string(kSettings) + "I<Enter>  d:\\data  <Enter>" + kSaveFromSettings,
       {2, "ImpPath,D:\\DATA\\"}},
      {"file qpf", std::string("P<Enter>jobs<Enter>S") + kSaveFromSettings, {1, "QPFPath,JOBS\\"}},
      {"file imp", std::string("PP<Enter>x\\y<Enter>S") + kSaveFromSettings, {2, "ImpPath,X\\Y\\"}},
      {"empty is the current directory",
       std::string(kSettings) + "P<Enter>c:<Enter>P<Enter><Space><Enter>" + kSaveFromSettings,
       {1, "QPFPath,"}},
      {"Esc keeps the path",
       std::string(kSettings) + "P<Enter>c:<Enter>P<Enter>d:<Esc>" + kSaveFromSettings,
       {1, "QPFPath,C:\\"}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Scenario s(c.input);
    EXPECT_EQ(IniLine(s, c.want.line), c.want.text);
  });
}

TEST(PathCommands, InvalidPathRefusedAndAskedAgain) {
  Scenario s(std::string(kSettings) +
             "P<Enter>c:<Enter>P<Enter>jobs.old<Enter><Snap err><Snap again>" + "<Esc>" +
             kSaveFromSettings);
  std::string err = s.dir().Read("err.txt");
  EXPECT_NE(err.find(" INVALID PATH NAME "), std::string::npos) << err;
  std::string again = s.dir().Read("again.txt");
  EXPECT_NE(again.find("Enter new path for QPF files: C:\\"), std::string::npos)
      << "asked again with the old path\n"
      << again;
  EXPECT_EQ(IniLine(s, 1), "QPFPath,C:\\");
}

// ---- Precisions

TEST(Precision, PickListShowsTheLabelsWithTheCurrentOneHighlighted) {
  Scenario angle(std::string(kSettings) + "A<Enter><Snap a>");
  EXPECT_EQ(angle.cells(11, 58, 7), "╔══════");
  EXPECT_EQ(angle.cells(12, 60, 4), " 01\"");
  EXPECT_EQ(angle.cells(13, 60, 4), "0.1\"");
  EXPECT_EQ(angle.attr(12, 60), 79);
  EXPECT_EQ(angle.cells(25, 47, 15), "Mode:ANGLE PREC");
  EXPECT_NE(angle.row(21).find("Select Angle Precision for Output"), std::string::npos);

  Scenario dist(std::string(kSettings) + "D<Enter><Snap d>");
  EXPECT_EQ(dist.cells(12, 58, 8), "╔═══════");
  EXPECT_EQ(dist.cells(13, 60, 5), ".1'  ");
  EXPECT_EQ(dist.cells(16, 60, 6), ".0001'");
  EXPECT_EQ(dist.attr(15, 60), 79) << ".001' is the default";
  EXPECT_NE(dist.row(21).find("Select Distance Precision for Output"), std::string::npos);
}

TEST(Precision, EnterSetsEscKeeps) {
  struct Want {
    int line;
    const char* text;
  };
  const test::Row<const char*, Want> cases[] = {
      {"A<Enter><Down><Enter>", {3, "AnglPrec, 2 "}},
      {"A<Enter><Down><Esc>", {3, "AnglPrec, 1 "}},
      {"A<Enter><Down><F10><Enter>", {3, "AnglPrec, 2 "}},
      {"D<Enter><Up><Enter>", {4, "DistPrec, 2 "}},
      {"D<Enter><Down><Enter>", {4, "DistPrec, 4 "}},
      {"D<Enter><Down><Down><Enter>", {4, "DistPrec, 1 "}},
      {"D<Enter><Home><Esc>", {4, "DistPrec, 3 "}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Scenario s(std::string(kSettings) + c.input + kSaveFromSettings);
    EXPECT_EQ(IniLine(s, c.want.line), c.want.text) << c.input;
  });
}

TEST(Precision, ScreenComesBackAndSettingsReopens) {
  Scenario s(std::string(kSettings) + "A<Enter><Down><Enter>");
  EXPECT_EQ(s.cells(21, 1, 16), "Select Function ");
  EXPECT_EQ(s.cells(22, 1, 13), "             ");
  EXPECT_EQ(s.attr(1, 59), 15) << "Settings pulled down again";
}

TEST(PathCommands, ALongPathLeftAsOfferedIsKeptWhole) {
  // 40 characters from cogo.ini, in a field of 24.
  const std::string path = "C:\\SURVEY\\JOBS2026\\HILLSIDE\\PHASE-TWO-B\\";
  ASSERT_EQ(path.size(), 40u);
  // The input, keys: in the path field
  const test::Case<const char*, std::string> cases[] = {
      {"Enter", "<Enter>", path},
      // In the full field the cursor stops on its last cell.
      {"edited", "<End><BS><BS>X<Enter>", path.substr(0, 21) + "X\\"},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    ScenarioOptions o;
    o.files = {{"cogo.ini", "QPFPath," + path + "\r\n"}};
    Scenario s(std::string(kSettings) + "P<Enter>" + c.input + kSaveFromSettings, o);
    EXPECT_EQ(IniLine(s, 1), "QPFPath," + c.want);
  });
}

// ---- Toggles

TEST(Toggles, ListWithTitleAndOkHighlighted) {
  Scenario s(std::string(kSettings) + "T<Enter><Snap t>");
  EXPECT_EQ(s.cells(10, 63, 11), "╡ Toggles ╞");
  EXPECT_EQ(s.attr(10, 63), 48);
  EXPECT_EQ(s.cells(11, 62, 13), "Azimuth      ");
  EXPECT_EQ(s.cells(16, 62, 13), "─────────────");
  EXPECT_EQ(s.cells(17, 62, 6), "< OK >");
  EXPECT_EQ(s.attr(17, 62), 79);
  EXPECT_EQ(s.cells(25, 47, 12), "Mode:TOGGLES");
  EXPECT_EQ(s.cells(21, 1, 12), "Set Toggles ");
}

TEST(Toggles, FlipsMarksAndStatusLetters) {
  struct Want {
    // column 74 of rows 11 to 15
    const char* marks;
    // status line, column 41
    const char* letters;
    // row
    int highlighted;
  };
  const test::Row<const char*, Want> cases[] = {
      {"<Up><Up><Up><Enter>", {"  √  ", "L    ", 13}},  // Up passes over the separator
      {"<Home><Enter><Down><F10>", {"√√   ", "AD   ", 12}},
      {"<Home><Enter><Enter>", {"     ", "     ", 11}},
      {"<Up><Enter><End><Up><Up><Enter>", {"   √√", "PZ   ", 14}},
      {"<F10>", {"     ", "     ", 17}},  // F10 on OK does nothing
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Scenario s(std::string(kSettings) + "T<Enter>" + c.input);
    std::string marks;
    for (int r = 11; r <= 15; ++r) marks += s.cells(r, 74, 1);
    EXPECT_EQ(marks, c.want.marks) << c.input;
    EXPECT_EQ(s.cells(25, 41, 5), c.want.letters) << c.input;
    EXPECT_EQ(s.attr(c.want.highlighted, 62), 79) << c.input;
    EXPECT_EQ(s.cells(10, 63, 11), "╡ Toggles ╞") << "title on the redrawn list " << c.input;
  });
}

TEST(Toggles, AClickOnTheSeparatorDoesNothing) {
  // Zenith highlighted, then a click on the separator row: no flip, the list stays; a click on
  // Lines then flips Lines.
  Scenario s(std::string(kSettings) + "T<Enter><Up><Up><Mouse 16 65 1><Mouse 16 65 0><Snap sep>" +
             "<Mouse 13 65 1><Mouse 13 65 0><Snap lines>");
  const std::vector<std::string> sep = SplitLines(s.dir().Read("sep.txt"));
  EXPECT_NE(sep[9].find("╡ Toggles ╞"), std::string::npos) << "the list is still open";
  EXPECT_NE(sep[24].find("Toggles:      Mode:TOGGLES"), std::string::npos) << sep[24];
  EXPECT_NE(sep[14].find("Zenith        "), std::string::npos) << sep[14];
  EXPECT_EQ(s.cells(25, 41, 5), "L    ");
  EXPECT_EQ(s.cells(13, 74, 1), "√");
  EXPECT_EQ(s.cells(15, 74, 1), " ") << "Zenith was highlighted, not flipped";
  EXPECT_EQ(s.attr(13, 62), 79);
}

TEST(Toggles, OkAndEscEndTheCommand) {
  // After a flip the flipped line stays highlighted: End goes back to OK.
  for (const char* end : {"<End><Enter>", "<Esc>"}) {
    Scenario s(std::string(kSettings) + "T<Enter><Home><Enter>" + end);
    EXPECT_NE(s.cells(10, 63, 11), "╡ Toggles ╞") << end;
    EXPECT_EQ(s.cells(25, 41, 5), "A    ") << end;
    EXPECT_EQ(s.attr(1, 59), 15) << "Settings pulled down again " << end;
  }
}

TEST(Toggles, MarksFollowTheHotKeysAndTheFile) {
  ScenarioOptions o;
  o.files = {{"cogo.ini",
              "QPFPath,\r\nImpPath,\r\nAnglPrec, 1 \r\nDistPrec, 3 \r\nAzToggle,OFF\r\n"
              "DescToggle,OFF\r\nPrToggle,OFF\r\nZenToggle,ON\r\n"}};
  Scenario s(std::string("<A-L>") + kSettings + "T<Enter>", o);
  EXPECT_EQ(s.cells(13, 74, 1), "√");
  EXPECT_EQ(s.cells(15, 74, 1), "√");
  EXPECT_EQ(s.cells(11, 74, 1), " ");
}

TEST(Toggles, PrinterNotReadyEscLeavesItOff) {
  Scenario s(std::string(kSettings) + "T<Enter><Up><Up><Enter><Esc>", PrinterNotReady());
  EXPECT_EQ(s.cells(14, 74, 1), " ");
  EXPECT_EQ(s.cells(25, 41, 5), "     ");
}

// ---- Hot keys

TEST(HotKeys, PrinterNotReadyEscLeavesItOff) {
  Scenario s("<A-P><Snap wait><Esc>", PrinterNotReady());
  EXPECT_NE(s.dir().Read("wait.txt").find("PRINTER NOT READY"), std::string::npos);
  EXPECT_EQ(s.cells(25, 41, 5), "     ");
}

TEST(HotKeys, PrinterOnPrintsTheHeaderOnce) {
  Scenario s("<A-P><A-P><A-P>");
  EXPECT_EQ(s.cells(25, 41, 5), "P    ");
  EXPECT_EQ(s.printed(), kHeader);
}

TEST(HotKeys, InAnEntryFieldTheCursorComesBack) {
  // In the path field, after typing two characters.
  Scenario s(std::string(kSettings) + "P<Enter>ab<A-Z><A-D>");
  EXPECT_EQ(s.cells(25, 41, 5), "DZ   ");
  EXPECT_EQ(s.console().CursorRow(), 21);
  EXPECT_EQ(s.console().CursorCol(), 33);
  EXPECT_TRUE(s.console().CursorVisible());
  EXPECT_EQ(s.cells(21, 31, 2), "AB");
}

TEST(HotKeys, LinesToggleIsNeverSaved) {
  Scenario s(std::string("<A-L><A-Z>") + kSettings + kSaveFromSettings);
  EXPECT_EQ(s.cells(25, 41, 5), "LZ   ");
  EXPECT_EQ(s.dir().Read("cogo.ini"),
            "QPFPath,\r\nImpPath,\r\nAnglPrec, 1 \r\nDistPrec, 3 \r\nAzToggle,OFF\r\n"
            "DescToggle,OFF\r\nPrToggle,OFF\r\nZenToggle,ON\r\n");
}

// ---- View/save

TEST(ViewSave, ShowsTheSettingsAndAsks) {
  Scenario s(std::string("<A-P>") + kSettings + "V<Enter><Snap v>");
  EXPECT_EQ(s.cells(12, 30, 23), " CURRENT CONFIGURATION ");
  EXPECT_EQ(s.attr(12, 30), 48);
  EXPECT_EQ(s.cells(13, 27, 36), "QPF File Path    : Current Directory");
  EXPECT_EQ(s.cells(15, 27, 23), "Angle Precision  :  01\"");
  EXPECT_EQ(s.cells(16, 27, 24), "Dist. Precision  : .001'");
  EXPECT_EQ(s.cells(19, 27, 21), "Printer Toggle   : ON");
  EXPECT_EQ(s.attr(13, 27), 49) << "nothing highlighted";
  EXPECT_EQ(s.cells(25, 1, 44), " Do you wish to save this configuration? Y  ");
  EXPECT_EQ(s.attr(25, 42), 113);
  EXPECT_EQ(s.cells(25, 47, 16), "Mode:VIEW CONFIG");
}

TEST(ViewSave, EnterSavesNoAndEscDoNot) {
  const std::string defaults = FormatConfig(Settings{});
  Settings changed;
  changed.AzToggle = changed.PrToggle = true;
  const test::Row<const char*, std::string> cases[] = {
      {"<Enter>", FormatConfig(changed)},
      {"y", FormatConfig(changed)},
      {"N", defaults},
      {"n", defaults},
      {"<Esc>", defaults},
      {"<Up>N", defaults},  // back, then asked again
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Scenario s(std::string("<A-A><A-P>") + kSettings + "V<Enter>" + c.input);
    EXPECT_EQ(s.dir().Read("cogo.ini"), c.want) << c.input;
    EXPECT_EQ(s.cells(12, 25, 30), std::string(30, ' ')) << "the box is gone " << c.input;
    EXPECT_EQ(s.attr(17, 60), 79) << "Settings again with View/save highlighted " << c.input;
  });
}

// bal's precision limit lives after PLATRIX's eight lines; a View/save keeps it.
TEST(ViewSave, KeepsTheCompanionsLines) {
  ScenarioOptions o;
  o.files = {{"cogo.ini", FormatConfig(Settings{}) + "BalPrecision, 10000 \r\n"}};
  Scenario s(std::string("<A-A>") + kSettings + kSaveFromSettings, o);
  EXPECT_EQ(IniLine(s, 5), "AzToggle,ON");
  EXPECT_EQ(IniLine(s, 9), "BalPrecision, 10000 ");
}

}  // namespace
}  // namespace platrix::test
