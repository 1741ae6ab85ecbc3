// The "right of Way" command of the Road/lot menu.
#pragma once

namespace platrix {

class App;

void RightOfWay(App& app);

}  // namespace platrix
