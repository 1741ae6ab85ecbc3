// Rotate/translate: ranges of stored points moved as a rigid body, rotated about an axis
// point, scaled from it and placed on a target.
#pragma once

namespace platrix {

class App;

// Menu Edit, item 9. One transformation per run, applied to any number of ranges.
void RotateTranslate(App& app);

}  // namespace platrix
