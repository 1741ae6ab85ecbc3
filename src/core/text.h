// Blank-padded texts as the job keeps them (descriptions, layer names, typed fields): trailing
// blanks cut, letters raised, and compared without their case.
#pragma once

#include <string>
#include <string_view>

namespace platrix {

// The text without its trailing blanks (tabs and other bytes stay): a view into text.
std::string_view TrimRight(std::string_view text);

// The text with a-z raised to A-Z; every other byte (code page 437 letters too) stays.
std::string Upper(std::string_view text);
inline char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Two texts alike but for the case of their letters a-z.
bool SameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace platrix
