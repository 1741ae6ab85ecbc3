// The Area command: shows the area accumulator in square feet and acres, then clears it.
#pragma once

#include <string>

namespace platrix {

class App;

// "AREA = ########.#" square feet, " S.F., ####.###" acres, " ACRES".
std::string AreaLine(double squareFeet);

// Menu "Area", F4 in every entry field, and the close of a lot summary.
void Area(App& app);

}  // namespace platrix
