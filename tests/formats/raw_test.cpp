// The raw file: what the writer gives reads back to the same records and the same bytes, lines
// of no known layout are kept as they were, and a file of another kind is refused whole.
#include "formats/raw.h"

#include <gtest/gtest.h>

#include <string>

namespace platrix {
namespace {

RawRecord Course() {
  RawRecord r;
  r.kind = RawKind::Traverse;
  r.setup = 2;
  r.backsight = 1;
  r.backAzimuth = 180;
  r.point = 3;
  r.code = 7;
  r.angle = 90.3015;
  r.distance = 100.25;
  r.horizontal = 100.25;
  r.descr = "IP";
  r.when = "2026-12-22 14:05:00";
  return r;
}

TEST(RawFile, EveryKindOfRecordReadsBackByteForByte) {
  RawBook book;
  book.Add(Course());
  RawRecord bearing = Course();
  bearing.kind = RawKind::Sideshot;
  bearing.backsight = 0;
  bearing.backAzimuth.reset();
  bearing.code = 3;
  bearing.angle = 45.0001;
  bearing.vertical = RawVertical::Zenith;
  bearing.verticalValue = 87.1234;
  bearing.distanceKind = RawDistance::Slope;
  bearing.distance = 100;
  bearing.horizontal = 99.82031250000001;
  bearing.descr = "";
  book.Add(bearing);
  RawRecord stadia = Course();
  stadia.kind = RawKind::Stadia;
  stadia.vertical = RawVertical::VerticalAngle;
  stadia.verticalValue = -3.3;
  stadia.distanceKind = RawDistance::Interval;
  stadia.distance = 2.5;
  stadia.horizontal = 249.1;
  stadia.hi = 5.2;
  stadia.rod = 4.5;
  stadia.gone = kRawPointGone | kRawSetupGone;
  book.Add(stadia);
  RawRecord topo = stadia;
  topo.kind = RawKind::RadialTopo;
  topo.vertical = RawVertical::DeltaElev;
  topo.verticalValue = -2;
  topo.distanceKind = RawDistance::Horizontal;
  topo.rod.reset();
  topo.gone = 0;
  book.Add(topo);
  RawRecord curve;
  curve.kind = RawKind::Curve;
  curve.setup = 3;
  curve.backAzimuth = 0;
  curve.point = 5;
  curve.radiusPt = 4;
  curve.delta = -12.3;
  curve.radius = 100;
  curve.descr = "EC";
  curve.when = "2026-12-22 14:05:01";
  curve.gone = kRawRadiusGone;
  book.Add(curve);
  RawRecord closing;
  closing.kind = RawKind::ClosingAngle;
  closing.setup = 1;
  closing.backsight = 5;
  closing.point = 9;
  closing.code = 7;
  closing.angle = 179.5955;
  closing.when = "2026-12-22 15:00:00";
  closing.gone = kRawBacksightGone;
  book.Add(closing);

  const std::string bytes = WriteRaw(book);
  EXPECT_EQ(bytes,
            "PLATRIX RAW,1\n"
            "TR,2,1,180,3,AR,90.3015,,,H,100.25,100.25,,,IP,2026-12-22 14:05:00,\n"
            "SS,2,0,,3,SW,45.0001,ZE,87.1234,S,100,99.82031250000001,,,,2026-12-22 14:05:00,\n"
            "ST,2,1,180,3,AR,90.3015,VA,-3.3,I,2.5,249.1,5.2,4.5,IP,2026-12-22 14:05:00,SP\n"
            "RT,2,1,180,3,AR,90.3015,DE,-2,H,2.5,249.1,5.2,,IP,2026-12-22 14:05:00,\n"
            "CV,3,0,5,4,-12.3,100,EC,2026-12-22 14:05:01,R\n"
            "CA,1,5,9,AR,179.5955,2026-12-22 15:00:00,B\n");
  RawBook read;
  const RawReadResult result = ReadRaw(bytes, read);
  EXPECT_EQ(result.status, RawRead::Read);
  EXPECT_EQ(result.unread, 0);
  EXPECT_EQ(read, book);
  EXPECT_EQ(WriteRaw(read), bytes);
}

TEST(RawFile, LinesOfNoKnownLayoutAreKeptAsTheyWere) {
  // A later field, a number not in its shortest form, an unknown kind, a comma short, a
  // closing angle that is a bearing, an empty line and one without its line end: none is a
  // record, and all are written back.
  const std::string bytes =
      "PLATRIX RAW,1\n"
      "TR,2,1,180,3,AR,90,,,H,100,100,,,IP,2026-12-22 14:05:00,,extra\n"
      "TR,2,1,180.0,3,AR,90,,,H,100,100,,,IP,2026-12-22 14:05:00,\n"
      "XX,1,2\n"
      "CV,3,0,5,4,-12.3,100,EC,2026-12-22 14:05:01\n"
      "CA,1,5,9,NE,45,2026-12-22 15:00:00,\n"
      "\n"
      "TR,2,1,,3,NE,0,,,H,5,5,,,,,";
  RawBook read;
  const RawReadResult result = ReadRaw(bytes, read);
  EXPECT_EQ(result.status, RawRead::Read);
  ASSERT_EQ(read.Records.size(), 7u);
  EXPECT_EQ(result.unread, 6);
  EXPECT_EQ(read.Records[6].kind, RawKind::Traverse) << "the last line needs no line end";
  EXPECT_EQ(WriteRaw(read), bytes + "\n");
}

TEST(RawFile, AnotherKindOfFileIsNotRead) {
  for (const char* bytes : {"", "PLATRIX RAW,2\nTR\n", "1 5000 5000\n", "platrix raw,1\n"}) {
    RawBook read;
    EXPECT_EQ(ReadRaw(bytes, read).status, RawRead::NotRaw) << bytes;
    EXPECT_TRUE(read.Empty());
  }
  RawBook only;
  EXPECT_EQ(ReadRaw("PLATRIX RAW,1", only).status, RawRead::Read) << "an empty book";
}

TEST(RawBook, DeletedPointsAreMarkedAndRenumberingMovesOnlyLivingReferences) {
  RawBook book;
  book.Add(Course());  // 2 -> 3, backsight 1
  RawRecord curve;
  curve.kind = RawKind::Curve;
  curve.setup = 3;
  curve.point = 5;
  curve.radiusPt = 4;
  book.Add(curve);

  book.MarkDeleted(3);
  EXPECT_EQ(book.Records[0].gone, kRawPointGone);
  EXPECT_EQ(book.Records[1].gone, kRawSetupGone);
  // A new point 3 moved to 30 is not the one observed: the marked references stay.
  book.MoveReferences(3, 30);
  book.MoveReferences(1, 10);
  book.MoveReferences(4, 40);
  EXPECT_EQ(book.Records[0].point, 3);
  EXPECT_EQ(book.Records[0].backsight, 10);
  EXPECT_EQ(book.Records[1].setup, 3);
  EXPECT_EQ(book.Records[1].radiusPt, 40);
  EXPECT_EQ(book.Records[1].point, 5);
}

}  // namespace
}  // namespace platrix
