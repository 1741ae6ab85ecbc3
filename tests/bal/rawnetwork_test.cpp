// bal's least squares from the job's raw observations: the network a traverse recorded, solved
// to what numpy gives for the same observations (the case "chain" of leastsquares_numpy.txt),
// through the rule L of the balance, and the chains it refuses.
#include "bal/rawnetwork.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "bal/bal.h"
#include "bal/leastsquares_networks.h"

namespace platrix {
namespace {

struct Expected {
  double north, east, sN, sE;
};

// numpy's adjusted points of a case, by their index in the networks file.
std::map<int, Expected> NumpyPoints(const std::string& name) {
  std::ifstream in(kLsqTestDir + "leastsquares_numpy.txt");
  std::map<int, Expected> points;
  std::string word, at;
  while (in >> word) {
    if (word == "case") in >> at;
    if (word != "point") continue;
    int i;
    Expected e;
    double major, minor, az;
    in >> i >> e.north >> e.east >> e.sN >> e.sE >> major >> minor >> az;
    if (at == name) points[i] = e;
  }
  return points;
}

RawRecord Course(int setup, int backsight, int point, double angle, double distance) {
  RawRecord r;
  r.kind = RawKind::Traverse;
  r.setup = setup;
  r.backsight = backsight;
  r.backAzimuth = 0;
  r.point = point;
  r.code = 7;
  r.angle = angle;
  r.distance = r.horizontal = distance;
  return r;
}

// The loop of the networks file as a job: start 1, mark 9 due north, traverse 2, 3, 4 and 5,
// where it arrived back at 1; angles right from the previous point.
void PutLoop(Store& s) {
  s.StorePoint(1, 5000, 5000, false, "");
  s.StorePoint(9, 5500, 5000, false, "");
  s.StorePoint(2, 5000.01, 5300.02, false, "");
  s.StorePoint(3, 4700.03, 5300.01, false, "");
  s.StorePoint(4, 4700.02, 4999.98, false, "");
  s.StorePoint(5, 5000.02, 4999.99, false, "");
  s.Raw.Add(Course(1, 9, 2, 90.0005, 300.02));
  s.Raw.Add(Course(2, 1, 3, 269.5950, 299.98));
  s.Raw.Add(Course(3, 2, 4, 270.0008, 300.01));
  s.Raw.Add(Course(4, 3, 5, 270.0003, 299.99));
}

TEST(RawNetwork, ATraverseRecordedSolvesAsNumpyDoes) {
  Store s(100);
  PutLoop(s);
  const ChainNetwork net = BuildChainNetwork(s, 1, {2, 3, 4, 5}, 1);
  ASSERT_EQ(net.status, ChainNetworkStatus::Built);
  ASSERT_EQ(net.observations.size(), 8u);
  std::vector<LsqObservation> obs;
  for (const ChainObservation& o : net.observations) obs.push_back(o.lsq);
  const LsqResult r = AdjustLeastSquares(net.points, obs, LsqWeights{});
  ASSERT_EQ(r.status, LsqStatus::Solved);
  // The file's points 2, 3, 4 are the job's 2, 3, 4.
  const std::map<int, Expected> numpy = NumpyPoints("chain");
  ASSERT_EQ(numpy.size(), 3u);
  for (const auto& [index, e] : numpy) {
    size_t at = 0;
    while (at < net.numbers.size() && net.numbers[at] != index) ++at;
    ASSERT_LT(at, net.numbers.size());
    EXPECT_NEAR(r.points[at].north, e.north, 1e-6) << index;
    EXPECT_NEAR(r.points[at].east, e.east, 1e-6) << index;
    EXPECT_NEAR(r.points[at].sNorth, e.sN, 1e-5) << index;
    EXPECT_NEAR(r.points[at].sEast, e.sE, 1e-5) << index;
  }
}

TEST(RawNetwork, ChainsItCannotBuild) {
  Store s(100);
  PutLoop(s);
  EXPECT_EQ(BuildChainNetwork(s, 1, {2, 3, 6}, 1).status, ChainNetworkStatus::NoObservations);
  EXPECT_TRUE(ChainHasObservations(s, 1, {2, 3}));
  EXPECT_FALSE(ChainHasObservations(s, 9, {2, 3}));
  s.DeletePoint(9);
  EXPECT_EQ(BuildChainNetwork(s, 1, {2, 3, 4, 5}, 1).status, ChainNetworkStatus::PointGone)
      << "the backsight of the first course was deleted";
}

TEST(RawNetwork, TheRuleLOfTheBalanceStoresTheAdjustedPoints) {
  test::AppOnScript<> run;
  run.StartApp("1<Enter>2-5<Enter><Enter><Snap rule>L<Enter>Y",
               test::AppSetup::Sized(4000, 212000));
  App& app = *run.app;
  PutLoop(app.store);
  app.store.CurFile = "LOOP.QPF";
  app.settings.PrToggle = true;
  BalanceTraverse(app, "");
  EXPECT_NE(run.tmp.Read("rule.txt").find("L=Least squares"), std::string::npos);
  const std::map<int, Expected> numpy = NumpyPoints("chain");
  EXPECT_NEAR(app.store.PointTable[3].Northing(), numpy.at(3).north, 1e-6);
  EXPECT_NEAR(app.store.PointTable[3].Easting(), numpy.at(3).east, 1e-6);
  EXPECT_NEAR(app.store.PointTable[5].Northing(), 5000, 1e-9) << "arrived on the closing point";
  run.con->PrinterPort().Flush();
  const std::string report = run.tmp.Read("REPORT.PRN");
  EXPECT_NE(report.find(" TRAVERSE BALANCE, LEAST SQUARES"), std::string::npos) << report;
  EXPECT_NE(report.find(" CHI-SQUARE"), std::string::npos) << report;
  EXPECT_NE(report.find("(95%): PASS"), std::string::npos) << report;
  EXPECT_NE(report.find("ELLIPSE A"), std::string::npos) << report;
  EXPECT_NE(report.find("PRECISION 1:"), std::string::npos) << report;
}

}  // namespace
}  // namespace platrix
