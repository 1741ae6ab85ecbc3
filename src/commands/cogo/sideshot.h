// The sideshot: any number of foresight points shot from one setup point, every shot turned
// from the direction in force when the command started.
#pragma once

namespace platrix {

class App;

// Menu Cogo, item 5. Runs until Esc at the angle code (or at the setup point).
void Sideshot(App& app);

}  // namespace platrix
