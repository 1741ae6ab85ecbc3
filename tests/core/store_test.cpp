#include "core/store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "cases.h"

namespace platrix {
namespace {

TEST(StoreCapacity, IsFixedAtConstructionAndLimited) {
  // The capacity asked for and the one the store takes.
  const test::Row<int, int> cases[] = {{100, 100}, {4000, 4000}, {4001, 4000}, {-5, 0}};
  test::ForEachCase(cases, [](const auto& c) {
    Store store(c.input);
    const size_t rows = static_cast<size_t>(c.want) + 1;
    EXPECT_EQ(store.MaxPts, c.want) << c.input;
    EXPECT_EQ(store.PointTable.size(), rows) << c.input;
    EXPECT_EQ(store.LineList.FromPt.size(), rows) << c.input;
    EXPECT_EQ(store.CurveList.EndPt.size(), rows) << c.input;
  });
}

TEST(StoreCapacity, StartsEmptyWithDefaultLayers) {
  Store store(10);
  EXPECT_EQ(store.LayerName[1], "CONTROL  ");
  EXPECT_EQ(store.LayerName[7], "UTILITY  ");
  for (int slot = 1; slot <= 9; ++slot) EXPECT_EQ(store.LayerLinetype[slot], 1) << slot;
  EXPECT_EQ(store.CurLayer, 1);
  EXPECT_EQ(store.HighPt, 0);
  EXPECT_EQ(store.LineList.NextLine, 1);
  EXPECT_EQ(store.CurveList.NextCurve, 1);
  EXPECT_TRUE(store.PlotRescale);
  EXPECT_EQ(store.PointTable[10].Description, std::string(12, ' '));
}

TEST(PointExists, OnlyNumbersInsideTheStoreThatHoldANorthing) {
  Store store(10);
  store.StorePoint(10, 5.0, 0.0, false, "");
  store.StorePoint(3, -1.0, 0.0, false, "");
  const test::Row<int, bool> cases[] = {{10, true}, {3, true},   {4, false},
                                        {0, false}, {-1, false}, {11, false}};
  test::ForEachCase(
      cases, [&](const auto& c) { EXPECT_EQ(store.PointExists(c.input), c.want) << c.input; });
}

TEST(StorePoint, SetsCurrentPointLayerCoordinatesAndHighPoint) {
  Store store(20);
  store.CurLayer = 4;
  ASSERT_TRUE(store.StorePoint(12, 5000.125, 4000.5, true, "IPF"));
  const PointRecord& p = store.PointTable[12];
  EXPECT_EQ(store.CurPt, 12);
  EXPECT_EQ(p.Layer, 4);
  EXPECT_EQ(p.Description, "IPF         ");
  EXPECT_EQ(p.Northing(), 5000.125);
  EXPECT_EQ(p.Easting(), 4000.5);
  EXPECT_EQ(p.PlotNorthing(), static_cast<float>(5000.125 / 1000));
  EXPECT_EQ(p.PlotEasting(), static_cast<float>(4000.5 / 1000));
  EXPECT_EQ(store.HighPt, 12);

  store.StorePoint(3, 1.0, 1.0, false, "");
  EXPECT_EQ(store.HighPt, 12) << "a lower number never lowers HighPt";
  EXPECT_EQ(store.CurPt, 3);
}

// Northing 0 means no point, and the file keeps eight decimals: a northing that would read
// back as 0 (or is not a number) is refused with nothing changed.
TEST(StorePoint, NorthingThatCannotBeKeptIsRefused) {
  Store store(20);
  ASSERT_TRUE(store.StorePoint(5, 100.0, 100.0, false, ""));
  for (double north : {0.0, -0.0, 4.9e-9, -4.9e-9, std::nan(""), HUGE_VAL}) {
    EXPECT_FALSE(store.StorePoint(7, north, 10.0, false, "")) << north;
    EXPECT_FALSE(store.PointExists(7)) << north;
    EXPECT_EQ(store.CurPt, 5) << north;
    EXPECT_EQ(store.HighPt, 5) << north;
  }
  EXPECT_TRUE(store.StorePoint(7, 5e-9, 10.0, false, ""));
  EXPECT_TRUE(store.StorePoint(8, -5e-9, 10.0, false, ""));
}

TEST(StorePoint, OverwriteKeepsElevationAndUntypedDescription) {
  Store store(20);
  store.StorePoint(7, 100.0, 200.0, true, "OLD");
  store.PointTable[7].Elevation = 55.5f;
  store.CurLayer = 2;
  store.StorePoint(7, 110.0, 210.0, false, "IGNORED");
  EXPECT_EQ(store.PointTable[7].Elevation, 55.5f);
  EXPECT_EQ(store.PointTable[7].Description, "OLD         ");
  EXPECT_EQ(store.PointTable[7].Layer, 2);
  EXPECT_EQ(store.PointTable[7].Northing(), 110.0);

  store.StorePoint(7, 110.0, 210.0, true, "THIRTEENCHARS");
  EXPECT_EQ(store.PointTable[7].Description, "THIRTEENCHAR");
}

TEST(StorePoint, RefusesNumbersOutsideTheStore) {
  Store store(5);
  for (int n : {0, -1, 6, 32767}) {
    EXPECT_FALSE(store.StorePoint(n, 1.0, 1.0, true, "X")) << n;
    EXPECT_EQ(store.CurPt, 0) << n;
    EXPECT_EQ(store.HighPt, 0) << n;
  }
}

TEST(PointRecord, ADescriptionLeadingWithABlankOrNulIsNone) {
  struct Case {
    std::string description;
    bool described;
  };
  const Case cases[] = {
      {"IRON PIN    ", true},  {".           ", true},           {"            ", false},
      {"  IRON PIN  ", false}, {std::string("\0PIN", 4), false}, {"", false},
  };
  for (const Case& c : cases) {
    PointRecord p;
    p.Description = c.description;
    EXPECT_EQ(p.Described(), c.described) << '"' << c.description << '"';
  }
}

TEST(SetCoordinates, ZeroClearsBothCopies) {
  Store store(5);
  store.SetCoordinates(2, 1234.5, -678.25);
  EXPECT_EQ(store.PointTable[2].PlotEasting(), -0.67825f);
  store.SetCoordinates(2, 0.0, 0.0);
  EXPECT_EQ(store.PointTable[2].PlotNorthing(), 0.0f);
  EXPECT_EQ(store.PointTable[2].PlotEasting(), 0.0f);
  EXPECT_FALSE(store.PointExists(2));
}

TEST(AddLine, BothOrdersAreStoredOnce) {
  Store store(10);
  EXPECT_TRUE(store.AddLine(1, 2));
  EXPECT_FALSE(store.AddLine(1, 2));
  EXPECT_FALSE(store.AddLine(2, 1));
  EXPECT_TRUE(store.AddLine(2, 3));
  EXPECT_EQ(store.LineList.NextLine, 3);
  EXPECT_EQ(store.LineList.FromPt[1], 1);
  EXPECT_EQ(store.LineList.ToPt[1], 2);
  EXPECT_TRUE(store.HasLine(3, 2));
}

TEST(EraseLine, MarksEveryCopyInEitherDirectionAndNothingElse) {
  Store store(10);
  // A file may hold the same line more than once, either way round.
  for (auto [a, b] : {std::pair{1, 2}, {2, 1}, {2, 3}, {1, 2}}) ASSERT_TRUE(store.AppendLine(a, b));
  EXPECT_EQ(store.EraseLine(2, 1), 3);
  EXPECT_FALSE(store.HasLine(1, 2));
  EXPECT_EQ(store.LineList.FromPt[2], -1);
  EXPECT_EQ(store.LineList.ToPt[2], -1);
  EXPECT_TRUE(store.HasLine(2, 3));
  EXPECT_EQ(store.EraseLine(1, 2), 0);
  EXPECT_EQ(store.LineList.NextLine, 5);

  // Curves: the centre must match, the ends in either order.
  ASSERT_TRUE(store.AppendCurve(4, 5, 6));
  ASSERT_TRUE(store.AppendCurve(6, 5, 4));
  ASSERT_TRUE(store.AppendCurve(4, 7, 6));
  EXPECT_EQ(store.EraseCurve(4, 5, 6), 2);
  EXPECT_FALSE(store.HasCurve(6, 5, 4));
  EXPECT_EQ(store.CurveList.RadiusPt[1], -1);
  EXPECT_TRUE(store.HasCurve(4, 7, 6));
  EXPECT_EQ(store.EraseCurve(4, 5, 6), 0);
}

TEST(AddLine, ALineOrCurveBackToItsOwnPointIsNotAdded) {
  Store store(10);
  EXPECT_FALSE(store.AddLine(4, 4));
  EXPECT_FALSE(store.AddCurve(4, 2, 4));
  EXPECT_EQ(store.LineList.NextLine, 1);
  EXPECT_EQ(store.CurveList.NextCurve, 1);
  // A file may hold them; its reader keeps what it holds.
  EXPECT_TRUE(store.AppendLine(4, 4));
  EXPECT_TRUE(store.AppendCurve(4, 2, 4));
}

TEST(AddLine, FullListRefusesMore) {
  Store store(3);
  EXPECT_TRUE(store.AddLine(1, 2));
  EXPECT_TRUE(store.AddLine(2, 3));
  EXPECT_TRUE(store.AddLine(3, 1));
  EXPECT_TRUE(store.LineListFull());
  EXPECT_FALSE(store.AddLine(1, 1));
  EXPECT_FALSE(store.AppendLine(1, 1));
  EXPECT_EQ(store.LineList.NextLine, 4);
  EXPECT_EQ(store.LineList.FromPt.size(), 4u);
  // The duplicate scan still works on a full list.
  EXPECT_TRUE(store.HasLine(1, 3));
}

TEST(AddLine, RefusesEndsOutsideTheStore) {
  Store store(10);
  for (auto [a, b] : {std::pair{0, 1}, {1, 0}, {-1, 2}, {11, 2}, {2, 11}})
    EXPECT_FALSE(store.AddLine(a, b)) << a << "-" << b;
  EXPECT_EQ(store.LineList.NextLine, 1);
}

TEST(AddCurve, DuplicateInEitherEndOrder) {
  Store store(10);
  EXPECT_TRUE(store.AddCurve(1, 2, 3));
  EXPECT_FALSE(store.AddCurve(1, 2, 3));
  EXPECT_FALSE(store.AddCurve(3, 2, 1));
  EXPECT_TRUE(store.AddCurve(1, 4, 3)) << "another centre is another curve";
  EXPECT_TRUE(store.AddCurve(2, 1, 3)) << "the same points in other roles";
  EXPECT_EQ(store.CurveList.NextCurve, 4);
  EXPECT_EQ(store.CurveList.RadiusPt[2], 4);
}

TEST(AddCurve, FullAtMaxPtsLessOne) {
  Store store(3);
  EXPECT_TRUE(store.AddCurve(1, 2, 3));
  EXPECT_TRUE(store.AddCurve(2, 3, 1));
  EXPECT_TRUE(store.CurveListFull());
  EXPECT_FALSE(store.AddCurve(3, 1, 2));
  EXPECT_FALSE(store.AppendCurve(3, 1, 2));
  EXPECT_EQ(store.CurveList.NextCurve, 3);
}

TEST(DeletePoint, PointEndingThreeLinesAndACurve) {
  Store store(10);
  for (int n = 1; n <= 5; ++n) store.StorePoint(n, 100.0 * n, 50.0, true, "D");
  store.PointTable[3].Elevation = 12.0f;
  store.AddLine(3, 1);
  store.AddLine(1, 2);
  store.AddLine(2, 3);
  store.AddLine(4, 3);
  store.AddCurve(1, 3, 5);
  store.AddCurve(1, 2, 5);
  store.CurPt = 3;

  store.DeletePoint(3);

  const PointRecord& p = store.PointTable[3];
  EXPECT_FALSE(store.PointExists(3));
  EXPECT_EQ(p.Easting(), 0.0);
  EXPECT_EQ(p.PlotNorthing(), 0.0f);
  EXPECT_EQ(p.Elevation, 0.0f);
  EXPECT_EQ(p.Layer, 0);
  EXPECT_EQ(p.Description, std::string(12, ' '));
  EXPECT_EQ(store.CurPt, 0);
  EXPECT_EQ(store.HighPt, 5);

  const LineTable& lines = store.LineList;
  EXPECT_EQ(lines.NextLine, 5);
  for (int slot : {1, 3, 4}) {
    EXPECT_EQ(lines.FromPt[slot], -1) << slot;
    EXPECT_EQ(lines.ToPt[slot], -1) << slot;
  }
  EXPECT_EQ(lines.FromPt[2], 1);
  EXPECT_EQ(lines.ToPt[2], 2);
  EXPECT_EQ(store.CurveList.StartPt[1], -1);
  EXPECT_EQ(store.CurveList.EndPt[1], -1);
  EXPECT_EQ(store.CurveList.RadiusPt[2], 2);
}

TEST(DeletePoint, KeepsAnotherCurrentPoint) {
  Store store(10);
  store.StorePoint(1, 1.0, 1.0, false, "");
  store.StorePoint(2, 2.0, 2.0, false, "");
  store.DeletePoint(1);
  EXPECT_EQ(store.CurPt, 2);
}

TEST(RemovePointReferences, IgnoresNumbersOutsideTheStore) {
  Store store(10);
  store.AddLine(1, 2);
  store.RemovePointReferences(0);
  store.RemovePointReferences(-1);
  EXPECT_EQ(store.LineList.FromPt[1], 1);
  EXPECT_EQ(store.LineList.FromPt[2], 0) << "the free slot stays free";
}

TEST(MovePointReferences, EveryEndOfEveryLineAndCurveAndNothingElse) {
  Store store(20);
  store.AppendLine(4, 6);
  store.AppendLine(6, 4);
  store.AppendLine(5, 7);
  store.AppendCurve(4, 4, 4);  // not a real curve, but each field is moved on its own
  store.AppendCurve(5, 6, 7);
  store.MovePointReferences(4, 14);
  EXPECT_EQ(store.LineList.FromPt[1], 14);
  EXPECT_EQ(store.LineList.ToPt[1], 6);
  EXPECT_EQ(store.LineList.ToPt[2], 14);
  EXPECT_EQ(store.LineList.FromPt[3], 5);
  EXPECT_EQ(store.CurveList.StartPt[1], 14);
  EXPECT_EQ(store.CurveList.RadiusPt[1], 14);
  EXPECT_EQ(store.CurveList.EndPt[1], 14);
  EXPECT_EQ(store.CurveList.RadiusPt[2], 6);
  // The empty slots hold 0 and the deleted ones -1: neither is a point to move.
  store.MovePointReferences(0, 9);
  store.MovePointReferences(-1, 9);
  store.MovePointReferences(5, 21);
  EXPECT_EQ(store.LineList.FromPt[4], 0);
  EXPECT_EQ(store.LineList.FromPt[3], 5);
  EXPECT_EQ(store.LineList.NextLine, 4);
}

TEST(ClearPoint, EmptiesTheRecordButLeavesLinesAndCurrentPoint) {
  Store store(20);
  store.StorePoint(3, 100, 200, true, "IP");
  store.PointTable[3].Elevation = 5;
  store.AddLine(3, 4);
  store.ClearPoint(3);
  EXPECT_FALSE(store.PointExists(3));
  EXPECT_EQ(store.PointTable[3].PlotEasting(), 0.0f);
  EXPECT_EQ(store.PointTable[3].Elevation, 0.0f);
  EXPECT_EQ(store.PointTable[3].Layer, 0);
  EXPECT_EQ(store.PointTable[3].Description, std::string(12, ' '));
  EXPECT_EQ(store.LineList.FromPt[1], 3);
  EXPECT_EQ(store.CurPt, 3);
}

TEST(Reset, EmptiesTheStoreButKeepsTheLayerTable) {
  Store store(10);
  store.StorePoint(4, 1.0, 2.0, true, "X");
  store.AddLine(4, 4);
  store.AddCurve(4, 4, 4);
  store.CurLayer = 5;
  store.CurFile = "LOT.QPF";
  store.PlotRescale = false;
  store.SetLayerName(2, "ROADS");
  store.LayerLinetype[2] = 6;
  store.LayerVisible[3] = false;

  store.Reset();

  EXPECT_EQ(store.MaxPts, 10);
  EXPECT_EQ(store.PointTable.size(), 11u);
  EXPECT_FALSE(store.PointExists(4));
  EXPECT_EQ(store.PointTable[4].Description, std::string(12, ' '));
  EXPECT_EQ(store.LineList.FromPt[1], 0);
  EXPECT_EQ(store.CurveList.StartPt[1], 0);
  EXPECT_EQ(store.LineList.NextLine, 1);
  EXPECT_EQ(store.CurveList.NextCurve, 1);
  EXPECT_EQ(store.CurPt, 0);
  EXPECT_EQ(store.HighPt, 0);
  EXPECT_EQ(store.CurLayer, 1);
  EXPECT_EQ(store.CurFile, "");
  EXPECT_TRUE(store.PlotRescale);
  EXPECT_EQ(store.LayerName[2], "ROADS    ");
  EXPECT_EQ(store.LayerLinetype[2], 6);
  EXPECT_FALSE(store.LayerVisible[3]);
}

TEST(BuildPlotList, EntriesInCodePage437AndEverythingShown) {
  Store store(10);
  store.SetLayerName(3, "LOTS");
  store.LayerVisible[3] = false;
  store.PlotShow[5] = false;
  store.BuildPlotList();
  const std::string entries[16] = {"",
                                   "\xFB POINT CROSS",
                                   "\xFB POINT NUMBER",
                                   "  ELEVATION",
                                   "  DESCRIPTION",
                                   "\xFB LINE/CURVE",
                                   "\xC4\xC4\xB4 User Named \xC3\xC4\xC4",
                                   "\xFB CONTROL   (blue)",
                                   "\xFB TOPO      (green)",
                                   "\xFB LOTS      (cyan)",
                                   "\xFB EASEMENT  (red)",
                                   "\xFB STREET    (magen)",
                                   "\xFB BUILDING  (brown)",
                                   "\xFB UTILITY   (white)",
                                   std::string(18, '\xC4'),
                                   "< OK >"};
  for (int i = 1; i <= 15; ++i) EXPECT_EQ(store.PlotList[i], entries[i]) << i;
  for (int i = 1; i <= 7; ++i) EXPECT_TRUE(store.LayerVisible[i]) << i;
  for (int i = 1; i <= 5; ++i) EXPECT_TRUE(store.PlotShow[i]) << i;
}

TEST(LinetypeTable, SamplesInCodePage437) {
  const std::string line = "\xC4";
  auto dashes = [&](int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += line;
    return out;
  };
  const std::string samples[7] = {
      "",
      " " + dashes(11),
      " " + dashes(5) + " " + dashes(5),
      " " + dashes(1) + " " + dashes(1) + " " + dashes(1) + " " + dashes(1) + " " + dashes(1) +
          " " + dashes(1),
      " " + dashes(4) + " " + dashes(1) + " " + dashes(4),
      " " + dashes(3) + " " + dashes(1) + " " + dashes(1) + " " + dashes(3),
      " " + std::string(11, '\xFA'),
  };
  for (int t = 1; t <= 6; ++t) EXPECT_EQ(LinetypeSample[t], samples[t]) << t;
}

TEST(SetLayerName, CutsAndPadsToNine) {
  Store store(1);
  store.SetLayerName(1, "WATERLINES");
  store.SetLayerName(2, "");
  store.SetLayerName(8, "NOPE");
  EXPECT_EQ(store.LayerName[1], "WATERLINE");
  EXPECT_EQ(store.LayerName[2], std::string(9, ' '));
}

TEST(Store, TheRawBookFollowsDeletesRenumbersAndResets) {
  Store s(20);
  s.StorePoint(1, 100, 100, false, "");
  s.StorePoint(2, 200, 100, false, "");
  RawRecord r;
  r.setup = 1;
  r.point = 2;
  s.Raw.Add(r);
  const uint64_t before = s.ContentHash();
  s.MovePointReferences(1, 11);
  EXPECT_EQ(s.Raw.Records[0].setup, 11);
  EXPECT_NE(s.ContentHash(), before) << "a change to the observations is unsaved work";
  s.DeletePoint(2);
  EXPECT_EQ(s.Raw.Records.size(), 1u) << "a deleted point's observation is kept";
  EXPECT_EQ(s.Raw.Records[0].gone, kRawPointGone);
  s.Reset();
  EXPECT_TRUE(s.Raw.Empty());
}

}  // namespace
// Names come from files the program did not write; each must read back from the layer file
// as it stands in the store.
TEST(SetLayerName, KeepsOnlyWhatTheLayerFileCanHold) {
  const test::Row<const char*, const char*> cases[] = {
      {"ROADS", "ROADS    "},  {" ROADS", "ROADS    "},     {"A,B", "A.B      "},
      {"X\x01Y", "X.Y      "}, {"LONGERNAME", "LONGERNAM"}, {"   ", "         "},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Store store(5);
    store.SetLayerName(3, c.input);
    EXPECT_EQ(store.LayerName[3], c.want) << c.input;
  });
}

// Unsaved work is what differs from the job as last loaded or saved, whichever way it changed.
TEST(Unsaved, AnyChangeToTheJobCountsAndSavingClearsIt) {
  Store store(10);
  EXPECT_FALSE(store.Unsaved()) << "an empty store has nothing to lose";
  store.StorePoint(2, 100, 200, false, "");
  EXPECT_TRUE(store.Unsaved());
  store.MarkSaved();
  EXPECT_FALSE(store.Unsaved());
  const std::vector<std::function<void(Store&)>> changes = {
      [](Store& s) { s.StorePoint(3, 1, 1, false, ""); },
      [](Store& s) { s.SetCoordinates(2, 100, 201); },
      [](Store& s) { s.PointTable[2].Elevation = 5; },
      [](Store& s) { s.SetDescription(2, "IP"); },
      [](Store& s) { s.PointTable[2].Layer = 4; },
      [](Store& s) { s.AddLine(2, 3); },
      [](Store& s) { s.SetLayerName(1, "MINE"); },
      [](Store& s) { s.DeletePoint(2); },
  };
  for (size_t i = 0; i < changes.size(); ++i) {
    Store s(10);
    s.StorePoint(2, 100, 200, false, "");
    s.StorePoint(3, 150, 250, false, "");
    s.MarkSaved();
    changes[i](s);
    EXPECT_TRUE(s.Unsaved()) << "change " << i;
  }
  store.CurPt = 0;
  store.CurLayer = 5;
  EXPECT_FALSE(store.Unsaved()) << "where the user is is not part of the job";
}

}  // namespace platrix
