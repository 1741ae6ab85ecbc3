// Result lines on the screen and on paper, the report header and the paging rules.
#include "app/report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "app_fixture.h"
#include "cases.h"
#include "main/shell.h"
#include "platform/headless.h"

namespace platrix {
namespace {

// An App on a headless console whose printer is a file in a scratch directory.
struct Report : ::testing::Test, test::AppOnScript<> {
  void SetUp() override { Start(""); }

  void Start(const std::string& keys, const std::string& printer = "REPORT.PRN",
             std::tm start = Clock(2026, 12, 22, 15, 0)) {
    test::AppSetup setup;
    setup.printer = printer;
    setup.frontend.start = start;
    StartApp(keys, setup);
    app->settings.AnglPrec = 1;
    app->settings.DistPrec = 2;
  }

  static std::tm Clock(int year, int month, int day, int hour, int minute) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    return t;
  }

  void Point(int n, double north, double east, float elev, const std::string& desc, int layer = 1) {
    app->store.SetCoordinates(n, north, east);
    app->store.PointTable[n].Elevation = elev;
    app->store.SetDescription(n, desc);
    app->store.PointTable[n].Layer = static_cast<int16_t>(layer);
    app->store.CurPt = n;
  }

  std::string Printed() {
    con->PrinterPort().Flush();
    return tmp.Read("REPORT.PRN");
  }
  // The work-area part of a row.
  std::string Work(int r) const { return con->RowText(r).substr(1, 78); }
  static std::string Pad78(const std::string& s) { return s + std::string(78 - s.size(), ' '); }
};

TEST_F(Report, WorkedCourseAndCoordinateLineOnScreenAndPaper) {
  app->settings.PrToggle = true;
  ShowCourse(*app, 1, 45.3015, 123.45);
  Point(12, 5000, 5000, 100, "IP");
  ShowPoint(*app);
  const std::string course = "    NE  45.3015    123.45";
  const std::string point =
      "  12 - - - - - - - - - - - N   5000.00,   E   5000.00    100.00   IP          ";
  EXPECT_EQ(Work(18), Pad78(course));
  EXPECT_EQ(Work(19), point);
  EXPECT_EQ(Printed(), " " + course + "\n " + point + "\n");
  EXPECT_EQ(app->report.LineCount, 2);
}

TEST_F(Report, CoordinateLineAtEachDistancePrecision) {
  // The want, fields: after the number and the note
  const test::Row<int, const char*> cases[] = {
      {1, "N   5000.0,    E   5000.0     100.0    IP          "},
      {2, "N   5000.00,   E   5000.00    100.00   IP          "},
      {3, "N   5000.000,  E   5000.000   100.000  IP          "},
      {4, "N   5000.0000, E   5000.0000  100.0000 IP          "},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    app->settings.DistPrec = static_cast<int16_t>(c.input);
    Point(12, 5000, 5000, 100, "IP");
    ShowPoint(*app);
    EXPECT_EQ(Work(19), std::string("  12 ") + kRestingNote + c.want) << c.input;
  });
}

TEST_F(Report, CourseAtEachPrecision) {
  struct Given {
    int anglPrec, distPrec;
  };
  const test::Row<Given, const char*> cases[] = {
      {{1, 2}, "    NE  45.3015    123.45"},
      {{2, 2}, "    NE  45.30150    123.45"},
      {{1, 4}, "    NE  45.3015    123.4500"},
      {{2, 1}, "    NE  45.30150    123.5"},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    app->settings.AnglPrec = static_cast<int16_t>(c.input.anglPrec);
    app->settings.DistPrec = static_cast<int16_t>(c.input.distPrec);
    ShowCourse(*app, 1, 45.3015, 123.45);
    EXPECT_EQ(Work(19), Pad78(c.want)) << c.input.anglPrec << "/" << c.input.distPrec;
  });
}

TEST_F(Report, BearingsAreRoundedSoSixtySecondsNeverShow) {
  app->settings.PrToggle = true;
  ShowBearing(*app, 2, 45.305970);
  EXPECT_EQ(Work(19), Pad78("    SE  45.3100"));
  app->settings.AnglPrec = 2;
  ShowBearing(*app, 2, 45.305970);
  EXPECT_EQ(Work(19), Pad78("    SE  45.30597"));
  EXPECT_EQ(Printed(), "     SE  45.3100\n     SE  45.30597\n");
}

TEST_F(Report, LabelsFollowTheAzimuthToggle) {
  app->cogo.CurCode = 3;
  app->cogo.CurBearing = 45.3;
  app->cogo.CurAzimuth = 225.5;
  ShowCurrentCourse(*app, 10);
  EXPECT_EQ(Work(19), Pad78("    SW  45.3000     10.00"));
  ShowBearing(*app, 7, 90);
  EXPECT_EQ(Work(19), Pad78("    AR  90.0000"));
  app->settings.AzToggle = true;
  ShowCurrentCourse(*app, 10);
  EXPECT_EQ(Work(19), Pad78("    NA 225.3000     10.00"));
  ShowBearing(*app, 4, 10);
  EXPECT_EQ(Work(19), Pad78("    NW  10.0000")) << "only code 1 reads NA";
}

TEST_F(Report, RadialInverseLinesStartWithRad) {
  app->settings.PrToggle = true;
  ShowCourse(*app, 1, 45.3015, 123.45, true);
  EXPECT_EQ(Work(19), Pad78("RAD NE  45.3015    123.45"));
  EXPECT_EQ(Printed(), " RAD NE  45.3015    123.45\n");
}

TEST_F(Report, ZenithIsShownAsTyped) {
  app->settings.PrToggle = true;
  ShowZenith(*app, 89.59597, 100);
  EXPECT_EQ(Work(19), Pad78("    ZA  89.5960    100.00")) << "RoundDms would make it 90.0000";
  EXPECT_EQ(Printed(), "     ZA  89.5960    100.00\n");
}

TEST_F(Report, TitleLine) {
  app->settings.PrToggle = true;
  ShowTitle(*app, "TRAVERSE");
  EXPECT_EQ(Work(19), Pad78("TRAVERSE"));
  EXPECT_EQ(Printed(), " TRAVERSE\n");
}

TEST_F(Report, ElevationColumn) {
  Point(3, 1000, 2000, 0, "");
  ShowPoint(*app);
  EXPECT_EQ(Work(19).substr(56, 10), std::string(10, ' ')) << "no elevation";
  Point(4, 1000, 2000, -5.5f, "");
  ShowPoint(*app);
  EXPECT_EQ(Work(19).substr(56, 10), "  -5.50   ");
}

TEST_F(Report, TenMillionNorthingOverflowsWithPercent) {
  app->settings.DistPrec = 4;
  app->settings.PrToggle = true;
  Point(7, 12345678.9, 5000, 0, "ABCDEFGHIJKL");
  con->PutTextAt("|", 19, 80, 3);
  ShowPoint(*app);
  const std::string line = std::string("   7 ") + kRestingNote + "N%12345678.9000, E   5000.0000 " +
                           std::string(10, ' ') + "ABCDEFGHIJKL";
  EXPECT_EQ(Printed(), " " + line + "\n") << "paper gets the whole line";
  EXPECT_EQ(Work(19), line.substr(0, 78)) << "the screen stops at the frame";
  EXPECT_EQ(con->At(19, 80).ch, '|') << "the frame column is left alone";
}

TEST_F(Report, PointNumberInItsLayerColour) {
  Point(12, 5000, 5000, 0, "", 3);
  ShowPoint(*app);
  EXPECT_EQ(con->At(19, 2).attr, 11);
  EXPECT_EQ(con->At(19, 5).attr, 11);
  EXPECT_EQ(con->At(19, 7).attr, app->colours().TextColour);
}

TEST_F(Report, NoteIsForOneLine) {
  Point(12, 5000, 5000, 0, "");
  ShowPointWithNote(*app, "Setup Point");
  EXPECT_EQ(Work(19).substr(5, 22), "Setup Point           ");
  EXPECT_EQ(app->report.PointNote, kRestingNote);
}

TEST_F(Report, WorkAreaScrollsUpOneLinePerResult) {
  con->PutTextAt("X", 3, 2, 3);
  con->PutTextAt("FRAME", 20, 2, 3);
  ShowTitle(*app, "FIRST");
  ShowTitle(*app, "SECOND");
  EXPECT_EQ(Work(18), Pad78("FIRST"));
  EXPECT_EQ(Work(19), Pad78("SECOND"));
  EXPECT_EQ(Work(3), std::string(78, ' ')) << "the top line scrolled away";
  EXPECT_EQ(con->RowText(20).substr(1, 5), "FRAME") << "below the work area is untouched";
}

TEST_F(Report, PrinterOffPrintsNothing) {
  ShowTitle(*app, "INVERSE");
  EXPECT_EQ(Printed(), "");
  EXPECT_EQ(app->report.LineCount, 0);
}

TEST(HeaderLine, TwelveHourClock) {
  struct Given {
    int hour, minute, second;
    const char* file;
  };
  const test::Row<Given, const char*> cases[] = {
      {{0, 30, 0, ""}, " PLATRIX output, date: 03-07-2026, time:  0:30:00 AM, FILE NOT YET LOADED"},
      {{11, 59, 59, ""},
       " PLATRIX output, date: 03-07-2026, time:  11:59:59 AM, FILE NOT YET LOADED"},
      {{12, 5, 0, "LOT12.QPF"},
       " PLATRIX output, date: 03-07-2026, time:  12:05:00 PM, FILE: LOT12.QPF"},
      {{15, 0, 9, "A.QPF"}, " PLATRIX output, date: 03-07-2026, time:  3:00:09 PM, FILE: A.QPF"},
      {{23, 0, 0, ""},
       " PLATRIX output, date: 03-07-2026, time:  11:00:00 PM, FILE NOT YET LOADED"},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    EXPECT_EQ(HeaderLine(3, 7, 2026, c.input.hour, c.input.minute, c.input.second, c.input.file),
              c.want)
        << c.input.hour;
  });
}

TEST_F(Report, HeaderFromTheClock) {
  Start("", "REPORT.PRN", Clock(2026, 1, 2, 0, 30));
  app->store.CurFile = "JOB.QPF";
  PrintHeader(*app);
  EXPECT_EQ(Printed(), " PLATRIX output, date: 01-02-2026, time:  0:30:00 AM, FILE: JOB.QPF\n\n");
  EXPECT_EQ(app->report.LineCount, 2);
  EXPECT_FALSE(app->report.HeaderPending);
}

// What the printer got after LineCount was set to `before` and one block was printed.
struct PageCase {
  const char* name;
  int before;
  bool newPage;
  int after;
};

TEST_F(Report, PagingThresholds) {
  const std::string header =
      "\f\n PLATRIX output, date: 12-22-2026, time:  3:00:00 PM, FILE NOT YET LOADED\n\n";
  struct Kind {
    const char* name;
    std::function<void(App&)> print;
    std::string lines;
    std::vector<PageCase> cases;
  } kinds[] = {
      {"line",
       [](App& a) { ShowTitle(a, "T"); },
       " T\n",
       {{"at 62", 62, false, 63}, {"above 62", 63, true, 3}}},
      {"curve",
       [](App& a) {
         PrintBlock(a, {"c1", "c2"}, kCurvePageAfter, false);
       },
       "c1\nc2\n",
       {{"at 61", 61, false, 63}, {"above 61", 62, true, 4}}},
      {"area",
       [](App& a) {
         PrintBlock(a, {"", " AREA", ""}, kAreaPageAfter);
       },
       "\n AREA\n\n",
       {{"at 59", 59, false, 62}, {"at 60", 60, true, 5}}},
  };
  for (const auto& k : kinds) {
    for (const auto& c : k.cases) {
      Start("");
      app->settings.PrToggle = true;
      app->report.LineCount = static_cast<int16_t>(c.before);
      k.print(*app);
      EXPECT_EQ(Printed(), (c.newPage ? header : "") + k.lines) << k.name << " " << c.name;
      EXPECT_EQ(app->report.LineCount, c.after) << k.name << " " << c.name;
    }
  }
}

TEST_F(Report, APageHoldsSixtyOneResultLines) {
  app->settings.PrToggle = true;
  PrintHeader(*app);
  for (int i = 0; i < 61; ++i) ShowTitle(*app, "L");
  EXPECT_EQ(Printed().find('\f'), std::string::npos);
  ShowTitle(*app, "NEXT");
  const std::string out = Printed();
  const std::string tail = "FILE NOT YET LOADED\n\n NEXT\n";
  ASSERT_GE(out.size(), tail.size());
  EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
  EXPECT_NE(out.find("\f\n PLATRIX output"), std::string::npos);
  EXPECT_EQ(app->report.LineCount, 3);
}

TEST_F(Report, EscAtThePrinterWaitDropsOnlyThatLine) {
  Start("<Esc>", "later/REPORT.PRN");
  app->settings.PrToggle = true;
  app->report.LineCount = 10;
  ShowTitle(*app, "ONE");
  EXPECT_EQ(Work(19), Pad78("ONE")) << "the screen line is written all the same";
  EXPECT_EQ(app->report.LineCount, 10);
  EXPECT_TRUE(app->settings.PrToggle);
  std::filesystem::create_directory(tmp.file("later"));
  ShowTitle(*app, "TWO");
  con->PrinterPort().Flush();
  EXPECT_EQ(tmp.Read("later/REPORT.PRN"), " TWO\n");
  EXPECT_EQ(app->report.LineCount, 11);
}

TEST(MeasureCurve, HalfCircleAndQuarter) {
  // Independent values with pi = 3.141592654.
  CurveMeasures half = MeasureCurve(180, 50);
  EXPECT_NEAR(half.chord, 100.0, 1e-6);
  EXPECT_NEAR(half.arc, 157.0796327, 1e-6);
  EXPECT_EQ(half.tangent, 99999.999);
  CurveMeasures quarter = MeasureCurve(90, 100);
  EXPECT_NEAR(quarter.chord, 141.4213562, 1e-6);
  EXPECT_NEAR(quarter.arc, 157.0796327, 1e-6);
  EXPECT_NEAR(quarter.tangent, 100.0, 1e-6);
}

TEST_F(Report, CurveBlockOfAHalfCircle) {
  app->settings.PrToggle = true;
  app->settings.LinesToggle = true;
  Point(20, 5000, 5000, 0, "PC");
  Point(21, 5000, 5050, 0, "RP");
  Point(22, 5000, 5100, 0, "EC");
  ShowCurve(*app, " TO THE RIGHT", 180, 50, 20, 21, 22);
  const std::string first = "CURVE: DELTA = 180.0000 TO THE RIGHT, RADIUS =     50.00";
  const std::string second = "ARC =    157.08, TAN = 100000.00, CHORD =    100.00";
  EXPECT_EQ(Work(16), Pad78("    " + first));
  EXPECT_EQ(Work(17), Pad78(std::string(11, ' ') + second));
  EXPECT_EQ(Work(18).substr(0, 27), "  21 Radius Point          ");
  EXPECT_EQ(Work(19).substr(0, 27), "  22 End Curve             ");
  const std::string block = "     " + first + "\n            " + second + "\n";
  const std::string out = Printed();
  EXPECT_EQ(out.substr(0, block.size()), block);
  EXPECT_NE(out.find("\n   21 Radius Point "), std::string::npos);
  EXPECT_NE(out.find("\n   22 End Curve "), std::string::npos);
  EXPECT_EQ(app->report.LineCount, 4);
  EXPECT_EQ(app->store.CurPt, 22);
  EXPECT_EQ(app->report.PointNote, kRestingNote);
  EXPECT_TRUE(app->store.HasCurve(22, 21, 20));
}

TEST_F(Report, CurveIsAddedOnlyWithTheLinesToggle) {
  Point(20, 5000, 5000, 0, "");
  Point(21, 5000, 5100, 0, "");
  Point(22, 5100, 5100, 0, "");
  ShowCurve(*app, " TO THE LEFT", 90, 100, 20, 21, 22);
  EXPECT_FALSE(app->store.HasCurve(20, 21, 22));
  EXPECT_EQ(Work(16), Pad78("    CURVE: DELTA =  90.0000 TO THE LEFT, RADIUS =    100.00"));
  EXPECT_EQ(Work(17),
            Pad78(std::string(11, ' ') + "ARC =    157.08, TAN =    100.00, CHORD =    141.42"));
  EXPECT_EQ(Work(18).substr(0, 5), "  21 ");
}

}  // namespace
}  // namespace platrix
