#include "core/dosname.h"

namespace platrix {
namespace {

// Characters no name of the program may hold, besides the codes 0 to 32.
constexpr std::string_view kRefused = "\"/[]*+,;<=>?|";

bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

// The rules: 1 to 64 characters; none of the codes 0 to 32, the double quote, or
// / [ ] * + , ; < = > ? |; a colon only second, after a drive letter; a period neither first
// nor after "\" or ":", at most one, and no "\" after it (directories carry no extension);
// no "\" after "\"; no ":" or "\" at the end.
bool ValidName(std::string_view text) {
  if (text.empty() || text.size() > 64) return false;
  bool period = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char prev = i ? text[i - 1] : '\0';
    if (static_cast<unsigned char>(c) <= 32 || kRefused.find(c) != std::string_view::npos)
      return false;
    if (c == ':' && (i != 1 || !IsLetter(text[0]))) return false;
    if (c == '.') {
      if (i == 0 || prev == '\\' || prev == ':' || period) return false;
      period = true;
    }
    if (c == '\\' && (period || prev == '\\')) return false;
  }
  return text.back() != ':' && text.back() != '\\';
}

bool DosForm(std::string_view name) {
  if (name.empty() || name.front() == '.' || name.back() == '.') return false;
  for (char c : name)
    if (static_cast<unsigned char>(c) <= 32 || kRefused.find(c) != std::string_view::npos ||
        c == ':' || c == '\\')
      return false;
  size_t dot = name.find('.');
  if (dot == std::string_view::npos) return name.size() <= 8;
  return dot <= 8 && name.size() - dot - 1 <= 3 &&
         name.find('.', dot + 1) == std::string_view::npos;
}

}  // namespace platrix
