// Blank-padded texts as the job keeps them (descriptions, layer names, typed fields): trailing
// blanks cut, and letters raised.
#pragma once

#include <string>
#include <string_view>

namespace platrix {

// The text without its trailing blanks (tabs and other bytes stay): a view into text.
std::string_view TrimRight(std::string_view text);

// The text with a-z raised to A-Z; every other byte (code page 437 letters too) stays.
std::string Upper(std::string_view text);

}  // namespace platrix
