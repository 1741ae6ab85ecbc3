// The traverse balance as pure arithmetic: the courses between the stored traverse points, the
// misclosure at the closing point, and the corrections of the compass (Bowditch) or transit
// rule. No screen, store or files.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "core/gridpoint.h"

namespace platrix {

// A station of the traverse: a position on the grid.
using Station = GridPoint;

enum class BalanceRule { Compass, Transit };

// The least misclosure there is: half the last place of the finest distance the program shows
// (0.0001 ft). Anything less is the rounding of the stored coordinates (the file keeps eight
// decimals), which no report shows and no ratio should be made of.
inline constexpr double kLeastMisclosure = 0.00005;

enum class BalanceStatus { Balanced, TooFewCourses, NoLength };

struct BalanceCourse {
  double dN = 0, dE = 0, length = 0;
};

struct BalanceResult {
  BalanceStatus status = BalanceStatus::Balanced;
  // From the start to the first traverse point, and so on to the last.
  std::vector<BalanceCourse> courses;
  // Where the traverse arrived (its last point) minus the closing point's known position.
  double misNorth = 0, misEast = 0;
  double linear = 0;  // the length of the misclosure
  double totalLength = 0;
  // N of the precision 1:N; 0 when there is no misclosure (less than kLeastMisclosure).
  double precision = 0;
  // Per traverse point: the balanced position and the correction that gave it.
  std::vector<Station> balanced;
  std::vector<Station> corrections;
  // Closed loops only (the closing point is the start): the areas enclosed by the traverse as
  // measured and as balanced, in square feet.
  double areaBefore = 0, areaAfter = 0;
};

// The traverse runs from `start` through `points` (in order); its last point is where it
// arrived at the closing point, whose known position is `closing`. Every correction moves its
// point by the share of the misclosure that the rule gives it: by the length traversed so far
// (compass), or by the northings and eastings travelled so far (transit), so that the last
// point lands on the closing point. `loop` asks for the areas.
BalanceResult Balance(const Station& start, const std::vector<Station>& points,
                      const Station& closing, BalanceRule rule, bool loop);

// The area enclosed by a figure walked through its corners (the last back to the first).
double FigureArea(const std::vector<Station>& corners);

// A traverse of turned angles with a closing direction, for balancing its angles before its
// coordinates. Every angle is clockwise from the back direction (toward the station before),
// in degrees.
struct AngleTraverse {
  // The first course: turned by angles[0] from `orientation`, the direction from the start
  // toward its backsight; or, firstTurned false, run on the azimuth `orientation` as observed
  // (a bearing is no angle, and angles[0] is not used).
  bool firstTurned = true;
  double orientation = 0;
  std::vector<double> angles;   // one per course
  std::vector<double> lengths;  // horizontal, one per course
  // At the closing station, from the last course's back station to the reference.
  double closingAngle = 0;
  // The known azimuth from the closing station to the reference; none when the reference is
  // the first traverse point of a loop, so that the figure closes on its own first course.
  std::optional<double> referenceAzimuth;
};

struct AngleBalance {
  // The closing direction as the angles give it minus the known one, -180 to 180 degrees.
  double misclosure = 0;
  int angles = 0;         // how many angles share it (the closing angle among them)
  double correction = 0;  // added to each of them, degrees
  // Each traverse point computed from the start by the balanced angles and the lengths.
  std::vector<Station> points;
};

// The angular misclosure distributed equally over the angles that close the directions, and
// the traverse computed again from the balanced angles.
AngleBalance BalanceAngles(const Station& start, const AngleTraverse& t);

}  // namespace platrix

namespace platrix {

// A list of point numbers as typed: numbers and ranges ("101-112", or "112-101" walked
// backwards) separated by commas or blanks. False when the text is not such a list, or names
// a number outside 1..maxPts.
bool ParsePointList(std::string_view text, int maxPts, std::vector<int>& numbers);

}  // namespace platrix
