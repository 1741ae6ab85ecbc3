// The "cul De sac" command of the Road/lot menu.
#pragma once

namespace platrix {

class App;

void CulDeSac(App& app);

}  // namespace platrix
