// Result lines: the scrolling work area, and the printed field-book report with its header
// and paging.
#pragma once

#include <string>
#include <string_view>

namespace platrix {

class App;

// Prints the report header (after a printer-ready check; Esc there skips it): the dated line
// and an empty line. Clears HeaderPending; LineCount becomes 2.
void PrintHeader(App& app);
// A form feed on a line of its own, then the header (after a printer-ready check).
void NewPage(App& app);
// The printer-ready check: true when the printer is ready or became ready, false after Esc.
bool PrinterCheck(App& app);
// The header line itself, for a given date and time and file name.
std::string HeaderLine(int month, int day, int year, int hour, int minute, int second,
                       std::string_view curFile);

}  // namespace platrix
