// LIST POINTS and LIST AVAIL PTS: the points of a number range, a layer or a description
// search as coordinate lines, and the free numbers of a range.
#pragma once

namespace platrix {

class App;

// Edit menu "list Used points".
void ListPoints(App& app);
// Edit menu "list Avail points".
void ListFreePoints(App& app);

}  // namespace platrix
