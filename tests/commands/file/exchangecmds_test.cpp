// IMPORT FILE and EXPORT FILE as a user meets them: the questions, the refusals, the files
// written and the store left behind.
#include "commands/file/exchangecmds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/jobio.h"
#include "app_fixture.h"
#include "cases.h"

namespace platrix::test {
namespace {

namespace fs = std::filesystem;

// With the printer toggle on and the report header printed already.
struct InScratch : AppInDir {
  explicit InScratch(const std::string& keys,
                     std::vector<std::pair<std::string, std::string>> files = {})
      : AppInDir(keys, std::move(files)) {
    app().settings.PrToggle = true;
    app().report.HeaderPending = false;
  }
};

bool StartsWith(const std::string& text, const std::string& head) {
  return text.compare(0, head.size(), head) == 0;
}

// ---- Import

const std::string kPoints =
    Lines({"1,5000,4000,100.5,IPF 5/8", "2,5100,4000.25,-999999,", "3,-999999,-999999,-999999,"});

TEST(ImportFile, MergesTheChosenFileAndNamesTheCurrentFile) {
  InScratch t("<Snap ext>txt<Enter><Snap list><Enter>",
              {{"PTS.TXT", kPoints}, {"ZZZ.TXT", ""}, {"PTS.ZVX", kPoints}});
  t.store().CurLayer = 3;
  t.store().StorePoint(3, 10.0, 20.0, false, "");
  t.store().CurPt = 3;
  ImportFile(t.app());

  EXPECT_TRUE(StartsWith(t.snap("ext", 21), "Import Filename Extension: ZVX"));
  EXPECT_TRUE(StartsWith(t.snap("ext", 22), "<Esc> to exit"));
  EXPECT_TRUE(StartsWith(t.snap("list", 21), "Select File"));
  EXPECT_TRUE(StartsWith(t.snap("list", 25), " Import Path: C:")) << t.snap("list", 25);
  EXPECT_NE(t.snap("list", 5).find("PTS.TXT"), std::string::npos) << t.snap("list", 5);
  EXPECT_NE(t.snap("list", 6).find("ZZZ.TXT"), std::string::npos);
  EXPECT_EQ(t.snap("list", 7).find("PTS.ZVX"), std::string::npos);

  EXPECT_EQ(t.app().exchange.ExchangeExt, "TXT") << "kept in upper case";
  const Store& s = t.store();
  EXPECT_DOUBLE_EQ(s.PointTable[1].Northing(), 5000.0);
  EXPECT_FLOAT_EQ(s.PointTable[1].Elevation, 100.5f);
  EXPECT_EQ(s.PointTable[1].Description, "IPF.5/8     ");
  EXPECT_EQ(s.PointTable[1].Layer, 3);
  EXPECT_DOUBLE_EQ(s.PointTable[2].Easting(), 4000.25);
  EXPECT_EQ(s.PointTable[2].Elevation, 0.0f);
  EXPECT_FALSE(s.PointExists(3)) << "emptied by the file";
  EXPECT_EQ(s.CurPt, 0);
  EXPECT_EQ(s.HighPt, 3);

  EXPECT_EQ(s.CurFile, "PTS.QPF");
  EXPECT_EQ(s.CurFileHost, "") << "a save under the imported name is a new file";
  EXPECT_EQ(t.row(2).substr(33, 14), " PTS.QPF      ");
  EXPECT_TRUE(StartsWith(t.row(21), "Importing File"));
  EXPECT_EQ(t.row(22), std::string(80, ' '));
  EXPECT_EQ(t.row(19), " IMPORTED 2 POINTS, 0 RECORDS LEFT OUT" + std::string(42, ' '));
  EXPECT_EQ(t.printed(),
            "\n    MERGING IMPORT FILE NAMED PTS.TXT\n\n IMPORTED 2 POINTS, 0 RECORDS LEFT OUT\n");
}

// A record it cannot read is left out, never taken as a point at 0; the user is told how many
// and where the first one is. The first line is a header: it is no record left out.
TEST(ImportFile, SaysWhatItLeftOut) {
  InScratch t("txt<Enter><Enter>",
              {{"PTS.TXT", Lines({"PT,N,E,Z,D", "1,5000,4000,100,A", "2,\"5,100.00\",4000,,B",
                                  "3,\"5200\",\"4000\",,C", "4,5300,12 ft,,D"})}});
  t.store().StorePoint(2, 10.0, 20.0, true, "KEEP");
  t.store().AddLine(2, 1);
  ImportFile(t.app());
  const std::string line = "IMPORTED 2 POINTS, 2 RECORDS LEFT OUT, FIRST LEFT OUT: LINE 3";
  EXPECT_EQ(t.row(19), " " + line + std::string(79 - line.size(), ' ')) << t.row(19);
  EXPECT_EQ(t.printed(), "\n    MERGING IMPORT FILE NAMED PTS.TXT\n\n " + line + "\n");
  const Store& s = t.store();
  EXPECT_DOUBLE_EQ(s.PointTable[2].Northing(), 10.0);
  EXPECT_TRUE(s.HasLine(2, 1));
  EXPECT_DOUBLE_EQ(s.PointTable[3].Northing(), 5200.0);
  EXPECT_FALSE(s.PointExists(4));
}

// A spreadsheet's file: its header orders the columns and the result line is the same; a
// header that cannot say where the points are is refused with the reason and stores nothing.
TEST(ImportFile, HeaderChoosesTheColumnsOrRefusesTheFile) {
  InScratch t("csv<Enter><Enter>",
              {{"PTS.CSV", Lines({"Easting,Point,Northing,Code", "4000,1,5000,\"IPF, 5/8\""})}});
  ImportFile(t.app());
  EXPECT_EQ(t.row(19), " IMPORTED 1 POINTS, 0 RECORDS LEFT OUT" + std::string(42, ' '));
  EXPECT_DOUBLE_EQ(t.store().PointTable[1].Northing(), 5000.0);
  EXPECT_EQ(t.store().PointTable[1].Description, "IPF..5/8    ");
  EXPECT_EQ(t.store().CurFile, "PTS.QPF");

  const struct {
    std::string header;
    std::string message;
  } refused[] = {
      {"Point,Elev,Desc", " HEADER LACKS COLUMN N, E, NOTHING IMPORTED "},
      {"P,N,E,North", " HEADER NAMES COLUMN N TWICE, NOTHING IMPORTED "},
  };
  for (const auto& r : refused) {
    InScratch u("csv<Enter><Enter><Snap refused>", {{"PTS.CSV", Lines({r.header, "1,5000,4000"})}});
    ImportFile(u.app());
    EXPECT_TRUE(StartsWith(u.snap("refused", 25), r.message)) << u.snap("refused", 25);
    EXPECT_EQ(u.store().HighPt, 0) << r.header;
    EXPECT_EQ(u.store().CurFile, "") << r.header;
  }
}

TEST(ImportFile, RefusedExtensionsAreAskedAgain) {
  for (const char* ext : {"qpf", "QPF", "Qpf", "a.b", "."}) {
    InScratch t(std::string(ext) + "<Enter><Snap again><Esc>", {{"X.QPF", kPoints}});
    const int before = t.tones();
    ImportFile(t.app());
    // Opened again on the extension in use, not on the refused text.
    EXPECT_TRUE(StartsWith(t.snap("again", 21), "Import Filename Extension: ZVX "))
        << ext << ": " << t.snap("again", 21);
    EXPECT_GT(t.tones(), before) << ext;
    EXPECT_EQ(t.app().exchange.ExchangeExt, "ZVX") << ext;
    EXPECT_EQ(t.store().HighPt, 0) << ext;
  }
}

TEST(ImportFile, NoFilesThenTheExtensionAgain) {
  InScratch t("<Enter><Snap none><Snap again><Esc>", {{"PTS.TXT", kPoints}});
  ImportFile(t.app());
  EXPECT_TRUE(StartsWith(t.snap("none", 25), " NO FILES ARE PRESENT ")) << t.snap("none", 25);
  EXPECT_TRUE(StartsWith(t.snap("again", 21), "Import Filename Extension: ZVX"));
  EXPECT_EQ(t.store().HighPt, 0);
  EXPECT_EQ(t.store().CurFile, "");
}

TEST(ImportFile, WithACurrentFile) {
  const test::Case<std::string, int> cases[] = {
      {"Esc at the warning imports nothing", "<Snap warn><Esc>", 0},
      {"another key goes on", "<Snap warn><Space>txt<Enter><Enter>", 2},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    InScratch t(c.input, {{"PTS.TXT", kPoints}});
    t.store().CurFile = "JOB.QPF";
    ImportFile(t.app());
    EXPECT_TRUE(StartsWith(t.snap("warn", 25), " EXISTING FILE LOADED, <ESC> TO CANCEL "));
    EXPECT_EQ(t.store().HighPt, c.want);
    EXPECT_EQ(t.store().CurFile, "JOB.QPF") << c.name << ": the current file stays";
  });
}

TEST(ImportFile, AFileThatLeavesNoPointsNamesNothing) {
  InScratch t("txt<Enter><Enter>", {{"GONE.TXT", Lines({"3,-999999,5,5,", "0,1,2,3,X"})}});
  ImportFile(t.app());
  EXPECT_EQ(t.store().HighPt, 0);
  EXPECT_EQ(t.store().CurFile, "");
}

// ---- Export

// Points 1, 2 and 4 on layers 1, 2 and 1; SITE.QPF current.
void ThreePoints(Store& s) {
  s.StorePoint(1, 5000.0, 4000.0, false, "");
  s.CurLayer = 2;
  s.StorePoint(2, 5100.5, 4000.0, true, "IPF");
  s.PointTable[2].Elevation = 101.125f;
  s.CurLayer = 1;
  s.StorePoint(4, 4900.0, 3999.75, true, "CP");
  s.PointTable[4].Elevation = -3.5f;
  s.CurFile = "SITE.QPF";
}

const std::string kRec1 = "1,5000.00000000,4000.00000000,-999999,";
const std::string kRec2 = "2,5100.50000000,4000.00000000,101.125,IPF";
const std::string kRec4 = "4,4900.00000000,3999.75000000,-3.500,CP";

TEST(ExportFile, EachTypeWritesItsPoints) {
  const test::Case<std::string, std::string> cases[] = {
      {"all points", "<Snap type><Enter><Snap name><Enter>", Lines({kRec1, kRec2, kRec4})},
      {"layers on (layer 2 hidden)", "<Down><Enter><Enter>", Lines({kRec1, kRec4})},
      {"range, given backwards",
       "<Down><Down><Enter><Snap first>4<Enter><Snap last>2<Enter><Enter>", Lines({kRec2, kRec4})},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    InScratch t(c.input);
    ThreePoints(t.store());
    t.store().LayerVisible[2] = false;
    ExportFile(t.app());
    ASSERT_TRUE(fs::exists(t.dir().file("SITE.ZVX")));
    EXPECT_EQ(t.dir().Read("SITE.ZVX"), c.want);
    EXPECT_EQ(t.printed(), "\n EXPORTED FILE NAMED SITE.ZVX\n\n");
    EXPECT_EQ(t.row(22), std::string(80, ' '));
    EXPECT_EQ(ReplacementLeftovers(t.dir().path()), std::vector<std::string>());
    if (c.input.find("Snap type") != std::string::npos) {
      EXPECT_TRUE(StartsWith(t.snap("type", 21), "Export Type: "));
      EXPECT_TRUE(StartsWith(t.snap("type", 25), " Export Path: C:"));
      EXPECT_NE(t.snap("type", 20).find("All points"), std::string::npos) << t.snap("type", 20);
      EXPECT_TRUE(StartsWith(t.snap("name", 21), "Export File named: SITE.ZVX"));
    }
    if (c.input.find("Snap last") != std::string::npos) {
      EXPECT_TRUE(StartsWith(t.snap("first", 21), "First Point to Export: 1"));
      EXPECT_TRUE(StartsWith(t.snap("last", 21), "First Point to Export:  4      Last Point #: 4"))
          << t.snap("last", 21);
    }
  });
}

TEST(ExportFile, TheLastTypeIsOfferedAgain) {
  InScratch t("<Down><Enter><Enter><Snap again><Esc>");
  ThreePoints(t.store());
  ExportFile(t.app());
  ExportFile(t.app());
  EXPECT_EQ(t.app().exchange.ExportChoice, 2);
  EXPECT_EQ(t.dir().Read("SITE.ZVX"), Lines({kRec1, kRec2, kRec4}));
}

TEST(ExportFile, RefusalsAskAgain) {
  // The want, beeps: a name that is no DOS name only keeps the field open
  const test::Case<std::string, bool> cases[] = {
      {"name ending in .QPF", "<Enter>job.qpf<Enter><Snap again>", true},
      {"two dots", "<Enter>A.B.C<Enter><Snap again>", false},
      {"first number 0 keeps its field open", "<Down><Down><Enter>0<Enter><Snap again>", false},
      {"first number left empty", "<Down><Down><Enter><Del><Enter><Snap again>", false},
      {"first number above the store", "<Down><Down><Enter>51<Enter><Snap again>", true},
      {"last number above the store", "<Down><Down><Enter><Enter>51<Enter><Snap again>", true},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    InScratch t(c.input + "<Esc><Esc><Esc>");
    ThreePoints(t.store());
    const int before = t.tones();
    ExportFile(t.app());
    EXPECT_EQ(t.tones() > before, c.want);
    for (const char* file : {"JOB.QPF", "A.B.C", "SITE.ZVX"})
      EXPECT_FALSE(fs::exists(t.dir().file(file))) << c.name << ": " << file;
    EXPECT_EQ(t.printed(), "");
  });
  // The refused last number is emptied; the refused first stays for mending.
  InScratch t("<Down><Down><Enter><Enter>51<Enter><Snap last><Esc>99<Enter><Snap first><Esc><Esc>");
  ThreePoints(t.store());
  ExportFile(t.app());
  EXPECT_EQ(t.snap("last", 21).substr(31), "Last Point #:" + std::string(36, ' '));
  EXPECT_TRUE(StartsWith(t.snap("first", 21), "First Point to Export: 99  "))
      << t.snap("first", 21);
}

TEST(ExportFile, AnExistingFileIsReplacedOnlyWhenAllowed) {
  const test::Row<const char*, std::string> cases[] = {
      {"<Enter>", Lines({kRec1, kRec2, kRec4})},
      {"n<Snap again><Esc><Esc>", "old"},
      {"<Esc><Esc><Esc>", "old"},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    InScratch t(std::string("<Enter><Enter><Snap ask>") + c.input, {{"SITE.ZVX", "old"}});
    ThreePoints(t.store());
    ExportFile(t.app());
    EXPECT_NE(t.snap("ask", 25).find("SITE.ZVX Exists, Overwrite? Y "), std::string::npos)
        << t.snap("ask", 25);
    EXPECT_EQ(t.dir().Read("SITE.ZVX"), c.want) << c.input;
    if (std::string(c.input).find("again") != std::string::npos) {
      EXPECT_TRUE(StartsWith(t.snap("again", 21), "Export File named: SITE.ZVX"));
    }
  });
}

TEST(ExportFile, AFailedWriteSaysSoAndLeavesNoFile) {
  InScratch t("<Enter>BLOCKED.ZVX<Enter><Snap failed>");
  ThreePoints(t.store());
  fs::create_directory(t.dir().file("BLOCKED.ZVX"));
  ExportFile(t.app());
  EXPECT_TRUE(StartsWith(t.snap("failed", 25), " EXPORT FAILED, FILE NOT WRITTEN "))
      << t.snap("failed", 25);
  EXPECT_TRUE(fs::is_directory(t.dir().file("BLOCKED.ZVX")));
  EXPECT_EQ(ReplacementLeftovers(t.dir().path()), std::vector<std::string>());
  EXPECT_EQ(t.printed(), "");
}

TEST(ExportFile, NamedAfterTheImportExtension) {
  InScratch t("pnt<Enter><Enter><Enter><Snap name>OUT.PNT<Enter>", {{"IN.PNT", Lines({kRec2})}});
  ImportFile(t.app());
  EXPECT_EQ(t.store().CurFile, "IN.QPF");
  ExportFile(t.app());
  EXPECT_TRUE(StartsWith(t.snap("name", 21), "Export File named: IN.PNT")) << t.snap("name", 21);
  EXPECT_EQ(t.dir().Read("OUT.PNT"), Lines({kRec2}));
}

TEST(ExportFile, WithoutACurrentFileTheExtensionAlone) {
  InScratch t("<Enter><Snap name>OUT.ZVX<Enter>");
  ThreePoints(t.store());
  t.store().CurFile.clear();
  ExportFile(t.app());
  EXPECT_TRUE(StartsWith(t.snap("name", 21), "Export File named: ZVX ")) << t.snap("name", 21);
  EXPECT_EQ(t.dir().Read("OUT.ZVX"), Lines({kRec1, kRec2, kRec4}));
}

TEST(ExchangeMenu, ImportThenExportFromTheFileMenu) {
  ScenarioOptions o;
  o.files = {{"PTS.TXT", Lines({"2,5100.5,4000,101.125,IPF", "1,5000,4000,-999999,"})}};
  Scenario s("I<Enter>txt<Enter><Enter>FE<Enter><Enter>OUT.TXT<Enter>", o);
  EXPECT_EQ(s.cells(2, 34, 14), " PTS.QPF      ");
  EXPECT_EQ(s.dir().Read("OUT.TXT"), Lines({kRec1, kRec2}));
  EXPECT_TRUE(s.scriptUsedUp());
}

// The import names the job after its file, but that name was never loaded or saved here: a
// job of that name already in the directory is asked about, not replaced unasked.
TEST(ExchangeMenu, SavingUnderTheImportedNameAsksBeforeReplacingAJob) {
  ScenarioOptions o;
  const std::string job =
      Lines({"4,0,0", " 9    1000.00000000    1000.00000000", "0 0 0", "0 -1 0", "-999"});
  o.files = {{"PTS.TXT", Lines({"2,5100.5,4000,101.125,IPF"})}, {"PTS.QPF", job}};
  Scenario s("I<Enter>txt<Enter><Enter>FS<Enter><Enter><Snap asked>N", o);
  EXPECT_NE(s.dir().Read("asked.txt").find("PTS.QPF Exists, Overwrite?"), std::string::npos)
      << s.dir().Read("asked.txt");
  EXPECT_EQ(s.dir().Read("PTS.QPF"), job);
  EXPECT_TRUE(s.scriptUsedUp());
}

}  // namespace
}  // namespace platrix::test
