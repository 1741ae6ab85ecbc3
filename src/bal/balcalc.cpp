#include "bal/balcalc.h"

#include <cmath>
#include <numbers>

namespace platrix {

// Adds up trapezoids against the north axis, each counted double, so the sum is halved at the end.
// For (north, east) corners 0,0; 0,10; 10,10; 10,0 only the second side counts: (10 + 10) * 10 =
// 200, giving 100. The absolute value drops the walking direction, and an empty list gives 0.
double FigureArea(const std::vector<Station>& corners) {
  double twice = 0;
  for (size_t i = 0; i < corners.size(); ++i) {
    const Station& a = corners[i];
    const Station& b = corners[(i + 1) % corners.size()];
    twice += (a.east + b.east) * (b.north - a.north);
  }
  return std::fabs(twice) / 2;
}

BalanceResult Balance(const Station& start, const std::vector<Station>& points,
                      const Station& closing, BalanceRule rule, bool loop) {
  BalanceResult r;
  if (points.size() < 2) {
    r.status = BalanceStatus::TooFewCourses;
    return r;
  }
  Station from = start;
  double sumAbsN = 0, sumAbsE = 0;
  for (const Station& to : points) {
    BalanceCourse c{to.north - from.north, to.east - from.east, 0};
    c.length = std::hypot(c.dN, c.dE);
    r.courses.push_back(c);
    r.totalLength += c.length;
    sumAbsN += std::fabs(c.dN);
    sumAbsE += std::fabs(c.dE);
    from = to;
  }
  if (!(r.totalLength > 0)) {
    r.status = BalanceStatus::NoLength;
    return r;
  }
  r.misNorth = points.back().north - closing.north;
  r.misEast = points.back().east - closing.east;
  r.linear = std::hypot(r.misNorth, r.misEast);
  r.precision = r.linear >= kLeastMisclosure ? r.totalLength / r.linear : 0;

  // The transit rule shares a component by what was travelled in it; a traverse that never
  // moved in one (all courses due east, say) shares that component by length instead.
  const bool byLengthN = rule == BalanceRule::Compass || !(sumAbsN > 0);
  const bool byLengthE = rule == BalanceRule::Compass || !(sumAbsE > 0);
  double runLength = 0, runN = 0, runE = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    const BalanceCourse& c = r.courses[i];
    runLength += c.length;
    runN += std::fabs(c.dN);
    runE += std::fabs(c.dE);
    const double shareN = byLengthN ? runLength / r.totalLength : runN / sumAbsN;
    const double shareE = byLengthE ? runLength / r.totalLength : runE / sumAbsE;
    // The last point lands exactly on the closing point, free of rounding in the shares.
    const bool last = i + 1 == points.size();
    Station corr{last ? -r.misNorth : -r.misNorth * shareN,
                 last ? -r.misEast : -r.misEast * shareE};
    r.corrections.push_back(corr);
    r.balanced.push_back(last ? closing
                              : Station{points[i].north + corr.north, points[i].east + corr.east});
  }

  if (loop) {
    std::vector<Station> measured{start};
    measured.insert(measured.end(), points.begin(), points.end());
    r.areaBefore = FigureArea(measured);
    std::vector<Station> balanced{start};
    balanced.insert(balanced.end(), r.balanced.begin(), r.balanced.end() - 1);
    r.areaAfter = FigureArea(balanced);
  }
  return r;
}

}  // namespace platrix

namespace platrix {

// Reads left to right with one shared index, so "5-3, 8" yields 5, 4, 3, 8. Blanks may surround
// the hyphen. On failure `numbers` can hold the part already read, so callers must go by the
// return value.
bool ParsePointList(std::string_view text, int maxPts, std::vector<int>& numbers) {
  numbers.clear();
  size_t i = 0;
  auto skipBlanks = [&] {
    while (i < text.size() && text[i] == ' ') ++i;
  };
  auto number = [&](int& n) {
    skipBlanks();
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
    long v = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      v = v * 10 + (text[i++] - '0');
      // Checking after each digit ends an overlong number at once instead of letting it grow.
      if (v > maxPts) return false;
    }
    n = static_cast<int>(v);
    return n >= 1;
  };
  skipBlanks();
  while (i < text.size()) {
    int first = 0, last = 0;
    if (!number(first)) return false;
    last = first;
    skipBlanks();
    if (i < text.size() && text[i] == '-') {
      ++i;
      if (!number(last)) return false;
    }
    const int step = last >= first ? 1 : -1;
    // Ending on equality, after the push, includes the last number in both directions and makes a
    // single number a range of one.
    for (int n = first;; n += step) {
      numbers.push_back(n);
      if (n == last) break;
    }
    skipBlanks();
    if (i < text.size() && text[i] == ',') {
      ++i;
      skipBlanks();
      if (i >= text.size()) return false;  // a list does not end in a comma
    }
  }
  return !numbers.empty();
}

namespace {

// An angle in degrees brought into -180 (excluded) to 180.
double Signed(double degrees) {
  double a = std::fmod(degrees, 360);
  if (a <= -180) a += 360;
  if (a > 180) a -= 360;
  return a;
}

// The azimuth of every course from the angles, each moved by `correction` where it closes.
std::vector<double> Directions(const AngleTraverse& t, double correction) {
  std::vector<double> az;
  double at = t.firstTurned ? t.orientation + t.angles[0] + (t.referenceAzimuth ? correction : 0)
                            : t.orientation;
  az.push_back(at);
  for (size_t i = 1; i < t.angles.size(); ++i) {
    at += 180 + t.angles[i] + correction;
    az.push_back(at);
  }
  return az;
}

}  // namespace

AngleBalance BalanceAngles(const Station& start, const AngleTraverse& t) {
  AngleBalance b;
  if (t.angles.empty() || t.lengths.size() != t.angles.size()) return b;
  const std::vector<double> measured = Directions(t, 0);
  const double closing = measured.back() + 180 + t.closingAngle;
  b.misclosure = Signed(closing - t.referenceAzimuth.value_or(measured.front()));
  // The first angle closes the directions only when the reference lies off the traverse.
  b.angles = static_cast<int>(t.angles.size()) + (t.firstTurned && t.referenceAzimuth ? 1 : 0);
  b.correction = -b.misclosure / b.angles;
  Station at = start;
  const std::vector<double> az = Directions(t, b.correction);
  for (size_t i = 0; i < az.size(); ++i) {
    const double rad = az[i] * std::numbers::pi / 180;
    at.north += std::cos(rad) * t.lengths[i];
    at.east += std::sin(rad) * t.lengths[i];
    b.points.push_back(at);
  }
  return b;
}

}  // namespace platrix
