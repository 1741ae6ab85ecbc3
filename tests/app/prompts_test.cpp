// The shared prompt sequences and the store operations that talk to the user, each run on an
// App over a headless console with a key script.
#include "app/prompts.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/storedialogs.h"
#include "app_fixture.h"
#include "cases.h"
#include "main/shell.h"
#include "platform/headless.h"

namespace platrix {
namespace {

struct Prompts : ::testing::Test, test::AppOnScript<> {
  std::vector<std::string> messages;  // row 25 each time the status line is put back
  bool ended = false;                 // the script ran out while a field waited

  void Start(const std::string& keys) {
    StartApp(keys);
    app->ui.showStatus = [this] {
      messages.push_back(con->RowText(25));
      app->ShowStatus();
    };
    app->loop.KeyHint = " <F10=ViewPlot>";
    Point(1, 1000, 1000);
    Point(3, 997, 1004);
    app->store.CurPt = 0;
    messages.clear();
  }

  void Point(int n, double north, double east) { app->store.StorePoint(n, north, east, false, ""); }

  template <typename F>
  void Run(F f) {
    try {
      f();
    } catch (const ScriptEnded&) {
      ended = true;
    }
  }

  PointTriple RunTriple(int16_t mode) {
    app->loop.CmdMode = mode;
    PointTriple t;
    Run([&] { t = EnterPointTriple(*app); });
    return t;
  }

  bool Shown(std::string_view message) const {
    for (const auto& m : messages)
      if (m.compare(0, message.size(), message) == 0) return true;
    return false;
  }
  std::string Cells(int r, int c, int n) const { return con->RowText(r).substr(c - 1, n); }
  std::string Snap(const std::string& name, int r) const {
    std::string all = tmp.Read(name + ".txt");
    size_t pos = 0;
    for (int i = 1; i < r; ++i) pos = all.find('\n', pos) + 1;
    return all.substr(pos, all.find('\n', pos) - pos);
  }
};

TEST_F(Prompts, EnterExistingPoint) {
  struct Want {
    Exit status;
    const char* text;
    // " POINT DOES NOT EXIST " was shown
    bool noPoint;
    int tones;
  };
  const test::Case<const char*, Want> cases[] = {
      {"an existing point", "1<Enter>", {Exit::Accept, "1", false, 0}},
      {"trailing blanks go", "<Right>1<Enter>", {Exit::Accept, "1", false, 0}},
      {"a missing point, then another", "2<Enter>3<Enter>", {Exit::Accept, "3", true, 1}},
      {"above MaxPts beeps", "101<Enter>1<Enter>", {Exit::Accept, "1", false, 1}},
      {"0 and empty stay open", "0<Enter><Enter>1<Enter>", {Exit::Accept, "1", false, 0}},
      {"Esc", "<Esc>", {Exit::Esc, "", false, 0}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Start(c.input);
    con->Locate(21, 30);
    std::string text;
    Exit status = Exit::Back;
    Run([&] { status = EnterExistingPoint(*app, text); });
    EXPECT_FALSE(ended);
    EXPECT_EQ(status, c.want.status);
    if (c.want.status == Exit::Accept) {
      EXPECT_EQ(text, c.want.text);
    }
    EXPECT_EQ(Shown(kNoPointMessage), c.want.noPoint);
    EXPECT_EQ(con->ToneCount(), c.want.tones);
  });
}

TEST_F(Prompts, EnterExistingPointReopensEmptyAtTheSamePlace) {
  Start("2<Enter><Right><Snap again><Left>1<Enter>");
  con->Locate(21, 30);
  std::string text = "9";
  Run([&] { EnterExistingPoint(*app, text); });
  EXPECT_EQ(Snap("again", 21).substr(29, 4), "    ") << "the missing number is cleared";
  EXPECT_EQ(Cells(21, 30, 4), "1   ");
}

TEST_F(Prompts, ConfirmOverwrite) {
  struct Given {
    const char* keys;
    int point;
  };
  const test::Case<Given, Exit> cases[] = {
      {"Enter takes the default Y", {"<Snap q><Enter>", 1}, Exit::Accept},
      {"y", {"<Snap q>y", 1}, Exit::Accept},
      {"n refuses", {"<Snap q>n", 1}, Exit::Esc},
      {"Esc refuses too", {"<Snap q><Esc>", 1}, Exit::Esc},
      {"Up asks again", {"<Snap q><Up>n", 1}, Exit::Esc},
      {"a free number asks nothing", {"", 2}, Exit::Accept},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Start(c.input.keys);
    Exit status = Exit::Accept;
    Run([&] { ConfirmOverwrite(*app, std::to_string(c.input.point), status); });
    EXPECT_FALSE(ended);
    EXPECT_EQ(status, c.want);
    if (c.input.point == 1) {
      EXPECT_EQ(Snap("q", 25).substr(0, 30), " OVERWRITE EXISTING POINT?  Y ");
      EXPECT_EQ(con->ToneCount(), 1);
      EXPECT_EQ(Cells(25, 33, 8), "Toggles:") << c.name << ": the status line is back";
    } else {
      EXPECT_EQ(con->ToneCount(), 0);
    }
  });
}

TEST_F(Prompts, StorePointForUsesTheTypedDescriptionOnlyWithTheToggle) {
  Start("");
  app->store.SetDescription(1, "OLD");
  app->store.CurLayer = 4;
  app->cogo.LastDescr = "NEW";
  EXPECT_TRUE(StorePointFor(*app, 1, 500, 600));
  EXPECT_EQ(app->store.PointTable[1].Description, "OLD         ");
  EXPECT_EQ(app->store.PointTable[1].Layer, 4);
  EXPECT_EQ(app->store.CurPt, 1);
  app->settings.DescToggle = true;
  EXPECT_TRUE(StorePointFor(*app, 7, 500, 600));
  EXPECT_EQ(app->store.PointTable[7].Description, "NEW         ");
  EXPECT_EQ(app->store.HighPt, 7);
  EXPECT_FALSE(StorePointFor(*app, 101, 500, 600));
}

TEST(CleanDescription, LeadingQuotesAndTrailingBlanks) {
  const std::pair<const char*, const char*> cases[] = {
      {"\"\"IP", "IP"}, {"IP\"", "IP\""}, {"\"A\"B  ", "A\"B"}, {"\"\"", ""}, {"   ", ""}, {"", ""},
  };
  for (const auto& [typed, kept] : cases) EXPECT_EQ(CleanDescription(typed), kept) << typed;
}

TEST_F(Prompts, BearingFromPointTyped) {
  Start("6<Snap code>2<Enter>45.3015<Enter>");
  BearingEntry b;
  Run([&] { b = EnterBearingFromPoint(*app, 21, 12); });
  EXPECT_EQ(b.status, Exit::Accept);
  EXPECT_EQ(b.code, 2);
  EXPECT_DOUBLE_EQ(b.bearing, 45.3015);
  EXPECT_NEAR(b.azimuth, 134.4958333333, 1e-9);
  EXPECT_EQ(Snap("code", 21).substr(0, 40), "Bearing FROM Point #: 12   Angle Code:  ");
  EXPECT_EQ(Snap("code", 25).substr(0, 28), " <F1=Help> <F10=ViewPlot>   ");
  EXPECT_EQ(con->ToneCount(), 1) << "6 is no code here";
  EXPECT_EQ(Cells(21, 43, 16), "Angle: 45.3015  ");
}

// The bearing field takes the codes 1-5 only: the turned angles, 0 and anything but a digit
// beep.
TEST_F(Prompts, BearingFromPointRefusesOtherCodes) {
  Start("67890-A<Snap code>3<Enter>10<Enter>");
  BearingEntry b;
  Run([&] { b = EnterBearingFromPoint(*app, 21, 1); });
  EXPECT_FALSE(ended);
  EXPECT_EQ(b.status, Exit::Accept);
  EXPECT_EQ(b.code, 3);
  EXPECT_EQ(con->ToneCount(), 7);
  EXPECT_EQ(Snap("code", 21).substr(27, 14), "Angle Code:   ") << "nothing was taken";
}

// F1 in an angle-code field lists exactly the codes that field takes.
TEST_F(Prompts, AngleCodeHelpListsTheCodesOfTheField) {
  struct Given {
    const char* keys;
    std::function<void(App&)> field;
  };
  struct Want {
    // codes 6-9 are listed
    bool turns;
    // "-" and 0 are listed
    bool curve;
  };
  const test::Case<Given, Want> cases[] = {
      {"bearing from a point",
       {"<F1><Snap help>x2<Enter>10<Enter>", [](App& a) { EnterBearingFromPoint(a, 21, 1); }},
       {false, false}},
      {"traverse",
       {"<F1><Snap help>x1<Enter>",
        [](App& a) { EnterAngleCode(a, 21, 1, "Enter Angle Code: ", kTraverseCodes); }},
       {true, true}},
      {"sideshot",
       {"<F1><Snap help>x1<Enter>",
        [](App& a) { EnterAngleCode(a, 21, 1, "FS Angle Code: ", kShotCodes); }},
       {true, false}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Start(c.input.keys);
    Run([&] { c.input.field(*app); });
    EXPECT_FALSE(ended);
    EXPECT_NE(Snap("help", 6).find(" ANGLE CODES "), std::string::npos);
    EXPECT_NE(Snap("help", 11).find("<5> = Recall Brg"), std::string::npos);
    EXPECT_EQ(Snap("help", 11).find("<9> = Defl. Right") != std::string::npos, c.want.turns);
    EXPECT_EQ(Snap("help", 12).find("<-> = Curve         <0> = Cur. Bearing") != std::string::npos,
              c.want.curve);
    EXPECT_EQ(con->ToneCount(), 0) << c.name << ": the key closing the help is not typed";
  });
}

TEST_F(Prompts, BearingFromPointRecalled) {
  // From 1 to 3: 3 south and 4 east, S 53 07' 48.4" E.
  Start("5<Enter>1<Enter>3<Enter>");
  BearingEntry b;
  Run([&] { b = EnterBearingFromPoint(*app, 21, 1); });
  EXPECT_EQ(b.status, Exit::Accept);
  EXPECT_EQ(b.code, 2);
  EXPECT_NEAR(b.bearing, 53.0748368450, 1e-9);
  EXPECT_NEAR(b.azimuth, 126.8698976528, 1e-9);
  EXPECT_EQ(Cells(21, 28, 36), "Angle Code: 2        Angle:  53.0748");
  EXPECT_EQ(Cells(22, 1, 80), std::string(80, ' '));
}

TEST_F(Prompts, BearingFromPointEscapes) {
  const test::Case<const char*, Exit> cases[] = {
      {"Esc at the code", "<Esc>", Exit::Esc},
      {"Esc at the angle starts again", "1<Enter><Esc><Snap again>4<Enter>10<Enter>", Exit::Accept},
      {"Esc in the recall starts again", "5<Enter><Esc><Snap again>4<Enter>10<Enter>",
       Exit::Accept},
      {"Esc at the recall's second point asks the first again",
       "5<Enter>1<Enter><Esc><Snap again>1<Enter>3<Enter>", Exit::Accept},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Start(c.input);
    BearingEntry b;
    Run([&] { b = EnterBearingFromPoint(*app, 21, 1); });
    EXPECT_FALSE(ended);
    EXPECT_EQ(b.status, c.want);
    if (c.want == Exit::Esc) {
      EXPECT_EQ(Cells(21, 1, 80), std::string(80, ' '));
    }
  });
  Start("5<Enter>1<Enter><Esc><Snap again>1<Enter>3<Enter>");
  Run([&] { EnterBearingFromPoint(*app, 21, 1); });
  EXPECT_EQ(Snap("again", 22).substr(0, 34), "Recall Bearing FROM Point #:      ")
      << "the first point is asked again";
}

// Starting again after an Esc deeper in: the angle prompt and the recall's row are wiped and
// the code is asked afresh.
TEST_F(Prompts, BearingFromPointStartsAgainOnACleanRow) {
  const char* const keys[] = {
      "1<Enter><Esc><Snap again>4<Enter>10<Enter>",
      "5<Enter><Esc><Snap again>4<Enter>10<Enter>",
      "5<Enter>1<Enter><Esc><Esc><Snap again>4<Enter>10<Enter>",
  };
  for (const char* k : keys) {
    Start(k);
    Run([&] { EnterBearingFromPoint(*app, 21, 1); });
    EXPECT_FALSE(ended) << k;
    EXPECT_EQ(Snap("again", 21), "Bearing FROM Point #: 1    Angle Code:" + std::string(42, ' '))
        << k;
    EXPECT_EQ(Snap("again", 22), std::string(80, ' ')) << k;
    EXPECT_EQ(Snap("again", 25).substr(0, 11), " <F1=Help> ") << k;
  }
}

TEST_F(Prompts, DistanceFromPoint) {
  Start("<Enter>123.5<Enter>");
  DistanceEntry d;
  Run([&] { d = EnterDistanceFromPoint(*app, 21, 12); });
  EXPECT_EQ(d.status, Exit::Accept);
  EXPECT_DOUBLE_EQ(d.distance, 123.5);
  EXPECT_EQ(Cells(21, 1, 37), "Distance FROM Point # 12 : 123.5     ");

  Start("<Esc>");
  Run([&] { d = EnterDistanceFromPoint(*app, 21, 12); });
  EXPECT_EQ(d.status, Exit::Esc);
  EXPECT_EQ(Cells(21, 1, 80), std::string(80, ' '));
}

TEST_F(Prompts, PointTripleOffersTheNextFreePoint) {
  Start("1<Enter><Enter>3<Enter>");
  const PointTriple t = RunTriple(311);
  EXPECT_EQ(t.status, Exit::Accept);
  EXPECT_EQ(t.first, 1);
  EXPECT_EQ(t.middle, 2);
  EXPECT_EQ(t.last, 3);
  EXPECT_EQ(Cells(21, 1, 55), "Inter. FROM Point: 1    THRU Point: 2    TO Point: 3   ");
  EXPECT_EQ(app->store.CurPt, 1);
  EXPECT_EQ(app->loop.KeyHint, " <F10=ViewPlot>");
}

TEST_F(Prompts, PointTripleWalksBack) {
  struct Want {
    int first, middle, last;
  };
  const test::Case<const char*, Want> cases[] = {
      {"refused overwrite asks again", "1<Enter>3<Enter>n5<Enter>3<Enter>", {1, 5, 3}},
      {"above MaxPts asks again", "1<Enter>101<Enter>6<Enter>3<Enter>", {1, 6, 3}},
      {"Esc at TO goes back to the new point", "1<Enter>4<Enter><Esc>7<Enter>1<Enter>", {1, 7, 1}},
      {"Esc at the new point goes back to the first",
       "1<Enter><Esc>3<Enter>8<Enter>1<Enter>",
       {3, 8, 1}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Start(c.input);
    const PointTriple t = RunTriple(314);
    EXPECT_FALSE(ended);
    EXPECT_EQ(t.status, Exit::Accept);
    EXPECT_EQ(t.first, c.want.first);
    EXPECT_EQ(t.middle, c.want.middle);
    EXPECT_EQ(t.last, c.want.last);
    EXPECT_EQ(Cells(21, 1, 37), "Curve Radius Point:" + std::to_string(c.want.first) +
                                    "    Tan. Point: " + std::to_string(c.want.middle));
  });
}

// The new point is stored over its number: neither the first point nor the TO point may be it.
TEST_F(Prompts, PointTripleRefusesTheNewNumberForItsOwnPoints) {
  // 1 as the new point beeps; 3 is taken (overwrite answered Y); 3 as the TO point beeps.
  Start("1<Enter>1<Enter>3<Enter><Enter>3<Enter>1<Enter>");
  const int before = con->ToneCount();
  const PointTriple t = RunTriple(311);
  EXPECT_FALSE(ended);
  EXPECT_EQ(t.status, Exit::Accept);
  EXPECT_EQ(t.first, 1);
  EXPECT_EQ(t.middle, 3);
  EXPECT_EQ(t.last, 1);
  EXPECT_EQ(con->ToneCount() - before, 3) << "two refusals and the overwrite question";
}

// Esc at the last point wipes its prompt and goes back to the new point, the first one
// staying on the row.
TEST_F(Prompts, PointTripleEscAtTheLastPointClearsItsPrompt) {
  Start("1<Enter>4<Enter>3<Esc><Snap back>7<Enter>1<Enter>");
  const PointTriple t = RunTriple(313);
  EXPECT_EQ(t.status, Exit::Accept);
  EXPECT_EQ(t.middle, 7);
  const std::string back = Snap("back", 21);
  EXPECT_EQ(back.substr(0, 24), "Inter. FROM Point: 1    ");
  EXPECT_EQ(back.substr(24, 16), "THRU Point: 2   ") << "the next free number is offered again";
  EXPECT_EQ(back.substr(41, 38), std::string(38, ' '));
}

TEST_F(Prompts, PointTripleEscapes) {
  Start("<Esc>");
  const PointTriple t = RunTriple(312);
  EXPECT_EQ(t.status, Exit::Esc);
  EXPECT_EQ(Cells(22, 1, 80), std::string(80, ' '));
}

TEST_F(Prompts, AngleLimitsOfTheCurrentCode) {
  struct Given {
    int code;
    const char* keys;
  };
  struct Want {
    double kept;
    std::string_view message;
  };
  const test::Row<Given, Want> cases[] = {
      {{1, "250<Enter>"}, {250, ""}},
      {{2, "95<Enter>45<Enter>"}, {45, kAngleOver90}},
      {{4, "90<Enter>"}, {90, ""}},
      {{7, "361<Enter>359<Enter>"}, {359, kAngleOver360}},
      {{3, "400<Enter>10<Enter>"}, {10, kAngleOver360}},
      {{9, "<Enter>180<Enter>"}, {180, ""}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Start(c.input.keys);
    app->cogo.CurCode = static_cast<int16_t>(c.input.code);
    Exit e = Exit::Esc;
    Run([&] { e = EnterCourseAngle(*app, 21, 22); });
    EXPECT_EQ(e, Exit::Accept) << c.input.code;
    EXPECT_DOUBLE_EQ(app->cogo.CurBearing, c.want.kept) << c.input.code;
    EXPECT_EQ(app->cogo.CurCode, c.input.code) << c.input.code;
    if (!c.want.message.empty()) {
      EXPECT_TRUE(Shown(c.want.message)) << c.input.code;
    }
    EXPECT_EQ(Cells(25, 1, 11), " <F1=Help> ") << "the hint is back after any message";
  });
}

// After a refused angle the field opens again empty: Enter alone is no answer then, and the
// refused value is not offered again (which would refuse it a second time).
TEST_F(Prompts, RefusedAngleIsNotOfferedAgain) {
  Start("95<Enter><Enter>45<Enter>");
  app->cogo.CurCode = 2;
  Exit e = Exit::Esc;
  Run([&] { e = EnterCourseAngle(*app, 21, 22); });
  EXPECT_FALSE(ended);
  EXPECT_EQ(e, Exit::Accept);
  EXPECT_DOUBLE_EQ(app->cogo.CurBearing, 45);
  EXPECT_EQ(con->ToneCount(), 1) << "one message";
  EXPECT_EQ(Cells(21, 22, 16), "Angle: 45       ");
}

TEST_F(Prompts, AngleCodeField) {
  struct Given {
    const AngleCodeSet* set;
    const char* before;
    const char* keys;
  };
  struct Want {
    const char* after;
    int tones;
  };
  const test::Case<Given, Want> cases[] = {
      {"default taken", {&kTraverseCodes, "7", "<Enter>"}, {"7", 0}},
      {"curve", {&kTraverseCodes, "1", "-<Enter>"}, {"-", 0}},
      {"zero is a traverse code", {&kTraverseCodes, "", "0<Enter>"}, {"0", 0}},
      {"empty stays open", {&kTraverseCodes, "", "<Enter>3<Enter>"}, {"3", 0}},
      {"sideshot refuses 0 and -", {&kShotCodes, "", "0-6<Enter>"}, {"6", 2}},
      {"a default 0 is no shot code", {&kShotCodes, "0", "<Enter>4<Enter>"}, {"4", 0}},
      {"nor the traverse's curve code", {&kShotCodes, "-", "<Enter>4<Enter>"}, {"4", 0}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Start(c.input.keys);
    app->cogo.LastCodeText = c.input.before;
    Exit e = Exit::Esc;
    Run([&] { e = EnterAngleCode(*app, 21, 1, "FS Angle Code: ", *c.input.set); });
    EXPECT_EQ(e, Exit::Accept);
    EXPECT_EQ(app->cogo.LastCodeText, c.want.after);
    EXPECT_EQ(con->ToneCount(), c.want.tones);
  });
}

TEST_F(Prompts, ZenithAndSlopeDistance) {
  Start("60<Enter>100<Enter>");
  PackedDms zenith = 0;
  CourseDistance d;
  Run([&] {
    ASSERT_EQ(EnterZenith(*app, 21, 40, zenith), Exit::Accept);
    d = EnterCourseDistance(*app, 22, 1, zenith);
  });
  EXPECT_DOUBLE_EQ(zenith, 60);
  EXPECT_EQ(d.status, Exit::Accept);
  EXPECT_DOUBLE_EQ(d.typed, 100);
  EXPECT_NEAR(d.horizontal, 86.60254038528, 1e-9);
  EXPECT_EQ(Cells(21, 40, 12), "Zen. Ang: 60");
  EXPECT_EQ(Cells(22, 1, 19), "Slope Distance: 100");

  Start("<Enter>12.5<Enter>");
  Run([&] {
    ASSERT_EQ(EnterZenith(*app, 21, 40, zenith), Exit::Accept);
    d = EnterCourseDistance(*app, 22, 1);
  });
  EXPECT_DOUBLE_EQ(zenith, 90) << "90 is offered";
  EXPECT_DOUBLE_EQ(d.horizontal, 12.5);
  EXPECT_EQ(Cells(22, 1, 16), "Horiz Distance: ");
}

TEST_F(Prompts, EscClearsWhatItsPromptWrote) {
  Start("<Esc><Esc>");
  con->PutTextAt(std::string(80, 'x'), 21, 1, 3);
  con->PutTextAt(std::string(80, 'x'), 22, 1, 3);
  PackedDms zenith = 0;
  Run([&] {
    EXPECT_EQ(EnterZenith(*app, 21, 40, zenith), Exit::Esc);
    EXPECT_EQ(EnterCourseDistance(*app, 22, 1).status, Exit::Esc);
  });
  EXPECT_EQ(con->RowText(21), std::string(39, 'x') + std::string(40, ' ') + "x");
  EXPECT_EQ(con->RowText(22), std::string(80, ' '));
}

TEST_F(Prompts, DescriptionField) {
  Start("\"\"A, B<Enter>");
  std::string desc = "OLD";
  Exit e = Exit::Esc;
  Run([&] { e = EnterDescription(*app, 22, 30, "Descr:  ", desc, 50); });
  EXPECT_EQ(e, Exit::Accept);
  EXPECT_EQ(desc, "AB") << "quotes stripped, comma and blank refused";
  EXPECT_EQ(con->ToneCount(), 2);
}

TEST_F(Prompts, NewPointField) {
  struct Given {
    const char* keys;
    int defaultFrom, plusBase;
  };
  const test::Case<Given, int> cases[] = {
      {"next free from the start", {"<Enter>", 1, -1}, 2},
      {"+ counts from CurPt", {"+", 1, -1}, 4},
      {"+ counts from the given point", {"+", 1, 10}, 11},
      {"above MaxPts beeps", {"101<Enter><Enter>", 1, -1}, 2},
      {"overwrite refused asks again", {"1<Enter>n<Enter>", 3, -1}, 4},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Start(c.input.keys);
    app->store.CurPt = 3;
    NewPointField f;
    f.row = 22;
    f.col = 51;
    f.label = "Next Point #: ";
    f.defaultFrom = c.input.defaultFrom;
    f.plusBase = c.input.plusBase;
    NewPoint p;
    Run([&] { p = EnterNewPoint(*app, f); });
    EXPECT_FALSE(ended);
    EXPECT_EQ(p.status, Exit::Accept);
    EXPECT_EQ(p.number, c.want);
    EXPECT_EQ(app->ui.curPt(), 3) << c.name << ": the + base is put back";
  });
}

TEST_F(Prompts, NewPointEscClearsItsCells) {
  Start("<Esc>");
  con->PutTextAt(std::string(80, 'x'), 22, 1, 3);
  NewPointField f{22, 51, "Next Point #: ", 1, true, -1, 29, {}};
  NewPoint p;
  Run([&] { p = EnterNewPoint(*app, f); });
  EXPECT_EQ(p.status, Exit::Esc);
  EXPECT_EQ(con->RowText(22), std::string(50, 'x') + std::string(29, ' ') + "x");
}

TEST_F(Prompts, CourseDirectionFromTheCode) {
  Start("");
  CogoState& c = app->cogo;
  c.CurAzimuth = 10;
  c.CurCode = 8;
  c.CurBearing = 20;
  ApplyCourseDirection(*app);
  EXPECT_NEAR(c.CurAzimuth, 350, 1e-9);
  EXPECT_EQ(c.CurCode, 4);
  EXPECT_NEAR(c.CurBearing, 10, 1e-9);
  EXPECT_EQ(con->RowText(19).substr(1, 15), "    DL  20.0000") << "the turned angle is shown";

  c.CurCode = 2;
  c.CurBearing = 45.3;
  ApplyCourseDirection(*app);
  EXPECT_NEAR(c.CurAzimuth, 134.5, 1e-9);

  c.CurCode = 0;
  ApplyCourseDirection(*app);
  EXPECT_NEAR(c.CurAzimuth, 134.5, 1e-9) << "code 0 keeps the current direction";
}

TEST(NextFreePoint, FromTheStore) {
  Store store(5);
  store.StorePoint(2, 1, 1, false, "");
  store.StorePoint(3, 1, 1, false, "");
  EXPECT_EQ(NextFreePoint(store, 2), "4");
  EXPECT_EQ(NextFreePoint(store, 0), "1");
  store.StorePoint(4, 1, 1, false, "");
  EXPECT_EQ(NextFreePoint(store, 2), "") << "5 = MaxPts is never offered";
}

}  // namespace
}  // namespace platrix
