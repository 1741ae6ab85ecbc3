// What the program writes survives failures: the printed report, the settings file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cases.h"
#include "formats/configfile.h"
#include "formats/exchange.h"
#include "formats/jobfile.h"
#include "formats/transfer.h"
#include "platform/printer.h"
#include "platform/readfile.h"
#include "scenario.h"

namespace platrix::test {
namespace {

namespace fs = std::filesystem;

// From the start-up File menu: Settings, View/save, and Enter to save.
constexpr const char* kViewSave = "<Left><Left>V<Enter><Enter>";

TEST(SettingsFile, FailedSaveLeavesTheOldFileByteForByte) {
  TempDir dir;
  Settings old;
  old.QPFPath = "C:\\SOME\\LONG\\DIRECTORY\\OF\\JOBS\\";
  old.ImpPath = "C:\\AND\\ANOTHER\\ONE\\FOR\\EXCHANGE\\";
  const std::string before = FormatConfig(old);
  dir.Write("cogo.ini", before);
  // Toggles changed so that the new file differs; the file-size limit lets its first bytes
  // out and stops the rest, as a disk that fills up.
  dir.Write("keys.txt", std::string("<A-A><A-Z>") + kViewSave);
  fs::create_directory(dir.file("snaps"));
  const ProcessRun run = RunProgram(dir, {"--keys", "keys.txt", "--snap-dir", "snaps"},
                                    static_cast<long>(before.size() / 2));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(dir.Read("cogo.ini"), before);
  for (const auto& e : fs::directory_iterator(dir.path()))
    EXPECT_EQ(e.path().filename().string().find("$$$"), std::string::npos) << e.path();
}

// ---- The printed report

TEST(PrinterPort, FailedWriteIsNotReadyUntilTheTextGoesOut) {
  // /dev/full opens but takes nothing: the text is kept and tried again by every Ready.
  Printer full("/dev/full");
  EXPECT_TRUE(full.Ready());
  EXPECT_FALSE(full.Write("line\r\n"));
  EXPECT_FALSE(full.Ready());
  EXPECT_FALSE(full.Ready());
  full.Drop();
  EXPECT_TRUE(full.Ready()) << "given up: nothing is owed any more";

  // A command that ends at once: its broken pipe is a failed write, never a signal.
  Printer gone("|true");
  bool failed = false;
  for (int i = 0; i < 200 && !failed; ++i) {
    failed = !gone.Write(std::string(4096, 'x'));
    if (!failed) usleep(10000);
  }
  EXPECT_TRUE(failed);
  EXPECT_FALSE(gone.Ready());
  EXPECT_FALSE(gone.Ready()) << "not started again behind the user's back";
  gone.Drop();
  EXPECT_TRUE(gone.Ready()) << "given up, the next line starts it again";
}

TEST(PrinterPort, FifoWithoutAReaderIsNotReadyAndDoesNotBlock) {
  TempDir dir;
  const std::string fifo = dir.file("lp");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  Printer p(fifo);
  EXPECT_FALSE(p.Ready());
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_TRUE(p.Ready());
  EXPECT_TRUE(p.Write("ok\r\n"));
  char got[8] = {};
  EXPECT_EQ(read(reader, got, sizeof got), 4);
  EXPECT_STREQ(got, "ok\r\n");
  close(reader);
}

TEST(PrinterPort, ClosingDoesNotWaitForeverForTheCommand) {
  // A hang here (the test timing out) is the fault: closing waits a bounded time and goes.
  Printer p("|sleep 1000");
  EXPECT_TRUE(p.Write("text\r\n"));
}

TEST(PrintedReport, FullDiskShowsTheWaitAndEscGivesTheLinesUp) {
  // The printer goes on at Alt-P; its header cannot be written, so the wait flashes.
  Scenario s("<A-P><Snap wait><Esc><Snap after>",
             {.args = {"--printer", "/dev/full"}, .files = {}, .dirs = {}});
  EXPECT_NE(s.dir().Read("wait.txt").find(" PRINTER NOT READY, <ESC> TO CANCEL "),
            std::string::npos);
  EXPECT_EQ(s.dir().Read("after.txt").find("PRINTER NOT READY"), std::string::npos);
  EXPECT_TRUE(s.scriptUsedUp());
}

TEST(PrintedReport, LinesHeldBackAreWrittenOnceThePrinterTakesThem) {
  // A FIFO whose reader comes and goes stands for a printer that is switched off and on.
  TempDir dir;
  const std::string fifo = dir.file("lp");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  Printer p(fifo);
  EXPECT_FALSE(p.Write("first\r\n")) << "nobody reads yet";
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_TRUE(p.Ready()) << "the held line goes out";
  EXPECT_TRUE(p.Write("second\r\n"));
  char got[32] = {};
  EXPECT_EQ(read(reader, got, sizeof got), 15);
  EXPECT_STREQ(got, "first\r\nsecond\r\n");
  close(reader);
}

// ---- Reading outside files with a bound

TEST(BoundedRead, EveryKindOfFileEndsWithinTheLimit) {
  TempDir dir;
  dir.Write("small", "12345");
  dir.Write("big", std::string(11, 'x'));
  fs::create_directory(dir.file("adir"));
  ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
  struct Want {
    bool ok;
    const char* bytesOrWhy;
  };
  const test::Row<std::string, Want> cases[] = {
      {dir.file("small"), {true, "12345"}},
      {dir.file("big"), {false, "larger than 10 bytes"}},
      {"/dev/zero", {false, "larger than 10 bytes"}},
      {dir.file("adir"), {false, "Is a directory"}},
      {dir.file("missing"), {false, "No such file"}},
      {dir.file("fifo"), {true, ""}},  // nobody writes: empty, without waiting
  };
  test::ForEachCase(cases, [&](const auto& c) {
    std::string bytes, why;
    EXPECT_EQ(ReadFileBounded(c.input, 10, bytes, why), c.want.ok) << c.input;
    if (c.want.ok)
      EXPECT_EQ(bytes, c.want.bytesOrWhy) << c.input;
    else
      EXPECT_NE(why.find(c.want.bytesOrWhy), std::string::npos) << c.input << ": " << why;
  });
}

TEST(BoundedRead, KeyScriptThatNeverEndsIsRefused) {
  TempDir dir;
  const ProcessRun run = RunProgram(dir, {"--keys", "/dev/zero"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("larger than"), std::string::npos) << run.err;
}

TEST(BoundedRead, FilesOverTheirLimitAreRefusedWithTheCommandsMessage) {
  const std::string site = Lines({"4,0,0", " 1    5000.00000000    4000.00000000", "0 0 0"});
  // Text each reader would take but for its size: blanks after what it needs.
  auto over = [](std::string text, size_t limit) {
    text.resize(limit + 1, ' ');
    return text;
  };
  Settings azimuth;
  azimuth.AzToggle = true;
  struct Given {
    std::vector<std::pair<std::string, std::string>> files;
    std::string keys;
  };
  struct Want {
    bool reload;
    // on row 25
    const char* message;
    // on the frame afterwards
    const char* fileName;
  };
  const test::Case<Given, Want> cases[] = {
      {"coordinate file",
       {{{"SITE.QPF", over(site, kMaxJobFileBytes)}}, "<Enter><Enter><Snap m>"},
       {false, " QPF FILE NOT READ ", "              "}},
      {"layer file",
       {{{"SITE.QPF", site}, {"SITE.LAY", over("NET, 1 \r\n", kMaxJobFileBytes)}},
        "<Enter><Enter><Snap m>"},
       {false, " LAYER FILE NOT READ ", " SITE.QPF     "}},
      {"exchange file",
       {{{"PTS.ZVX", over("1,5000,4000,0,\r\n", kMaxExchangeBytes)}},
        "I<Enter><Enter><Enter><Snap m>"},
       {false, " IMPORT FILE NOT READ ", "              "}},
      {"cogo.ini",
       {{{"cogo.ini", over(FormatConfig(azimuth), 64 * 1024)}}, "<Snap m>"},
       {false, " COGO.INI NOT READ ", "              "}},
      {"plot.ini",
       {{{"plot.ini", over("0,0\r\n0,0\r\n1,BIG,3\r\n", 64 * 1024)}}, "<Snap m>"},
       {false, " PLOT.INI NOT READ ", "              "}},
      {"transfer file",
       {{{"zvtrnsfr.tmp", over("\r\nSITE.QPF\r\n", kMaxTransferBytes)}, {"SITE.QPF", site}},
        "<Snap m>"},
       {true, "", "              "}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    ScenarioOptions o;
    o.files = c.input.files;
    if (c.want.reload) o.args = {"/L"};
    Scenario s(c.input.keys, o);
    std::istringstream snap(s.dir().Read("m.txt"));
    std::string row;
    for (int r = 1; r <= 25 && std::getline(snap, row); ++r) {
    }
    if (*c.want.message) {
      EXPECT_EQ(row.find(c.want.message), 0u) << c.name << ": " << row;
    }
    EXPECT_EQ(s.cells(2, 34, 14), c.want.fileName);
    EXPECT_EQ(s.cells(25, 41, 1), " ") << c.name << ": no setting of the refused file";
  });
}

TEST(BoundedRead, PlotPictureOfAFileThatNeverEndsOrIsTooLarge) {
  TempDir dir;
  std::ofstream(dir.file("BIG.QPF"));
  fs::resize_file(dir.file("BIG.QPF"), kMaxJobFileBytes + 1);
  const test::Row<std::string, const char*> cases[] = {{"/dev/zero", "not a plain file"},
                                                       {"BIG.QPF", "larger than"}};
  test::ForEachCase(cases, [&](const auto& c) {
    const ProcessRun run = RunProgram(dir, {"--plot-png", "out.png", c.input});
    EXPECT_EQ(run.status, 2) << c.input;
    EXPECT_NE(run.err.find(c.want), std::string::npos) << c.input << ": " << run.err;
    EXPECT_FALSE(fs::exists(dir.file("out.png"))) << c.input;
  });
}

// ---- Running out of memory

#if defined(__SANITIZE_ADDRESS__)
#define PLATRIX_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PLATRIX_ASAN 1
#endif
#endif

TEST(OutOfMemory, IsAMessageAndStatusOneNotAnAbort) {
#ifdef PLATRIX_ASAN
  GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
#else
  // The largest key script taken, in a process allowed far less memory than it needs.
  TempDir dir;
  dir.Write("keys.txt", std::string((4u << 20) - 16, 'a'));
  const std::string command = "cd '" + dir.path() + "' && ulimit -v 200000 && exec '" +
                              PLATRIX_BINARY + "' --keys keys.txt --snap-dir . 2>err.txt";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(dir.Read("err.txt"), "platrix: out of memory\n");
#endif
}

}  // namespace
}  // namespace platrix::test
