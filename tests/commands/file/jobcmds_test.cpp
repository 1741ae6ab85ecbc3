// The File menu's coordinate-file commands and the reload at start-up, as a user meets them,
// and the store they leave behind.
#include "commands/file/jobcmds.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/jobio.h"
#include "app_fixture.h"
#include "cases.h"
#include "commands/edit/pointentry.h"
#include "formats/raw.h"
#include "main/shell.h"
#include "platform/headless.h"

namespace platrix::test {
namespace {

namespace fs = std::filesystem;

// A small job as this program writes it: points 1, 2, 3 and 5 (4 is free), elevations with and
// without descriptions, two lines and a curve; layers 1 and 3 with a layer run over the free 4.
const std::string kSiteQpf =
    Lines({"4,0,0", " 1    5000.00000000    4000.00000000", " 2    5100.00000000    4000.00000000",
           " 3    5100.00000000    4100.50000000", " 5    5000.25000000    4100.00000000", "0 0 0",
           " 1  100.250 IPF", " 2  -12.500 0", " 3    0.000 CTR.LINE", "0 -1 0", " 1 ", " 2 ", "-1",
           " 2 ", " 3 ", "-1", "-999", " 1  5  3 "});
const std::string kSiteLay = Lines(
    {"NET, 2 ", "CONTOUR, 4 ", "CONTROL  , 1 ", "TOPO     , 3 ", "BOUNDARY , 1 ", "EASEMENT , 1 ",
     "STREET   , 5 ", "BUILDING , 1 ", "UTILITY  , 6 ", " 1 , 2 , 1 ", " 3 , 5 , 3 "});
// The same job as a hand edit may leave it: a blank inside a description, which a save turns
// into ".", so the bytes a save writes differ from these.
const std::string kHandEditedQpf = Lines({"4,0,0", " 1    5000.00000000    4000.00000000", "0 0 0",
                                          " 1  100.250 CTR LINE", "0 -1 0", "-999"});

const std::string kEmptyQpf = Lines({"4,0,0", "0 0 0", "0 -1 0", "-999"});

// Rows and cells of a snapshot the script took.
std::string SnapRow(const Scenario& s, const std::string& name, int r) {
  std::istringstream in(s.dir().Read(name + ".txt"));
  std::string line;
  for (int i = 1; i <= r && std::getline(in, line); ++i) {
  }
  return line;
}
int SnapAttr(const Scenario& s, const std::string& name, int r, int c) {
  std::istringstream in(s.dir().Read(name + ".attr"));
  std::string line;
  for (int i = 1; i <= r && std::getline(in, line); ++i) {
  }
  return std::stoi(line.substr(static_cast<size_t>(c - 1) * 2, 2), nullptr, 16);
}

// The directory the commands use when no path is set: the scenario's directory in DOS form.
std::string DosDir(const Scenario& s) {
  std::string dos = "C:";
  for (char c : fs::canonical(s.dir().path()).string())
    dos += c == '/' ? '\\' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return dos + "\\";
}

ScenarioOptions WithFiles(std::vector<std::pair<std::string, std::string>> files) {
  ScenarioOptions o;
  o.files = std::move(files);
  return o;
}

// From the start-up File menu, "Open qpf file" and the first name of the list.
constexpr const char* kOpenFirst = "<Enter><Enter>";
// From the bar after a command: the File menu, then "Save qpf file" or "Open qpf file".
constexpr const char* kSave = "FS<Enter>";
constexpr const char* kOpen = "FO<Enter>";
constexpr const char* kMerge = "FM<Enter>";
// From the start-up File menu, point 7 keyed in through "edit/enter Points", then back at the
// bar (Save needs a point).
constexpr const char* kKeyInPoint =
    "<Right>P<Enter>7<Enter>5000<Enter>4000<Enter><Enter><Enter><Esc>";

// An App on a headless console in a scratch directory, without the start-up, so that a test
// can run one command and look into the store it leaves.
class OnConsole {
 public:
  explicit OnConsole(const std::string& keys, int maxPts = 4000,
                     std::vector<std::pair<std::string, std::string>> files = {}) {
    for (const auto& [name, bytes] : files) run_.tmp.Write(name, bytes);
    cwd_ = fs::current_path();
    fs::current_path(run_.tmp.path());
    run_.StartApp(keys, AppSetup::Sized(maxPts, 212000));
  }
  ~OnConsole() { fs::current_path(cwd_); }

  App& app() { return *run_.app; }
  Store& store() { return run_.app->store; }
  const TempDir& dir() const { return run_.tmp; }
  std::string printed() {
    run_.con->PrinterPort().Flush();
    return run_.tmp.Read("REPORT.PRN");
  }

 private:
  AppOnScript<> run_;
  fs::path cwd_;
};

// ---- Loading

TEST(LoadFile, ListOfNamesThenTheFileNameOnTheFrame) {
  Scenario s("<Enter><Snap list><Down><Enter>", WithFiles({{"SITE.QPF", kSiteQpf},
                                                           {"SITE.LAY", kSiteLay},
                                                           {"OTHER.QPF", kEmptyQpf},
                                                           {"NOTES.TXT", "x"}}));
  EXPECT_EQ(SnapRow(s, "list", 21).substr(0, 11), "Select File");
  EXPECT_EQ(SnapRow(s, "list", 22).substr(0, 13), "<Esc> to exit");
  const std::string dir = " QPFPath: " + DosDir(s);
  EXPECT_EQ(SnapRow(s, "list", 25).substr(0, dir.size()), dir);
  EXPECT_EQ(SnapAttr(s, "list", 25, 1), 113);
  // The list box stands at row 4, column 13: frame, then the names in order, 12 wide.
  EXPECT_EQ(SnapRow(s, "list", 5).find("│           ║ OTHER.QPF    ║"), 0u)
      << SnapRow(s, "list", 5);
  EXPECT_EQ(SnapRow(s, "list", 6).find("│           ║ SITE.QPF     ║"), 0u)
      << SnapRow(s, "list", 6);
  EXPECT_EQ(SnapRow(s, "list", 7).find("NOTES"), std::string::npos);

  EXPECT_EQ(s.cells(2, 34, 14), " SITE.QPF     ");
  EXPECT_EQ(s.attr(2, 34), 49);
  EXPECT_EQ(s.cells(21, 1, 15), "Select Function");
  EXPECT_EQ(s.row(22), std::string(80, ' '));
  EXPECT_EQ(s.cells(25, 66, 5), " 0   ") << "a load leaves no current point";
}

TEST(LoadFile, FillsTheStoreFromBothFiles) {
  OnConsole t("<Enter>", 4000, {{"SITE.QPF", kSiteQpf}, {"SITE.LAY", kSiteLay}});
  t.store().CurLayer = 2;
  LoadFile(t.app());
  const Store& st = t.store();
  EXPECT_EQ(st.CurFile, "SITE.QPF");
  EXPECT_EQ(st.HighPt, 5);
  EXPECT_EQ(st.CurPt, 0);
  EXPECT_DOUBLE_EQ(st.PointTable[3].Northing(), 5100.0);
  EXPECT_DOUBLE_EQ(st.PointTable[3].Easting(), 4100.5);
  EXPECT_FLOAT_EQ(st.PointTable[3].PlotEasting(), 4.1005f);
  EXPECT_DOUBLE_EQ(st.PointTable[5].Northing(), 5000.25);
  EXPECT_FALSE(st.PointExists(4));
  EXPECT_FLOAT_EQ(st.PointTable[1].Elevation, 100.25f);
  EXPECT_EQ(st.PointTable[1].Description, "IPF         ");
  EXPECT_FLOAT_EQ(st.PointTable[2].Elevation, -12.5f);
  EXPECT_EQ(st.PointTable[2].Description, std::string(12, ' ')) << "\"0\" is no description";
  EXPECT_EQ(st.PointTable[3].Description, "CTR.LINE    ");
  // The layer runs, including the free number 4 inside a run.
  EXPECT_EQ(st.PointTable[1].Layer, 1);
  EXPECT_EQ(st.PointTable[2].Layer, 1);
  EXPECT_EQ(st.PointTable[3].Layer, 3);
  EXPECT_EQ(st.PointTable[4].Layer, 3);
  EXPECT_EQ(st.PointTable[5].Layer, 3);
  EXPECT_EQ(st.LayerLinetype[2], 3);
  EXPECT_EQ(st.LayerLinetype[8], 2);
  EXPECT_EQ(st.LayerLinetype[9], 4);
  EXPECT_EQ(st.LineList.NextLine, 3);
  EXPECT_EQ(st.LineList.FromPt[2], 2);
  EXPECT_EQ(st.LineList.ToPt[2], 3);
  EXPECT_EQ(st.CurveList.NextCurve, 2);
  EXPECT_EQ(st.CurveList.RadiusPt[1], 5);
  for (int layer = 1; layer <= kUserLayers; ++layer) EXPECT_TRUE(st.LayerVisible[layer]);
}

TEST(LoadFile, WithoutALayerFile) {
  OnConsole t("<Enter>", 4000, {{"SITE.QPF", kSiteQpf}});
  t.store().CurLayer = 6;
  t.store().SetLayerName(1, "MINE");
  LoadFile(t.app());
  EXPECT_EQ(t.store().PointTable[3].Layer, 1) << "the reset before the load made layer 1 current";
  EXPECT_EQ(t.store().LayerName[1], "MINE     ") << "no layer file, no new names";
}

TEST(LoadFile, NoFilesInTheDirectory) {
  Scenario s("<Enter><Snap none>");
  EXPECT_EQ(SnapRow(s, "none", 25).substr(0, 26), " NO QPF FILES ARE PRESENT ");
  EXPECT_EQ(SnapAttr(s, "none", 25, 1), 79);
  EXPECT_EQ(s.cells(2, 34, 14), std::string(14, ' '));
}

TEST(LoadFile, EscInTheListLeavesTheStoreEmpty) {
  Scenario s(std::string(kOpenFirst) + kSave + "COPY<Enter>" + "<Esc><Esc>" + kOpen +
                 "<Snap warn><Space><Esc><Snap after>",
             WithFiles({{"SITE.QPF", kSiteQpf}}));
  // The warning, then the reset of the store before the list, so Esc leaves nothing loaded.
  EXPECT_EQ(SnapRow(s, "warn", 25).substr(0, 39), " EXISTING FILE LOADED, <ESC> TO CANCEL ");
  EXPECT_EQ(SnapAttr(s, "warn", 25, 1), 79);
  EXPECT_EQ(s.cells(2, 34, 14), std::string(14, ' '));
  EXPECT_EQ(SnapRow(s, "after", 25).find("NO QPF"), std::string::npos);
}

TEST(LoadFile, EscAtTheWarningKeepsTheLoadedFile) {
  Scenario s(std::string(kOpenFirst) + kOpen + "<Esc>" + kSave + "<Enter>",
             WithFiles({{"SITE.QPF", kHandEditedQpf}}));
  EXPECT_EQ(s.cells(2, 34, 14), " SITE.QPF     ");
  // Still loaded: the save under the current name writes the point back.
  EXPECT_NE(s.dir().Read("SITE.QPF").find(" 1  100.250 CTR.LINE"), std::string::npos);
}

TEST(LoadFile, TruncatedAtCapacity) {
  const std::string big = Lines({"4,0,0", " 1 10 20", " 3 30 40", " 9 90 90", " 4 40 40", "0 0 0",
                                 " 1  7.000 E", "0 -1 0", " 1 ", " 3 ", "-1", "-999"});
  ScenarioOptions o = WithFiles({{"BIG.QPF", big}});
  o.memory = 36000 + 44 * 5;  // room for 5 points
  Scenario s(std::string(kOpenFirst) + "<Snap cut><Space>" + kSave + "PART<Enter>", o);
  EXPECT_EQ(SnapRow(s, "cut", 25).substr(0, 43), " LOAD TRUNCATED, DETECTED POINT # TOO HIGH ");
  EXPECT_EQ(SnapAttr(s, "cut", 25, 1), 79);
  // What was read before the number 9 stays; nothing after it is read.
  EXPECT_EQ(s.dir().Read("PART.QPF"),
            Lines({"4,0,0", " 1      10.00000000      20.00000000",
                   " 3      30.00000000      40.00000000", "0 0 0", "0 -1 0", "-999"}));
  EXPECT_EQ(s.dir().Read("BIG.QPF"), big) << "the whole file stays on disk";
}

TEST(LoadFile, TruncatedLoadIsNotTheCurrentFile) {
  ScenarioOptions o = WithFiles({{"BIG.QPF", Lines({"4,0,0", " 1 10 20", " 9 90 90", "0 0 0"})}});
  o.memory = 36000 + 44 * 5;
  // Saving it back must not replace the full file without a question.
  Scenario s(std::string(kOpenFirst) + "<Space>" + "FS<Enter><Snap name>BIG<Enter><Snap ask>", o);
  EXPECT_EQ(s.cells(2, 34, 14), std::string(14, ' '));
  EXPECT_EQ(SnapRow(s, "name", 21).substr(0, 29), "Save QPF File named:         ");
  EXPECT_NE(SnapRow(s, "ask", 25).find("BIG.QPF Exists, Overwrite?"), std::string::npos);
}

TEST(LoadFile, FilesThatHoldNoCoordinates) {
  struct Want {
    // "" = none
    const char* message;
    const char* curFile;
  };
  const test::Case<std::string, Want> cases[] = {
      {"empty", "", {"", "JUNK.QPF"}},
      // Without the test for NUL the digits in this would make point 7.
      {"binary", std::string("4,0,0\r\n 7 5000 4000\r\n\0\x01\x02", 24), {" NOT A QPF FILE ", ""}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    OnConsole t("<Enter><Snap m>", 4000,
                {{"JUNK.QPF", c.input}, {"JUNK.LAY", Lines({"NET, 2 ", "CONTOUR, 2 "})}});
    LoadFile(t.app());
    EXPECT_EQ(t.store().HighPt, 0);
    EXPECT_FALSE(t.store().PointExists(7));
    EXPECT_EQ(t.store().CurFile, c.want.curFile);
    if (*c.want.message) {
      EXPECT_NE(t.dir().Read("m.txt").find(c.want.message), std::string::npos);
      EXPECT_EQ(t.store().LayerLinetype[8], 1) << "the layer file of a non-file is not read";
    }
  });
}

TEST(LoadFile, PrinterLineAndPageBreak) {
  const test::Row<int, bool> cases[] = {{59, false}, {60, true}};
  test::ForEachCase(cases, [&](const auto& c) {
    OnConsole t("<Enter>", 4000, {{"SITE.QPF", kSiteQpf}});
    t.app().settings.PrToggle = true;
    t.app().report.LineCount = static_cast<int16_t>(c.input);
    LoadFile(t.app());
    const std::string printed = t.printed();
    EXPECT_EQ(printed.find('\f') != std::string::npos, c.want) << c.input;
    const std::string block = "\n USING COORDINATE FILE NAMED SITE.QPF\n\n";
    ASSERT_GE(printed.size(), block.size());
    EXPECT_EQ(printed.substr(printed.size() - block.size()), block);
    EXPECT_EQ(t.app().report.LineCount, c.want ? 5 : c.input + 3);
  });
}

// ---- Merging

TEST(MergeFile, OverlappingPointsAndDuplicateLines) {
  const std::string over =
      Lines({"4,0,0", " 1 7000 8000", " 2 7100 8000", " 9 7200 8200", "0 0 0", " 2  55.500 NEW",
             "0 -1 0", " 1 ", " 2 ", "-1", "-999", " 1  5  3 "});
  OnConsole t("<Enter><Space><Down><Enter>", 4000,
              {{"SITE.QPF", kSiteQpf}, {"SITE.LAY", kSiteLay}, {"TOPO.QPF", over}});
  LoadFile(t.app());
  t.store().CurLayer = 6;
  MergeFile(t.app());
  const Store& st = t.store();
  EXPECT_EQ(st.CurFile, "SITE.QPF") << "a merge never changes the current file";
  EXPECT_DOUBLE_EQ(st.PointTable[1].Northing(), 7000.0);
  EXPECT_FLOAT_EQ(st.PointTable[1].Elevation, 100.25f) << "no elevation record: kept";
  EXPECT_EQ(st.PointTable[1].Description, "IPF         ");
  EXPECT_FLOAT_EQ(st.PointTable[2].Elevation, 55.5f);
  EXPECT_EQ(st.PointTable[2].Description, "NEW         ");
  EXPECT_EQ(st.PointTable[9].Layer, 6) << "a new point takes the current layer";
  EXPECT_EQ(st.PointTable[3].Layer, 3);
  EXPECT_EQ(st.HighPt, 9);
  EXPECT_EQ(st.LineList.NextLine, 4) << "the line 1-2 is there twice";
  EXPECT_EQ(st.CurveList.NextCurve, 3);
}

TEST(MergeFile, NoFileChosenKeepsTheCurrentName) {
  Scenario s(std::string(kOpenFirst) + kMerge + "<Space><Esc>",
             WithFiles({{"SITE.QPF", kSiteQpf}}));
  EXPECT_EQ(s.cells(2, 34, 14), " SITE.QPF     ");
}

// ---- Saving

TEST(SaveFile, ExactBytesOfThePair) {
  Scenario s(std::string(kOpenFirst) + "<Snap loaded>" + kSave + "<Snap name>copy<Enter>",
             WithFiles({{"SITE.QPF", kSiteQpf}, {"SITE.LAY", kSiteLay}}));
  EXPECT_EQ(SnapRow(s, "name", 21).substr(0, 29), "Save QPF File named: SITE    ");
  EXPECT_EQ(SnapAttr(s, "name", 21, 22), 113);
  EXPECT_EQ(SnapRow(s, "name", 22).substr(0, 13), "<Esc> to exit");
  // Everything that went into the store comes back out as it was read.
  EXPECT_EQ(s.dir().Read("COPY.QPF"), kSiteQpf);
  EXPECT_EQ(s.dir().Read("COPY.LAY"), kSiteLay);
  EXPECT_EQ(s.cells(2, 34, 14), " COPY.QPF     ");
  EXPECT_EQ(s.row(22), std::string(80, ' '));
  EXPECT_EQ(ReplacementLeftovers(s.dir().path()), std::vector<std::string>());
}

TEST(SaveFile, EmptyStore) {
  OnConsole t("EMPTY<Enter><Enter><Enter>", 4000);
  SaveFile(t.app());
  EXPECT_EQ(t.dir().Read("EMPTY.QPF"), kEmptyQpf);
  EXPECT_EQ(t.dir().Read("EMPTY.LAY"),
            Lines({"NET, 1 ", "CONTOUR, 1 ", "CONTROL  , 1 ", "TOPO     , 1 ", "BOUNDARY , 1 ",
                   "EASEMENT , 1 ", "STREET   , 1 ", "BUILDING , 1 ", "UTILITY  , 1 "}));
  EXPECT_EQ(t.store().CurFile, "EMPTY.QPF");
  LoadFile(t.app());
  EXPECT_EQ(t.store().HighPt, 0);
  EXPECT_EQ(t.store().LineList.NextLine, 1);
  EXPECT_EQ(t.store().CurveList.NextCurve, 1);
}

TEST(SaveFile, CurrentNameIsWrittenWithoutAQuestion) {
  Scenario s(std::string(kOpenFirst) + kSave + "<Enter>",
             WithFiles({{"SITE.QPF", kHandEditedQpf}}));
  EXPECT_EQ(s.dir().Read("SITE.QPF"), Lines({"4,0,0", " 1    5000.00000000    4000.00000000",
                                             "0 0 0", " 1  100.250 CTR.LINE", "0 -1 0", "-999"}));
  EXPECT_TRUE(fs::exists(s.dir().file("SITE.LAY")));
}

TEST(SaveFile, OverwriteQuestion) {
  const std::string old = "not to be lost";
  struct Want {
    bool written;
    // the file name on the frame afterwards
    const char* shown;
  };
  const test::Row<const char*, Want> cases[] = {
      {"<Enter>", {true, " TAKEN.QPF    "}},
      {"y", {true, " TAKEN.QPF    "}},
      {"<Up><Enter>", {true, " TAKEN.QPF    "}},
      {"<Esc>", {false, " SITE.QPF     "}},
      // "N" asks for the name again, with the current name as the default; Esc there ends.
      {"n<Snap again><Esc>", {false, " SITE.QPF     "}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Scenario s(std::string(kOpenFirst) + kSave + "TAKEN<Enter><Snap ask>" + c.input,
               WithFiles({{"SITE.QPF", kSiteQpf}, {"TAKEN.QPF", old}}));
    const std::string question = DosDir(s) + "TAKEN.QPF Exists, Overwrite? Y ";
    EXPECT_EQ(SnapRow(s, "ask", 25).substr(0, question.size()), question) << c.input;
    const int col = static_cast<int>(DosDir(s).size() + 9) + 21;
    EXPECT_EQ(SnapAttr(s, "ask", 25, 1), 79);
    EXPECT_EQ(SnapRow(s, "ask", 25).substr(static_cast<size_t>(col - 1), 1), "Y") << c.input;
    EXPECT_EQ(SnapAttr(s, "ask", 25, col), 113) << c.input;
    EXPECT_EQ(s.dir().Read("TAKEN.QPF") == old, !c.want.written) << c.input;
    EXPECT_EQ(s.cells(2, 34, 14), c.want.shown) << c.input;
    if (std::string(c.input).find("again") != std::string::npos) {
      EXPECT_EQ(SnapRow(s, "again", 21).substr(0, 29), "Save QPF File named: SITE    ");
    }
  });
}

TEST(SaveFile, NameRules) {
  // "." starts the command again with a beep; forbidden characters never reach the field.
  Scenario dot(std::string(kOpenFirst) + kSave + "A.B<Enter><Snap again><Esc>",
               WithFiles({{"SITE.QPF", kSiteQpf}}));
  EXPECT_EQ(SnapRow(dot, "again", 21).substr(0, 29), "Save QPF File named: SITE    ");
  EXPECT_FALSE(fs::exists(dot.dir().file("A.B.QPF")));
  EXPECT_FALSE(fs::exists(dot.dir().file("A.QPF")));
  EXPECT_EQ(dot.cells(2, 34, 14), " SITE.QPF     ");

  Scenario forbidden(std::string(kOpenFirst) + kSave + "a*b<space>\"?<Enter>",
                     WithFiles({{"SITE.QPF", kSiteQpf}}));
  EXPECT_EQ(forbidden.dir().Read("AB.QPF"), kSiteQpf);
  EXPECT_EQ(forbidden.cells(2, 34, 14), " AB.QPF       ");
}

TEST(SaveFile, PrinterLineAndPageBreak) {
  const test::Row<int, bool> cases[] = {{60, false}, {61, true}};
  test::ForEachCase(cases, [&](const auto& c) {
    OnConsole t("NEW<Enter>", 4000);
    t.app().settings.PrToggle = true;
    t.app().report.LineCount = static_cast<int16_t>(c.input);
    SaveFile(t.app());
    const std::string printed = t.printed();
    EXPECT_EQ(printed.find('\f') != std::string::npos, c.want) << c.input;
    const std::string block = "\n SAVED FILE NAMED NEW.QPF\n\n";
    ASSERT_GE(printed.size(), block.size());
    EXPECT_EQ(printed.substr(printed.size() - block.size()), block);
  });
}

TEST(SaveFile, FailedWriteKeepsTheOldFiles) {
  // A directory where a file of the pair must go makes the write fail once the first
  // temporary is written (the layer file) or at the first (the coordinate file).
  struct Given {
    const char* blocked;
    // into the name field
    const char* typed;
  };
  const test::Row<Given> cases[] = {
      {{"SITE.LAY", "<Enter>"}},
      {{"NEW.LAY", "NEW<Enter>"}},
      {{"NEW.QPF", "NEW<Enter>"}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    const std::string blocked = c.input.blocked;
    ScenarioOptions o = WithFiles({{"SITE.QPF", kHandEditedQpf}});
    if (blocked != "SITE.LAY") o.files.push_back({"SITE.LAY", kSiteLay});
    o.dirs = {blocked};
    Scenario s(std::string("<A-P>") + kOpenFirst + kSave + c.input.typed + "<Snap failed>", o);
    EXPECT_EQ(SnapRow(s, "failed", 25).substr(0, 31), " SAVE FAILED, FILE NOT WRITTEN ") << blocked;
    EXPECT_EQ(SnapAttr(s, "failed", 25, 1), 79);
    EXPECT_EQ(s.dir().Read("SITE.QPF"), kHandEditedQpf) << blocked;
    EXPECT_TRUE(fs::is_directory(s.dir().file(blocked))) << blocked;
    if (blocked != "SITE.LAY") {
      EXPECT_EQ(s.dir().Read("SITE.LAY"), kSiteLay) << blocked;
    }
    for (const std::string name : {"NEW.QPF", "NEW.LAY"}) {
      if (name != blocked) {
        EXPECT_FALSE(fs::exists(s.dir().file(name))) << blocked;
      }
    }
    EXPECT_EQ(ReplacementLeftovers(s.dir().path()), std::vector<std::string>()) << blocked;
    // Nothing claims a save that did not happen.
    EXPECT_EQ(s.cells(2, 34, 14), " SITE.QPF     ") << blocked;
    EXPECT_EQ(s.row(22), std::string(80, ' ')) << blocked;
    EXPECT_EQ(s.printed().find("SAVED"), std::string::npos) << blocked;
    EXPECT_NE(s.printed().find("USING COORDINATE FILE NAMED SITE.QPF"), std::string::npos);
  });
}

TEST(SaveFile, FailedWriteUnderANewNameKeepsTheCurrentName) {
  OnConsole t("NEW<Enter>");
  fs::create_directory(t.dir().file("NEW.LAY"));
  t.store().CurFile = "SITE.QPF";
  SaveFile(t.app());
  EXPECT_EQ(t.store().CurFile, "SITE.QPF");
  EXPECT_FALSE(fs::exists(t.dir().file("NEW.QPF")));
}

TEST(ReplaceFiles, KeepsModeAndFollowsLinks) {
  TempDir d;
  d.Write("real.qpf", "old");
  fs::permissions(d.file("real.qpf"), fs::perms(0640));
  fs::create_symlink(d.file("real.qpf"), d.file("link.qpf"));
  ASSERT_TRUE(ReplaceFiles({{d.file("link.qpf"), "new"}}));
  EXPECT_TRUE(fs::is_symlink(d.file("link.qpf")));
  EXPECT_EQ(d.Read("real.qpf"), "new");
  EXPECT_EQ(fs::status(d.file("real.qpf")).permissions(), fs::perms(0640));

  // A directory target is refused, and the temporary written before it goes.
  fs::create_directory(d.file("dir.qpf"));
  EXPECT_FALSE(ReplaceFiles({{d.file("a.lay"), "a"}, {d.file("dir.qpf"), "b"}}));
  EXPECT_FALSE(fs::exists(d.file("a.lay")));
  EXPECT_EQ(ReplacementLeftovers(d.path()), std::vector<std::string>());
}

// ---- Which file a save may replace unasked

TEST(SaveFile, OnlyTheFileLoadedOrLastSavedIsReplacedUnasked) {
  const std::string other = "another job's file";
  struct Want {
    bool asks;
    bool otherKept;
  };
  // The input, keys: after the load of SITE.QPF
  const test::Case<const char*, Want> cases[] = {
      // "set qpf Path" to a directory with its own SITE.QPF, then Save with the offered name.
      {"same name, other directory",
       "FP<Enter>OTHER<Enter>FS<Enter><Enter><Snap ask><Esc>",
       {true, true}},
      {"answered Y there", "FP<Enter>OTHER<Enter>FS<Enter><Enter><Snap ask>Y", {true, false}},
      // Saved there once, it is the current file: the next save goes through unasked.
      {"saved there, saved again",
       "FP<Enter>OTHER<Enter>FS<Enter><Enter>Y"
       "FS<Enter><Enter><Snap ask>",
       {false, false}},
      {"back in the directory it came from", "FS<Enter><Enter><Snap ask>", {false, true}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    ScenarioOptions o = WithFiles({{"SITE.QPF", kSiteQpf}, {"SITE.LAY", kSiteLay}});
    o.dirs = {"OTHER"};
    o.files.push_back({"OTHER/SITE.QPF", other});
    o.files.push_back({"OTHER/SITE.LAY", other});
    Scenario s(std::string(kOpenFirst) + c.input, o);
    const std::string row = SnapRow(s, "ask", 25);
    EXPECT_EQ(row.find("OTHER\\SITE.QPF Exists, Overwrite?") == 0, c.want.asks)
        << c.name << ": " << row;
    EXPECT_EQ(s.dir().Read("OTHER/SITE.QPF") == other, c.want.otherKept);
    EXPECT_EQ(s.dir().Read("OTHER/SITE.LAY") == other, c.want.otherKept);
    if (!c.want.otherKept) {
      EXPECT_EQ(s.dir().Read("OTHER/SITE.QPF"), kSiteQpf);
    }
    EXPECT_EQ(s.dir().Read("SITE.QPF"), kSiteQpf);
  });
}

TEST(SaveFile, ANameThatCameFromElsewhereIsNotTheFileOnDisk) {
  // As an import leaves it: a current name, but no file it was read from.
  OnConsole t("<Enter><Snap ask><Esc>", 4000, {{"SITE.QPF", kSiteQpf}});
  t.store().CurFile = "SITE.QPF";
  t.store().StorePoint(1, 7000, 8000, false, "");
  EXPECT_FALSE(SaveJob(t.app()));
  EXPECT_NE(t.dir().Read("ask.txt").find("SITE.QPF Exists, Overwrite?"), std::string::npos);
  EXPECT_EQ(t.dir().Read("SITE.QPF"), kSiteQpf);
  EXPECT_EQ(t.store().CurFile, "SITE.QPF");
}

TEST(SaveJob, TrueOnlyWhenBothFilesWereWritten) {
  const test::Case<const char*, bool> cases[] = {
      {"saved", "NEW<Enter>", true},
      {"Esc at the name", "<Esc>", false},
      {"Esc at the overwrite question", "TAKEN<Enter><Esc>", false},
      {"write failed", "BLOCKED<Enter>", false},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    OnConsole t(c.input, 4000, {{"TAKEN.QPF", "x"}});
    fs::create_directory(t.dir().file("BLOCKED.LAY"));
    EXPECT_EQ(SaveJob(t.app()), c.want);
    EXPECT_EQ(fs::exists(t.dir().file("NEW.QPF")), c.want);
  });
}

// ---- Loads that do not hold the whole file

TEST(LoadFile, LinesOrCurvesPastTheCapacityAreATruncatedLoad) {
  // Room for 5 points: the line list holds 5 lines, the curve list 4 curves.
  const std::string points =
      Lines({"4,0,0", " 1 10 20", " 2 20 20", " 3 30 30", "0 0 0", "0 -1 0"});
  const std::string sixLines =
      points + Lines({" 1 ", " 2 ", " 3 ", " 1 ", " 2 ", " 3 ", " 1 ", "-1", "-999"});
  const std::string fiveCurves =
      points + Lines({"-999", " 1  2  3 ", " 1  2  3 ", " 1  2  3 ", " 1  2  3 ", " 3  2  1 "});
  const std::string fits = points + Lines({" 1 ", " 2 ", "-1", "-999", " 1  2  3 "});
  const test::Case<std::string, bool> cases[] = {
      {"six lines", sixLines, true}, {"five curves", fiveCurves, true}, {"what fits", fits, false}};
  test::ForEachCase(cases, [&](const auto& c) {
    ScenarioOptions o = WithFiles({{"BIG.QPF", c.input}});
    o.memory = 36000 + 44 * 5;
    Scenario s(std::string(kOpenFirst) + "<Snap cut><Space>" + kSave + "<Snap name><Esc>", o);
    EXPECT_EQ(SnapRow(s, "cut", 25).find(" LOAD TRUNCATED, LINE OR CURVE LIST FULL ") == 0, c.want)
        << c.name << ": " << SnapRow(s, "cut", 25);
    // Not the file any more: no name to save the cut-down job over the whole one.
    EXPECT_EQ(s.cells(2, 34, 14), c.want ? std::string(14, ' ') : " BIG.QPF      ");
    EXPECT_EQ(SnapRow(s, "name", 21).substr(0, 29),
              c.want ? "Save QPF File named:         " : "Save QPF File named: BIG     ");
    EXPECT_EQ(s.dir().Read("BIG.QPF"), c.input);
  });
}

TEST(MergeFile, LinesPastTheCapacityAreReportedAndTheNameStays) {
  const std::string job = Lines({"4,0,0", " 1 10 20", " 2 20 20", "0 0 0", "0 -1 0", " 1 ", " 2 ",
                                 " 1 ", " 2 ", "-1", "-999"});
  ScenarioOptions o = WithFiles({{"A.QPF", job}, {"B.QPF", job}});
  o.memory = 36000 + 44 * 5;
  Scenario s(std::string(kOpenFirst) + kMerge + "<Space><Down><Enter><Snap cut>", o);
  EXPECT_EQ(SnapRow(s, "cut", 25).substr(0, 41), " LOAD TRUNCATED, LINE OR CURVE LIST FULL ");
  EXPECT_EQ(s.cells(2, 34, 14), " A.QPF        ") << "a merge never changes the current file";
}

// ---- Open with points never saved

TEST(LoadFile, PointsNotSavedAreWarnedOfFirst) {
  const test::Case<const char*, bool> cases[] = {{"Esc keeps them", "<Esc>", true},
                                                 {"a key goes on", "<Space><Enter>", false}};
  test::ForEachCase(cases, [&](const auto& c) {
    Scenario s(kKeyInPoint + std::string(kOpen) + "<Snap warn>" + c.input + kSave + "KEPT<Enter>",
               WithFiles({{"SITE.QPF", kSiteQpf}}));
    EXPECT_EQ(SnapRow(s, "warn", 25).substr(0, 35), " POINTS NOT SAVED, <ESC> TO CANCEL ");
    EXPECT_EQ(SnapAttr(s, "warn", 25, 1), 79);
    const std::string saved = s.dir().Read("KEPT.QPF");
    EXPECT_EQ(saved.find(" 7    5000.00000000    4000.00000000") != std::string::npos, c.want);
    EXPECT_EQ(saved.find(" 5    5000.25000000") != std::string::npos, !c.want);
  });
  // With nothing keyed in the list comes at once, as before.
  Scenario none(std::string("<Enter><Snap list>"), WithFiles({{"SITE.QPF", kSiteQpf}}));
  EXPECT_EQ(SnapRow(none, "list", 21).substr(0, 11), "Select File");
}

// ---- Saves that must fail and leave the old files

TEST(SaveFile, ReadOnlyTargetIsAFailedSave) {
  for (const char* locked : {"SITE.QPF", "SITE.LAY"}) {
    OnConsole t("<Enter><Enter><Snap failed>", 4000,
                {{"SITE.QPF", kHandEditedQpf}, {"SITE.LAY", kSiteLay}});
    LoadFile(t.app());
    fs::permissions(t.dir().file(locked), fs::perms(0444));
    t.store().StorePoint(9, 7000, 8000, false, "");
    EXPECT_FALSE(SaveJob(t.app())) << locked;
    EXPECT_NE(t.dir().Read("failed.txt").find(" SAVE FAILED, FILE NOT WRITTEN "), std::string::npos)
        << locked;
    EXPECT_EQ(t.dir().Read("SITE.QPF"), kHandEditedQpf) << locked;
    EXPECT_EQ(t.dir().Read("SITE.LAY"), kSiteLay) << locked;
    EXPECT_EQ(fs::status(t.dir().file(locked)).permissions(), fs::perms(0444)) << locked;
    EXPECT_EQ(ReplacementLeftovers(t.dir().path()), std::vector<std::string>()) << locked;
  }
}

TEST(SaveFile, FileSizeLimitIsAFailedSaveNotTheEnd) {
  // Thirty points typed short in the file are written long: the save passes the limit, the
  // load does not. The limit is set in a child, so that it cannot reach other tests.
  std::string job = "4,0,0\r\n";
  for (int n = 1; n <= 30; ++n) job += std::to_string(n) + " 50 40\r\n";
  job += "0 0 0\r\n";
  ASSERT_LT(job.size(), 400u);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    struct rlimit limit = {600, 600};
    setrlimit(RLIMIT_FSIZE, &limit);
    int faults = 0;
    {
      Scenario s(std::string(kOpenFirst) + kSave + "COPY<Enter>", WithFiles({{"JOB.QPF", job}}));
      if (fs::exists(s.dir().file("COPY.QPF"))) faults |= 1;
      if (!ReplacementLeftovers(s.dir().path()).empty()) faults |= 2;
      if (s.cells(2, 34, 14) != " JOB.QPF      ") faults |= 4;
      if (s.dir().Read("JOB.QPF") != job) faults |= 8;
    }
    _exit(faults);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal "
                                 << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1 written, 2 temporaries left, 4 name, 8 old file";
}

// A file system of one page mounted under the directory, filled; where mounting is not
// allowed the test cannot be made.
class FullFileSystem {
 public:
  explicit FullFileSystem(const std::string& dir) : dir_(dir) {
    fs::create_directory(dir_);
    mounted_ = ::mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=4k") == 0;
    if (mounted_) {
      std::ofstream(dir_ + "/fill", std::ios::binary) << std::string(4096, 'x');
    }
  }
  ~FullFileSystem() {
    if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
  }
  bool Mounted() const { return mounted_; }

 private:
  std::string dir_;
  bool mounted_ = false;
};

TEST(SaveFile, FullFileSystemUnderTheDriveIsAFullDisk) {
  TempDir jobs;
  FullFileSystem full(jobs.file("FULL"));
  if (!full.Mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
  std::string dos = "C:";
  for (char c : fs::canonical(jobs.file("FULL")).string()) dos += c == '/' ? '\\' : c;
  ScenarioOptions o;
  o.files = {{"cogo.ini", "QPFPath," + dos + "\\\r\n"}};
  Scenario s(std::string(kKeyInPoint) + kSave + "JOB<Enter><Snap full>", o);
  EXPECT_EQ(SnapRow(s, "full", 25).substr(0, 25), " DISK IN DRIVE C IS FULL ")
      << SnapRow(s, "full", 25);
  EXPECT_FALSE(fs::exists(jobs.file("FULL/JOB.QPF")));
}

// ---- The path check's probe

TEST(SaveFile, PathCheckNeverTouchesAUserFile) {
  // The check runs on a configured path.
  for (const std::string name : {"like-wow.man", "LIKE-WOW.MAN", "Like-Wow.Man"}) {
    ScenarioOptions o;
    o.dirs = {"JOBS"};
    o.files = {{"cogo.ini", "QPFPath,JOBS\\\r\n"}, {"JOBS/" + name, "the user's notes"}};
    Scenario s(std::string(kKeyInPoint) + kSave + "JOB<Enter>", o);
    EXPECT_EQ(s.dir().Read("JOBS/" + name), "the user's notes") << name;
    EXPECT_TRUE(fs::exists(s.dir().file("JOBS/JOB.QPF"))) << name;
    for (const auto& e : fs::directory_iterator(s.dir().file("JOBS")))
      EXPECT_EQ(e.path().filename().string().find("probe"), std::string::npos)
          << name << ": " << e.path();
  }
}

// ---- The overwrite question on a long path

TEST(SaveFile, OverwriteQuestionOnALongPathFitsTheRow) {
  // 52 characters, the longest path the settings take; with the name the question would need
  // 83 columns.
  const std::string path = "AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFF\\";
  ASSERT_EQ(path.size(), 52u);
  ScenarioOptions o;
  o.dirs = {"AAAAAAAA",
            "AAAAAAAA/BBBBBBBB",
            "AAAAAAAA/BBBBBBBB/CCCCCCCC",
            "AAAAAAAA/BBBBBBBB/CCCCCCCC/DDDDDDDD",
            "AAAAAAAA/BBBBBBBB/CCCCCCCC/DDDDDDDD/EEEEEEEE",
            "AAAAAAAA/BBBBBBBB/CCCCCCCC/DDDDDDDD/EEEEEEEE/FFFFFF"};
  o.files = {{"cogo.ini", "QPFPath," + path + "\r\n"},
             {"AAAAAAAA/BBBBBBBB/CCCCCCCC/DDDDDDDD/EEEEEEEE/FFFFFF/TAKEN.QPF", "old"}};
  Scenario s(std::string(kKeyInPoint) + kSave + "TAKEN<Enter><Snap ask><Enter>", o);
  // The directory cut from the left behind "...", the question, and the answer in column 80.
  const std::string question =
      "..." + path.substr(path.size() - 46) + "TAKEN.QPF Exists, Overwrite? Y ";
  ASSERT_EQ(question.size(), 80u);
  EXPECT_EQ(SnapRow(s, "ask", 25), question);
  EXPECT_EQ(SnapAttr(s, "ask", 25, 79), 113) << "the answer field";
  EXPECT_EQ(SnapAttr(s, "ask", 25, 78), 79);
  EXPECT_NE(s.dir()
                .Read("AAAAAAAA/BBBBBBBB/CCCCCCCC/DDDDDDDD/EEEEEEEE/FFFFFF/TAKEN.QPF")
                .find(" 7    5000.00000000    4000.00000000"),
            std::string::npos)
      << "the answer Y in its field overwrote the file";
}

// ---- Layer names from outside

TEST(SaveFile, LayerNamesFromPlotIniCannotBreakTheLayerFile) {
  // A quoted comma, a NUL and a tab in plot.ini's names.
  const std::string plotIni =
      "0,0\r\n0,0\r\n1,\"A,B\",3\r\n2,\"N" + std::string(1, '\0') + "L\",2\r\n3,\"T\tX\",4\r\n";
  Scenario s(std::string(kKeyInPoint) + kSave + "JOB<Enter>" + kOpen + "<Space><Enter>" + kSave +
                 "BACK<Enter>",
             WithFiles({{"plot.ini", plotIni}}));
  const std::string lay =
      Lines({"NET, 1 ", "CONTOUR, 1 ", "A.B      , 3 ", "N.L      , 2 ", "T.X      , 4 ",
             "EASEMENT , 1 ", "STREET   , 1 ", "BUILDING , 1 ", "UTILITY  , 1 ", " 7 , 7 , 1 "});
  EXPECT_EQ(s.dir().Read("JOB.LAY"), lay);
  // Read back as written: the names, the linetypes and the point's layer in their places.
  EXPECT_EQ(s.cells(2, 34, 14), " BACK.QPF     ");
  EXPECT_EQ(s.dir().Read("BACK.LAY"), lay);
  EXPECT_EQ(s.cells(25, 71, 10), " A.B      ");
}

// ---- Reload at start-up

TEST(Reload, StartsWithTheHandedOverFile) {
  ScenarioOptions o = WithFiles(
      {{"zvtrnsfr.tmp", "\r\nsite.qpf\r\n"}, {"SITE.QPF", kHandEditedQpf}, {"SITE.LAY", kSiteLay}});
  o.args = {"/L"};
  Scenario s(std::string("<Snap first>") + kSave + "<Enter>", o);
  EXPECT_FALSE(fs::exists(s.dir().file("zvtrnsfr.tmp")));
  const std::string first = s.dir().Read("first.txt");
  EXPECT_EQ(first.find("PLATRIX v."), std::string::npos);
  EXPECT_NE(first.find("┤ SITE.QPF     "), std::string::npos) << first;
  EXPECT_NE(SnapRow(s, "first", 25).find("Mode:SELECT"), std::string::npos);
  EXPECT_EQ(first.find("Open qpf file"), std::string::npos) << "the File menu is not pulled down";
  // Loaded and current: the save under the current name writes the point back.
  EXPECT_NE(s.dir().Read("SITE.QPF").find(" 1  100.250 CTR.LINE"), std::string::npos);
}

TEST(Reload, DirectoryAndNameFromTheTransferFile) {
  for (const char* dir : {"JOBS\\", "JOBS"}) {
    OnConsole t("");
    fs::create_directory(t.dir().file("JOBS"));
    t.dir().Write("JOBS/SITE.QPF", kSiteQpf);
    t.dir().Write("JOBS/SITE.LAY", kSiteLay);
    t.dir().Write("zvtrnsfr.tmp", std::string(dir) + "\r\nsite.qpf\r\n");
    ReloadHandedOverFile(t.app());
    EXPECT_FALSE(fs::exists(t.dir().file("zvtrnsfr.tmp"))) << dir;
    EXPECT_EQ(t.app().settings.QPFPath, "JOBS\\") << dir;
    EXPECT_EQ(t.store().CurFile, "SITE.QPF") << dir;
    EXPECT_EQ(t.store().HighPt, 5) << dir;
    EXPECT_EQ(t.store().PointTable[4].Layer, 3) << dir;
    EXPECT_EQ(t.app().loop.MenuNo, 0) << dir;
  }
}

TEST(Reload, NothingToLoad) {
  const test::Case<std::vector<std::pair<std::string, std::string>>> cases[] = {
      {"no transfer file", {{"SITE.QPF", kSiteQpf}}},
      {"missing file", {{"zvtrnsfr.tmp", "\r\nGONE.QPF\r\n"}, {"SITE.QPF", kSiteQpf}}},
      {"no file name", {{"zvtrnsfr.tmp", "\r\n\r\n"}}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    ScenarioOptions o = WithFiles(c.input);
    o.args = {"/L"};
    Scenario s("<Snap first>", o);
    EXPECT_FALSE(fs::exists(s.dir().file("zvtrnsfr.tmp")));
    EXPECT_EQ(s.cells(2, 34, 14), std::string(14, ' '));
    EXPECT_EQ(SnapRow(s, "first", 4).find("Save qpf file") != std::string::npos, true);
    EXPECT_EQ(SnapAttr(s, "first", 4, 9), 56) << c.name << ": empty store, Save disabled";
    EXPECT_EQ(SnapAttr(s, "first", 12, 40), 0) << c.name << ": work area cleared";
  });
}

// ---- A save the end of the program stopped between its renames

// The job as such a save leaves it (the replacement's own tests show that it does): the new
// coordinate file in place with the old one kept beside it, the new layer file still waiting
// beside the old one.
const std::string kOldLay =
    Lines({"NET, 1 ", "CONTOUR, 1 ", "OLDNAME  , 1 ", "TOPO     , 1 ", "BOUNDARY , 1 ",
           "EASEMENT , 1 ", "STREET   , 1 ", "BUILDING , 1 ", "UTILITY  , 1 ", " 1 , 1 , 2 "});
const std::string kStopped = "00c0ffee5afe0001";  // the stopped save's token
std::vector<std::pair<std::string, std::string>> StoppedSave() {
  return {{"SITE.QPF", kSiteQpf},
          {BackupFor("SITE.QPF", kStopped), kHandEditedQpf},
          {"SITE.LAY", kOldLay},
          {TemporaryFor("SITE.LAY", kStopped), kSiteLay},
          {BackupFor("SITE.LAY", kStopped), kOldLay}};
}

TEST(LoadFile, AStoppedSaveIsSettledBeforeTheJobIsRead) {
  struct Want {
    // of the store afterwards
    int highPt;
    // the name of layer 1 afterwards
    const char* layer1;
    std::string qpf, lay;
  };
  const test::Case<const char*, Want> cases[] = {
      {"Y: the newer pair", "<Enter>", {5, "CONTROL  ", kSiteQpf, kSiteLay}},
      {"N: the pair from before", "n", {1, "OLDNAME  ", kHandEditedQpf, kOldLay}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    OnConsole t(std::string("<Enter><Snap ask>") + c.input, 4000, StoppedSave());
    LoadFile(t.app());
    const std::string ask = t.dir().Read("ask.txt");
    EXPECT_EQ(ask.substr(ask.rfind('\n', ask.size() - 2) + 1, 48),
              " UNFINISHED SAVE FOUND, LOAD THE NEWER FILES? Y ");
    EXPECT_EQ(t.store().HighPt, c.want.highPt);
    EXPECT_EQ(t.store().LayerName[1], c.want.layer1);
    EXPECT_EQ(t.store().CurFile, "SITE.QPF");
    EXPECT_EQ(t.dir().Read("SITE.QPF"), c.want.qpf);
    EXPECT_EQ(t.dir().Read("SITE.LAY"), c.want.lay);
    EXPECT_EQ(ReplacementLeftovers(t.dir().path()), std::vector<std::string>());
  });
  // Esc reads nothing and leaves every file for a later choice.
  OnConsole t("<Enter><Esc>", 4000, StoppedSave());
  LoadFile(t.app());
  EXPECT_EQ(t.store().HighPt, 0);
  EXPECT_EQ(t.store().CurFile, "");
  for (const auto& [name, bytes] : StoppedSave()) EXPECT_EQ(t.dir().Read(name), bytes) << name;
}

TEST(SaveFile, AStoppedSaveIsAskedAboutBeforeItIsReplaced) {
  // The input, answer: after "Y" to the overwrite question
  const test::Case<const char*, bool> cases[] = {
      {"Y: replaced", "<Enter>", true},
      {"N: the name again", "n<Snap again><Esc>", false},
      {"Esc", "<Esc>", false},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    OnConsole t(std::string("SITE<Enter>y<Snap ask>") + c.input, 4000, StoppedSave());
    t.store().StorePoint(9, 7000, 8000, false, "");
    EXPECT_EQ(SaveJob(t.app()), c.want);
    const std::string ask = t.dir().Read("ask.txt");
    EXPECT_NE(ask.find(" UNFINISHED SAVE OF SITE.QPF FOUND, DISCARD IT? Y "), std::string::npos);
    if (c.want) {
      EXPECT_NE(t.dir().Read("SITE.QPF").find(" 9    7000.00000000"), std::string::npos);
      EXPECT_EQ(ReplacementLeftovers(t.dir().path()), std::vector<std::string>());
    } else {
      for (const auto& [name, bytes] : StoppedSave())
        EXPECT_EQ(t.dir().Read(name), bytes) << c.name << ": " << name;
    }
    if (std::string(c.input).find("again") != std::string::npos) {
      EXPECT_EQ(t.dir().Read("again.txt").find("UNFINISHED"), std::string::npos);
    }
  });
}

// ---- Another program on the same job

// The row of the question a script's snapshot caught.
std::string AskedRow(const OnConsole& t, const std::string& snap) {
  const std::string text = t.dir().Read(snap + ".txt");
  return text.substr(text.rfind('\n', text.size() - 2) + 1);
}

TEST(SaveFile, AJobChangedOnDiskSinceItWasLoadedIsAskedAbout) {
  const std::string other =
      Lines({"4,0,0", " 1    6000.00000000    4000.00000000", "0 0 0", "0 -1 0", "-999"});
  struct Given {
    // another program, after the load
    std::function<void(const TempDir&)> meanwhile;
    // after the name
    const char* answer;
  };
  struct Want {
    bool asks, written;
  };
  const test::Case<Given, Want> cases[] = {
      {"another save, Enter (N)",
       {[&](const TempDir& d) {
          ReplaceFiles({{d.file("SITE.QPF"), other}});
        },
        "<Enter><Snap again><Esc>"},
       {true, false}},
      {"another save, Y",
       {[&](const TempDir& d) {
          ReplaceFiles({{d.file("SITE.QPF"), other}});
        },
        "y"},
       {true, true}},
      {"another save, Esc",
       {[&](const TempDir& d) {
          ReplaceFiles({{d.file("SITE.QPF"), other}});
        },
        "<Esc>"},
       {true, false}},
      {"layer file edited",
       {[](const TempDir& d) { d.Write("SITE.LAY", kOldLay); }, "y"},
       {true, true}},
      {"untouched", {[](const TempDir&) {}, ""}, {false, true}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    OnConsole t(std::string("<Enter><Enter><Snap ask>") + c.input.answer, 4000,
                {{"SITE.QPF", kSiteQpf}, {"SITE.LAY", kSiteLay}});
    LoadFile(t.app());
    ASSERT_EQ(t.store().CurFile, "SITE.QPF");
    t.store().StorePoint(9, 7000, 8000, false, "");
    c.input.meanwhile(t.dir());
    const std::string held = t.dir().Read("SITE.QPF");
    EXPECT_EQ(SaveJob(t.app()), c.want.written);
    EXPECT_EQ(AskedRow(t, "ask").starts_with(" FILE CHANGED ON DISK, OVERWRITE? N "), c.want.asks)
        << c.name << ": " << AskedRow(t, "ask");
    const std::string now = t.dir().Read("SITE.QPF");
    EXPECT_EQ(now.find(" 9    7000.00000000") != std::string::npos, c.want.written);
    if (!c.want.written) {
      EXPECT_EQ(now, held);
      EXPECT_EQ(t.store().CurFile, "SITE.QPF");
    }
    if (std::string(c.input.answer).find("again") != std::string::npos) {
      EXPECT_NE(t.dir().Read("again.txt").find("Save QPF File named: SITE"), std::string::npos)
          << c.name << ": N asks for the name again";
    }
  });
}

TEST(SaveFile, OwnSavesAreNotChangesOnDisk) {
  OnConsole t("<Enter><Enter><Enter><Snap second>", 4000,
              {{"SITE.QPF", kSiteQpf}, {"SITE.LAY", kSiteLay}});
  LoadFile(t.app());
  t.store().StorePoint(9, 7000, 8000, false, "");
  ASSERT_TRUE(SaveJob(t.app()));
  t.store().StorePoint(10, 7100, 8000, false, "");
  EXPECT_TRUE(SaveJob(t.app())) << AskedRow(t, "second");
  EXPECT_NE(t.dir().Read("SITE.QPF").find(" 10    7100.00000000"), std::string::npos);
}

TEST(SaveFile, AJobAnotherProgramHoldsIsWaitedForThenRefused) {
  OnConsole t("<Enter><Enter><Snap refused>", 4000,
              {{"SITE.QPF", kSiteQpf}, {"SITE.LAY", kSiteLay}});
  LoadFile(t.app());
  t.store().StorePoint(9, 7000, 8000, false, "");
  t.app().lockWait = std::chrono::milliseconds(20);
  {
    const FileLock other =
        LockSet({t.dir().file("SITE.QPF"), t.dir().file("SITE.LAY")}, std::chrono::milliseconds(0));
    ASSERT_TRUE(other.Held());
    EXPECT_FALSE(SaveJob(t.app()));
  }
  EXPECT_TRUE(AskedRow(t, "refused").starts_with(" FILE IN USE BY ANOTHER PROGRAM, NOT SAVED "))
      << AskedRow(t, "refused");
  EXPECT_EQ(t.dir().Read("SITE.QPF"), kSiteQpf);
  EXPECT_EQ(t.dir().Read("SITE.LAY"), kSiteLay);
  EXPECT_EQ(ReplacementLeftovers(t.dir().path()), std::vector<std::string>());
  EXPECT_EQ(t.store().CurFile, "SITE.QPF");
}

TEST(LoadFile, AJobAnotherProgramHoldsIsNotReadNorOfferedAsAStoppedSave) {
  // Halfway through a save, as the stopped one looks, but the other program is still at it.
  OnConsole t("<Enter><Snap refused>", 4000, StoppedSave());
  t.app().lockWait = std::chrono::milliseconds(20);
  {
    const FileLock other =
        LockSet({t.dir().file("SITE.QPF"), t.dir().file("SITE.LAY")}, std::chrono::milliseconds(0));
    ASSERT_TRUE(other.Held());
    LoadFile(t.app());
  }
  EXPECT_TRUE(AskedRow(t, "refused").starts_with(" QPF FILE IN USE BY ANOTHER PROGRAM "))
      << AskedRow(t, "refused");
  EXPECT_EQ(t.store().HighPt, 0);
  EXPECT_EQ(t.store().CurFile, "");
  for (const auto& [name, bytes] : StoppedSave()) EXPECT_EQ(t.dir().Read(name), bytes) << name;
}

// ---- Unsaved work

TEST(Unsaved, LoadAndSaveAreTheJobAndWhatChangesAfterIsNot) {
  const std::string keyIn = "7<Enter>5000<Enter>4000<Enter><Enter><Enter><Esc>";
  OnConsole t(std::string("<Enter>") + keyIn + "<Enter>" + "<Space><Enter>", 4000,
              {{"SITE.QPF", kSiteQpf}, {"SITE.LAY", kSiteLay}});
  LoadFile(t.app());
  EXPECT_FALSE(t.store().Unsaved()) << "just loaded";
  EditPoints(t.app());
  ASSERT_TRUE(t.store().PointExists(7));
  EXPECT_TRUE(t.store().Unsaved()) << "a point keyed in";
  SaveFile(t.app());
  EXPECT_NE(t.dir().Read("SITE.QPF").find(" 7    5000.00000000"), std::string::npos);
  EXPECT_FALSE(t.store().Unsaved()) << "just saved";
  MergeFile(t.app());
  EXPECT_TRUE(t.store().Unsaved()) << "a merge is work of its own";

  // The reload after a companion program is a load too.
  OnConsole back(
      "", 4000,
      {{"zvtrnsfr.tmp", "\r\nSITE.QPF\r\n"}, {"SITE.QPF", kSiteQpf}, {"SITE.LAY", kSiteLay}});
  ReloadHandedOverFile(back.app());
  ASSERT_EQ(back.store().HighPt, 5);
  EXPECT_FALSE(back.store().Unsaved());
}

// ---- The raw file beside the pair

// Two observations of the site job: a course 1 -> 2 and a shot from 2 to 3.
const std::string kSiteRaw =
    "PLATRIX RAW,1\n"
    "TR,1,0,,2,NE,0,,,H,100,100,,,,2026-12-22 14:05:00,\n"
    "SS,2,1,180,3,AR,90,,,H,100.5,100.5,,,CTR.LINE,2026-12-22 14:05:00,\n";

TEST(RawFile, SavedLoadedAndMergedWithThePair) {
  OnConsole t("<Enter>COPY<Enter><Space><Enter>", 4000,
              {{"SITE.QPF", kSiteQpf}, {"SITE.LAY", kSiteLay}, {"SITE.RAW", kSiteRaw}});
  LoadFile(t.app());
  ASSERT_EQ(t.store().Raw.Records.size(), 2u);
  EXPECT_EQ(t.store().Raw.Records[1].point, 3);
  EXPECT_FALSE(t.store().Unsaved()) << "the observations read are the job's";
  SaveFile(t.app());
  EXPECT_EQ(t.dir().Read("COPY.RAW"), kSiteRaw) << "written with the pair, byte for byte";
  EXPECT_EQ(ReplacementLeftovers(t.dir().path()), std::vector<std::string>());
  // A merge appends the other job's observations to those held.
  MergeFile(t.app());
  EXPECT_EQ(t.store().Raw.Records.size(), 4u);
  // Reset empties them with the points.
  ResetStore(t.app());
  EXPECT_TRUE(t.store().Raw.Empty());
}

TEST(RawFile, AJobWithoutObservationsGetsNoRawFile) {
  OnConsole t("<Enter>COPY<Enter>", 4000, {{"SITE.QPF", kSiteQpf}, {"SITE.LAY", kSiteLay}});
  LoadFile(t.app());
  EXPECT_TRUE(t.store().Raw.Empty());
  EXPECT_EQ(t.store().HighPt, 5) << "loaded as ever";
  SaveFile(t.app());
  EXPECT_EQ(t.dir().Read("COPY.QPF"), kSiteQpf);
  EXPECT_FALSE(fs::exists(t.dir().file("COPY.RAW")));
}

TEST(RawFile, AnEmptiedBookStillReplacesTheOldFile) {
  // The observations went with a reset and new points were keyed in: the raw file saved over
  // the old one must not keep observations of points that are no longer these.
  OnConsole t("<Enter>SITE<Enter>", 4000,
              {{"SITE.QPF", kSiteQpf}, {"SITE.LAY", kSiteLay}, {"SITE.RAW", kSiteRaw}});
  LoadFile(t.app());
  t.store().Raw.Clear();
  SaveFile(t.app());
  EXPECT_EQ(t.dir().Read("SITE.RAW"), std::string(kRawVersionLine) + "\n");
}

TEST(RawFile, AnUnreadableRawFileIsNotTheJob) {
  // A raw file of a later version: the points load, but the job is not named, so that no save
  // replaces the raw file unasked.
  OnConsole t("<Enter>", 4000,
              {{"SITE.QPF", kSiteQpf}, {"SITE.LAY", kSiteLay}, {"SITE.RAW", "PLATRIX RAW,9\n"}});
  LoadFile(t.app());
  EXPECT_EQ(t.store().HighPt, 5);
  EXPECT_TRUE(t.store().Raw.Empty());
  EXPECT_EQ(t.store().CurFile, "");
}

}  // namespace
}  // namespace platrix::test
