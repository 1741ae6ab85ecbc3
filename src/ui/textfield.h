// The one-line entry field behind every prompt.
#pragma once

#include <string>
#include <string_view>

#include "ui/ui.h"

namespace platrix {

// Help offered on F1.
enum HelpContext : int { kNoHelp = 0, kSearchHelp = 10 };  // 1 to 5: angle codes

// Edits fieldText at the cursor. Returns Exit::Accept (Enter, right button) or Exit::Esc.
Exit EditField(Ui& ui, int helpCtx, std::string& fieldText, int maxLen, bool numOnly, bool capsOn,
               std::string_view allowedChars, std::string_view forbiddenChars, int fieldColour);

}  // namespace platrix
