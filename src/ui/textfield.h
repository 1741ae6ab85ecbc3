// The one-line entry field behind every prompt.
#pragma once

#include <string>
#include <string_view>

#include "ui/ui.h"

namespace platrix {

// Help offered on F1.
enum HelpContext : int { kNoHelp = 0, kSearchHelp = 10 };  // 1 to 5: angle codes

// Where the cells of a field lie, and what a character does once the field is full. The
// default is the field of every prompt: one row from the cursor, its last cell overwritten by
// each key typed there.
struct FieldShape {
  // Cells on the cursor's row; 0 puts the whole field there. The cells after them go on the
  // rows below, wrapCells to a row from column wrapCol.
  int firstRowCells = 0;
  int wrapCol = 1;
  int wrapCells = 80;
  // The cursor may stand after the last cell, and a character typed there is refused with the
  // error tone: a list typed past the end is never merged into its last entry.
  bool refuseWhenFull = false;
};

// Edits fieldText at the cursor. Returns Exit::Accept (Enter, right button) or Exit::Esc.
Exit EditField(Ui& ui, int helpCtx, std::string& fieldText, int maxLen, bool numOnly, bool capsOn,
               std::string_view allowedChars, std::string_view forbiddenChars, int fieldColour);
// The same field laid out and ended as shape says.
Exit EditField(Ui& ui, int helpCtx, std::string& fieldText, int maxLen, bool numOnly, bool capsOn,
               std::string_view allowedChars, std::string_view forbiddenChars, int fieldColour,
               const FieldShape& shape);

}  // namespace platrix
