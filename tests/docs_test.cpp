// The documents and the install: the manual page formats cleanly and names every option the
// help names; make install and uninstall put them in place and take them away.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "main/cli.h"
#include "scenario.h"

namespace platrix {
namespace {

const std::string kSource = PLATRIX_SOURCE_DIR;

// What a shell command prints on its standard output.
std::string Output(const std::string& command) {
  std::string out;
  if (std::FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

TEST(ManualPage, FormatsWithoutWarningsAndCoversTheCommandLine) {
  ASSERT_EQ(std::system("command -v man >/dev/null 2>&1"), 0)
      << "man is missing: make deps installs man-db";
  test::TempDir tmp;
  const std::string page = kSource + "/docs/platrix.1";
  const std::string text = Output("MANPAGER=cat MANWIDTH=80 man --warnings=w -E UTF-8 -l '" + page +
                                  "' 2>'" + tmp.file("warnings") + "'");
  EXPECT_EQ(tmp.Read("warnings"), "") << "the formatter's warnings";
  for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "SWITCHES",
                              "ENVIRONMENT", "FILES", "KEY SCRIPTS", "EXAMPLES", "EXIT STATUS"})
    EXPECT_NE(text.find(std::string("\n") + section + "\n"), std::string::npos) << section;
  // Every option and environment variable of the help is in the page as well.
  const std::string help = UsageText();
  for (size_t at = 0; (at = help.find_first_of("-P", at)) != std::string::npos;) {
    const size_t end =
        help.find_first_not_of("-_ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", at);
    const std::string word = help.substr(at, end - at);
    const bool option = word.size() > 2 && word.compare(0, 2, "--") == 0;
    const bool variable = word.compare(0, 8, "PLATRIX_") == 0;
    if (option || variable) {
      EXPECT_NE(text.find(word), std::string::npos) << word;
    }
    at = end;
  }
}

// make install puts the program and the page under DESTDIR and PREFIX; make uninstall takes
// both away again.
TEST(Install, ProgramAndManualPageUnderDestdirAndPrefix) {
  if (std::system("command -v make >/dev/null 2>&1") != 0) GTEST_SKIP() << "no make";
  test::TempDir tmp;
  const std::string make = "make -s -C '" + kSource + "' DESTDIR='" + tmp.path() +
                           "' PREFIX=/opt/platrix PROGRAM='" + PLATRIX_BINARY + "' ";
  ASSERT_EQ(std::system((make + "install >/dev/null").c_str()), 0);
  const std::string bin = tmp.file("opt/platrix/bin/platrix");
  const std::string man = tmp.file("opt/platrix/share/man/man1/platrix.1");
  EXPECT_EQ(Output("'" + bin + "' --version"), "PLATRIX 1.0\n");
  EXPECT_EQ(tmp.Read("opt/platrix/share/man/man1/platrix.1"),
            Output("cat '" + kSource + "/docs/platrix.1'"));
  ASSERT_EQ(std::system((make + "uninstall >/dev/null").c_str()), 0);
  EXPECT_FALSE(std::filesystem::exists(bin));
  EXPECT_FALSE(std::filesystem::exists(man));
}

}  // namespace
}  // namespace platrix
