// What the converters (--export-dxf, --plot-png) and the printed report write beside the jobs
// they read, run as a user runs them: the outputs they refuse, the files they refuse to read as
// jobs, and what a write that fails leaves behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/store.h"
#include "formats/jobfile.h"
#include "scenario.h"

namespace platrix::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kConverters[] = {"--export-dxf", "--plot-png"};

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
  struct Case {
    const char* what;
    std::string job, out;
  } cases[] = {
      {"the job itself", "JOB.QPF", "JOB.QPF"},
      {"its layer file", "JOB.QPF", "JOB.LAY"},
      {"its layer file in small letters", "JOB.QPF", "job.lay"},
      {"the name of another job", "JOB.QPF", "OTHER.qpf"},
      {"a link to the job", "JOB.QPF", "link.png"},
      {"a link to its layer file", "JOB.QPF", "lay.dxf"},
      {"a link to a job yet to be written", "JOB.QPF", "dangling.dxf"},
      {"a second name of the job's file", "JOB.QPF", "hard.dxf"},
      {"a job without extension, by another path", "NOEXT", "sub/../NOEXT"},
      {"a job without extension, by its full path", "NOEXT", dir.file("NOEXT")},
  };
  const std::map<std::string, std::string> before = Listing(dir.path());
  for (const char* converter : kConverters) {
    for (const Case& c : cases) {
      const ProcessRun run = RunProgram(dir, {converter, c.out, c.job});
      EXPECT_EQ(run.status, 2) << converter << ", " << c.what << ": " << run.err;
      EXPECT_NE(run.err.find("will not write"), std::string::npos) << converter << ", " << c.what;
      EXPECT_EQ(Changes(before, Listing(dir.path())), "") << converter << ", " << c.what;
    }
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
  struct Case {
    const char* what;
    std::string bytes;
    int status;
  } cases[] = {
      {"an empty file", "", 2},
      {"blank lines", "\r\n   \r\n\r\n", 2},
      {"a header and nothing after it", Lines({"4,0,0"}), 2},
      {"no header, and a first point the store cannot hold", Lines({" 5000  100.0 100.0"}), 2},
      {"an empty job as Save writes it", WriteQpf(empty), 0},
  };
  for (const char* converter : kConverters) {
    for (const Case& c : cases) {
      dir.Write("X.QPF", c.bytes);
      const ProcessRun run = RunProgram(dir, {converter, "OUT", "X.QPF"});
      EXPECT_EQ(run.status, c.status) << converter << ", " << c.what << ": " << run.err;
      EXPECT_EQ(fs::exists(dir.file("OUT")), c.status == 0) << converter << ", " << c.what;
      fs::remove(dir.file("OUT"));
    }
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

TEST_F(Outputs, PrintedReportIsNeverAddedToAJob) {
  dir.Write("keys.txt", "<Esc>");
  fs::create_symlink("JOB.QPF", dir.file("REPORT.PRN"));
  const std::vector<std::string> script = {"--keys", "keys.txt", "--snap-dir", "tmp"};
  fs::create_directory(dir.file("tmp"));
  struct Case {
    const char* what;
    const char* option;    // --printer's value, or nullptr
    const char* variable;  // PLATRIX_PRINTER's value, or nullptr
    int status;
  } cases[] = {
      {"the job named", "JOB.QPF", nullptr, 2},
      {"a layer file named", "other.lay", nullptr, 2},
      {"the job named in the environment", nullptr, "JOB.QPF", 2},
      {"the default destination a link to the job", nullptr, nullptr, 2},
      {"a report file", "LOT.PRN", nullptr, 0},
      {"a printer command", "|cat", nullptr, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = script;
    if (c.option) args.insert(args.end(), {"--printer", c.option});
    std::optional<EnvGuard> env;
    if (c.variable) env.emplace("PLATRIX_PRINTER", c.variable);
    const ProcessRun run = RunProgram(dir, args);
    EXPECT_EQ(run.status, c.status) << c.what << ": " << run.err;
    if (c.status == 2) {
      EXPECT_NE(run.err.find("will not print"), std::string::npos) << c.what;
    }
    EXPECT_EQ(dir.Read("JOB.QPF"), qpf) << c.what;
    EXPECT_FALSE(fs::exists(dir.file("other.lay"))) << c.what;
  }
}

}  // namespace
}  // namespace platrix::test
