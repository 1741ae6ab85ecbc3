// The profile commands of the Utility menu: "Grades", "tangent Inters" and "Vertical curve".
// They work on stations and elevations only and leave the coordinate store alone.
#pragma once

namespace platrix {

class App;

void Grades(App& app);
void TangentInters(App& app);
void VerticalCurve(App& app);

}  // namespace platrix
