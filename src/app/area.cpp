#include "app/area.h"

#include <cmath>

#include "core/inversegeometry.h"
#include "app/report.h"
#include "app/app.h"

namespace platrix {

void Area(App& app) {
  // The sign only tells which way the figure was walked.
  double& sum = app.cogo.AreaSum;
  sum = std::fabs(sum);
  const std::string line = AreaLine(sum);
  ShowLine(app, line);
  PrintBlock(app, {"", " " + line, ""}, kAreaPageAfter);
  sum = 0;
}

}  // namespace platrix
