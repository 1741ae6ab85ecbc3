// The least-squares adjustment against the same networks adjusted independently by numpy
// (tests/bal/leastsquares_numpy.py, which the suite also runs to show that
// leastsquares_numpy.txt is what numpy computes), and the cases with answers known by hand: a
// perfect traverse, a chain with no redundancy, a point fixed by nothing, the chi-square table.
#include "bal/leastsquares.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "bal/leastsquares_networks.h"
#include "cases.h"
#include "core/angles.h"

namespace platrix {
namespace {

double Radians(const std::string& dms) {
  return DmsToDegrees(std::stod(dms)) * std::numbers::pi / 180;
}

}  // namespace

std::map<std::string, Network> ReadNetworks() {
  std::map<std::string, Network> cases;
  std::ifstream in(kLsqTestDir + "leastsquares_networks.txt");
  std::string line, name;
  while (std::getline(in, line)) {
    std::istringstream f(line);
    std::string word;
    if (!(f >> word) || word[0] == '#') continue;
    Network& n = cases[name];
    if (word == "case") {
      f >> name;
    } else if (word == "weights") {
      LsqWeights& w = cases[name].weights;
      f >> w.angleSeconds >> w.distanceConstant >> w.distancePpm >> w.instrumentCentring >>
          w.targetCentring;
    } else if (word == "point") {
      LsqPoint p;
      std::string fixed;
      f >> p.north >> p.east >> fixed;
      p.fixed = fixed == "fixed";
      n.points.push_back(p);
    } else if (word == "dist" || word == "azimuth") {
      LsqObservation o;
      o.kind = word == "dist" ? LsqKind::Distance : LsqKind::Azimuth;
      std::string value;
      f >> o.at >> o.to >> value;
      o.value = word == "dist" ? std::stod(value) : Radians(value);
      n.observations.push_back(o);
    } else if (word == "angle") {
      LsqObservation o;
      o.kind = LsqKind::Angle;
      std::string value;
      f >> o.at >> o.from >> o.to >> value;
      o.value = Radians(value);
      n.observations.push_back(o);
    }
  }
  return cases;
}

namespace {

TEST(LeastSquares, AgreesWithNumpyOnEveryNetwork) {
  const std::map<std::string, Network> networks = ReadNetworks();
  std::ifstream in(kLsqTestDir + "leastsquares_numpy.txt");
  ASSERT_TRUE(in) << "leastsquares_numpy.txt";
  std::string word, name;
  LsqResult r;
  int cases = 0;
  while (in >> word) {
    if (word == "case") {
      in >> name;
      ASSERT_EQ(networks.count(name), 1u) << name;
      const Network& n = networks.at(name);
      r = AdjustLeastSquares(n.points, n.observations, n.weights);
      ASSERT_EQ(r.status, LsqStatus::Solved) << name;
      ++cases;
    } else if (word == "redundancy") {
      int k;
      in >> k;
      EXPECT_EQ(r.redundancy, k) << name;
    } else if (word == "s0") {
      double s0;
      in >> s0;
      EXPECT_NEAR(r.referenceSd, s0, 1e-9) << name;
    } else if (word == "chi") {
      double lo, hi;
      in >> lo >> hi;
      EXPECT_NEAR(r.chiLower, lo, 1e-6) << name;
      EXPECT_NEAR(r.chiUpper, hi, 1e-6) << name;
    } else if (word == "point") {
      size_t i;
      double north, east, sN, sE, major, minor, az;
      in >> i >> north >> east >> sN >> sE >> major >> minor >> az;
      ASSERT_LT(i, r.points.size());
      const LsqPointResult& p = r.points[i];
      const std::string at = name + " point " + std::to_string(i);
      EXPECT_NEAR(p.north, north, 1e-6) << at;
      EXPECT_NEAR(p.east, east, 1e-6) << at;
      EXPECT_NEAR(p.sNorth, sN, 1e-5) << at;
      EXPECT_NEAR(p.sEast, sE, 1e-5) << at;
      EXPECT_NEAR(p.semiMajor, major, 1e-5) << at;
      EXPECT_NEAR(p.semiMinor, minor, 1e-5) << at;
      // An axis at 0 is the axis at 180.
      const double turn = std::fabs(p.majorAzimuth - az);
      EXPECT_NEAR(std::min(turn, 180 - turn), 0, 1e-3) << at;
    } else if (word == "obs") {
      size_t i;
      double v, w;
      in >> i >> v >> w;
      ASSERT_LT(i, r.observations.size());
      const std::string at = name + " observation " + std::to_string(i);
      EXPECT_NEAR(r.observations[i].residual, v, 1e-8) << at;
      EXPECT_NEAR(r.observations[i].standardised, w, 1e-5) << at;
    }
  }
  EXPECT_EQ(cases, 7);
}

TEST(LeastSquares, TheBlunderedDistanceStandsOut) {
  const Network n = ReadNetworks().at("blunder");
  const LsqResult r = AdjustLeastSquares(n.points, n.observations, n.weights);
  ASSERT_EQ(r.status, LsqStatus::Solved);
  size_t worst = 0;
  for (size_t i = 0; i < r.observations.size(); ++i)
    if (std::fabs(r.observations[i].standardised) > std::fabs(r.observations[worst].standardised))
      worst = i;
  EXPECT_EQ(worst, 3u) << "the distance 2-3 read 1 ft long";
  EXPECT_GT(std::fabs(r.observations[worst].standardised), 3);
  EXPECT_FALSE(r.chiPass);
  EXPECT_TRUE(ReadNetworks().count("loop"));
  const Network clean = ReadNetworks().at("loop");
  EXPECT_TRUE(AdjustLeastSquares(clean.points, clean.observations, clean.weights).chiPass);
}

// The loop with its observations computed from the points: nothing to adjust.
Network Perfect() {
  Network n = ReadNetworks().at("loop");
  std::vector<LsqPoint> exact = n.points;
  exact[2] = {5000, 5300, false};
  exact[3] = {4700, 5300, false};
  exact[4] = {4700, 5000, false};
  for (LsqObservation& o : n.observations) {
    const auto az = [&](int a, int b) {
      return std::atan2(exact[static_cast<size_t>(b)].east - exact[static_cast<size_t>(a)].east,
                        exact[static_cast<size_t>(b)].north - exact[static_cast<size_t>(a)].north);
    };
    if (o.kind == LsqKind::Distance) o.value = 300;
    if (o.kind == LsqKind::Angle) {
      o.value =
          std::fmod(az(o.at, o.to) - az(o.at, o.from) + 4 * std::numbers::pi, 2 * std::numbers::pi);
    }
  }
  n.points = exact;
  return n;
}

TEST(LeastSquares, APerfectTraverseHasNothingToSpread) {
  const Network n = Perfect();
  const LsqResult r = AdjustLeastSquares(n.points, n.observations, n.weights);
  ASSERT_EQ(r.status, LsqStatus::Solved);
  for (const LsqObservationResult& o : r.observations) EXPECT_NEAR(o.residual, 0, 1e-9);
  EXPECT_NEAR(r.referenceSd, 0, 1e-6);
  EXPECT_FALSE(r.chiPass) << "below the lower bound, and no division by zero on the way";
  EXPECT_TRUE(std::isfinite(r.chiLower) && std::isfinite(r.chiUpper));
  EXPECT_NEAR(r.points[3].north, 4700, 1e-9);
  EXPECT_NEAR(r.points[3].semiMajor, 0, 1e-6);
}

TEST(LeastSquares, RefusesWhatItCannotSolve) {
  Network n = ReadNetworks().at("loop");
  Network bare = n;
  bare.observations.resize(6);  // as many observations as unknowns
  EXPECT_EQ(AdjustLeastSquares(bare.points, bare.observations, bare.weights).status,
            LsqStatus::NoRedundancy);
  Network loose = n;
  loose.points.push_back({4000, 4000, false});  // observed by nothing
  loose.observations.push_back(n.observations[0]);
  loose.observations.push_back(n.observations[1]);
  EXPECT_EQ(AdjustLeastSquares(loose.points, loose.observations, loose.weights).status,
            LsqStatus::Singular);
  Network wrong = n;
  wrong.observations[1].to = 17;
  EXPECT_EQ(AdjustLeastSquares(wrong.points, wrong.observations, wrong.weights).status,
            LsqStatus::BadReference);
}

TEST(ChiSquareQuantile, AgreesWithTheTables) {
  struct Want {
    double lower, upper;  // the 2.5 % and 97.5 % points
  };
  // The degrees of freedom, and the quantiles.
  const test::Row<int, Want> cases[] = {{1, {0.000982069, 5.023886}},
                                        {2, {0.0506356, 7.377759}},
                                        {5, {0.831212, 12.832502}},
                                        {10, {3.246973, 20.483177}},
                                        {30, {16.790772, 46.979242}}};
  test::ForEachCase(cases, [](const auto& c) {
    EXPECT_NEAR(ChiSquareQuantile(0.025, c.input), c.want.lower, 1e-6);
    EXPECT_NEAR(ChiSquareQuantile(0.975, c.input), c.want.upper, 1e-6);
  });
}

}  // namespace
}  // namespace platrix
