// Code page 437: the character set of every screen cell, key and file byte the program handles.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platrix {

// The Unicode code point shown for a code page 437 byte (0 shows as a blank).
char32_t Cp437ToUnicode(uint8_t code);

// The code page 437 byte for a Unicode code point, or -1 when the set has no such character.
int UnicodeToCp437(char32_t cp);

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t cp);

// Decodes one UTF-8 sequence from text at pos, advancing pos; malformed bytes give U+FFFD.
char32_t DecodeUtf8(std::string_view text, size_t& pos);

// True when the whole text is well-formed UTF-8: no stray or missing continuation bytes, no
// overlong forms, no surrogates, nothing above U+10FFFF.
bool IsUtf8(std::string_view text);

// Whole-string conversions. Characters outside code page 437 become '?'.
std::string Cp437ToUtf8(std::string_view cp437);
std::string Utf8ToCp437(std::string_view utf8);

}  // namespace platrix
