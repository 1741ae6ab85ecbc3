// The exchange file as bytes: what an export writes for each choice, and what an import makes
// of the files other programs (and hands) write.
#include "formats/exchange.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "cases.h"
#include "scenario.h"

namespace platrix {
namespace {

using test::Lines;

// Points 1, 2, 3 and 5 (4 free) on layers 1, 2, 3 and 2: a point with neither elevation nor
// description, an ordinary one, values too wide for the coordinate file's masks, and a point
// whose description keeps an inner blank as point entry may leave it.
Store SmallJob() {
  Store s(50);
  s.CurLayer = 1;
  s.StorePoint(1, 5000.0, 4000.5, false, "");
  s.CurLayer = 2;
  s.StorePoint(2, 5100.125, -250.75, true, "IPF");
  s.PointTable[2].Elevation = 100.25f;
  s.CurLayer = 3;
  s.StorePoint(3, 12345678.5, 0.5, true, "CTR.LINE");
  s.PointTable[3].Elevation = 12345.5f;
  s.CurLayer = 2;
  s.StorePoint(5, 4999.875, 4100.0, true, "OLD FENCE");
  s.PointTable[5].Elevation = -0.5f;
  s.CurLayer = 1;
  return s;
}

const std::string kLine1 = "1,5000.00000000,4000.50000000,-999999,";
const std::string kLine2 = "2,5100.12500000,-250.75000000,100.250,IPF";
const std::string kLine3 = "3,12345678.50000000,0.50000000,12345.500,CTR.LINE";
const std::string kLine5 = "5,4999.87500000,4100.00000000,-0.500,OLD FENCE";

TEST(WriteExchange, EachChoiceAsBytes) {
  struct Export {
    ExportChoice choice;
    int first, last;
    std::vector<int> hiddenLayers;
  };
  const test::Case<Export, std::string> cases[] = {
      {"all points", {ExportChoice::AllPoints, 0, 0, {}}, Lines({kLine1, kLine2, kLine3, kLine5})},
      {"all points ignores hidden layers",
       {ExportChoice::AllPoints, 0, 0, {2}},
       Lines({kLine1, kLine2, kLine3, kLine5})},
      {"layers on", {ExportChoice::LayersOn, 0, 0, {3}}, Lines({kLine1, kLine2, kLine5})},
      {"layers on, all hidden", {ExportChoice::LayersOn, 0, 0, {1, 2, 3, 4, 5, 6, 7}}, ""},
      {"range inside", {ExportChoice::RangeOfPoints, 2, 4, {}}, Lines({kLine2, kLine3})},
      {"range past the points and the store",
       {ExportChoice::RangeOfPoints, 5, 400, {}},
       Lines({kLine5})},
      {"range of a free number", {ExportChoice::RangeOfPoints, 4, 4, {}}, ""},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Store s = SmallJob();
    for (int layer : c.input.hiddenLayers) s.LayerVisible[layer] = false;
    EXPECT_EQ(WriteExchange(s, c.input.choice, c.input.first, c.input.last), c.want);
  });
}

TEST(ReadExchange, WhatAnExportWritesComesBack) {
  Store s = SmallJob();
  Store back(50);
  back.CurLayer = 4;
  const ExchangeReadResult r = ReadExchange(WriteExchange(s, ExportChoice::AllPoints, 0, 0), back);
  EXPECT_EQ(r.Stored, 4);
  EXPECT_EQ(back.HighPt, 5);
  for (int n : {1, 2, 3, 5}) {
    const PointRecord& a = s.PointTable[n];
    const PointRecord& b = back.PointTable[n];
    EXPECT_DOUBLE_EQ(b.Northing(), a.Northing()) << n;
    EXPECT_DOUBLE_EQ(b.Easting(), a.Easting()) << n;
    EXPECT_FLOAT_EQ(b.PlotNorthing(), a.PlotNorthing()) << n;
    EXPECT_FLOAT_EQ(b.Elevation, a.Elevation) << n;
    EXPECT_EQ(b.Layer, 4) << "imported points go to the current layer";
  }
  EXPECT_EQ(back.PointTable[1].Description, std::string(12, ' '));
  EXPECT_EQ(back.PointTable[5].Description, "OLD.FENCE   ") << "a blank is never kept";
  EXPECT_FALSE(back.PointExists(4));
}

// What an import stores, an export writes so that the next import stores it again: the
// exchange file is the way between this program and the next copy of it.
TEST(ReadExchange, WhatItStoresGoesOutAndComesBackTheSame) {
  struct Want {
    float elevation;
    std::string description;
  };
  const test::Case<std::string, Want> cases[] = {
      // Written "0.000", which reads as no elevation at all.
      {"elevation nearer 0 than the file shows", "7,1,2,0.0004,X\r\n", {0.0f, "X"}},
      {"negative one too", "7,1,2,-0.00049,X\r\n", {0.0f, "X"}},
      {"smallest elevation the file shows", "7,1,2,-0.001,X\r\n", {-0.001f, "X"}},
      // The quotes around a description are taken away; its own at either end stay.
      {"quote at the end", "7,1,2,3,\"\"<9\"\"\r\n", {3.0f, "\"<9\""}},
      {"quote at the start", "7,1,2,3,\"\"IPF\"\r\n", {3.0f, "\"IPF"}},
      {"quote only", "7,1,2,3,\"\"\"\r\n", {3.0f, "\""}},
      {"quoted", "7,1,2,3,\"IPF\"\r\n", {3.0f, "IPF"}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Store first(50);
    ReadExchange(c.input, first);
    const PointRecord& p = first.PointTable[7];
    EXPECT_FLOAT_EQ(p.Elevation, c.want.elevation);
    EXPECT_EQ(p.Description.substr(0, p.Description.find_last_not_of(' ') + 1), c.want.description);
    const std::string written = WriteExchange(first, ExportChoice::AllPoints, 0, 0);
    Store second(50);
    EXPECT_EQ(ReadExchange(written, second).Stored, 1);
    EXPECT_EQ(second.PointTable[7].Elevation, p.Elevation) << c.name << ": " << written;
    EXPECT_EQ(second.PointTable[7].Description, p.Description) << c.name << ": " << written;
    EXPECT_EQ(WriteExchange(second, ExportChoice::AllPoints, 0, 0), written);
  });
}

// One line read into an empty store of 50 numbers: what point `n` holds afterwards.
struct RecordCase {
  const char* name;
  std::string bytes;
  int n;
  double northing, easting;
  float elevation;
  std::string description;
};

TEST(ReadExchange, FieldsOfARecord) {
  const RecordCase cases[] = {
      {"plain", "7,100.5,200.25,12.5,IPF\r\n", 7, 100.5, 200.25, 12.5f, "IPF"},
      {"blanks inside the description", "7,1,2,3,  CTR LINE  1 \r\n", 7, 1, 2, 3, "CTR.LINE..1"},
      {"quoted description", "7,1,2,3,\" IPF 5/8 \"\r\n", 7, 1, 2, 3, "IPF.5/8"},
      {"control characters and NUL",
       std::string("7,1,2,3,A\tB\x01"
                   "C\0D\x7F",
                   16) +
           "\r\n",
       7, 1, 2, 3, "A.B.C.D."},
      {"cut to twelve", "7,1,2,3,ABCDEFGHIJKLMNOP\r\n", 7, 1, 2, 3, "ABCDEFGHIJKL"},
      {"no elevation", "7,1,2,-999999,X\r\n", 7, 1, 2, 0, "X"},
      {"blanks between the numbers", "7 100.5  200.25 \t7.5 TOP\r\n", 7, 100.5, 200.25, 7.5f,
       "TOP"},
      {"blanks between, a comma in the description", "7 100 200 3 IPF, 5/8\r\n", 7, 100, 200, 3,
       "IPF"},
      {"blanks around commas", "7 , 100.5 ,200.25, 7.5 , TOP \r\n", 7, 100.5, 200.25, 7.5f, "TOP"},
      {"empty elevation and description", "7,100,200,,\r\n", 7, 100, 200, 0, ""},
      {"elevation and description missing", "7,100,200\r\n", 7, 100, 200, 0, ""},
      {"quoted fields", "\"7\",\"5000\",\" 4000.5 \",\"100.5\",\"IPF\"\r\n", 7, 5000, 4000.5,
       100.5f, "IPF"},
      {"signs and exponents", "+7,1.5E+03,-2.5d1,.5,X\r\n", 7, 1500, -25, 0.5f, "X"},
      {"elevation 0 is none", "7,1,2,0,X\r\n", 7, 1, 2, 0, "X"},
      {"overflow marks", "7,%12345678.5,1,%12345.5,X\r\n", 7, 12345678.5, 1, 12345.5f, "X"},
      {"a half rounds to even", "6.5,1,2,3,X\r\n", 6, 1, 2, 3, "X"},
      {"line feed alone, no end", "7,1,2,3,LF", 7, 1, 2, 3, "LF"},
      {"the number at the top of the store", "50,1,2,3,TOP\r\n", 50, 1, 2, 3, "TOP"},
      {"a byte order mark before the first record",
       "\xEF\xBB\xBF"
       "7,1,2,3,BOM\r\n",
       7, 1, 2, 3, "BOM"},
  };
  for (const RecordCase& c : cases) {
    Store s(50);
    ReadExchange(c.bytes, s);
    const PointRecord& p = s.PointTable[c.n];
    EXPECT_DOUBLE_EQ(p.Northing(), c.northing) << c.name;
    EXPECT_DOUBLE_EQ(p.Easting(), c.easting) << c.name;
    EXPECT_FLOAT_EQ(p.Elevation, c.elevation) << c.name;
    EXPECT_EQ(p.Description, PadText(c.description, 12)) << c.name;
    EXPECT_EQ(s.HighPt, c.n) << c.name;
  }
}

TEST(ReadExchange, OddLinesDoNotShiftTheRecordsAfterThem) {
  Store s(50);
  const ExchangeReadResult r = ReadExchange(
      "1,100,0\r\n"                    // short: elevation and description missing
      "2,200,300,4,B,EXTRA,9,9,9\r\n"  // long: the fields after the fifth are dropped
      "\r\n"                           // blank
      "3,400,500,6,C\n"                // line feed alone
      "4,600,700,8,D\r\n\x1A"          // Ctrl-Z ends the file
      "5,800,900,10,E\r\n",
      s);
  EXPECT_EQ(r.Stored, 4);
  EXPECT_EQ(r.Skipped, 0);
  EXPECT_DOUBLE_EQ(s.PointTable[1].Northing(), 100.0);
  EXPECT_DOUBLE_EQ(s.PointTable[1].Easting(), 0.0);
  EXPECT_EQ(s.PointTable[1].Description, std::string(12, ' '));
  EXPECT_DOUBLE_EQ(s.PointTable[2].Northing(), 200.0);
  EXPECT_DOUBLE_EQ(s.PointTable[2].Easting(), 300.0);
  EXPECT_FLOAT_EQ(s.PointTable[2].Elevation, 4.0f);
  EXPECT_EQ(s.PointTable[2].Description, PadText("B", 12));
  EXPECT_DOUBLE_EQ(s.PointTable[3].Easting(), 500.0);
  EXPECT_EQ(s.PointTable[3].Description, PadText("C", 12));
  EXPECT_DOUBLE_EQ(s.PointTable[4].Northing(), 600.0);
  EXPECT_FALSE(s.PointExists(5));
  EXPECT_FALSE(s.PointExists(9));
  EXPECT_EQ(s.HighPt, 4);
}

TEST(ReadExchange, RecordsLeftOut) {
  const test::Case<std::string> cases[] = {
      {"number 0", "0,1,2,3,X"},
      {"negative number", "-3,1,2,3,X"},
      {"number above the store", "51,1,2,3,X"},
      {"number far beyond any integer", "1e300,1,2,3,X"},
      {"number not a number", "nan,1,2,3,X"},
      {"northing infinite", "7,inf,2,3,X"},
      {"easting beyond a double", "7,1,1e999,3,X"},
      {"elevation nan", "7,1,2,NaN,X"},
      {"elevation beyond single precision", "7,1,2,1e39,X"},
      // A field that is no number written out would read as 0: an existing point emptied
      // with its linework, or one put on easting 0.
      {"quoted number with a thousands comma", "7,\"1,200.00\",300,3,X"},
      {"northing with a unit", "7,12 ft,300,3,X"},
      {"easting with a unit", "7,100,300ft,3,X"},
      {"easting with a unit after a blank", "7,100,300 ft,3,X"},
      {"blanks inside a field of a comma line", "7 , 100 200,300,3,X"},
      {"northing empty", "7,,300,3,X"},
      {"easting empty", "7,100,,3,X"},
      {"easting missing", "7,100"},
      {"a line holding only a number", "7"},
      {"number empty", ",100,300,3,X"},
      {"number with text", "7a,100,300,3,X"},
      {"number quoted with text", "\"7 \"a,100,300,3,X"},
      {"two points", "7,1.2.3,300,3,X"},
      {"exponent without digits", "7,100,3e,3,X"},
      {"quote never closed", "7,\"100,300,3,X"},
      // Words that name no column are no header either.
      {"words", "PTS,NORTHS,EASTS,ELEV,DESC"},
      // Only -999999 empties a number; a northing the store cannot keep is no record.
      {"northing 0", "7,0,300,3,X"},
      {"northing that reads back as 0", "7,0.000000001,300,3,X"},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Store s(50);
    s.StorePoint(7, 10.0, 20.0, true, "KEEP");
    const ExchangeReadResult r = ReadExchange(c.input + "\r\n", s);
    EXPECT_EQ(r.Skipped, 1);
    EXPECT_EQ(r.FirstSkippedLine, 1);
    EXPECT_EQ(r.Stored + r.Emptied, 0);
    EXPECT_DOUBLE_EQ(s.PointTable[7].Northing(), 10.0);
    EXPECT_EQ(s.PointTable[7].Description, PadText("KEEP", 12));
    EXPECT_EQ(s.HighPt, 7);
  });
}

TEST(ReadExchange, NoPointValuesEmptyTheNumberAndItsLinework) {
  const test::Case<std::string> cases[] = {
      {"northing -999999", "5,-999999,100,3,GONE"},
      {"easting -999999", "5,100,-999999,3,GONE"},
      {"written with decimals", "5,-999999.000,100,3,GONE"},
      {"quoted", "\"5\",\"-999999\",\"-999999\",,"},
      {"elevation and description missing", "5,-999999,-999999"},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Store s(50);
    for (int n : {4, 5, 6}) s.StorePoint(n, 1000.0 + n, 2000.0, true, "OLD");
    s.PointTable[5].Elevation = 7.0f;
    s.AddLine(4, 5);
    s.AddLine(4, 6);
    s.AddCurve(4, 5, 6);
    s.CurPt = 5;
    const ExchangeReadResult r = ReadExchange(c.input + "\r\n", s);
    EXPECT_EQ(r.Emptied, 1);
    const PointRecord& p = s.PointTable[5];
    EXPECT_FALSE(s.PointExists(5));
    EXPECT_EQ(p.Easting(), 0.0);
    EXPECT_EQ(p.PlotEasting(), 0.0f);
    EXPECT_EQ(p.Elevation, 0.0f);
    EXPECT_EQ(p.Description, std::string(12, ' '));
    EXPECT_EQ(s.CurPt, 0);
    EXPECT_FALSE(s.HasLine(4, 5));
    EXPECT_TRUE(s.HasLine(4, 6));
    EXPECT_FALSE(s.HasCurve(4, 5, 6));
    EXPECT_EQ(s.HighPt, 6);
  });
  // Emptying a number never stored does not raise the highest number.
  Store s(50);
  ReadExchange("9,-999999,-999999,-999999,\r\n", s);
  EXPECT_EQ(s.HighPt, 0);
}

TEST(ReadExchange, CountsTheRecordsLeftOutAndFindsTheFirst) {
  Store s(50);
  s.StorePoint(2, 10.0, 20.0, true, "KEEP");
  const ExchangeReadResult r = ReadExchange(Lines({
                                                "",                     // 1: blank
                                                "1,100,200,3,A",        // 2
                                                ",,,,",                 // 3: empty row
                                                "2,\"5,000\",200,3,B",  // 4: left out
                                                "3,-999999,-999999,,",  // 5: empties 3
                                                "99,100,200,3,C",       // 6: outside the store
                                                "4,\"100\",\"200\",\"3\",D",  // 7
                                            }),
                                            s);
  EXPECT_EQ(r.Stored, 2);
  EXPECT_EQ(r.Emptied, 1);
  EXPECT_EQ(r.Skipped, 2);
  EXPECT_EQ(r.FirstSkippedLine, 4);
  EXPECT_DOUBLE_EQ(s.PointTable[2].Northing(), 10.0);
  EXPECT_EQ(s.PointTable[2].Description, PadText("KEEP", 12));
  EXPECT_DOUBLE_EQ(s.PointTable[4].Easting(), 200.0);
  EXPECT_EQ(ReadExchange(Lines({"1,1,2,3,A", "", ",,", " \r\t"}), s).FirstSkippedLine, 0);
}

std::string Repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

TEST(ReadExchange, Utf8FilesAreReadIntoCodePage437) {
  const std::string bom = "\xEF\xBB\xBF";
  // The want, description: code page 437
  const test::Case<std::string, std::string> cases[] = {
      {"byte order mark", bom + "7,1,2,3,Caf\xC3\xA9", "Caf\x82"},
      {"no mark, well-formed", "7,1,2,3,\xC2\xBD\xC2\xB0 \xE2\x95\x94", "\xAB\xF8.\xC9"},
      {"no code page 437 form", "7,1,2,3,\xE2\x82\xAC\xC3\x98\xF0\x9F\x98\x80!", "...!"},
      {"cut to twelve characters, not bytes", "7,1,2,3," + Repeated("\xC3\xA9", 14),
       std::string(12, '\x82')},
      // Characters that are control codes in code page 437 never end a line or the file.
      {"control code forms",
       "7,1,2,3,A\xE2\x97\x99"
       "B\xE2\x99\xAA\xE2\x86\x92\xC3\xA9",
       "A.B..\x82"},
      {"malformed behind a mark",
       bom + "7,1,2,3,A\xFF\xC0\x8A"
             "B",
       "A..B"},
      // Not UTF-8: the bytes are code page 437 as they stand.
      {"code page 437", "7,1,2,3,Caf\x82 \xC9\xCD\xBB", "Caf\x82.\xC9\xCD\xBB"},
      {"overlong form", "7,1,2,3,\xC0\xAF\xC3\xA9", "\xC0\xAF\xC3\xA9"},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    Store s(50);
    const ExchangeReadResult r = ReadExchange(c.input + "\r\n8,1,2,3,NEXT\r\n", s);
    EXPECT_EQ(r.Stored, 2);
    EXPECT_EQ(s.PointTable[7].Description, PadText(c.want, 12));
    EXPECT_EQ(s.PointTable[8].Description, PadText("NEXT", 12));
  });
  // The export stays code page 437.
  Store s(50);
  ReadExchange(bom + "7,1,2,-999999,Caf\xC3\xA9\r\n", s);
  EXPECT_EQ(WriteExchange(s, ExportChoice::AllPoints, 0, 0),
            "7,1.00000000,2.00000000,-999999,Caf\x82\r\n");
}

TEST(ReadsAsUtf8, MarkOrWellFormedBeyondAscii) {
  // The bytes, and whether they read as UTF-8.
  const test::Row<std::string, bool> cases[] = {
      {"\xEF\xBB\xBF", true},      {"\xEF\xBB\xBF\xFF", true}, {"7,1,2,3,ASCII", false},
      {"\xC3\xA9", true},          {"\xF0\x9F\x98\x80", true}, {"\xEF\xBF\xBD", true},
      {"Caf\x82", false},          {"\xC0\xAF", false},  // overlong
      {"\xE0\x80\xAF", false},                           // overlong
      {"\xED\xA0\x80", false},                           // surrogate
      {"\xF4\x90\x80\x80", false},                       // beyond U+10FFFF
      {"\xE2\x82", false},                               // cut short
      {"\xC3\xA9\x1A\xFF", true},                        // what follows Ctrl-Z is not read
  };
  test::ForEachCase(cases, [](const auto& c) { EXPECT_EQ(ReadsAsUtf8(c.input), c.want); });
}

TEST(ReadExchange, ReplacesPointsOnTheCurrentLayerKeepingTheRest) {
  Store s(50);
  s.CurLayer = 2;
  s.StorePoint(3, 10.0, 20.0, true, "OLD");
  s.PointTable[3].Elevation = 9.0f;
  s.AddLine(3, 4);
  s.CurPt = 3;
  s.CurLayer = 6;
  ReadExchange("3,30,40,-999999,\r\n", s);
  const PointRecord& p = s.PointTable[3];
  EXPECT_DOUBLE_EQ(p.Northing(), 30.0);
  EXPECT_FLOAT_EQ(p.PlotEasting(), 0.04f);
  EXPECT_EQ(p.Elevation, 0.0f);
  EXPECT_EQ(p.Description, std::string(12, ' '));
  EXPECT_EQ(p.Layer, 6);
  EXPECT_EQ(s.CurPt, 3);
  EXPECT_TRUE(s.HasLine(3, 4));
}

}  // namespace
}  // namespace platrix

namespace platrix {
namespace {

// ---- Files with a header

// Each headed file is read into an empty store of 50: point 7 at 5000 / 4000.5, elevation
// 12.5, the description given.
TEST(ReadExchange, HeaderOrdersTheColumns) {
  const struct {
    const char* name;
    std::string bytes;
    std::string description;
  } cases[] = {
      {"PNEZD", "P,N,E,Z,D\r\n7,5000,4000.5,12.5,IPF\r\n", "IPF"},
      {"PENZD in words, any case",
       "point,easting,northing,elevation,description\n"
       "7,4000.5,5000,12.5,IPF\n",
       "IPF"},
      {"blanks and quotes around the names",
       " \"Pt\" , \"Y\" ,X , H, Code\r\n"
       "7,5000,4000.5,12.5,IPF\r\n",
       "IPF"},
      {"unknown columns passed over",
       "NAME,Layer,NORTH,EAST,ELEV,Note,DESC\r\n"
       "7,TOPO,5000,4000.5,12.5,x,IPF\r\n",
       "IPF"},
      {"no description column", "NUMBER,N,E,Z\r\n7,5000,4000.5,12.5\r\n", ""},
      {"quoted description with commas and quotes",
       "P,N,E,Z,D\r\n7,5000,4000.5,12.5,\"5/8\"\" IPF, CAP\"\r\n", "5/8\".IPF..CA"},
      {"quoted numbers", "P,N,E,Z,D\r\n\"7\",\"5000\",\"4000.5\",\"12.5\",IPF\r\n", "IPF"},
      // RFC 4180 takes the field's quotes; the description's own stay.
      {"quotes of the description's own", "P,N,E,Z,D\r\n7,5000,4000.5,12.5,\"\"\"Q\"\"\"\r\n",
       "\"Q\""},
      {"tabs", "P\tN\tE\tZ\tD\n7\t5000\t4000.5\t12.5\tIPF, CAP\n", "IPF..CAP"},
  };
  for (const auto& c : cases) {
    Store s(50);
    const ExchangeReadResult r = ReadExchange(c.bytes, s);
    EXPECT_TRUE(r.Headed) << c.name;
    EXPECT_EQ(r.Stored, 1) << c.name;
    EXPECT_EQ(r.Skipped, 0) << c.name;
    const PointRecord& p = s.PointTable[7];
    EXPECT_DOUBLE_EQ(p.Northing(), 5000.0) << c.name;
    EXPECT_DOUBLE_EQ(p.Easting(), 4000.5) << c.name;
    EXPECT_FLOAT_EQ(p.Elevation, 12.5f) << c.name;
    EXPECT_EQ(p.Description, PadText(c.description, 12)) << c.name;
  }
}

TEST(ReadExchange, HeaderThatCannotPlaceThePointsStoresNothing) {
  const struct {
    std::string header;
    HeaderRefusal refusal;
    std::string columns;
  } cases[] = {
      {"P,Z,D", HeaderRefusal::MissingColumns, "N, E"},
      {"Name,Northing,Elev", HeaderRefusal::MissingColumns, "E"},
      {"Northing,Easting,Elevation,Description", HeaderRefusal::MissingColumns, "P"},
      {"P,N,E,Y", HeaderRefusal::RepeatedColumn, "N"},
      {"Code,P,N,E,Desc", HeaderRefusal::RepeatedColumn, "D"},
  };
  for (const auto& c : cases) {
    Store s(50);
    s.StorePoint(7, 10.0, 20.0, true, "KEEP");
    const ExchangeReadResult r = ReadExchange(c.header + "\r\n7,1,2,3,X\r\n8,1,2,3,X\r\n", s);
    EXPECT_EQ(r.Refusal, c.refusal) << c.header;
    EXPECT_EQ(r.Columns, c.columns) << c.header;
    EXPECT_EQ(r.Stored + r.Skipped, 0) << c.header;
    EXPECT_DOUBLE_EQ(s.PointTable[7].Northing(), 10.0) << c.header;
    EXPECT_FALSE(s.PointExists(8)) << c.header;
  }
  // A first record that is a point, or words that name no column, is no header.
  for (const std::string first : {"7,1,2,3,P", "7 1 2 3 NAME", "Station,North,East"}) {
    Store s(50);
    EXPECT_FALSE(ReadExchange(first + "\r\n8,1,2,3,X\r\n", s).Headed) << first;
    EXPECT_TRUE(s.PointExists(8)) << first;
  }
}

// The CSV export in each order, with quoting; what it writes in an order with the number reads
// back into the same job.
TEST(WriteHeadedCsv, EachOrderAndBack) {
  Store s = SmallJob();
  s.SetDescription(2, "5/8\"IPF");
  s.SetDescription(3, "\x82LM");  // e acute in code page 437
  const std::string rows2 = "5100.12500000,-250.75000000,100.250,\"5/8\"\"IPF\"\r\n";
  EXPECT_EQ(WriteHeadedCsv(s, CsvOrder::PNEZD),
            "Point,Northing,Easting,Elevation,Description\r\n"
            "1,5000.00000000,4000.50000000,,\r\n"
            "2," +
                rows2 +
                "3,12345678.50000000,0.50000000,12345.500,\xC3\xA9LM\r\n"
                "5,4999.87500000,4100.00000000,-0.500,OLD FENCE\r\n");
  EXPECT_TRUE(WriteHeadedCsv(s, CsvOrder::PENZD)
                  .starts_with("Point,Easting,Northing,Elevation,Description\r\n"
                               "1,4000.50000000,5000.00000000,,\r\n"));
  EXPECT_TRUE(WriteHeadedCsv(s, CsvOrder::NEZD)
                  .starts_with("Northing,Easting,Elevation,Description\r\n"
                               "5000.00000000,4000.50000000,,\r\n" +
                               rows2));
  for (CsvOrder order : {CsvOrder::PNEZD, CsvOrder::PENZD}) {
    Store back(50);
    back.CurLayer = 2;
    const ExchangeReadResult r = ReadExchange(WriteHeadedCsv(s, order), back);
    EXPECT_EQ(r.Stored, 4);
    EXPECT_EQ(r.Skipped, 0);
    for (int n : {1, 2, 3, 5}) {
      EXPECT_DOUBLE_EQ(back.PointTable[n].Northing(), s.PointTable[n].Northing()) << n;
      EXPECT_DOUBLE_EQ(back.PointTable[n].Easting(), s.PointTable[n].Easting()) << n;
      EXPECT_EQ(back.PointTable[n].Elevation, s.PointTable[n].Elevation) << n;
    }
    EXPECT_EQ(back.PointTable[2].Description, PadText("5/8\"IPF", 12));
    EXPECT_EQ(back.PointTable[3].Description, PadText("\x82LM", 12));
    EXPECT_EQ(back.PointTable[5].Description, PadText("OLD.FENCE", 12));
  }
  EXPECT_EQ(CsvOrderNamed("penzd"), CsvOrder::PENZD);
  EXPECT_EQ(CsvOrderNamed("PNE"), std::nullopt);
}

}  // namespace
}  // namespace platrix
