#include "app/area.h"

#include <cmath>

#include "app/app.h"
#include "app/report.h"
#include "core/inversegeometry.h"
#include "core/numtext.h"

namespace platrix {

std::string AreaLine(double squareFeet) {
  return FormatUsing("AREA = ########.#", squareFeet) +
         FormatUsing(" S.F., ####.###", squareFeet / kSquareFeetPerAcre) + " ACRES";
}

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
