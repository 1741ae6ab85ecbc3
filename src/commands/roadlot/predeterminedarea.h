// The "area/Rotate" and "area/Slide" commands of the Road/lot menu: a parcel of a desired area
// cut off by turning a lot line about its pivot end, or by sliding a base line.
#pragma once

namespace platrix {

class App;

void AreaRotate(App& app);
void AreaSlide(App& app);

}  // namespace platrix
