// The settings file cogo.ini and the plot module's plot.ini: their texts, and what the program
// makes of them at start-up.
#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "cases.h"
#include "core/dosname.h"
#include "core/store.h"
#include "formats/configfile.h"
#include "platform/hostfs.h"
#include "scenario.h"

namespace platrix::test {
namespace {

const std::string kDefaultIni =
    "QPFPath,\r\n"
    "ImpPath,\r\n"
    "AnglPrec, 1 \r\n"
    "DistPrec, 3 \r\n"
    "AzToggle,OFF\r\n"
    "DescToggle,OFF\r\n"
    "PrToggle,OFF\r\n"
    "ZenToggle,OFF\r\n";

const std::string kHeader =
    " PLATRIX output, date: 12-22-2026, time:  2:05:00 PM, FILE NOT YET LOADED\n\n";

std::string Ini(const std::string& az, const std::string& desc, const std::string& pr,
                const std::string& zen) {
  return "QPFPath,\r\nImpPath,\r\nAnglPrec, 1 \r\nDistPrec, 3 \r\nAzToggle," + az +
         "\r\nDescToggle," + desc + "\r\nPrToggle," + pr + "\r\nZenToggle," + zen + "\r\n";
}

ScenarioOptions WithFiles(std::vector<std::pair<std::string, std::string>> files) {
  ScenarioOptions o;
  o.files = std::move(files);
  return o;
}

// Everything a setting may hold, whatever file it came from.
void ExpectInRange(const Settings& s) {
  EXPECT_TRUE(s.AnglPrec == 1 || s.AnglPrec == 2) << s.AnglPrec;
  EXPECT_GE(s.DistPrec, 1);
  EXPECT_LE(s.DistPrec, 4);
  for (const std::string* p : {&s.QPFPath, &s.ImpPath})
    if (!p->empty()) {
      EXPECT_EQ(p->back(), '\\');
      EXPECT_TRUE(ValidName(*p + "X.QPF")) << *p;
    }
  EXPECT_FALSE(s.LinesToggle);
}

// ---- The texts

TEST(ConfigText, DefaultsByteForByte) {
  EXPECT_EQ(FormatConfig(Settings{}), kDefaultIni);
}

// Lines after the eighth belong to the companions (bal's precision limit): this program reads
// none of them and writes each back as it found it.
TEST(ConfigText, TheCompanionsLinesAfterTheEighthAreKept) {
  const std::string companions = "BalPrecision, 10000 \r\nSomeOther,x\r\n";
  Settings s;
  s.AzToggle = true;
  const std::string old = Ini("OFF", "OFF", "ON", "OFF") + companions;
  EXPECT_EQ(FormatConfig(s, old), FormatConfig(s) + companions);
  Settings back;
  ParseConfig(old, back);
  EXPECT_EQ(FormatConfig(back), Ini("OFF", "OFF", "ON", "OFF")) << "the ninth line is not read";
  // A file shorter than eight lines has nothing of the companions' to keep; nor has LF-only text
  // past the eighth line any other ending than CR LF once written.
  EXPECT_EQ(FormatConfig(s, "QPFPath,\r\nImpPath,\r\n"), FormatConfig(s));
  EXPECT_EQ(FormatConfig(s, Ini("ON", "ON", "ON", "ON") + "BalPrecision,20\n"),
            FormatConfig(s) + "BalPrecision,20\r\n");
}

TEST(ConfigText, CompanionSettingsAreFoundByKeyAfterTheEighthLine) {
  const std::string base = Ini("OFF", "OFF", "OFF", "OFF");
  const test::Case<std::string, std::optional<std::string>> cases[] = {
      {"none", base, std::nullopt},
      {"by key", base + "Other,1\r\nBalPrecision, 10000 \r\n", "10000"},
      {"in any case", base + "balprecision,7\r\n", "7"},
      {"the first of two", base + "BalPrecision,1\r\nBalPrecision,2\r\n", "1"},
      {"a key with no value", base + "BalPrecision\r\n", std::nullopt},
      {"not among the program's own lines", "BalPrecision,3\r\n" + base, std::nullopt},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    EXPECT_EQ(CompanionSetting(c.input, "BalPrecision"), c.want);
  });
}

TEST(ConfigText, RoundTripKeepsEverySavedSetting) {
  Settings s;
  s.QPFPath = "C:\\JOBS\\";
  s.ImpPath = "D:\\";
  s.AnglPrec = 2;
  s.DistPrec = 4;
  s.AzToggle = s.PrToggle = true;
  s.LinesToggle = true;  // not saved
  const std::string text = FormatConfig(s);
  EXPECT_EQ(text,
            "QPFPath,C:\\JOBS\\\r\nImpPath,D:\\\r\nAnglPrec, 2 \r\nDistPrec, 4 \r\n"
            "AzToggle,ON\r\nDescToggle,OFF\r\nPrToggle,ON\r\nZenToggle,OFF\r\n");
  Settings back;
  ParseConfig(text, back);
  EXPECT_EQ(back.QPFPath, s.QPFPath);
  EXPECT_EQ(back.ImpPath, s.ImpPath);
  EXPECT_EQ(back.AnglPrec, 2);
  EXPECT_EQ(back.DistPrec, 4);
  EXPECT_TRUE(back.AzToggle);
  EXPECT_FALSE(back.DescToggle);
  EXPECT_TRUE(back.PrToggle);
  EXPECT_FALSE(back.ZenToggle);
  EXPECT_FALSE(back.LinesToggle);
}

TEST(ConfigText, OnlyOffExactlyTurnsAToggleOff) {
  const test::Row<std::string, bool> cases[] = {
      {"OFF", false}, {"  OFF  ", false}, {"ON", true}, {"on", true},   {"off", true},
      {"Off", true},  {"yes", true},      {"", true},   {"OF F", true},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Settings s;
    ParseConfig(Ini(c.input, c.input, c.input, c.input), s);
    EXPECT_EQ(s.AzToggle, c.want) << '"' << c.input << '"';
    EXPECT_EQ(s.DescToggle, c.want) << '"' << c.input << '"';
    EXPECT_EQ(s.PrToggle, c.want) << '"' << c.input << '"';
    EXPECT_EQ(s.ZenToggle, c.want) << '"' << c.input << '"';
  });
}

TEST(ConfigText, ReadByPositionNotByKey) {
  Settings s;
  ParseConfig("a,C:\\X\r\nb,\r\nc,2\r\nd,1\r\ne,ON\r\nf,OFF\r\ng,OFF\r\nh,OFF\r\n", s);
  EXPECT_EQ(s.QPFPath, "C:\\X\\");
  EXPECT_EQ(s.AnglPrec, 2);
  EXPECT_EQ(s.DistPrec, 1);
  EXPECT_TRUE(s.AzToggle);
}

TEST(ConfigText, DamagedFilesKeepEverySettingInRange) {
  struct Want {
    int16_t angl, dist;
    const char* qpf;
    bool az, zen;
  };
  const test::Case<std::string, Want> cases[] = {
      {"empty", "", {1, 3, "", false, false}},
      {"three lines",
       "QPFPath,C:\\A\\\r\nImpPath,\r\nAnglPrec, 2 \r\n",
       {2, 3, "C:\\A\\", false, false}},
      {"no commas keep the defaults",
       "QPFPath\r\nImpPath\r\nAnglPrec 2\r\nDistPrec 1\r\nON\r\n",
       {1, 3, "", false, false}},
      {"precisions out of range", "Q,\r\nI,\r\nA, 3 \r\nD, 0 \r\n", {1, 3, "", false, false}},
      {"precisions too large",
       "Q,\r\nI,\r\nA, -1 \r\nD, 99999999999999999999 \r\n",
       {1, 3, "", false, false}},
      {"precisions not numbers", "Q,\r\nI,\r\nA,two\r\nD,x\r\n", {1, 3, "", false, false}},
      {"fraction rounds", "Q,\r\nI,\r\nA, 1.6 \r\nD, 2.4 \r\n", {2, 2, "", false, false}},
      {"path with extension", "QPFPath,C:\\JOBS.OLD\\\r\n", {1, 3, "", false, false}},
      {"path with a blank inside", "QPFPath,C:\\MY JOBS\r\n", {1, 3, "", false, false}},
      {"path without backslash gets one",
       "QPFPath,  C:\\JOBS  \r\n",
       {1, 3, "C:\\JOBS\\", false, false}},
      {"LF only", "Q,\nI,\nA, 2 \nD, 4 \nAz,ON\nDe,OFF\nPr,OFF\nZe,ON\n", {2, 4, "", true, true}},
      {"no last line ending",
       "Q,\r\nI,\r\nA,1\r\nD,3\r\nAz,OFF\r\nDe,OFF\r\nPr,OFF\r\nZe,ON",
       {1, 3, "", false, true}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Settings s;
    ParseConfig(c.input, s);
    EXPECT_EQ(s.AnglPrec, c.want.angl);
    EXPECT_EQ(s.DistPrec, c.want.dist);
    EXPECT_EQ(s.QPFPath, c.want.qpf);
    EXPECT_EQ(s.AzToggle, c.want.az);
    EXPECT_EQ(s.ZenToggle, c.want.zen);
    ExpectInRange(s);
  });
}

TEST(ConfigText, BinaryJunkNeverLeavesARangeOrBreaksTheFormat) {
  std::mt19937 gen(7);
  std::uniform_int_distribution<int> byte(0, 255), pick(0, 3), length(0, 600);
  // Commas, digits and line ends are frequent enough to reach every line and field.
  const std::string common = ",\r\n\\: 0123456789";
  for (int round = 0; round < 200; ++round) {
    std::string junk(static_cast<size_t>(length(gen)), '\0');
    for (char& ch : junk)
      ch = pick(gen) == 0 ? common[static_cast<size_t>(byte(gen)) % common.size()]
                          : static_cast<char>(byte(gen));
    Settings s;
    ParseConfig(junk, s);
    ExpectInRange(s);
    // What is held can be written and read back unchanged.
    Settings back;
    ParseConfig(FormatConfig(s), back);
    EXPECT_EQ(FormatConfig(back), FormatConfig(s));

    Store store(10);
    ParsePlotIni(junk, store);
    for (int layer = 1; layer <= kUserLayers; ++layer) {
      EXPECT_EQ(store.LayerName[layer].size(), 9u);
      EXPECT_GE(store.LayerLinetype[layer], 1);
      EXPECT_LE(store.LayerLinetype[layer], kLinetypes);
    }
  }
}

TEST(ConfigText, FieldsAsBasicInputReadsThem) {
  const test::Row<std::string, std::vector<std::string>> cases[] = {
      {"", {""}},
      {"a", {"a"}},
      {" a , b ,c", {"a", "b", "c"}},
      {"a,", {"a", ""}},
      {",,", {"", "", ""}},
      {"1,\"  NAME, X \",3", {"1", "  NAME, X ", "3"}},
      {"\"open", {"open"}},
      {"\"a\" junk,b", {"a", "b"}},
  };
  test::ForEachCase(cases,
                    [&](const auto& c) { EXPECT_EQ(SplitFields(c.input), c.want) << c.input; });
}

TEST(PlotIni, NamesAndLinetypesReachTheLayerTable) {
  Store store(10);
  ParsePlotIni(
      "10,20\r\n"
      "30,40\r\n"
      "1,SURVEYCONTROL,3\r\n"  // cut to 9
      "2,  TREES  ,6\r\n"      // blanks around dropped, padded to 9
      "3,\"LOT LINES\",9\r\n"  // quoted; line type out of range
      "4,EASE,0\r\n"
      "5,ROAD\r\n"        // no line type
      "6,HOUSE,2.6\r\n",  // layer 7 missing
      store);
  const char* names[] = {"",          "SURVEYCON", "TREES    ", "LOT LINES",
                         "EASE     ", "ROAD     ", "HOUSE    ", "UTILITY  "};
  const int types[] = {0, 3, 6, 1, 1, 1, 3, 1};
  for (int layer = 1; layer <= kUserLayers; ++layer) {
    EXPECT_EQ(store.LayerName[layer], names[layer]) << layer;
    EXPECT_EQ(store.LayerLinetype[layer], types[layer]) << layer;
  }
  EXPECT_EQ(store.LayerLinetype[8], 1) << "the NET and CONTOUR slots are not in the file";
}

TEST(PlotIni, ShortFileLeavesTheOtherLayersAlone) {
  Store store(10);
  ParsePlotIni("a,b\r\nc,d\r\n1,FIRST,4\r\n", store);
  EXPECT_EQ(store.LayerName[1], "FIRST    ");
  EXPECT_EQ(store.LayerLinetype[1], 4);
  EXPECT_EQ(store.LayerName[2], "TOPO     ");
  EXPECT_EQ(store.LayerName[7], "UTILITY  ");
}

TEST(ConfigText, SummaryLines) {
  Settings s;
  s.ImpPath = "C:\\IO\\";
  s.AnglPrec = 2;
  s.DistPrec = 1;
  s.PrToggle = true;
  const std::vector<std::string> want = {
      "QPF File Path    : Current Directory",
      "Imp/Exp File Path: C:\\IO\\",
      "Angle Precision  : 0.1\"",
      "Dist. Precision  : .1'",
      "Azimuth Toggle   : OFF",
      "Desc. Toggle     : OFF",
      "Printer Toggle   : ON",
      "Zenith Toggle    : OFF",
  };
  EXPECT_EQ(ConfigSummary(s), want);
}

// ---- At start-up

TEST(ConfigStart, WritesTheDefaultsWhenMissing) {
  Scenario s("");
  EXPECT_EQ(s.dir().Read("cogo.ini"), kDefaultIni);
  EXPECT_EQ(s.cells(25, 41, 5), "     ");
}

TEST(ConfigStart, ToggleValuesShowOnTheStatusLine) {
  struct Given {
    std::string az, desc, pr, zen;
  };
  const test::Row<Given, const char*> cases[] = {
      {{"OFF", "OFF", "OFF", "OFF"}, "     "},
      {{"ON", "on", "OFF", "yes"}, "ADZ  "},
      {{"OFF", "off", "OFF", "OFF"}, "D    "},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    const std::string ini = Ini(c.input.az, c.input.desc, c.input.pr, c.input.zen);
    Scenario s("", WithFiles({{"cogo.ini", ini}}));
    EXPECT_EQ(s.cells(25, 41, 5), c.want) << ini;
    EXPECT_EQ(s.dir().Read("cogo.ini"), ini) << "read, never written back";
  });
}

TEST(ConfigStart, DamagedFileIsReadInRangeAndLeftAsItWas) {
  std::string junk = "QPFPath,C:\\BAD.DIR\\\r\nImp";
  junk += '\0';
  junk += "Path\xFF,\x01\x02\r\nAnglPrec, 7 \r\nDistPrec,-2\r\n";
  // View/save shows what was made of it.
  Scenario s("<Left><Left>V<Enter><Snap v>", WithFiles({{"cogo.ini", junk}}));
  EXPECT_EQ(s.dir().Read("cogo.ini"), junk);
  std::string v = s.dir().Read("v.txt");
  EXPECT_NE(v.find("QPF File Path    : Current Directory"), std::string::npos) << v;
  EXPECT_NE(v.find("Imp/Exp File Path: Current Directory"), std::string::npos) << v;
  EXPECT_NE(v.find("Angle Precision  :  01\""), std::string::npos) << v;
  EXPECT_NE(v.find("Dist. Precision  : .001'"), std::string::npos) << v;
  EXPECT_NE(v.find("Azimuth Toggle   : OFF"), std::string::npos) << v;
}

TEST(ConfigStart, BinaryFilesDoNotStopTheProgram) {
  std::string junk;
  for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 131 + 7) % 256);
  Scenario s("", WithFiles({{"cogo.ini", junk}, {"plot.ini", junk}}));
  EXPECT_EQ(s.cells(21, 1, 15), "Select Function");
  EXPECT_EQ(s.cells(25, 47, 11), "Mode:SELECT");
}

TEST(ConfigStart, PlotIniRenamesTheCurrentLayer) {
  Scenario s("", WithFiles({{"plot.ini", "0,0\r\n0,0\r\n1,SURVEYCONTROL,3\r\n2,TREES,2\r\n"}}));
  EXPECT_EQ(s.cells(25, 71, 10), " SURVEYCON");
}

TEST(ConfigStart, PrinterToggleOnPrintsTheHeaderWhenReady) {
  Scenario s("", WithFiles({{"cogo.ini", Ini("OFF", "OFF", "ON", "OFF")}}));
  EXPECT_EQ(s.cells(25, 41, 5), "P    ");
  EXPECT_EQ(s.printed(), kHeader);
}

TEST(ConfigStart, PrinterNotReadyCancelledTurnsTheToggleOffButNotTheFile) {
  const std::string ini = Ini("ON", "OFF", "ON", "OFF");
  ScenarioOptions o = WithFiles({{"cogo.ini", ini}});
  o.dirs = {"REPORT.PRN"};  // a destination that cannot be opened
  Scenario s("<Snap wait><Esc>", o);
  EXPECT_NE(s.dir().Read("wait.txt").find("PRINTER NOT READY"), std::string::npos);
  EXPECT_EQ(s.cells(25, 41, 5), "A    ");
  EXPECT_EQ(s.dir().Read("cogo.ini"), ini);
}

}  // namespace
}  // namespace platrix::test
