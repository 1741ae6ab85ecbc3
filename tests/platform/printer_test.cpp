#include "platform/printer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "scenario.h"

namespace platrix {
namespace {

namespace fs = std::filesystem;

// Report text as the program prints it: code page 437 letters and frames, a line end, a page.
const std::string kReport = "\x82t\xf8 \xc9\xcd\xbb\r\n\f";
const std::string kReportUtf8 = "ét° ╔═╗\r\n\f";

TEST(Printer, FileDestinationGetsUtf8AndFormFeedsAppended) {
  test::TempDir tmp;
  tmp.Write("REPORT.PRN", "earlier run\r\n");
  {
    Printer p(tmp.file("REPORT.PRN"));
    EXPECT_TRUE(p.Ready());
    EXPECT_TRUE(p.Write(kReport));
  }
  {
    Printer p(tmp.file("REPORT.PRN"));
    EXPECT_TRUE(p.Write("next\r\n"));
  }
  EXPECT_EQ(tmp.Read("REPORT.PRN"), "earlier run\r\n" + kReportUtf8 + "next\r\n");
}

TEST(Printer, UnwritableDestinationIsNotReady) {
  test::TempDir tmp;
  fs::create_directory(tmp.file("adir"));
  for (const std::string& dest : {tmp.file("missing/REPORT.PRN"), tmp.file("adir"),
                                  std::string("|"), std::string("|platrix-no-such-command x")}) {
    Printer p(dest);
    EXPECT_FALSE(p.Ready()) << dest;
    EXPECT_FALSE(p.Write("text\r\n")) << dest;
  }
}

TEST(Printer, BecomesReadyWhenTheDestinationIsPutRight) {
  test::TempDir tmp;
  Printer p(tmp.file("later/REPORT.PRN"));
  EXPECT_FALSE(p.Ready());
  fs::create_directory(tmp.file("later"));
  EXPECT_TRUE(p.Ready());
  EXPECT_TRUE(p.Write("ok\r\n"));
  p.Flush();
  EXPECT_EQ(tmp.Read("later/REPORT.PRN"), "ok\r\n");
}

TEST(Printer, CommandDestinationGetsTheBytesWithoutAShell) {
  test::TempDir tmp;
  // Blanks separate the arguments; ">" and ";" are just characters of a file name.
  const std::string dest = "|tee  " + tmp.file("one") + " " + tmp.file("two>x;y");
  {
    Printer p(dest);
    EXPECT_TRUE(p.Ready());
    EXPECT_TRUE(p.Write(kReport));
    EXPECT_TRUE(p.Write("second line\r\n"));
  }  // closing the printer ends the command's input and waits for it
  EXPECT_EQ(tmp.Read("one"), kReportUtf8 + "second line\r\n");
  EXPECT_EQ(tmp.Read("two>x;y"), kReportUtf8 + "second line\r\n");
  EXPECT_FALSE(fs::exists(tmp.file("two")));
}

}  // namespace
}  // namespace platrix
