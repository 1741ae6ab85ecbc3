// LIST POINTS and LIST AVAIL PTS run on an App: which points a range, a layer or a
// description search lists, the pauses between screenfuls, Esc during a listing, the next
// default, and the free-number lines.
#include "commands/edit/listpoints.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cases.h"
#include "storecmd_fixture.h"

namespace platrix {
namespace {

using test::Pad78;

struct ListPointsTest : test::StoreCommandTest {
  // The numbers of the coordinate lines in the work area, top to bottom.
  std::vector<int> Listed() const {
    std::vector<int> numbers;
    for (int r = 3; r <= 19; ++r) {
      const std::string w = Work(r);
      if (w.substr(5, 22) == kRestingNote) numbers.push_back(std::stoi(w.substr(0, 4)));
    }
    return numbers;
  }
  // Points 1..count at 1000 ft steps of northing.
  void PutMany(int count) {
    for (int n = 1; n <= count; ++n) Put(n, 1000.0 * n, 500);
  }
};

TEST_F(ListPointsTest, RangeListsItsPointsAndOffersTheNumberAfterIt) {
  Start("1<Enter>50<Enter>");
  Put(3, 5000, 4000, 2, "MH1");
  Put(50, 5100, 4000);
  Put(51, 5200, 4000);
  store().CurPt = 51;
  Run(ListPoints);
  EXPECT_TRUE(ended);
  EXPECT_EQ(Listed(), (std::vector<int>{3, 50}));
  EXPECT_EQ(Work(18),
            Pad78("   3 - - - - - - - - - - - N   5000.000,  E   4000.000            MH1"));
  EXPECT_EQ(con->At(18, 2).attr, 10) << "the number in the colour of its layer";
  EXPECT_EQ(Row(21).substr(0, 38), "<D>esc, <L>ayer, or Point Number: 51  ");
  EXPECT_EQ(Row(22).substr(0, 13), "<Esc> to exit");
  EXPECT_EQ(store().CurPt, 51) << "the current point is put back";
  EXPECT_EQ(Row(25).substr(51, 11), "LIST POINTS");
}

TEST_F(ListPointsTest, NextDefaultAfterTheLastNumberAndAfterSearches) {
  const test::Case<const char*, const char*> cases[] = {
      {"range below the capacity", "1<Enter>50<Enter>", "51"},
      {"range reversed", "60<Enter>20<Enter>", "61"},
      {"range up to the capacity", "90<Enter>100<Enter>", "1   "},
      {"layer listing", "L<Enter><Enter>", "1   "},
      {"description search", "D<Enter>MH<Enter>", "1   "},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Start(c.input);
    PutMany(3);
    Run(ListPoints);
    EXPECT_EQ(Row(21).substr(34, 4), PadText(c.want, 4));
  });
}

TEST_F(ListPointsTest, DescriptionSearchByEachKindOfPattern) {
  const test::Row<const char*, std::vector<int>> cases[] = {
      {",mh,", {1, 2, 3, 5}}, {"MH,", {1, 3}}, {",MH", {1, 2, 5}}, {"MH", {1}}, {"IP,", {4}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Start(std::string("D<Enter>") + c.input + "<Enter>");
    Put(1, 1000, 1000, 1, "MH");
    Put(2, 2000, 1000, 1, "SEWERMH");
    Put(3, 3000, 1000, 1, "mh12");
    Put(4, 4000, 1000, 1, "IPF");
    Put(5, 5000, 1000, 1, "XMH");
    Put(6, 6000, 1000, 1, "M.H");
    Run(ListPoints);
    EXPECT_EQ(Listed(), c.want) << c.input;
  });
}

TEST_F(ListPointsTest, PatternOfCommasOnlyAsksAgainWithNothingListed) {
  for (const char* typed : {",", ",,"}) {
    Start(std::string("D<Enter>") + typed + "<Enter>");
    PutMany(3);
    Run(ListPoints);
    EXPECT_TRUE(Listed().empty()) << typed;
    EXPECT_EQ(Row(21).substr(0, 27), "Description to search for: ") << typed;
    EXPECT_EQ(Row(25).substr(0, 25), " <F1>=Help <F10=ViewPlot>") << typed;
  }
}

TEST_F(ListPointsTest, SearchHelpOnF1AndTheHintPutBackAfterTheSearch) {
  Start("D<Enter><F1><Snap help><Esc><Esc>");
  PutMany(1);
  Run(ListPoints);
  EXPECT_NE(SnapRow("help", 13).find(" SEARCH SYNTAX "), std::string::npos);
  for (const char* line : {" XYZ  means Description is XYZ", ",XYZ, means Desc. contains XYZ",
                           " XYZ, means Desc. begins with XYZ", ",XYZ  means Desc. ends with XYZ"})
    EXPECT_NE(tmp.Read("help.txt").find(line), std::string::npos) << line;
  EXPECT_EQ(SnapRow("help", 25).substr(0, 25), " <F1>=Help <F10=ViewPlot>");
  // Esc in the search goes back to the first prompt, with the plain hint.
  EXPECT_EQ(Row(21).substr(0, 34), "<D>esc, <L>ayer, or Point Number: ");
  EXPECT_EQ(Row(25).substr(0, 26), " <F10=ViewPlot>           ");
}

TEST_F(ListPointsTest, PausesAfterEverySeventeenLinesWithThePrinterOff) {
  Start("1<Enter>40<Enter><Snap p1><Space><Snap p2><Esc>");
  PutMany(40);
  Run(ListPoints);
  EXPECT_EQ(SnapRow("p1", 23).substr(0, 25), "Press any key to continue");
  EXPECT_EQ(SnapRow("p1", 22).substr(0, 13), "<Esc> to exit");
  EXPECT_EQ(SnapRow("p1", 19).substr(1, 4), "  17");
  EXPECT_EQ(SnapRow("p1", 25).substr(0, 15), std::string(15, ' ')) << "no key hint";
  EXPECT_EQ(SnapRow("p2", 19).substr(1, 4), "  34");
  // Esc at the second pause ends the listing; the next default still follows the range.
  EXPECT_EQ(Listed().back(), 34);
  EXPECT_EQ(Row(23), std::string(80, ' '));
  EXPECT_EQ(Row(21).substr(34, 4), "41  ");
  EXPECT_EQ(Row(25).substr(0, 15), " <F10=ViewPlot>");
}

TEST_F(ListPointsTest, PrinterOnListsTwoHundredPointsWithoutPausing) {
  Start("1<Enter>200<Enter>", 300);
  app->settings.PrToggle = true;
  for (int n = 1; n <= 200; ++n) Put(n, 1000.0 + n, 500);
  Run(ListPoints);
  EXPECT_EQ(Listed().back(), 200);
  EXPECT_EQ(Row(21).substr(34, 4), "201 ") << "the listing ran through to the prompt";
  const std::string printed = Printed();
  size_t lines = 0;
  for (size_t at = printed.find(kRestingNote); at != std::string::npos;
       at = printed.find(kRestingNote, at + 1))
    ++lines;
  EXPECT_EQ(lines, 200u);
  EXPECT_NE(printed.find("\n  200 - - - "), std::string::npos);
}

TEST_F(ListPointsTest, KeyTypedDuringTheListing) {
  // Esc waiting while the lines run stops them after the first; another key is taken and
  // dropped, and the listing goes on.
  Start("1<Enter>10<Enter><Esc>");
  PutMany(10);
  Run(ListPoints);
  EXPECT_EQ(Listed(), (std::vector<int>{1}));
  EXPECT_TRUE(ended) << "the Esc was taken by the listing, not by the prompt";
  EXPECT_EQ(Row(21).substr(34, 4), "11  ");

  Start("1<Enter>10<Enter>x");
  PutMany(10);
  Run(ListPoints);
  EXPECT_EQ(Listed().size(), 10u);
  EXPECT_EQ(Row(21).substr(34, 4), "11  ") << "the x did not reach the field";
}

TEST_F(ListPointsTest, LayerListingHasItsHeaderAndOnlyThatLayer) {
  // CurLayer 2 is preselected; Down moves to layer 3.
  Start("L<Enter><Snap pick><Down><Enter>");
  app->settings.PrToggle = true;
  store().CurLayer = 2;
  Put(1, 1000, 1000, 3);
  Put(2, 2000, 1000, 2);
  Put(3, 3000, 1000, 3);
  Run(ListPoints);
  EXPECT_EQ(SnapRow("pick", 21).substr(0, 20), "Select Layer to List");
  EXPECT_NE(SnapRow("pick", 12).find("CONTROL  "), std::string::npos);
  EXPECT_EQ(Listed(), (std::vector<int>{1, 3}));
  EXPECT_EQ(Work(17), Pad78("POINTS ON LAYER BOUNDARY "));
  EXPECT_NE(Printed().find("\n POINTS ON LAYER BOUNDARY \n\n"), std::string::npos) << Printed();
  EXPECT_EQ(app->report.LineCount, 5);
}

TEST_F(ListPointsTest, LayerWithoutPointsPrintsOnlyTheHeader) {
  Start("L<Enter><Up><Enter>");
  Put(1, 1000, 1000, 1);
  Run(ListPoints);
  EXPECT_TRUE(Listed().empty());
  EXPECT_EQ(Work(19), Pad78("POINTS ON LAYER UTILITY  "));
}

TEST_F(ListPointsTest, EscInTheLayerListGoesBackWithNothingShown) {
  Start("L<Enter><Esc>");
  Put(1, 1000, 1000, 1);
  Run(ListPoints);
  EXPECT_EQ(Work(19), Pad78(""));
  EXPECT_EQ(Row(21).substr(0, 34), "<D>esc, <L>ayer, or Point Number: ");
  EXPECT_EQ(Row(12).substr(29, 11), std::string(11, ' ')) << "the list is gone";
}

TEST_F(ListPointsTest, NumbersOutsideTheStoreBeepAndAskAgain) {
  // 101 is refused at the first prompt, 0 keeps it open; at the last prompt 500 empties it.
  Start("101<Enter>0<Enter>5<Enter>500<Enter><Snap last>");
  PutMany(3);
  Run(ListPoints);
  EXPECT_GE(con->ToneCount(), 2);
  EXPECT_EQ(SnapRow("last", 21).substr(44, 18), "Last Point #:     ");
  EXPECT_TRUE(Listed().empty());
}

// ---- LIST AVAIL PTS

std::string Numbers(int from, int to) {
  std::string s;
  for (int n = from; n <= to; ++n) s += " " + std::to_string(n);
  return s;
}

TEST_F(ListPointsTest, FreeNumbersBrokenIntoLinesPastSeventyCharacters) {
  Start("1<Enter>100<Enter>");
  app->settings.PrToggle = true;
  Put(3, 1000, 1000);
  Put(4, 2000, 1000);
  Run(ListFreePoints);
  EXPECT_FALSE(ended) << "one listing per call";
  EXPECT_EQ(Work(15), Pad78("Points Available:"));
  EXPECT_EQ(Work(16), Pad78(" 1 2" + Numbers(5, 28)));
  EXPECT_EQ(Work(17), Pad78(Numbers(29, 52)));
  EXPECT_EQ(Work(18), Pad78(Numbers(53, 76)));
  EXPECT_EQ(Work(19), Pad78(Numbers(77, 100)));
  EXPECT_EQ(Printed(), "     Points Available:\n     " + (" 1 2" + Numbers(5, 28)) + "\n     " +
                           Numbers(29, 52) + "\n     " + Numbers(53, 76) + "\n     " +
                           Numbers(77, 100) + "\n");
  EXPECT_EQ(Row(21), std::string(80, ' '));
}

TEST_F(ListPointsTest, FreeNumbersStopAtOnceWhenThePrinterCheckIsCancelled) {
  StartWithDeadPrinter("1<Enter>100<Enter><Esc>");
  Run(ListFreePoints);
  EXPECT_FALSE(ended);
  EXPECT_EQ(Work(19), Pad78("Points Available:"));
  EXPECT_EQ(Work(18), Pad78(""));
}

TEST_F(ListPointsTest, FreeNumbersOfAFullRangeShowOnlyTheHeading) {
  Start("20<Enter>10<Enter>");
  for (int n = 10; n <= 20; ++n) Put(n, 1000.0 * n, 1000);
  Run(ListFreePoints);
  EXPECT_EQ(Work(19), Pad78("Points Available:"));
  EXPECT_EQ(Work(18), Pad78(""));
}

TEST_F(ListPointsTest, FreeNumbersEscAtTheLastGoesBackToTheFirst) {
  Start("5<Enter><Snap last><Esc><Snap first>");
  Run(ListFreePoints);
  EXPECT_EQ(SnapRow("last", 21).substr(0, 48), "First Point to List: 5       Last Point #: 5    ");
  EXPECT_EQ(SnapRow("first", 21).substr(0, 26), "First Point to List: 1    ");
  EXPECT_TRUE(ended);
}

}  // namespace
}  // namespace platrix
