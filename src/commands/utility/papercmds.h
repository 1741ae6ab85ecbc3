// The report notes and paper control of the Utility menu: an empty line, a line of free text,
// and a clean work area on a new page.
#pragma once

namespace platrix {

class App;

// "Linefeed": one empty line in the work area and on paper.
void Linefeed(App& app);
// "print Note": a line of free text, set apart by empty lines on paper.
void PrintNote(App& app);
// "page Up": the work area cleared and, with the printer on, a new page begun.
void PageUp(App& app);

}  // namespace platrix
