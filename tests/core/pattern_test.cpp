// Description search patterns: how a typed text reads, and which stored descriptions each kind
// of pattern finds.
#include "core/pattern.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/store.h"

namespace platrix {
namespace {

struct ParseCase {
  const char* name;
  const char* typed;
  std::optional<DescriptionPattern> expected;
};

TEST(ParsePattern, CommasAtTheEndsTellTheKind) {
  const std::vector<ParseCase> cases = {
      {"is", "MH", DescriptionPattern{PatternKind::Is, "MH"}},
      {"contains", ",MH,", DescriptionPattern{PatternKind::Contains, "MH"}},
      {"begins", "MH,", DescriptionPattern{PatternKind::BeginsWith, "MH"}},
      {"ends", ",MH", DescriptionPattern{PatternKind::EndsWith, "MH"}},
      {"lower case is raised", ",mh,", DescriptionPattern{PatternKind::Contains, "MH"}},
      {"trailing blanks cut", "ip,   ", DescriptionPattern{PatternKind::BeginsWith, "IP"}},
      {"inner comma kept", "A,B", DescriptionPattern{PatternKind::Is, "A,B"}},
      {"comma inside contains", ",A,B,", DescriptionPattern{PatternKind::Contains, "A,B"}},
      {"leading blank kept", " MH", DescriptionPattern{PatternKind::Is, " MH"}},
      {"empty", "", std::nullopt},
      {"blanks only", "    ", std::nullopt},
      {"one comma", ",", std::nullopt},
      {"two commas", ",,", std::nullopt},
      {"two commas and blanks", ",,  ", std::nullopt},
  };
  for (const ParseCase& c : cases) {
    EXPECT_EQ(ParsePattern(c.typed), c.expected) << c.name;
  }
}

struct MatchCase {
  const char* typed;
  const char* description;
  bool matches;
};

TEST(MatchesPattern, EachKindAgainstStoredDescriptions) {
  const std::vector<MatchCase> cases = {
      // MH between commas: anywhere in the description, in any case.
      {",MH,", "MH", true},
      {",MH,", "XMHY", true},
      {",MH,", "sewer mh", true},
      {",MH,", "M H", false},
      {",MH,", "", false},
      // MH followed by a comma: the head of the description.
      {"MH,", "MH12", true},
      {"MH,", "mh", true},
      {"MH,", "XMH", false},
      {"MH,", "M", false},  // longer than the description: no match, no failure
      // A comma followed by MH: the end, trailing blanks left out.
      {",MH", "SEWERMH", true},
      {",MH", "sewer mh", true},
      {",MH", "MHX", false},
      {",MH", "H", false},
      {",MH", "", false},
      // MH alone: the whole description.
      {"MH", "MH", true},
      {"MH", "mh", true},
      {"MH", "MH1", false},
      {"MH", "XMH", false},
      // A pattern as long as the description field.
      {"ABCDEFGHIJKL,", "ABCDEFGHIJKL", true},
      {",ABCDEFGHIJKL", "ABCDEFGHIJKL", true},
      {"ABCDEFGHIJKLM", "ABCDEFGHIJKL", false},
  };
  for (const MatchCase& c : cases) {
    const std::optional<DescriptionPattern> p = ParsePattern(c.typed);
    ASSERT_TRUE(p) << c.typed;
    // Descriptions are kept blank-padded to 12 characters.
    EXPECT_EQ(MatchesPattern(*p, PadText(c.description, kDescriptionWidth)), c.matches)
        << "pattern \"" << c.typed << "\" on \"" << c.description << "\"";
  }
}

TEST(MatchesPattern, BeginsWithLooksAtTheStoredTextBlanksIncluded) {
  // The head is taken from the padded text, so a blank typed inside the pattern still finds
  // the description whose trailing blank is part of the field.
  const DescriptionPattern p{PatternKind::BeginsWith, "IP "};
  EXPECT_TRUE(MatchesPattern(p, PadText("IP", kDescriptionWidth)));
  EXPECT_FALSE(MatchesPattern(p, PadText("IPF", kDescriptionWidth)));
}

}  // namespace
}  // namespace platrix
