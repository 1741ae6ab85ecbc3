// The traverse: a walk from a known or keyed point by courses and curves, each new point
// stored, shown and printed as it is computed, the enclosed area accumulated on the way.
#pragma once

namespace platrix {

class App;

// Menu Cogo, item 1. Runs until Esc at the angle code (or at the starting point).
void Traverse(App& app);

}  // namespace platrix
