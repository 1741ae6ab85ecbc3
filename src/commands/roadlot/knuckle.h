// The "Knuckle" command of the Road/lot menu.
#pragma once

namespace platrix {

class App;

void Knuckle(App& app);

}  // namespace platrix
