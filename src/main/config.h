// Settings at start-up, the toggles, and the settings commands.
#pragma once

namespace platrix {

class App;

// Reads "cogo.ini" (or writes the defaults when it is missing), then "plot.ini".
void LoadConfigAtStart(App& app);
// With the printer toggle on at start: the printer check, and the header when it is ready.
void StartupPrinterCheck(App& app);
// The toggle pick list with the marks of the toggles that are on.
void BuildToggleList(App& app);
// Flips the toggle of a letter: "P", "A", "D", "L" or "Z".
void FlipToggle(App& app, char letter);

}  // namespace platrix
