// EDIT/ENTER PTS: keys new points into the store and edits existing ones field by field.
#pragma once

namespace platrix {

class App;

// The Edit menu command. Ends with Esc at the point number.
void EditPoints(App& app);

}  // namespace platrix
