// The "Tee inter" (CmdMode 44) and "Cross inter" (CmdMode 45) commands of the Road/lot menu.
#pragma once

namespace platrix {

class App;

void TeeCross(App& app);

}  // namespace platrix
