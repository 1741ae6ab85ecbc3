// Whatever is typed or clicked, the program keeps running and ends cleanly when the keys run out.
#include <gtest/gtest.h>

#include <random>

#include "scenario.h"

namespace platrix::test {
namespace {

std::string RandomScript(std::mt19937& rng, int length) {
  static const char* const kTokens[] = {
      "<Enter>",
      "<Esc>",
      "<Tab>",
      "<S-Tab>",
      "<BS>",
      "<Del>",
      "<Ins>",
      "<Home>",
      "<End>",
      "<PgUp>",
      "<PgDn>",
      "<Up>",
      "<Down>",
      "<Left>",
      "<Right>",
      "<C-Left>",
      "<C-End>",
      "<F1>",
      "<F2>",
      "<F4>",
      "<A-c>",
      "<A-r>",
      "<A-x>",
      "<Space>",
      "1",
      "5",
      "0",
      "-",
      "+",
      ".",
      "N",
      "y",
      "a",
      "Z",
      "9",
      "100",
      "<Wait 3>",
      "<Mouse 1 9 1>",
      "<Mouse 1 9 0>",
      "<Mouse 5 10 1>",
      "<Mouse 5 10 0>",
      "<Mouse 25 80 2>",
      "<Mouse 25 80 0>",
      "<Mouse 12 40 1>",
      "<Mouse 13 41 1>",
      "<Mouse 13 41 0>",
  };
  std::uniform_int_distribution<size_t> pick(0, std::size(kTokens) - 1);
  std::string script;
  for (int i = 0; i < length; ++i) script += kTokens[pick(rng)];
  return script;
}

TEST(Robustness, RandomKeysAndClicksNeverCrash) {
  std::mt19937 rng(20261222);
  int usedUp = 0;
  for (int run = 0; run < 40; ++run) {
    std::string script = RandomScript(rng, 150);
    Scenario s(script);
    EXPECT_EQ(s.status(), 0) << script;
    usedUp += s.scriptUsedUp();
  }
  // Most runs must get through their keys rather than quit early, or the test proves little.
  EXPECT_GE(usedUp, 20) << usedUp << " of 40 runs used up their keys";
}

}  // namespace
}  // namespace platrix::test
