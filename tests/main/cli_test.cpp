// The command line: options, the DOS command tail, and how a headless run refuses bad input.
#include "main/cli.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "core/version.h"
#include "cases.h"
#include "scenario.h"

namespace platrix {
namespace {

namespace fs = std::filesystem;

TEST(CommandLine, OptionsComeOutAndTheRestIsTheTail) {
  CommandLine cl;
  std::string error;
  ASSERT_TRUE(ParseCommandLine(
      {"/E", "--keys", "-", "--snap-dir", "out", "/V", "--printer", "|lpr -P x", "--now",
       "2024-02-29T23:59:59", "--memory", "212000", "--display", "ega", "--no-mouse", "/L"},
      cl, error))
      << error;
  EXPECT_TRUE(cl.headless);
  EXPECT_EQ(cl.keysFile, "-");
  EXPECT_EQ(cl.snapDir, "out");
  EXPECT_EQ(cl.printer, "|lpr -P x");
  EXPECT_TRUE(cl.haveNow);
  EXPECT_EQ(cl.now.tm_year, 124);
  EXPECT_EQ(cl.now.tm_mon, 1);
  EXPECT_EQ(cl.now.tm_mday, 29);
  EXPECT_EQ(cl.now.tm_hour, 23);
  EXPECT_EQ(cl.now.tm_sec, 59);
  EXPECT_EQ(cl.memory, 212000);
  EXPECT_EQ(cl.display, 5);
  EXPECT_TRUE(cl.noMouse);
  EXPECT_EQ(cl.tail, "/E /V /L");

  struct Display {
    const char* name;
    int kind;
  } displays[] = {{"mono", 0}, {"cga", 3}, {"ega", 5}, {"vga", 7}};
  for (const auto& d : displays) {
    ASSERT_TRUE(ParseCommandLine({"--display", d.name}, cl, error)) << error;
    EXPECT_EQ(cl.display, d.kind) << d.name;
  }
  ASSERT_TRUE(ParseCommandLine({}, cl, error));
  EXPECT_FALSE(cl.headless);
  EXPECT_EQ(cl.snapDir, ".");
  EXPECT_EQ(cl.display, -1);
  EXPECT_EQ(cl.memory, -1);
  EXPECT_FALSE(cl.noMouse);
  EXPECT_EQ(cl.tail, "");
}

TEST(CommandLine, BadOptionsAreRefusedWithTheReason) {
  // The want, message: a part of the message
  const test::Row<std::vector<std::string>, const char*> cases[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"/E", "--keys"}, "--keys needs a value"},
      {{"--snap-dir"}, "--snap-dir needs a value"},
      {{"--now", "2026-02-29T09:00:00"}, "2026-02-29T09:00:00"},
      {{"--now", "2026-04-31T09:00:00"}, "YYYY-MM-DDTHH:MM:SS"},
      {{"--now", "2026-1-2T3:4:5"}, "YYYY-MM-DDTHH:MM:SS"},
      {{"--now", "2026-12-22 09:00:00"}, "YYYY-MM-DDTHH:MM:SS"},
      {{"--now", "2026-12-22T09:00:00Z"}, "YYYY-MM-DDTHH:MM:SS"},
      {{"--now", "2026-12-22T24:00:00"}, "YYYY-MM-DDTHH:MM:SS"},
      {{"--now", "2026-13-01T09:00:00"}, "YYYY-MM-DDTHH:MM:SS"},
      {{"--memory", "12x"}, "--memory"},
      {{"--memory", "-5"}, "--memory"},
      {{"--display", "VGA2"}, "mono, cga, ega or vga"},
      {{"--export-dxf", "OUT.DXF"}, "--export-dxf needs OUT.DXF FILE.QPF"},
      {{"--export-landxml", "OUT.XML"}, "--export-landxml needs OUT.XML FILE.QPF"},
      {{"--import-landxml", "IN.XML"}, "--import-landxml needs IN.XML FILE.QPF"},
      {{"--export-csv", "A.CSV", "A.QPF", "--order", "ENZ"}, "PNEZD, PENZD or NEZD, not ENZ"},
      {{"--export-csv", "A.CSV", "A.QPF", "--export-dxf", "A.DXF", "A.QPF"}, "one of"},
      {{"--force", "--export-csv", "A.CSV", "A.QPF"}, "--force goes with --import-landxml"},
      {{"--order", "NEZD", "--export-landxml", "A.XML", "A.QPF"}, "--order goes with"},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    CommandLine cl;
    std::string error;
    EXPECT_FALSE(ParseCommandLine(c.input, cl, error)) << c.input[0];
    EXPECT_NE(error.find(c.want), std::string::npos) << c.input[0] << " gave: " << error;
  });
}

// The program run in dir with the arguments: its exit status and what it wrote on stderr.
test::ProcessRun RunIn(const test::TempDir& dir, const std::vector<std::string>& args) {
  test::ProcessRun run = test::RunProgram(dir, args);
  fs::remove(dir.file("stderr.out"));
  return run;
}

TEST(Headless, BadInputStopsWithStatusTwoAndTheReason) {
  test::TempDir tmp;
  tmp.Write("ok.txt", "<Esc>");
  tmp.Write("bad.txt", "x\n<Enter><Frob>");
  fs::create_directory(tmp.file("adir"));
  const test::Row<std::vector<std::string>, const char*> cases[] = {
      {{"--keys", "ok.txt", "--frobnicate"}, "unknown option --frobnicate"},
      {{"--keys", "bad.txt"}, "line 2: unknown token <Frob>"},
      {{"--keys", "missing.txt"}, "cannot read the key script missing.txt: No such file"},
      {{"--keys", "adir"}, "cannot read the key script adir: Is a directory"},
      {{"--keys", "ok.txt", "--snap-dir", "nowhere"}, "nowhere: No such file or directory"},
      {{"--keys", "ok.txt", "--snap-dir", "ok.txt"}, "ok.txt: not a directory"},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    test::ProcessRun run = RunIn(tmp, c.input);
    EXPECT_EQ(run.status, 2) << c.want;
    EXPECT_NE(run.err.find(c.want), std::string::npos) << c.want << " gave: " << run.err;
    // Nothing ran: no snapshot, no settings file.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(tmp.path()))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"adir", "bad.txt", "ok.txt"})) << c.want;
  });
}

// A bad command line gets one line naming the fault and where the help is, not the whole help,
// from PLATRIX and from its companion alike.
TEST(CommandLine, ABadOptionIsOneLineAndThePointerToTheHelp) {
  test::TempDir tmp;
  struct Given {
    std::string program;
    std::vector<std::string> args;
  };
  const test::Row<Given, std::string> cases[] = {
      {{PLATRIX_BINARY, {"--bogus"}}, "platrix: unknown option --bogus\nTry 'platrix --help'\n"},
      {{PLATRIX_BINARY, {"--plot-png", "x.png"}},
       "platrix: option --plot-png needs OUT.png FILE.QPF\nTry 'platrix --help'\n"},
      {{PLATRIX_BAL_BINARY, {"--keys"}}, "bal: option --keys needs a value\nTry 'bal --help'\n"},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    std::string command = "cd '" + tmp.path() + "' && '" + c.input.program + "'";
    for (const std::string& a : c.input.args) command += " '" + a + "'";
    command += " 2>err.txt </dev/null";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2);
    EXPECT_EQ(tmp.Read("err.txt"), c.want);
  });
}

// The short and long forms print and end at once (no full-screen start, nothing written); the
// help names the switches, the environment and the key-script tokens.
TEST(CommandLine, HelpAndVersionInBothForms) {
  test::TempDir tmp;
  const std::string help = RunIn(tmp, {"--help"}).err;
  for (const char* word :
       {"/E", "/V", "/B", "/L", "PLATRIX_DRIVES", "PLATRIX_PRINTER", "PLATRIX_GRAPHICS", "NO_COLOR",
        "<Snap NAME>", "<Wait TICKS>", "cogo.ini", "REPORT.PRN", "Exit status"})
    EXPECT_NE(help.find(word), std::string::npos) << word;
  size_t longest = 0;
  for (size_t from = 0, nl; (nl = help.find('\n', from)) != std::string::npos; from = nl + 1)
    longest = std::max(longest, nl - from);
  EXPECT_LE(longest, 80u) << "the help fits a terminal";
  const std::string version = "PLATRIX " + std::string(kVersion) + "\n";
  const test::Row<std::vector<std::string>, std::string> cases[] = {
      {{"-h"}, help},
      {{"--version"}, version},
      {{"-V"}, version},
      {{"/B", "-h"}, help},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    test::ProcessRun run = RunIn(tmp, c.input);
    EXPECT_EQ(run.status, 0) << c.input.back();
    EXPECT_EQ(run.err, c.want) << c.input.back();
  });
  EXPECT_TRUE(fs::is_empty(tmp.path()));
}

TEST(Headless, ARunWritesTheFinalSnapshot) {
  test::TempDir tmp;
  fs::create_directory(tmp.file("snaps"));
  tmp.Write("keys.txt", "<Snap about>");
  test::ProcessRun run = RunIn(tmp, {"--keys", "keys.txt", "--snap-dir", "snaps", "--now",
                                     "2026-12-22T09:00:00", "--memory", "212000"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  for (const char* name : {"about.txt", "about.attr", "final.txt", "final.attr"})
    EXPECT_TRUE(fs::exists(tmp.file(std::string("snaps/") + name))) << name;
  const std::string attr = tmp.Read("snaps/final.attr");
  EXPECT_EQ(attr.size(), 25u * 161u);
  const std::string help = RunIn(tmp, {"--help"}).err;
  EXPECT_NE(help.find("--keys FILE"), std::string::npos);
}

}  // namespace
}  // namespace platrix
