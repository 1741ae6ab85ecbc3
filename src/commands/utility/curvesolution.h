// "Curve solution": a simple circular curve solved from two of its elements.
#pragma once

namespace platrix {

class App;

void CurveSolution(App& app);

}  // namespace platrix
