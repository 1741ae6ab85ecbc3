// DELETE POINTS and RENUMBER PTS: emptying a range of numbers with the lines and curves drawn
// to them, and copying a range to new numbers, moving the old range's linework on request.
#pragma once

namespace platrix {

class App;

// Edit menu "Delete points".
void DeletePoints(App& app);
// Edit menu "reNumber points".
void RenumberPoints(App& app);

}  // namespace platrix
