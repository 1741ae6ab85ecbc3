// The settings file "cogo.ini" and the plot module's "plot.ini" as texts, the path rule, and the
// labels the settings are shown with. No screen, no files: callers bring and take the bytes.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings.h"

namespace platrix {

class Store;

inline constexpr const char* kConfigFile = "cogo.ini";
inline constexpr const char* kPlotIniFile = "plot.ini";

// Labels of the precisions, index = the setting (index 0 unused).
inline constexpr std::array<std::string_view, 3> kAnglPrecLabels = {"", " 01\"", "0.1\""};
inline constexpr std::array<std::string_view, 5> kDistPrecLabels = {"", ".1'", ".01'", ".001'",
                                                                    ".0001'"};

// One line as BASIC's INPUT # reads it: comma-separated fields, blanks around each dropped, a
// field in double quotes taken as it stands (commas included).
std::vector<std::string> SplitFields(std::string_view line);
// Lines ending in CR LF, LF or a lone CR; a last line without an ending counts.
std::vector<std::string> SplitLines(std::string_view text);

// The path rule of the path commands: blanks trimmed, "\" appended to a text that is not
// empty, and the result must be able to hold a file name. False (path unchanged) when it
// cannot; an empty text gives "" (the current directory).
bool PathFromEntry(std::string_view text, std::string& path);

// The eight lines of cogo.ini, each ending in CR LF. The lines toggle is not among them. The
// lines after the eighth of `kept` (the file as it was) follow as they were, each ending in
// CR LF: they hold the companions' settings (CompanionSetting), which this program leaves alone.
std::string FormatConfig(const Settings& settings, std::string_view kept = {});
// Reads cogo.ini's lines by position over the settings given. A line that is missing or has
// no comma keeps its setting; a value out of range gives the default (angle precision 1,
// distance precision 3, path ""), so nothing out of range is ever kept or written back.
void ParseConfig(std::string_view text, Settings& settings);

// The value of a companion's setting in cogo.ini: the second field of the first line after the
// eighth whose first field is `key` (letter case ignored); nothing when there is none.
std::optional<std::string> CompanionSetting(std::string_view text, std::string_view key);

// The text with a companion's setting set: the line CompanionSetting reads becomes
// "key, value", or such a line is added at the end. Every line ends in CR LF; the first eight
// stay as they were (a text of fewer lines gets the eight of the settings read from it first).
std::string WithCompanionSetting(std::string_view text, std::string_view key,
                                 std::string_view value);

// Layers 1 to 7 from lines 3 to 9 of plot.ini: the name (second field, cut or padded to 9)
// and the line type (third field; outside 1 to 6 it becomes 1). A missing line leaves its
// layer alone; a line with no name field too.
void ParsePlotIni(std::string_view text, Store& store);
// plot.ini as the plot module writes it, each line ending in CR LF: "NET," and "CONTOUR," with
// the line types of slots 8 and 9, then one line per layer 1 to 7 (its number, the name and
// the line type), then `trailer` (the plot module's own settings) as it stands.
std::string FormatPlotIni(const Store& store, std::string_view trailer = {});
// The text of plot.ini after its nine layer lines.
std::string_view PlotIniTrailer(std::string_view text);

// The eight lines of the View/save screen.
std::vector<std::string> ConfigSummary(const Settings& settings);

}  // namespace platrix
