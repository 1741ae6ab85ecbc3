// The networks the least-squares tests share with numpy (leastsquares_networks.txt) and the
// numbers numpy gave for them (leastsquares_numpy.txt).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "bal/leastsquares.h"

namespace platrix {

inline const std::string kLsqTestDir = std::string(PLATRIX_SOURCE_DIR) + "/tests/bal/";

struct Network {
  std::vector<LsqPoint> points;
  std::vector<LsqObservation> observations;
  LsqWeights weights;
};

std::map<std::string, Network> ReadNetworks();

}  // namespace platrix
