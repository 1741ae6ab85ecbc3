// What the converters (--export-dxf, --plot-png, --export-landxml, --export-csv, and
// --import-landxml the other way) and the printed report write beside the jobs
// they read, run as a user runs them: the outputs they refuse, the files they refuse to read as
// jobs, and what a write that fails leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cases.h"
#include "core/store.h"
#include "formats/jobfile.h"
#include "scenario.h"

namespace platrix::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kConverters[] = {"--export-dxf", "--plot-png", "--export-landxml",
                                       "--export-csv"};

// Every entry of a directory but the program's captured output: a link by where it leads, a
// file by its bytes, a directory by what it holds.
std::map<std::string, std::string> Listing(const fs::path& dir) {
  std::map<std::string, std::string> out;
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name == "stderr.out") continue;
    if (e.is_symlink())
      out[name] = "-> " + fs::read_symlink(e.path()).string();
    else if (e.is_directory())
      for (const auto& [inner, what] : Listing(e.path())) out[name + "/" + inner] = what;
    else
      out[name] = (std::ostringstream() << std::ifstream(e.path(), std::ios::binary).rdbuf()).str();
  }
  return out;
}

// The entries added, removed or changed between two listings, "" when none.
std::string Changes(const std::map<std::string, std::string>& before,
                    const std::map<std::string, std::string>& after) {
  std::string out;
  for (const auto& [name, what] : after) {
    const auto was = before.find(name);
    if (was == before.end())
      out += name + " added; ";
    else if (was->second != what)
      out += name + " changed; ";
  }
  for (const auto& [name, what] : before)
    if (!after.count(name)) out += name + " removed; ";
  return out;
}

// A directory with a job of a few hundred points and lines, JOB.QPF with JOB.LAY beside it.
struct Outputs : testing::Test {
  TempDir dir;
  std::string qpf, lay;

  void SetUp() override {
    Store job(kMaxPtsLimit);
    for (int n = 1; n <= 300; ++n) {
      job.SetCoordinates(n, 5000.0 + (n % 17) * 37.0, 5000.0 + n * 11.0);
      job.PointTable[static_cast<size_t>(n)].Layer = static_cast<int16_t>(1 + n % kUserLayers);
      job.HighPt = n;
      if (n > 1) job.AppendLine(n - 1, n);
    }
    qpf = WriteQpf(job);
    lay = WriteLay(job);
    dir.Write("JOB.QPF", qpf);
    dir.Write("JOB.LAY", lay);
  }
};

TEST_F(Outputs, OutputThatWouldTakeTheJobsPlaceIsRefusedWithNothingWritten) {
  fs::create_symlink("JOB.QPF", dir.file("link.png"));
  fs::create_symlink("JOB.LAY", dir.file("lay.dxf"));
  fs::create_symlink("NEW.Qpf", dir.file("dangling.dxf"));
  fs::create_hard_link(dir.file("JOB.QPF"), dir.file("hard.dxf"));
  fs::create_directory(dir.file("sub"));
  dir.Write("NOEXT", qpf);  // a job named without its extension
  struct Given {
    std::string job, out;
  };
  const test::Case<Given> cases[] = {
      {"the job itself", {"JOB.QPF", "JOB.QPF"}},
      {"its layer file", {"JOB.QPF", "JOB.LAY"}},
      {"its layer file in small letters", {"JOB.QPF", "job.lay"}},
      {"the name of another job", {"JOB.QPF", "OTHER.qpf"}},
      {"a link to the job", {"JOB.QPF", "link.png"}},
      {"a link to its layer file", {"JOB.QPF", "lay.dxf"}},
      {"a link to a job yet to be written", {"JOB.QPF", "dangling.dxf"}},
      {"a second name of the job's file", {"JOB.QPF", "hard.dxf"}},
      {"a job without extension, by another path", {"NOEXT", "sub/../NOEXT"}},
      {"a job without extension, by its full path", {"NOEXT", dir.file("NOEXT")}},
  };
  const std::map<std::string, std::string> before = Listing(dir.path());
  for (const char* converter : kConverters) {
    test::ForEachCase(cases, [&](const auto& c) {
      const ProcessRun run = RunProgram(dir, {converter, c.input.out, c.input.job});
      EXPECT_EQ(run.status, 2) << converter << ", " << c.name << ": " << run.err;
      EXPECT_NE(run.err.find("will not write"), std::string::npos) << converter << ", ";
      EXPECT_EQ(Changes(before, Listing(dir.path())), "") << converter << ", ";
    });
  }
}

TEST_F(Outputs, TheJobsRawFileIsNoOutputEither) {
  const std::map<std::string, std::string> before = Listing(dir.path());
  for (const char* converter : kConverters) {
    const ProcessRun run = RunProgram(dir, {converter, "JOB.RAW", "JOB.QPF"});
    EXPECT_EQ(run.status, 2) << converter << ": " << run.err;
    EXPECT_NE(run.err.find("raw file"), std::string::npos) << converter << ": " << run.err;
    EXPECT_EQ(Changes(before, Listing(dir.path())), "") << converter;
  }
}

TEST_F(Outputs, FileThatHoldsNoJobIsRefusedWhileAnEmptyJobIsConverted) {
  Store empty(kMaxPtsLimit);
  const test::Case<std::string, int> cases[] = {
      {"an empty file", "", 2},
      {"blank lines", "\r\n   \r\n\r\n", 2},
      {"a header and nothing after it", Lines({"4,0,0"}), 2},
      {"no header, and a first point the store cannot hold", Lines({" 5000  100.0 100.0"}), 2},
      {"an empty job as Save writes it", WriteQpf(empty), 0},
  };
  for (const char* converter : kConverters) {
    test::ForEachCase(cases, [&](const auto& c) {
      dir.Write("X.QPF", c.input);
      const ProcessRun run = RunProgram(dir, {converter, "OUT", "X.QPF"});
      EXPECT_EQ(run.status, c.want) << converter << ", " << c.name << ": " << run.err;
      EXPECT_EQ(fs::exists(dir.file("OUT")), c.want == 0) << converter << ", ";
      fs::remove(dir.file("OUT"));
    });
  }
}

TEST_F(Outputs, WriteCutShortIsAMessageAndLeavesNoFileAnywhere) {
  // The file-size limit stops the output after its first bytes, as a disk that fills up; the
  // signal it raises keeps its default, which would end the program there.
  constexpr long kLimit = 2048;
  fs::create_directory(dir.file("tmp"));
  EnvGuard tmp("TMPDIR", dir.file("tmp").c_str());
  dir.Write("OUT", "the old output");
  const std::map<std::string, std::string> before = Listing(dir.path());
  for (const char* converter : kConverters) {
    const ProcessRun run = RunProgram(dir, {converter, "OUT", "JOB.QPF"}, kLimit, false);
    EXPECT_EQ(run.status, 2) << converter << ": " << run.err;
    EXPECT_NE(run.err.find("cannot write"), std::string::npos) << converter << ": " << run.err;
    EXPECT_EQ(Changes(before, Listing(dir.path())), "") << converter;
    // Without the limit the same output is written whole.
    ASSERT_EQ(RunProgram(dir, {converter, "NEW", "JOB.QPF"}).status, 0) << converter;
    EXPECT_GT(fs::file_size(dir.file("NEW")), static_cast<uintmax_t>(kLimit)) << converter;
    fs::remove(dir.file("NEW"));
  }
}

// Out as LandXML and back in as another job: the same coordinate and layer files; a job that
// is there is replaced only with --force.
TEST_F(Outputs, LandXmlRoundTripMakesTheSameJob) {
  ASSERT_EQ(RunProgram(dir, {"--export-landxml", "JOB.XML", "JOB.QPF"}).status, 0);
  ProcessRun run = RunProgram(dir, {"--import-landxml", "JOB.XML", "NEW.QPF"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "imported 300 points, 299 lines and 0 curves from JOB.XML into NEW.QPF\n");
  EXPECT_EQ(dir.Read("NEW.QPF"), qpf);
  EXPECT_EQ(dir.Read("NEW.LAY"), lay);

  dir.Write("NEW.QPF", "old");
  std::map<std::string, std::string> before = Listing(dir.path());
  run = RunProgram(dir, {"--import-landxml", "JOB.XML", "NEW.QPF"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "platrix: NEW.QPF exists; --force replaces it\n");
  EXPECT_EQ(Changes(before, Listing(dir.path())), "");
  fs::remove(dir.file("NEW.QPF"));
  run = RunProgram(dir, {"--import-landxml", "JOB.XML", "NEW.QPF"});
  EXPECT_EQ(run.err, "platrix: NEW.LAY exists; --force replaces it\n") << "its layer file too";
  EXPECT_EQ(RunProgram(dir, {"--force", "--import-landxml", "JOB.XML", "NEW.QPF"}).status, 0);
  EXPECT_EQ(dir.Read("NEW.QPF"), qpf);

  // The CSV export of the same job, in the order asked for.
  ASSERT_EQ(RunProgram(dir, {"--export-csv", "PTS.CSV", "JOB.QPF", "--order", "nezd"}).status, 0);
  EXPECT_TRUE(dir.Read("PTS.CSV").starts_with(
      "Northing,Easting,Elevation,Description\r\n5037.00000000,5011.00000000,,\r\n"));
  EXPECT_EQ(RunProgram(dir, {"--export-csv", "PTS.CSV", "JOB.QPF", "--order", "PNE"}).status, 2);
}

// What the import leaves out is named on one line, the file's control characters shown as "?".
TEST_F(Outputs, LandXmlImportNamesWhatItLeftOut) {
  dir.Write("IN.XML",
            "<LandXML><CgPoints><CgPoint name=\"1\">5000 4000</CgPoint><CgPoint "
            "name=\"A\x1b[2J\">5000 4100</CgPoint><CgPoint name=\"2\">5100 4000</CgPoint>"
            "</CgPoints><Line><Start pntRef=\"1\"/><End pntRef=\"A&#27;[2J\"/></Line>"
            "<Line><Start pntRef=\"1\"/><End pntRef=\"2\"/></Line></LandXML>");
  const ProcessRun run = RunProgram(dir, {"--import-landxml", "IN.XML", "NEW.QPF"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err,
            "imported 2 points, 1 line and 0 curves from IN.XML into NEW.QPF\n"
            "left out: 1 point not numbered 1 to 4000 or without coordinates: \"A?[2J\"; 1 line "
            "and 0 curves without both ends among the points\n");
}

// A file that gives no job: one line, status 2, and no file made.
TEST_F(Outputs, LandXmlThatGivesNoJobWritesNothing) {
  auto landXml = [](const std::string& body) {
    return "<?xml version=\"1.0\"?><LandXML><CgPoints>" + body + "</CgPoints></LandXML>";
  };
  const std::string p1 = "<CgPoint name=\"1\">5000 4000</CgPoint>";
  const struct {
    std::string bytes;
    std::vector<std::string> extra;
    const char* message;
  } cases[] = {
      {"1,5000,4000,,IPF\r\n", {}, "IN.XML is not an XML file: "},
      {"<LandXML/>", {}, "IN.XML holds no LandXML points (CgPoints)"},
      {landXml("<CgPoint name=\"A\">5000 4000</CgPoint>"), {}, "holds no point numbered 1 to"},
      {landXml(p1 + "<CgPoint name=\"1\">5000 4001</CgPoint>"),
       {},
       "IN.XML names point 1 twice with different coordinates"},
      {landXml(p1 + "<CgPoint name=\"2\">5100 4000</CgPoint><CgPoint name=\"3\">5000 "
                    "4100.5</CgPoint></CgPoints><Curve rot=\"cw\"><Start pntRef=\"2\"/><Center "
                    "pntRef=\"1\"/><End pntRef=\"3\"/></Curve><CgPoints>"),
       {},
       "the curve 2-1-3 of IN.XML has an end more than 0.01 ft off its radius"},
      {landXml(p1), {"--force"}, "the job OUT.TXT must be named as a coordinate file"},
  };
  for (const auto& c : cases) {
    dir.Write("IN.XML", c.bytes);
    const std::map<std::string, std::string> before = Listing(dir.path());
    std::vector<std::string> args = {"--import-landxml", "IN.XML",
                                     c.extra.empty() ? "OUT.QPF" : "OUT.TXT"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const ProcessRun run = RunProgram(dir, args);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(Changes(before, Listing(dir.path())), "") << c.message;
  }
}

TEST_F(Outputs, PrintedReportIsNeverAddedToAJob) {
  dir.Write("keys.txt", "<Esc>");
  fs::create_symlink("JOB.QPF", dir.file("REPORT.PRN"));
  const std::vector<std::string> script = {"--keys", "keys.txt", "--snap-dir", "tmp"};
  fs::create_directory(dir.file("tmp"));
  struct Given {
    // --printer's value, or nullptr
    const char* option;
    // PLATRIX_PRINTER's value, or nullptr
    const char* variable;
  };
  const test::Case<Given, int> cases[] = {
      {"the job named", {"JOB.QPF", nullptr}, 2},
      {"a layer file named", {"other.lay", nullptr}, 2},
      {"the job named in the environment", {nullptr, "JOB.QPF"}, 2},
      {"the default destination a link to the job", {nullptr, nullptr}, 2},
      {"a report file", {"LOT.PRN", nullptr}, 0},
      {"a printer command", {"|cat", nullptr}, 0},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    std::vector<std::string> args = script;
    if (c.input.option) args.insert(args.end(), {"--printer", c.input.option});
    std::optional<EnvGuard> env;
    if (c.input.variable) env.emplace("PLATRIX_PRINTER", c.input.variable);
    const ProcessRun run = RunProgram(dir, args);
    EXPECT_EQ(run.status, c.want) << c.name << ": " << run.err;
    if (c.want == 2) {
      EXPECT_NE(run.err.find("will not print"), std::string::npos);
    }
    EXPECT_EQ(dir.Read("JOB.QPF"), qpf);
    EXPECT_FALSE(fs::exists(dir.file("other.lay")));
  });
}

}  // namespace
}  // namespace platrix::test
