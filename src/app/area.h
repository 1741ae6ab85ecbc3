// The Area command: shows the area accumulator in square feet and acres, then clears it.
#pragma once

namespace platrix {

class App;

// Menu "Area", F4 in every entry field, and the close of a lot summary.
void Area(App& app);

}  // namespace platrix
