#include "core/pattern.h"

#include "core/text.h"

namespace platrix {

std::optional<DescriptionPattern> ParsePattern(std::string_view typed) {
  std::string text = Upper(TrimRight(typed));
  if (text.empty()) return std::nullopt;
  const bool lead = text.front() == ',';
  const bool trail = text.back() == ',';
  DescriptionPattern p;
  // A lone "," is both the leading and the trailing comma: nothing lies between them.
  if (lead && trail) {
    p.kind = PatternKind::Contains;
    text = text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string();
  } else if (trail) {
    p.kind = PatternKind::BeginsWith;
    text.pop_back();
  } else if (lead) {
    p.kind = PatternKind::EndsWith;
    text.erase(0, 1);
  }
  if (text.empty()) return std::nullopt;
  p.text = std::move(text);
  return p;
}

bool MatchesPattern(const DescriptionPattern& pattern, std::string_view description) {
  const std::string d = Upper(TrimRight(description));
  const std::string& p = pattern.text;
  switch (pattern.kind) {
    case PatternKind::Is:
      return d == p;
    case PatternKind::Contains:
      return d.find(p) != std::string::npos;
    case PatternKind::BeginsWith:
      // The head of the description as stored: a pattern longer than it finds nothing.
      return Upper(description.substr(0, p.size())) == p && description.size() >= p.size();
    case PatternKind::EndsWith:
      return d.size() >= p.size() && d.compare(d.size() - p.size(), p.size(), p) == 0;
  }
  return false;
}

}  // namespace platrix
