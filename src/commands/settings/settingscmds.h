// The commands of the Settings menu and the File menu's path items.
#pragma once

namespace platrix {

class App;

// "set qpf Path" / "qpf Path": the directory of coordinate files.
void SetQpfPath(App& app);
// "imp/exp Path" / "Imp/exp path": the directory of import and export files.
void SetImpPath(App& app);
// "Angle prec": whole seconds or tenths in the results.
void AnglePrecision(App& app);
// "Distance prec": one to four decimals of a foot in the results.
void DistancePrecision(App& app);
// "Toggles": the toggle list with its check marks.
void Toggles(App& app);
// "View/save": the settings in a box, and cogo.ini rewritten on request.
void ViewSave(App& app);

}  // namespace platrix
