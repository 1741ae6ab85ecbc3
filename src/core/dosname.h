// The program's rules for file names, as pure functions over the text typed or found.
#pragma once

#include <string_view>

namespace platrix {

// The file-name rules of the program (see the .cpp for the full list).
bool ValidName(std::string_view text);
// True when a single name has DOS form: a base of 1 to 8 characters, at most one period and
// then an extension of 1 to 3, none of the characters ValidName refuses.
bool DosForm(std::string_view name);

}  // namespace platrix
