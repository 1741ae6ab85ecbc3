// The settings at start-up, their files on disk, and the toggles.
#pragma once

#include <string>
#include <string_view>

namespace platrix {

class App;

// The toggle letters in the order of the toggle list and of the status line.
inline constexpr std::string_view kToggleLetters = "ADLPZ";
// The line of "< OK >" in the toggle list (1-based); the lines above it are the toggles and
// the separator.
inline constexpr int kToggleOkLine = 7;

// cogo.ini in the current directory. ReadConfig is false when the file cannot be read,
// WriteConfig when it cannot be written.
bool ReadConfig(App& app);
// cogo.ini's bytes; false when the file cannot be read.
bool ReadConfigText(App& app, std::string& bytes);
bool WriteConfig(App& app);
// plot.ini in the current directory; false when it cannot be read.
bool ReadPlotIni(App& app);

// Reads "cogo.ini" (or writes the defaults when it is missing), then "plot.ini".
void LoadConfigAtStart(App& app);
// With the printer toggle on at start: the printer check, and the header when it is ready.
void StartupPrinterCheck(App& app);
// The toggle pick list with the marks of the toggles that are on.
void BuildToggleList(App& app);
// Flips the toggle of a letter: "P", "A", "D", "L" or "Z".
void FlipToggle(App& app, char letter);

}  // namespace platrix
