#include "formats/jobfile.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <string>
#include <string_view>

#include "cases.h"
#include "scenario.h"

namespace platrix {
namespace {

using test::Lines;

const std::string kEmptyQpf = Lines({"4,0,0", "0 0 0", "0 -1 0", "-999"});
const std::string kDefaultLayers =
    Lines({"NET, 1 ", "CONTOUR, 1 ", "CONTROL  , 1 ", "TOPO     , 1 ", "BOUNDARY , 1 ",
           "EASEMENT , 1 ", "STREET   , 1 ", "BUILDING , 1 ", "UTILITY  , 1 "});

TEST(WriteQpf, ExampleLines) {
  Store store(20);
  store.StorePoint(5, 5000.0, 4000.5, false, "");
  store.StorePoint(12, 1.0, 2.0, true, "IPF");
  store.PointTable[12].Elevation = 100.25f;
  store.StorePoint(13, 3.0, 4.0, false, "");
  store.PointTable[13].Elevation = -12.5f;

  const std::string bytes = WriteQpf(store);

  EXPECT_EQ(bytes,
            Lines({"4,0,0", " 5    5000.00000000    4000.50000000",
                   " 12       1.00000000       2.00000000", " 13       3.00000000       4.00000000",
                   "0 0 0", " 12  100.250 IPF", " 13  -12.500 0", "0 -1 0", "-999"}));
  EXPECT_EQ(std::string_view(" 5    5000.00000000    4000.50000000").size(), 36u);
}

TEST(WriteQpf, EmptyStoreAndItsReading) {
  Store store(20);
  EXPECT_EQ(WriteQpf(store), kEmptyQpf);

  Store back(20);
  const QpfReadResult r = ReadQpf(kEmptyQpf, back);
  EXPECT_FALSE(r.Truncated);
  EXPECT_EQ(r.Dropped, 0);
  EXPECT_EQ(back.HighPt, 0);
  EXPECT_EQ(back.LineList.NextLine, 1);
  EXPECT_EQ(back.CurveList.NextCurve, 1);
}

TEST(WriteQpf, LinesAndCurvesPackedWithoutTheDeleted) {
  Store store(20);
  store.AddLine(1, 2);
  store.AddLine(2, 3);
  store.AddLine(3, 14);
  store.AddCurve(1, 2, 3);
  store.AddCurve(14, 2, 3);
  store.LineList.FromPt[2] = store.LineList.ToPt[2] = -1;
  store.CurveList.StartPt[1] = store.CurveList.RadiusPt[1] = store.CurveList.EndPt[1] = -1;

  EXPECT_EQ(WriteQpf(store), Lines({"4,0,0", "0 0 0", "0 -1 0", " 1 ", " 2 ", "-1", " 3 ", " 14 ",
                                    "-1", "-999", " 14  2  3 "}));
}

TEST(WriteQpf, DescriptionBlanksBecomeDotsInFileAndStore) {
  Store store(20);
  store.StorePoint(1, 10.0, 10.0, true, "IRON PIN SET");
  store.StorePoint(2, 10.0, 10.0, true, " LEADING");
  store.PointTable[2].Elevation = 2.0f;
  store.StorePoint(3, 10.0, 10.0, true, "GONE");
  store.DeletePoint(3);
  store.PointTable[3].Description = PadText("STALE", 12);  // no point, no elevation: no line
  store.PointTable[4].Elevation = 7.0f;                    // an elevation without a point
  store.PointTable[4].Description = PadText("E", 12);
  store.HighPt = 4;

  const std::string bytes = WriteQpf(store);

  EXPECT_NE(bytes.find(Lines(
                {"0 0 0", " 1    0.000 IRON.PIN.SET", " 2    2.000 0", " 4    7.000 E", "0 -1 0"})),
            std::string::npos)
      << bytes;
  EXPECT_EQ(store.PointTable[1].Description, "IRON.PIN.SET");
  EXPECT_EQ(store.PointTable[2].Description, " LEADING    ");
}

TEST(WriteQpf, ValuesWiderThanTheirMasksGetPercent) {
  Store store(20);
  store.StorePoint(1, 10000000.0, -5.0, false, "");
  store.PointTable[1].Elevation = 10000.0f;
  store.StorePoint(2, 1.0, 1.0, false, "");
  store.PointTable[2].Elevation = -1000.0f;

  const std::string bytes = WriteQpf(store);
  EXPECT_NE(bytes.find(Lines({" 1 %10000000.00000000      -5.00000000"})), std::string::npos)
      << bytes;
  EXPECT_NE(bytes.find(Lines({" 1 %10000.000 0", " 2 %-1000.000 0"})), std::string::npos) << bytes;

  // The reader passes over the mark and takes the value.
  Store back(20);
  ReadQpf(bytes, back);
  EXPECT_EQ(back.PointTable[1].Northing(), 10000000.0);
  EXPECT_EQ(back.PointTable[1].PlotNorthing(), 10000.0f);
  EXPECT_EQ(back.PointTable[1].Elevation, 10000.0f);
  EXPECT_EQ(back.PointTable[2].Elevation, -1000.0f);
}

// A file of coordinates too wide for the mask (state plane values in feet) reads and saves
// again to the same bytes: each value keeps all eight decimals it was read with.
TEST(RoundTrip, WideCoordinatesKeepTheirDigits) {
  const std::string qpf =
      Lines({"4,0,0", " 1 %10318290.30705796 %-12345678.12345679",
             " 2 %99999999.99999999       5.00000000", "0 0 0", "0 -1 0", "-999"});
  Store store(5);
  ReadQpf(qpf, store);
  EXPECT_EQ(store.PointTable[1].Northing(), 10318290.30705796);
  EXPECT_EQ(WriteQpf(store), qpf);
}

TEST(WriteLay, RunsBrokenByLayerZero) {
  Store store(20);
  for (int n : {1, 2, 3, 5, 6, 7, 8}) store.StorePoint(n, 1.0, 1.0, false, "");
  for (int n : {6, 7}) store.PointTable[n].Layer = 3;
  store.DeletePoint(2);  // layer 0 in the middle of a layer-1 stretch
  store.LayerLinetype[8] = 4;
  store.LayerLinetype[9] = 6;
  store.SetLayerName(2, "ROADS");
  store.LayerLinetype[2] = 2;

  EXPECT_EQ(WriteLay(store),
            Lines({"NET, 4 ", "CONTOUR, 6 ", "CONTROL  , 1 ", "ROADS    , 2 ", "BOUNDARY , 1 ",
                   "EASEMENT , 1 ", "STREET   , 1 ", "BUILDING , 1 ", "UTILITY  , 1 ",
                   " 1 , 1 , 1 ", " 3 , 3 , 1 ", " 5 , 5 , 1 ", " 6 , 7 , 3 ", " 8 , 8 , 1 "}));
}

TEST(RoundTrip, SaveThenLoadReproducesTheStore) {
  Store store(50);
  store.CurLayer = 2;
  store.StorePoint(1, 5000.0, 5000.0, true, "CP 1");
  store.PointTable[1].Elevation = 100.5f;
  store.CurLayer = 5;
  store.StorePoint(2, 5100.25, 4999.875, true, "0");
  store.StorePoint(3, -20.5, 17.0, false, "");
  store.PointTable[3].Elevation = -3.25f;
  store.StorePoint(40, 1.0e-3, 9999999.0, true, "END");
  store.AddLine(1, 2);
  store.AddLine(2, 3);
  store.AddLine(3, 40);
  store.AddCurve(1, 2, 3);
  store.AddCurve(3, 2, 40);
  store.DeletePoint(1);  // kills line 1 and curve 1
  store.SetLayerName(4, "FENCE");
  store.LayerLinetype[4] = 3;
  store.LayerLinetype[9] = 5;

  const std::string qpf = WriteQpf(store);
  const std::string lay = WriteLay(store);

  Store back(50);
  ReadLay(lay, back, false);
  const QpfReadResult r = ReadQpf(qpf, back);
  EXPECT_FALSE(r.Truncated);
  EXPECT_EQ(r.Dropped, 0);

  EXPECT_EQ(back.HighPt, 40);
  EXPECT_EQ(back.CurPt, 0);
  for (int n = 1; n <= 50; ++n) {
    const PointRecord& a = store.PointTable[n];
    const PointRecord& b = back.PointTable[n];
    EXPECT_EQ(b.Northing(), a.Northing()) << n;
    EXPECT_EQ(b.Easting(), a.Easting()) << n;
    EXPECT_EQ(b.PlotNorthing(), a.PlotNorthing()) << n;
    EXPECT_EQ(b.Elevation, a.Elevation) << n;
    EXPECT_EQ(b.Layer, a.Layer) << n;
  }
  EXPECT_EQ(back.PointTable[2].Description, std::string(12, ' ')) << "\"0\" reads as blank";
  EXPECT_EQ(back.PointTable[40].Description, "END         ");
  EXPECT_EQ(back.PointTable[2].Layer, 5);
  EXPECT_EQ(back.LayerName[4], "FENCE    ");
  EXPECT_EQ(back.LayerLinetype[4], 3);
  EXPECT_EQ(back.LayerLinetype[9], 5);

  EXPECT_EQ(back.LineList.NextLine, 3);
  EXPECT_EQ(back.LineList.FromPt[1], 2);
  EXPECT_EQ(back.LineList.ToPt[1], 3);
  EXPECT_EQ(back.LineList.FromPt[2], 3);
  EXPECT_EQ(back.LineList.ToPt[2], 40);
  EXPECT_EQ(back.CurveList.NextCurve, 2);
  EXPECT_EQ(back.CurveList.StartPt[1], 3);
  EXPECT_EQ(back.CurveList.RadiusPt[1], 2);
  EXPECT_EQ(back.CurveList.EndPt[1], 40);

  EXPECT_EQ(WriteLay(back), lay);
  // A second save writes the same bytes, but for point 2: its description "0" read back as
  // none, and without an elevation it has no record any more.
  std::string expected = qpf;
  const std::string gone = " 2    0.000 0\r\n";
  ASSERT_NE(expected.find(gone), std::string::npos) << qpf;
  expected.erase(expected.find(gone), gone.size());
  EXPECT_EQ(WriteQpf(back), expected);
}

TEST(RoundTrip, InnerBlanksComeBackAsDots) {
  Store store(5);
  store.StorePoint(1, 1.0, 1.0, true, "A B  C");
  Store back(5);
  ReadQpf(WriteQpf(store), back);
  EXPECT_EQ(back.PointTable[1].Description, "A.B..C      ");
}

TEST(ReadQpf, MergeOverwritesCoordinatesAndAppendsLinework) {
  Store store(20);
  store.CurLayer = 3;
  store.StorePoint(1, 10.0, 10.0, true, "OLD");
  store.PointTable[1].Elevation = 5.0f;
  store.StorePoint(2, 20.0, 20.0, true, "KEEP");
  store.AddLine(1, 2);
  store.AddCurve(1, 2, 3);
  store.CurLayer = 6;
  store.CurPt = 2;

  const std::string file =
      Lines({"4,0,0", " 1  11.0  12.0", " 2  21.0  22.0", " 9  90.0  91.0", "0 0 0", " 2  7.5 NEW",
             "0 -1 0", " 1 ", " 2 ", "-1", "-999", " 1  2  3 "});
  const QpfReadResult r = ReadQpf(file, store);

  EXPECT_FALSE(r.Truncated);
  EXPECT_EQ(store.CurPt, 0);
  EXPECT_EQ(store.PointTable[1].Northing(), 11.0);
  EXPECT_EQ(store.PointTable[1].PlotEasting(), 0.012f);
  EXPECT_EQ(store.PointTable[1].Elevation, 5.0f) << "no elevation record: kept";
  EXPECT_EQ(store.PointTable[1].Description, "OLD         ");
  EXPECT_EQ(store.PointTable[1].Layer, 3) << "a point with a layer keeps it";
  EXPECT_EQ(store.PointTable[2].Elevation, 7.5f);
  EXPECT_EQ(store.PointTable[2].Description, "NEW         ");
  EXPECT_EQ(store.PointTable[9].Layer, 6) << "a new point gets CurLayer";
  EXPECT_EQ(store.HighPt, 9);
  EXPECT_EQ(store.LineList.NextLine, 3) << "the duplicate line is appended";
  EXPECT_EQ(store.LineList.FromPt[2], 1);
  EXPECT_EQ(store.CurveList.NextCurve, 3) << "the duplicate curve is appended";
}

TEST(ReadQpf, TruncationStopKeepsWhatWasRead) {
  Store store(10);
  store.StorePoint(8, 80.0, 80.0, false, "");
  const std::string file =
      Lines({"4,0,0", " 3  30.0  31.0", " 12  120.0  121.0", " 4  40.0  41.0", "0 0 0", " 3  9.0 X",
             "0 -1 0", " 3 ", " 8 ", "-1", "-999", " 3  8  3 "});

  const QpfReadResult r = ReadQpf(file, store);

  EXPECT_TRUE(r.Truncated);
  EXPECT_TRUE(store.PointExists(3));
  EXPECT_TRUE(store.PointExists(8));
  EXPECT_FALSE(store.PointExists(4));
  EXPECT_EQ(store.HighPt, 8);
  EXPECT_EQ(store.PointTable[3].Elevation, 0.0f);
  EXPECT_EQ(store.PointTable[3].Description, std::string(12, ' '));
  EXPECT_EQ(store.LineList.NextLine, 1);
  EXPECT_EQ(store.CurveList.NextCurve, 1);
}

TEST(ReadQpf, FirstRecordWithNorthingIsAPoint) {
  Store store(10);
  ReadQpf(Lines({" 2  20.0  21.0", " 3  30.0  31.0", "0 0 0"}), store);
  EXPECT_TRUE(store.PointExists(2));
  EXPECT_TRUE(store.PointExists(3));
  EXPECT_EQ(store.HighPt, 3);
}

TEST(ReadQpf, LineChains) {
  Store store(10);
  ReadQpf(Lines({"4,0,0", "0 0 0", "0 -1 0", "1", "2", "3", "-1", "-1", "-1", "4,5,-1", "6", "-1",
                 "-999"}),
          store);
  const LineTable& l = store.LineList;
  ASSERT_EQ(l.NextLine, 4);
  EXPECT_EQ(l.FromPt[1], 1);
  EXPECT_EQ(l.ToPt[1], 2);
  EXPECT_EQ(l.FromPt[2], 2);
  EXPECT_EQ(l.ToPt[2], 3);
  EXPECT_EQ(l.FromPt[3], 4);
  EXPECT_EQ(l.ToPt[3], 5);
}

// Files this program never writes: what is taken, and that nothing lands outside the store.
TEST(ReadQpf, DamagedFiles) {
  struct Want {
    int highPt;
    int nextLine;
    int nextCurve;
    int dropped;
  };
  const test::Case<std::string, Want> cases[] = {
      {"elevation record above MaxPts",
       Lines({"4,0,0", "0 0 0", " 11  5.0 X", "0 -1 0", "-999"}),
       {0, 1, 1, 1}},
      {"negative point number", Lines({"4,0,0", "-3 1 1", "2 1 1", "0 0 0"}), {2, 1, 1, 1}},
      {"line ends outside the store",
       Lines({"4,0,0", "0 0 0", "0 -1 0", "1", "11", "2", "-1", "-5", "3", "-1", "1", "2", "-1",
              "-999"}),
       {0, 2, 1, 3}},
      {"curves outside the store or dead",
       Lines({"4,0,0", "0 0 0", "0 -1 0", "-999", " 1 2 11", " 1 -1 2", " 0 1 2", " 1 2 3"}),
       {0, 1, 2, 3}},
      {"-999 inside a chain ends the lines",
       Lines({"4,0,0", "0 0 0", "0 -1 0", "1", "2", "-999", " 1 2 3"}),
       {0, 2, 2, 0}},
      {"file cut inside a coordinate record", "4,0,0\r\n 1  10.0  11.0\r\n 2  20.0", {1, 1, 1, 1}},
      {"file cut inside a curve",
       Lines({"4,0,0", "0 0 0", "0 -1 0", "-999", " 1 2 3", " 1 2"}),
       {0, 1, 2, 1}},
      {"non-numeric number ends the section as 0",
       Lines({"4,0,0", " 1 1 1", "xyz 5 5", "0 -1 0"}),
       {1, 1, 1, 0}},
      {"nothing at all", "", {0, 1, 1, 0}},
      {"Ctrl-Z ends the file", "4,0,0\r\n 1 1 1\r\n\x1A 2 2 2\r\n", {1, 1, 1, 0}},
      // Would be written back as 0.00000000 and vanish: no point, and no ghost of one.
      {"northing the file cannot keep",
       Lines({"4,0,0", " 3 0.000000001 5", " 4 0 5", "0 0 0"}),
       {0, 1, 1, 2}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Store store(10);
    const QpfReadResult r = ReadQpf(c.input, store);
    EXPECT_FALSE(r.Truncated);
    EXPECT_EQ(store.HighPt, c.want.highPt);
    EXPECT_EQ(store.LineList.NextLine, c.want.nextLine);
    EXPECT_EQ(store.CurveList.NextCurve, c.want.nextCurve);
    EXPECT_EQ(r.Dropped, c.want.dropped);
    EXPECT_EQ(store.PointTable.size(), 11u);
  });
}

// A file as this program writes it, changed at random places: whatever the reader makes of
// it, the store keeps its size and its rules (a failure names the seed and the bytes).
TEST(ReadQpf, MutatedFilesKeepTheStoreSound) {
  const std::string qpf = Lines(
      {"4,0,0", " 1    5000.00000000    4000.50000000", " 2      -1.50000000       2.00000000",
       " 9    5100.00000000    4100.00000000", "0 0 0", " 1  100.250 IPF", " 2  -12.500 0",
       "0 -1 0", " 1 ", " 2 ", "-1", " 2 ", " 9 ", "-1", "-999", " 1  2  9 ", " 9  1  2 "});
  const std::string lay = Lines({"NET, 2 ", "CONTOUR, 3 ", "CONTROL  , 4 ", "TOPO     , 3 ",
                                 "BOUNDARY , 1 ", "EASEMENT , 1 ", "STREET   , 1 ", "BUILDING , 1 ",
                                 "UTILITY  , 1 ", " 1 , 2 , 1 ", " 9 , 9 , 7 "});
  constexpr std::string_view kBytes = "0123456789-+.,% \r\nE\x1A\"x";
  std::mt19937 rng(4010);
  for (int run = 0; run < 3000; ++run) {
    std::string bytes = run % 2 ? qpf : lay;
    const int changes = 1 + static_cast<int>(rng() % 6);
    for (int i = 0; i < changes && !bytes.empty(); ++i) {
      const size_t at = rng() % bytes.size();
      const char c = kBytes[rng() % kBytes.size()];
      switch (rng() % 3) {
        case 0:
          bytes[at] = c;
          break;
        case 1:
          bytes.insert(bytes.begin() + static_cast<long>(at), c);
          break;
        default:
          bytes.erase(at, 1 + rng() % 8);
          break;
      }
    }
    Store store(9);
    store.StorePoint(3, 1.0, 1.0, true, "KEPT");
    if (run % 2) {
      ReadQpf(bytes, store);
    } else {
      ReadLay(bytes, store, false);
      ReadQpf(qpf, store);
    }
    const std::string where = "run " + std::to_string(run) + ": " + bytes;
    ASSERT_EQ(store.PointTable.size(), 10u) << where;
    ASSERT_EQ(store.LineList.FromPt.size(), 10u) << where;
    ASSERT_EQ(store.CurveList.StartPt.size(), 10u) << where;
    ASSERT_LE(store.HighPt, 9) << where;
    ASSERT_GE(store.LineList.NextLine, 1) << where;
    ASSERT_LE(store.LineList.NextLine, 10) << where;
    ASSERT_GE(store.CurveList.NextCurve, 1) << where;
    ASSERT_LE(store.CurveList.NextCurve, 9) << where;
    for (int i = 1; i < store.LineList.NextLine; ++i) {
      ASSERT_TRUE(store.ValidNumber(store.LineList.FromPt[i])) << where;
      ASSERT_TRUE(store.ValidNumber(store.LineList.ToPt[i])) << where;
    }
    for (int i = 1; i < store.CurveList.NextCurve; ++i) {
      ASSERT_TRUE(store.ValidNumber(store.CurveList.StartPt[i])) << where;
      ASSERT_TRUE(store.ValidNumber(store.CurveList.RadiusPt[i])) << where;
      ASSERT_TRUE(store.ValidNumber(store.CurveList.EndPt[i])) << where;
    }
    for (const PointRecord& p : store.PointTable) {
      ASSERT_GE(p.Layer, 0) << where;
      ASSERT_LE(p.Layer, kUserLayers) << where;
      ASSERT_EQ(p.Description.size(), 12u) << where;
    }
    for (int slot = 1; slot <= kLayerSlots; ++slot) {
      ASSERT_GE(store.LayerLinetype[slot], 1) << where;
      ASSERT_LE(store.LayerLinetype[slot], kLinetypes) << where;
    }
    for (int layer = 1; layer <= kUserLayers; ++layer)
      ASSERT_EQ(store.LayerName[layer].size(), 9u) << where;
    // What was read is written again without trouble.
    Store back(9);
    ASSERT_FALSE(ReadQpf(WriteQpf(store), back).Truncated) << where;
  }
}

TEST(ReadQpf, FullListsDropTheRest) {
  Store store(3);
  const QpfReadResult r = ReadQpf(Lines({"4,0,0", "0 0 0", "0 -1 0", "1", "2", "3", "1", "2", "-1",
                                         "-999", " 1 2 3", " 2 3 1", " 3 1 2"}),
                                  store);
  EXPECT_EQ(store.LineList.NextLine, 4);
  EXPECT_EQ(store.CurveList.NextCurve, 3);
  EXPECT_EQ(r.Dropped, 2);
}

TEST(ReadQpf, DescriptionRules) {
  Store store(10);
  ReadQpf(Lines({"4,0,0", "0 0 0", " 1  1.0 ABCDEFGHIJKLMNOP", " 2  2.0 0   ", " 3  3.0",
                 " 4  4.0 00", "0 -1 0", "-999"}),
          store);
  EXPECT_EQ(store.PointTable[1].Description, "ABCDEFGHIJKL");
  EXPECT_EQ(store.PointTable[2].Description, std::string(12, ' '));
  EXPECT_EQ(store.PointTable[3].Description, std::string(12, ' '))
      << "a missing description does not take the next line";
  EXPECT_EQ(store.PointTable[3].Elevation, 3.0f);
  EXPECT_EQ(store.PointTable[4].Description, "00          ");
  EXPECT_EQ(store.PointTable[4].Elevation, 4.0f);
}

TEST(ReadLay, LoadTakesNamesLinetypesAndRuns) {
  Store store(10);
  const std::string file = Lines({"NET, 2 ", "CONTOUR, 3 ", "CONTROL  , 4 ", "ROADS    , 5 ",
                                  "BOUNDARY , 6 ", "EASEMENT , 1 ", "STREET   , 1 ",
                                  "BUILDING , 1 ", "UTILITY  , 2 ", " 1 , 3 , 2 ", " 7 , 7 , 3 "});
  ReadLay(file, store, false);
  EXPECT_EQ(store.LayerLinetype[8], 2);
  EXPECT_EQ(store.LayerLinetype[9], 3);
  EXPECT_EQ(store.LayerLinetype[1], 4);
  EXPECT_EQ(store.LayerName[2], "ROADS    ");
  EXPECT_EQ(store.LayerLinetype[7], 2);
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(store.PointTable[n].Layer, 2) << n;
  EXPECT_EQ(store.PointTable[4].Layer, 0);
  EXPECT_EQ(store.PointTable[7].Layer, 3) << "a run sets the layer of a free number too";
  EXPECT_FALSE(store.PointExists(7));

  // The points that come later keep the layers of the file.
  ReadQpf(Lines({"4,0,0", " 2 1 1", " 4 1 1", "0 0 0"}), store);
  EXPECT_EQ(store.PointTable[2].Layer, 2);
  EXPECT_EQ(store.PointTable[4].Layer, 1);
}

TEST(ReadLay, MergeReadsOnlyTheRuns) {
  Store store(10);
  ReadLay(
      Lines({"NET, 2 ", "CONTOUR, 3 ", "OTHER    , 4 ", "TOPO     , 1 ", "BOUNDARY , 1 ",
             "EASEMENT , 1 ", "STREET   , 1 ", "BUILDING , 1 ", "UTILITY  , 1 ", " 2 , 2 , 5 "}),
      store, true);
  EXPECT_EQ(store.LayerName[1], "CONTROL  ");
  EXPECT_EQ(store.LayerLinetype[1], 1);
  EXPECT_EQ(store.LayerLinetype[8], 1);
  EXPECT_EQ(store.PointTable[2].Layer, 5);
}

TEST(ReadLay, OlderFormOfSevenNames) {
  const std::string file =
      Lines({"CTRL", "TOPOGRAPHY", "BDY", "ESMT", "ST", "BLDG", "UTIL", " 1 , 2 , 7 "});
  Store load(10);
  load.LayerLinetype[1] = 4;
  ReadLay(file, load, false);
  EXPECT_EQ(load.LayerName[1], "CTRL     ");
  EXPECT_EQ(load.LayerName[2], "TOPOGRAPH");
  EXPECT_EQ(load.LayerName[7], "UTIL     ");
  EXPECT_EQ(load.LayerLinetype[1], 4) << "the older form has no linetypes";
  EXPECT_EQ(load.PointTable[2].Layer, 7);

  Store merge(10);
  ReadLay(file, merge, true);
  EXPECT_EQ(merge.LayerName[1], "CONTROL  ");
  EXPECT_EQ(merge.PointTable[1].Layer, 7);
}

TEST(ReadLay, DamagedFiles) {
  Store store(5);
  ReadLay(Lines({"NET, 9 ", "CONTOUR, 0 ", "CONTROL  , -2 ", "TOPO     , 6 ", "BOUNDARY , 1 ",
                 "EASEMENT , 1 ", "STREET   , 1 ", "BUILDING , 1 ", "UTILITY  , 1 ", " 4 , 40 , 2 ",
                 " -3 , 1 , 3 ", " 2 , 2 , 8 ", " 3 , 3 , -1 ", " 5 , 5 , 0 ", " 1 , 2 "}),
          store, false);
  EXPECT_EQ(store.LayerLinetype[8], 1) << "a linetype outside 1..6 is not taken";
  EXPECT_EQ(store.LayerLinetype[9], 1);
  EXPECT_EQ(store.LayerLinetype[1], 1);
  EXPECT_EQ(store.LayerLinetype[2], 6);
  EXPECT_EQ(store.PointTable[4].Layer, 2);
  EXPECT_EQ(store.PointTable[5].Layer, 2) << "run clipped at MaxPts";
  EXPECT_EQ(store.PointTable[1].Layer, 3) << "run clipped at 1";
  EXPECT_EQ(store.PointTable[0].Layer, 0);
  EXPECT_EQ(store.PointTable[2].Layer, 0) << "layer 8 is no user layer";
  EXPECT_EQ(store.PointTable[3].Layer, 0);

  Store empty(5);
  ReadLay("", empty, false);
  EXPECT_EQ(empty.LayerName[1], "CONTROL  ") << "an empty file changes nothing";
}

TEST(WriteLay, DefaultStoreAndItsReading) {
  Store store(5);
  EXPECT_EQ(WriteLay(store), kDefaultLayers);
  Store back(5);
  back.SetLayerName(1, "X");
  ReadLay(kDefaultLayers, back, false);
  EXPECT_EQ(back.LayerName, store.LayerName);
}

}  // namespace
}  // namespace platrix
