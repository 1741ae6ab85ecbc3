// Linefeed, print Note and page Up on a headless console with a printer file.
#include "commands/utility/papercmds.h"

#include <gtest/gtest.h>

#include "cases.h"
#include "utility_fixture.h"

namespace platrix {
namespace {

using PaperRun = test::UtilityRun;

constexpr const char* kHeader =
    " PLATRIX output, date: 12-22-2026, time:  2:05:00 PM, FILE NOT YET LOADED\n\n";

TEST_F(PaperRun, LinefeedScrollsPrintsAnEmptyLineAndReopensTheMenu) {
  struct Want {
    const char* printed;
    int after;
  };
  const test::Row<int, Want> cases[] = {
      {62, {"\n", 63}},
      {63,
       {"\f\n PLATRIX output, date: 12-22-2026, time:  2:05:00 PM, FILE NOT YET LOADED\n\n\n", 3}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Start("");
    Printer();
    app->report.LineCount = static_cast<int16_t>(c.input);
    app->con.PutTextAt("LAST", 19, 2, 3);
    Run(13);
    ASSERT_TRUE(returned);
    EXPECT_EQ(Work(18), "LAST");
    EXPECT_EQ(Work(19), "");
    EXPECT_EQ(app->loop.ReopenMenu, 6);
    EXPECT_EQ(Printed(), c.want.printed) << c.input;
    EXPECT_EQ(app->report.LineCount, c.want.after);
  });
}

TEST_F(PaperRun, NoteShownAndPrintedBetweenEmptyLines) {
  const test::Row<int, bool> cases[] = {{59, false}, {60, true}};
  test::ForEachCase(cases, [&](const auto& c) {
    Start("Lot 12, north line<Enter>");
    Printer();
    app->report.LineCount = static_cast<int16_t>(c.input);
    Run(14);
    ASSERT_TRUE(returned);
    EXPECT_EQ(Work(19), "Lot 12, north line");
    EXPECT_EQ(Printed(), std::string(c.want ? std::string("\f\n") + kHeader : "") +
                             "\n Lot 12, north line \n\n")
        << c.input;
    EXPECT_EQ(app->report.LineCount, c.want ? 5 : 62);
    EXPECT_EQ(app->loop.ModeTitle, "PRINT NOTE");
    EXPECT_EQ(app->loop.KeyHint, "");
    EXPECT_EQ(Row(22), "");
    EXPECT_EQ(app->loop.ReopenMenu, 0);
  });
}

TEST_F(PaperRun, NoteEmptyOrLeftWithEsc) {
  Start("<Esc>");
  Printer();
  Run(14);
  ASSERT_TRUE(returned);
  EXPECT_EQ(Printed(), "");
  EXPECT_EQ(app->report.LineCount, 2);

  Start("<Enter>");
  Printer();
  Run(14);
  EXPECT_EQ(Printed().substr(0, 2), "\n ") << "an empty note is a note";
  EXPECT_EQ(app->report.LineCount, 5);
}

TEST_F(PaperRun, NoteTakesAnyTextUpToItsWidth) {
  const std::string long70(70, 'x');
  Start("a+b=c (3/4) " + long70 + "<Enter>");
  Run(14);
  ASSERT_TRUE(returned);
  EXPECT_EQ(Work(19), "a+b=c (3/4) " + std::string(55, 'x'));
}

TEST_F(PaperRun, PageUpClearsTheWorkAreaAndStartsAPageOnlyWithThePrinterOn) {
  for (bool printer : {false, true}) {
    Start("");
    if (printer) Printer();
    app->report.LineCount = 40;
    for (int r = 3; r <= 19; ++r) app->con.PutTextAt("TEXT", r, 2, 3);
    Run(15);
    ASSERT_TRUE(returned);
    for (int r = 3; r <= 19; ++r) EXPECT_EQ(Work(r), "") << r;
    EXPECT_EQ(Printed(), printer ? std::string("\f\n") + kHeader : "");
    EXPECT_EQ(app->report.LineCount, printer ? 2 : 40);
  }
}

}  // namespace
}  // namespace platrix
