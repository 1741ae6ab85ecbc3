// Description search patterns: how a typed search text reads, and which descriptions it finds.
// Pure text work, shared by the listing and the layer commands.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platrix {

enum class PatternKind { Is, Contains, BeginsWith, EndsWith };

struct DescriptionPattern {
  PatternKind kind = PatternKind::Is;
  std::string text;  // upper case, never empty
  bool operator==(const DescriptionPattern&) const = default;
};

// A typed search text: trailing blanks cut, upper case, the commas at its ends telling the
// kind (",X," contains, "X," begins with, ",X" ends with, "X" is). No pattern when nothing is
// left to search for (an empty text, "," or ",,").
std::optional<DescriptionPattern> ParsePattern(std::string_view typed);

// Whether a point's description (as stored, blank-padded) passes the pattern, in any case.
bool MatchesPattern(const DescriptionPattern& pattern, std::string_view description);

}  // namespace platrix
