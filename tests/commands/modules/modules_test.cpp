// The hand-over to the companion programs and the DOS shell, with stub programs in a scratch
// directory standing in for the companions and the user's shell.
#include "commands/modules/modules.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/jobio.h"
#include "app/runner.h"
#include "app_fixture.h"
#include "cases.h"

namespace platrix::test {
namespace {

namespace fs = std::filesystem;

// A companion that writes down how it was started and what it was handed, and hands back
// handback.tmp as the transfer file when there is one.
const std::string kStubCompanion =
    "#!/bin/sh\n"
    "{ echo \"argv0=$0\"; for a in \"$@\"; do echo \"arg=$a\"; done;\n"
    "  echo \"stdin=$(readlink /proc/self/fd/0)\"; echo transfer:; cat zvtrnsfr.tmp; } > "
    "record.txt\n"
    "if [ -f handback.tmp ]; then cp handback.tmp zvtrnsfr.tmp; fi\n";

void Executable(const TempDir& dir, const std::string& name, const std::string& text) {
  dir.Write(name, text);
  ::chmod(dir.file(name).c_str(), 0755);
}

// The record the stub left: how it was started, then the transfer file it found.
std::string Record(const std::string& argv0, const std::string& arg, const std::string& transfer) {
  return "argv0=" + argv0 + "\narg=" + arg + "\nstdin=/dev/null\ntransfer:\n" + transfer;
}

const std::string kSiteQpf =
    Lines({"4,0,0", " 1    5000.00000000    4000.00000000", " 2    5100.00000000    4000.00000000",
           "0 0 0", " 2  100.250 IPF", "0 -1 0", "-999"});
const std::string kOtherQpf =
    Lines({"4,0,0", " 7    7000.00000000    7000.00000000", "0 0 0", "0 -1 0", "-999"});

const std::string kCogoIni =
    Lines({"QPFPath,", "ImpPath,", "AnglPrec, 1 ", "DistPrec, 2 ", "AzToggle,OFF", "DescToggle,OFF",
           "PrToggle,OFF", "ZenToggle,OFF"});

void TwoPoints(Store& s) {
  s.StorePoint(1, 5000.0, 4000.0, false, "");
  s.StorePoint(2, 5100.0, 4000.0, true, "IPF");
  s.PointTable[2].Elevation = 100.25f;
}

TEST(ModuleArguments, TheSwitchesPassedOn) {
  const test::Row<const char*, const char*> cases[] = {
      {"", "/l"},        {"/V", "/l/v"},     {"/e", "/l/e"},
      {"/V /E", "/l/e"}, {"/E/v/B", "/l/e"}, {"/L", "/l"},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    EXPECT_EQ(ModuleArguments(Switches::FromTail(c.input)), std::vector<std::string>{c.want})
        << c.input;
  });
}

TEST(CompanionPath, AnExecutableFileInTheCurrentDirectory) {
  AppInDir t("");
  EXPECT_EQ(CompanionPath(t.con(), "bal"), "");
  t.dir().Write("bal", "not runnable");
  EXPECT_EQ(CompanionPath(t.con(), "bal"), "") << "without the execute permission";
  Executable(t.dir(), "cont.exe", kStubCompanion);
  EXPECT_EQ(CompanionPath(t.con(), "cont"), "cont.exe");
  fs::create_directory(t.dir().file("plot"));
  EXPECT_EQ(CompanionPath(t.con(), "plot"), "") << "a directory is no program";
  RecomputeDisabled(t.app());
  EXPECT_TRUE(t.app().menu.MenuDisabled[1][7]);
  EXPECT_FALSE(t.app().menu.MenuDisabled[2][7]);
  EXPECT_TRUE(t.app().menu.MenuDisabled[3][7]);
}

TEST(CompanionPath, TheCurrentDirectoryFirstThenWhereTheProgramIsInstalled) {
  EXPECT_EQ(CompanionDirectories("/usr/local/bin/platrix"),
            (std::vector<std::string>{"/usr/local/bin", "/usr/local/libexec/platrix"}));
  EXPECT_TRUE(CompanionDirectories("").empty());

  struct Given {
    // the executables each place holds
    std::vector<std::string> here, beside, libexec;
  };
  // The want, found: "here", "beside" or "libexec" + name
  const test::Case<Given, std::string> cases[] = {
      {"only the current directory", {{"bal"}, {}, {}}, "bal"},
      {"the current directory wins", {{"bal.exe"}, {"bal"}, {"bal"}}, "bal.exe"},
      {"beside the program", {{}, {"bal"}, {"bal"}}, "beside/bal"},
      {"the installed libexec", {{}, {}, {"bal.exe"}}, "libexec/bal.exe"},
      {"nowhere", {{}, {}, {}}, ""},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    AppInDir t("");
    fs::create_directory(t.dir().file("beside"));
    fs::create_directory(t.dir().file("libexec"));
    for (const auto& n : c.input.here) Executable(t.dir(), n, kStubCompanion);
    for (const auto& n : c.input.beside) Executable(t.dir(), "beside/" + n, kStubCompanion);
    for (const auto& n : c.input.libexec) Executable(t.dir(), "libexec/" + n, kStubCompanion);
    const std::vector<std::string> dirs = {t.dir().file("beside"), t.dir().file("libexec")};
    const std::string found = CompanionPath(t.con(), "bal", dirs);
    EXPECT_EQ(found, c.want.find('/') == std::string::npos ? c.want : t.dir().file(c.want));
    t.app().companionDirs = dirs;
    RecomputeDisabled(t.app());
    EXPECT_EQ(t.app().menu.MenuDisabled[1][7], c.want.empty());
  });
}

TEST(RunModule, EmptyStoreSavesNothingAndHandsOverNoName) {
  AppInDir t("");
  Executable(t.dir(), "bal", kStubCompanion);
  t.app().settings.QPFPath = "";
  RunBalance(t.app());
  EXPECT_EQ(t.dir().Read("record.txt"), Record("bal", "/l", "\r\n\r\n"));
  EXPECT_EQ(t.frontend().Suspends(), 1);
  EXPECT_EQ(t.frontend().Resumes(), 1);
  EXPECT_FALSE(fs::exists(t.dir().file("zvtrnsfr.tmp"))) << "taken on the way back";
  for (const auto& e : fs::directory_iterator(t.dir().path()))
    EXPECT_NE(e.path().extension(), ".QPF") << e.path();
  // Back as an "/L" start: the frame, no about box, nothing loaded, the File menu next.
  EXPECT_EQ(t.row(2).substr(0, 1), "\xDA");
  EXPECT_EQ(t.row(10).find("PLATRIX v."), std::string::npos);
  EXPECT_EQ(t.store().HighPt, 0);
  EXPECT_EQ(t.app().loop.MenuNo, 1);
}

TEST(RunModule, SavesTheFileHandsItOverAndLoadsItBack) {
  struct Given {
    const char* program;
    const char* tail;
  };
  const test::Row<Given, const char*> cases[] = {
      {{"plot", "/V /E"}, "/l/e"},
      {{"plot.exe", "/V"}, "/l/v"},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    AppInDir t("<Snap name><Enter>", {{"cogo.ini", kCogoIni}});
    Executable(t.dir(), c.input.program, kStubCompanion);
    t.app().switches = Switches::FromTail(c.input.tail);
    TwoPoints(t.store());
    t.store().CurFile = "SITE.QPF";
    t.store().CurLayer = 4;
    t.app().cogo.CurCode = 2;
    t.app().settings.DistPrec = 4;
    RunPlot(t.app());
    EXPECT_TRUE(t.snap("name", 21).find("Save QPF File named: SITE") == 0) << c.input.program;
    EXPECT_EQ(t.dir().Read("record.txt"), Record(c.input.program, c.want, "\r\nSITE.QPF\r\n"))
        << c.input.program;
    EXPECT_EQ(t.dir().Read("SITE.QPF"), kSiteQpf) << c.input.program;
    EXPECT_FALSE(fs::exists(t.dir().file("zvtrnsfr.tmp"))) << c.input.program;
    const Store& s = t.store();
    EXPECT_EQ(s.CurFile, "SITE.QPF") << c.input.program;
    EXPECT_EQ(s.HighPt, 2) << c.input.program;
    EXPECT_FLOAT_EQ(s.PointTable[2].Elevation, 100.25f) << c.input.program;
    EXPECT_EQ(s.CurLayer, 1) << c.input.program << ": as a new start";
    EXPECT_EQ(t.app().cogo.CurCode, 0) << c.input.program;
    EXPECT_EQ(t.app().settings.DistPrec, 2) << c.input.program << ": the settings read again";
    EXPECT_EQ(t.app().loop.MenuNo, 0) << c.input.program << ": no File menu after a reload";
    EXPECT_EQ(t.row(2).substr(33, 14), " SITE.QPF     ") << c.input.program;
  });
}

TEST(CompanionEnvironment, ThePrinterInUseReplacesAnyOther) {
  const char* env[] = {"HOME=/home/ann", "PLATRIX_PRINTER=OLD.PRN", "PLATRIX_PRINTERS=x",
                       "TERM=xterm", nullptr};
  EXPECT_EQ(CompanionEnvironment(env, "|lpr -P office"),
            (std::vector<std::string>{"HOME=/home/ann", "PLATRIX_PRINTERS=x", "TERM=xterm",
                                      "PLATRIX_PRINTER=|lpr -P office"}));
  const char* none[] = {nullptr};
  EXPECT_EQ(CompanionEnvironment(none, "REPORT.PRN"),
            std::vector<std::string>{"PLATRIX_PRINTER=REPORT.PRN"});
}

// The companion finds the destination this program prints to in PLATRIX_PRINTER, whatever the
// variable said when this program started.
TEST(RunModule, TheCompanionPrintsWhereThisProgramPrints) {
  const char* before = std::getenv("PLATRIX_PRINTER");
  const std::optional<std::string> saved =
      before ? std::optional<std::string>(before) : std::nullopt;
  ::setenv("PLATRIX_PRINTER", "ELSEWHERE.PRN", 1);
  AppInDir t("");
  Executable(t.dir(), "bal", "#!/bin/sh\necho \"$PLATRIX_PRINTER\" > printer.txt\n");
  RunBalance(t.app());
  if (saved)
    ::setenv("PLATRIX_PRINTER", saved->c_str(), 1);
  else
    ::unsetenv("PLATRIX_PRINTER");
  EXPECT_EQ(t.dir().Read("printer.txt"), t.con().PrinterPort().Destination() + "\n");
  EXPECT_EQ(t.con().PrinterPort().Destination(), t.dir().file("REPORT.PRN"));
}

TEST(RunModule, TheNameTheCompanionHandsBack) {
  // The want, loaded: the current file afterwards; nothing: store empty
  const test::Case<std::string, std::optional<std::string>> cases[] = {
      {"another file", "\r\nother.qpf\r\n", "OTHER.QPF"},
      {"a path in the name", "\r\nJOBS\\OTHER.QPF\r\n", std::nullopt},
      {"a way up", "\r\n..\\OTHER.QPF\r\n", std::nullopt},
      {"a drive", "\r\nC:OTHER.QPF\r\n", std::nullopt},
      {"a wildcard", "\r\nOTH*.QPF\r\n", std::nullopt},
      {"a control character", "\r\nOTHER\x01.QPF\r\n", std::nullopt},
      {"a file that is not there", "\r\nGONE.QPF\r\n", std::nullopt},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    AppInDir t("", {{"OTHER.QPF", kOtherQpf}, {"handback.tmp", c.input}});
    fs::create_directory(t.dir().file("JOBS"));
    t.dir().Write("JOBS/OTHER.QPF", kOtherQpf);
    Executable(t.dir(), "cont", kStubCompanion);
    RunContour(t.app());
    EXPECT_FALSE(fs::exists(t.dir().file("zvtrnsfr.tmp")));
    EXPECT_EQ(t.store().CurFile, c.want.value_or(""));
    EXPECT_EQ(t.store().HighPt, c.want ? 7 : 0);
  });
}

TEST(RunModule, NoSaveNoLaunch) {
  const test::Case<std::string, std::string> cases[] = {
      {"Esc at the save name", "<Esc>", "SITE.QPF"},
      {"N at the overwrite question, then Esc", "TAKEN<Enter>n<Esc>", ""},
      {"Esc at the overwrite question", "TAKEN<Enter><Esc>", ""},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    AppInDir t(c.input, {{"TAKEN.QPF", "not to be lost"}});
    Executable(t.dir(), "bal", kStubCompanion);
    TwoPoints(t.store());
    t.store().CurFile = c.want;
    RunBalance(t.app());
    EXPECT_FALSE(fs::exists(t.dir().file("record.txt"))) << c.name << ": nothing started";
    EXPECT_FALSE(fs::exists(t.dir().file("zvtrnsfr.tmp")));
    EXPECT_EQ(t.frontend().Suspends(), 0);
    EXPECT_EQ(t.dir().Read("TAKEN.QPF"), "not to be lost");
    EXPECT_EQ(t.store().HighPt, 2);
    EXPECT_EQ(t.store().CurFile, c.want);
  });
}

TEST(RunModule, ACompanionThatCannotStart) {
  AppInDir t("<Snap message>");
  Executable(t.dir(), "bal", "#!/nonexistent/interpreter\n");
  RunBalance(t.app());
  EXPECT_EQ(t.snap("message", 25).find(" BAL COULD NOT BE STARTED "), 0u) << t.snap("message", 25);
  EXPECT_FALSE(fs::exists(t.dir().file("zvtrnsfr.tmp")));
  EXPECT_EQ(t.frontend().Resumes(), 1) << "the terminal is taken back";
  EXPECT_EQ(t.app().loop.MenuNo, 1);
}

// ---- The DOS shell

// SHELL set for a test, put back afterwards.
class ShellVariable {
 public:
  explicit ShellVariable(const char* value) {
    if (const char* old = std::getenv("SHELL")) old_ = old;
    if (value)
      ::setenv("SHELL", value, 1);
    else
      ::unsetenv("SHELL");
  }
  ~ShellVariable() {
    if (old_)
      ::setenv("SHELL", old_->c_str(), 1);
    else
      ::unsetenv("SHELL");
  }

 private:
  std::optional<std::string> old_;
};

// A shell that writes down its arguments and its input, and sends PLATRIX an interrupt, as a
// Ctrl-C typed at the shell would.
const std::string kStubShell =
    "#!/bin/sh\n"
    "echo \"args=$# stdin=$(readlink /proc/self/fd/0)\" > shell.txt\n"
    "kill -INT $PPID\n";

void FillScreen(Console& con) {
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kCols; c += 7)
      con.PutTextAt(std::string(1, static_cast<char>('A' + (r + c) % 26)), r, c, (r * 7 + c) % 128);
  con.Locate(21, 30, true);
}

TEST(DosShell, RunsTheUsersShellAndPutsTheScreenBack) {
  AppInDir t("");
  Executable(t.dir(), "myshell", kStubShell);
  const ShellVariable shell(t.dir().file("myshell").c_str());
  FillScreen(t.con());
  const Screen before = t.con().ScreenState();
  struct sigaction handlerBefore {};
  sigaction(SIGINT, nullptr, &handlerBefore);

  DosShell(t.app());

  EXPECT_EQ(t.dir().Read("shell.txt"), "args=0 stdin=/dev/null\n");
  EXPECT_EQ(t.frontend().Suspends(), 1);
  EXPECT_EQ(t.frontend().Resumes(), 1);
  EXPECT_TRUE(t.con().ScreenState().cells == before.cells) << "the screen as it was";
  EXPECT_EQ(t.con().CursorRow(), 21);
  EXPECT_EQ(t.con().CursorCol(), 30);
  struct sigaction handlerAfter {};
  sigaction(SIGINT, nullptr, &handlerAfter);
  EXPECT_EQ(handlerAfter.sa_handler, handlerBefore.sa_handler) << "the interrupt handler back";
}

// The shell starts as a new program does: the signals PLATRIX ignores (interrupts while the
// shell runs, broken pipes and file-size limits always) are not ignored in it.
TEST(DosShell, TheShellIgnoresNoSignalThatPlatrixIgnores) {
  AppInDir t("");
  Executable(t.dir(), "myshell",
             "#!/bin/sh\nsed -n 's/^SigIgn:[[:space:]]*//p' /proc/self/status > ignored.txt\n");
  const ShellVariable shell(t.dir().file("myshell").c_str());
  IgnoreWriteSignals();
  DosShell(t.app());
  const unsigned long long ignored = std::stoull(t.dir().Read("ignored.txt"), nullptr, 16);
  for (int sig : {SIGINT, SIGQUIT, SIGPIPE, SIGXFSZ})
    EXPECT_FALSE(ignored & (1ull << (sig - 1))) << strsignal(sig);
}

TEST(DosShell, ASHELLThatIsNoFullPathToAProgramIsNotRun) {
  for (const char* value : {"myshell", "", "/nonexistent/sh", static_cast<const char*>(nullptr)}) {
    AppInDir t("");
    Executable(t.dir(), "myshell", kStubShell);
    const ShellVariable shell(value);
    FillScreen(t.con());
    const Screen before = t.con().ScreenState();
    DosShell(t.app());
    EXPECT_FALSE(fs::exists(t.dir().file("shell.txt"))) << (value ? value : "unset");
    EXPECT_EQ(t.frontend().Suspends(), 1) << "the system's shell ran instead";
    EXPECT_TRUE(t.con().ScreenState().cells == before.cells) << (value ? value : "unset");
  }
}

}  // namespace
}  // namespace platrix::test
