// The elevation boot through the Topo menu, from key scripts.
#include "commands/topo/elevationboot.h"

#include <gtest/gtest.h>

#include <string>

#include "walk_fixture.h"

namespace platrix {
namespace {

using test::Pad78;
using test::Walk;

// Topo, item 4 (it needs points, which every test here stores first).
const std::string kBoot = "<Right><Right><Right><Right><Down><Down><Down><Enter>";

std::string Trimmed(const std::string& s) {
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

// 1 at 100, 2 without an elevation, 3 at 50.25, no 4, 5 at 10; 7 is current.
void Points(App& a) {
  const struct {
    int n;
    float elevation;
  } points[] = {{1, 100}, {2, 0}, {3, 50.25f}, {5, 10}, {7, 20}};
  for (const auto& p : points) {
    a.store.StorePoint(p.n, 1000 + p.n, 2000, false, "");
    a.store.PointTable[static_cast<size_t>(p.n)].Elevation = p.elevation;
  }
  a.store.CurPt = 7;
}

TEST(ElevBoot, RaisesOrLowersThePointsThatHaveAnElevation) {
  Walk w(kBoot + "1<Enter>5<Enter>-2.5<Enter>", Points);
  EXPECT_FLOAT_EQ(w.pt(1).Elevation, 97.5f);
  EXPECT_EQ(w.pt(2).Elevation, 0) << "a point without an elevation keeps none";
  EXPECT_FLOAT_EQ(w.pt(3).Elevation, 47.75f);
  EXPECT_FALSE(w.store().PointExists(4));
  EXPECT_FLOAT_EQ(w.pt(5).Elevation, 7.5f);
  EXPECT_FLOAT_EQ(w.pt(7).Elevation, 20) << "outside the range";
  EXPECT_EQ(w.work(16), Pad78("ELEV BOOT"));
  EXPECT_EQ(w.work(17), Pad78("   1 Booted -2.5           N   1001.000,  E   2000.000    97.500"));
  EXPECT_EQ(w.work(18), Pad78("   3 Booted -2.5           N   1003.000,  E   2000.000    47.750"));
  EXPECT_EQ(w.work(19), Pad78("   5 Booted -2.5           N   1005.000,  E   2000.000     7.500"));
  // The next range offers the last point shown and the same amount.
  EXPECT_EQ(Trimmed(w.row(21)), "FIRST Point # to boot: 5");
  EXPECT_EQ(w.app().report.PointNote, kRestingNote);
}

TEST(ElevBoot, NextRangeOffersTheAmountAndTheFirstNumberAsTheLast) {
  Walk w(kBoot + "1<Enter>1<Enter>-2.5<Enter>7<Enter><Snap last><Enter><Snap amount><Enter>",
         Points);
  EXPECT_EQ(Trimmed(w.snapRow("last", 21)), "FIRST Point # to boot: 7    LAST Point #: 7");
  EXPECT_EQ(Trimmed(w.snapRow("amount", 22)), "Amount of Elevation Boot: -2.5");
  EXPECT_FLOAT_EQ(w.pt(1).Elevation, 97.5f);
  EXPECT_FLOAT_EQ(w.pt(7).Elevation, 17.5f);
}

TEST(ElevBoot, FirstAfterLastChangesNothing) {
  Walk w(kBoot + "5<Enter>1<Enter>3<Enter>", Points);
  EXPECT_FLOAT_EQ(w.pt(1).Elevation, 100);
  EXPECT_FLOAT_EQ(w.pt(5).Elevation, 10);
  EXPECT_EQ(w.work(18), Pad78(""));
  EXPECT_EQ(w.work(19), Pad78("ELEV BOOT"));
}

TEST(ElevBoot, AmountMustBeTypedAndNotZero) {
  for (const std::string amount : {"", "0", "-0.0"}) {
    SCOPED_TRACE("\"" + amount + "\"");
    Walk w(kBoot + "1<Enter>1<Enter>" + amount + "<Enter>", Points);
    EXPECT_EQ(w.cursorRow(), 22) << "the amount field stays open";
    EXPECT_EQ(w.cursorCol(), 27);
    EXPECT_FLOAT_EQ(w.pt(1).Elevation, 100);
  }
}

TEST(ElevBoot, NumbersBeyondTheStoreAreRefused) {
  Walk first(kBoot + "4001<Enter><Snap first>", Points);
  EXPECT_EQ(Trimmed(first.snapRow("first", 21)), "FIRST Point # to boot: 7");
  Walk last(kBoot + "1<Enter>4001<Enter><Snap last>", Points);
  EXPECT_EQ(Trimmed(last.snapRow("last", 21)), "FIRST Point # to boot: 1    LAST Point #: 1");
}

TEST(ElevBoot, EscWalksBackAndLeavesWithTheCurrentPointRestored) {
  Walk w(kBoot + "1<Enter>5<Enter>-2.5<Enter>" + "3<Enter>3<Enter><Esc><Snap last><Esc>" +
             "<Snap first><Esc>",
         Points);
  EXPECT_EQ(Trimmed(w.snapRow("last", 21)), "FIRST Point # to boot: 3    LAST Point #: 3");
  EXPECT_EQ(Trimmed(w.snapRow("last", 22)), "");
  EXPECT_EQ(Trimmed(w.snapRow("first", 21)), "FIRST Point # to boot: 5");
  EXPECT_EQ(Trimmed(w.row(21)), "Select Function");
  EXPECT_EQ(Trimmed(w.row(22)), "");
  EXPECT_EQ(w.store().CurPt, 7);
}

}  // namespace
}  // namespace platrix
