// The field book: every observation the measuring commands turned into a point, kept as it was
// typed (the angle with its code, the vertical reading, the distance as typed and as reduced,
// the heights) beside the point it gave, so that a balance can adjust from the observations
// rather than from the coordinates alone. Pure data and the bookkeeping that renumbering and
// deleting need; the file layout is formats/raw.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platrix {

// Which command took the observation.
enum class RawKind : uint8_t {
  Traverse,      // a traverse course
  Curve,         // a traverse curve course
  Sideshot,      // a sideshot
  TopoTraverse,  // a traverse with elevations
  RadialTopo,    // a radial topography shot
  Stadia,        // a stadia shot
  Unread,        // a line of a file this program could not read, kept as it was
  // The angle turned at a traverse's closing station from its last back station (backsight)
  // to a reference point whose direction is known (point), typed in bal to balance the angles.
  ClosingAngle,
};

enum class RawVertical : uint8_t {
  None,
  Zenith,         // a zenith angle, packed DMS
  VerticalAngle,  // a vertical angle of a stadia shot, packed DMS
  DeltaElev,      // a difference in elevation typed in place of an angle
};

enum class RawDistance : uint8_t {
  Horizontal,
  Slope,
  Interval,  // the stadia interval read off the rod
};

// The roles of a point in an observation, as flags of RawRecord::gone: the number is kept but
// the point it named was deleted, so the number may since stand for another point.
inline constexpr uint8_t kRawSetupGone = 1;
inline constexpr uint8_t kRawBacksightGone = 2;
inline constexpr uint8_t kRawPointGone = 4;
inline constexpr uint8_t kRawRadiusGone = 8;

// One line of the book. A curve course uses setup (the PC), point (the EC), radiusPt, delta
// and radius; a closing angle setup, backsight, point, code and angle; the other kinds the
// direction, vertical and distance fields.
struct RawRecord {
  RawKind kind = RawKind::Traverse;
  int setup = 0;      // the point occupied
  int backsight = 0;  // the point sighted back on; 0 when the orientation was a direction only
  // Decimal degrees from the setup toward the backsight (for a curve, the tangent azimuth at
  // the PC); none when the direction observed was a bearing, which needs no orientation.
  std::optional<double> backAzimuth;
  int point = 0;  // the point observed
  // 1-4 a bearing in that quadrant (1 also any azimuth up to 360), 6-9 a turned angle (angle
  // left, angle right, deflection left, deflection right).
  int code = 1;
  double angle = 0;  // packed DMS as typed (a recalled bearing as recalled)
  RawVertical vertical = RawVertical::None;
  double verticalValue = 0;
  RawDistance distanceKind = RawDistance::Horizontal;
  double distance = 0;    // as typed
  double horizontal = 0;  // as reduced
  std::optional<double> hi, rod;
  int radiusPt = 0;   // curve: the centre
  double delta = 0;   // curve: packed DMS, negative to the left
  double radius = 0;  // curve
  std::string descr;  // as stored with the point
  std::string when;   // "YYYY-MM-DD HH:MM:SS"
  uint8_t gone = 0;   // kRaw...Gone flags
  std::string text;   // Unread: the line as it was

  bool operator==(const RawRecord&) const = default;
};

// The observations of the job in the order they were taken.
class RawBook {
 public:
  std::vector<RawRecord> Records;

  void Add(RawRecord r) { Records.push_back(std::move(r)); }
  void Clear() { Records.clear(); }
  bool Empty() const { return Records.empty(); }

  // Point n was deleted: every role in which an observation names it is marked gone.
  void MarkDeleted(int n);
  // Point `from` now stands at `to`: every role that names `from` and is not marked gone
  // names `to`.
  void MoveReferences(int from, int to);

  // What the book holds, as one number for the store's content hash.
  uint64_t Hash() const;

  bool operator==(const RawBook&) const = default;
};

// "YYYY-MM-DD HH:MM:SS" of a broken-down time.
std::string RawTimeText(int year, int month, int day, int hour, int minute, int second);

}  // namespace platrix
