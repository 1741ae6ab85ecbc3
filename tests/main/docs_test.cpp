// The documents and the install: the README's worked example runs as it is told; the manual
// page formats cleanly and names every option the help names; make install and uninstall put
// the program and the page in place and take them away.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bal/bal.h"
#include "core/version.h"
#include "app/options.h"
#include "app/runner.h"
#include "plot/plot.h"
#include "main/cli.h"
#include "png_reader.h"
#include "scenario.h"

namespace platrix {
namespace {

const std::string kSource = PLATRIX_SOURCE_DIR;

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t from = 0, nl; (nl = text.find('\n', from)) != std::string::npos; from = nl + 1)
    lines.push_back(text.substr(from, nl - from));
  return lines;
}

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
  const std::string page = PLATRIX_MANUAL_PAGE;
  const std::string text = Output("MANPAGER=cat MANWIDTH=80 man --warnings=w -E UTF-8 -l '" + page +
                                  "' 2>'" + tmp.file("warnings") + "'");
  EXPECT_EQ(tmp.Read("warnings"), "") << "the formatter's warnings";
  // The page carries the version the programs print, from the one place it is written.
  EXPECT_NE(text.find("PLATRIX " + std::string(kVersion)), std::string::npos);
  EXPECT_EQ(text.find("@PROJECT_VERSION@"), std::string::npos);
  for (const char* section :
       {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "SWITCHES", "ENVIRONMENT", "FILES",
        "COMPANIONS", "KEY SCRIPTS", "EXAMPLES", "EXIT STATUS"})
    EXPECT_NE(text.find(std::string("\n") + section + "\n"), std::string::npos) << section;
  // The companions' section tells what bal does, its keys and its files, and names every
  // option of its help.
  const size_t from = text.find("\nCOMPANIONS\n");
  const std::string companions =
      from == std::string::npos ? "" : text.substr(from, text.find("\nKEY SCRIPTS\n") - from);
  for (const char* word : {"bal, the traverse balance", "compass", "transit", "Esc",
                           "STORE BALANCED COORDINATES?", "NO MISCLOSURE", "zvtrnsfr.tmp",
                           "cogo.ini", "BalPrecision", "REPORT.PRN", "PLATRIX_PRINTER"})
    EXPECT_NE(companions.find(word), std::string::npos) << word;
  for (const char* word : {"plot, the plan sheet", "plot.ini", "ANSI", "ARCH"})
    EXPECT_NE(companions.find(word), std::string::npos) << word;
  for (const std::string& help : {PlotUsageText()})
    for (size_t at = 0; (at = help.find("--", at)) != std::string::npos;) {
      const size_t end = help.find_first_not_of("-abcdefghijklmnopqrstuvwxyz", at);
      const std::string option = help.substr(at, end - at);
      EXPECT_NE(companions.find(option), std::string::npos) << option;
      at = end;
    }
  for (auto table : {FrontendOptionTable(), CommonOptionTable()})
    for (const OptionSpec& o : table)
      EXPECT_NE(companions.find(std::string(o.LongName())), std::string::npos) << o.names;
  // The page's OPTIONS are the programs' option tables: every option with the words it takes,
  // and no option the tables do not have.
  const size_t optionsAt = text.find("\nOPTIONS\n");
  const std::string options =
      optionsAt == std::string::npos ? ""
                                     : text.substr(optionsAt, text.find("\nSWITCHES\n") - optionsAt);
  std::vector<OptionSpec> tables;
  for (auto table : {FrontendOptionTable(), PlatrixOptionTable(), CommonOptionTable()})
    tables.insert(tables.end(), table.begin(), table.end());
  for (const OptionSpec& o : tables) {
    std::string shown(o.names);
    if (!o.args.empty()) shown = std::string(o.LongName()) + " " + std::string(o.args);
    EXPECT_NE(options.find(shown), std::string::npos) << shown;
  }
  for (size_t from = 0, nl; (nl = options.find('\n', from)) != std::string::npos; from = nl + 1) {
    const std::string line = options.substr(from, nl - from);
    if (line.rfind("       -", 0) != 0) continue;  // a tagged paragraph's tag
    const std::string name = line.substr(7, line.find_first_of(" ,", 7) - 7);
    const bool known = std::any_of(tables.begin(), tables.end(),
                                   [&](const OptionSpec& o) { return o.Named(name); });
    EXPECT_TRUE(known) << name << " is in the page but in no option table";
  }
  // And every environment variable of the help.
  const std::string help = UsageText();
  for (size_t at = 0; (at = help.find("PLATRIX_", at)) != std::string::npos;) {
    const size_t end = help.find_first_not_of("_ABCDEFGHIJKLMNOPQRSTUVWXYZ", at);
    EXPECT_NE(text.find(help.substr(at, end - at)), std::string::npos) << help.substr(at, end - at);
    at = end;
  }
}

std::string SourceFile(const std::string& name) {
  return Output("cat '" + kSource + "/" + name + "'");
}

// The README's worked example is the two key scripts in docs/, shown in it as they stand; run
// on the program, they give the area the README quotes, a saved job, and its plot.
TEST(Primer, TheWorkedExampleRunsAsTheReadmeTellsIt) {
  const std::string readme = SourceFile("README.md");
  const std::string first = SourceFile("docs/first-job.keys");
  const std::string again = SourceFile("docs/open-again.keys");
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(again.empty());
  for (const std::string* keys : {&first, &again}) {
    std::string shown;
    for (size_t from = 0, nl; (nl = keys->find('\n', from)) != std::string::npos; from = nl + 1)
      shown += (nl > from ? "    " + keys->substr(from, nl - from) : "") + "\n";
    EXPECT_NE(readme.find(shown), std::string::npos) << "the README shows the script:\n" << shown;
  }

  test::Scenario session(first);
  EXPECT_EQ(session.status(), 0);
  EXPECT_TRUE(session.scriptUsedUp());
  const std::string areaRow = SplitLines(session.dir().Read("area.txt")).at(18);
  const std::string area = "AREA =    40000.0 S.F.,    0.918 ACRES";
  EXPECT_EQ(areaRow.substr(areaRow.find("AREA"), area.size()), area);
  EXPECT_NE(readme.find("    " + area + "\n"), std::string::npos);

  test::ScenarioOptions options;
  for (const char* name : {"LOT1.QPF", "LOT1.LAY"})
    options.files.emplace_back(name, session.dir().Read(name));
  test::Scenario reopened(again, options);
  EXPECT_EQ(reopened.status(), 0);
  EXPECT_TRUE(reopened.scriptUsedUp());
  const testpng::PngImage plot = testpng::ReadPng(reopened.dir().file("plot.png"));
  ASSERT_TRUE(plot.ok);
  // The lines are drawn, not only the point marks: the side from 1 to 2 is a row of lit pixels
  // across more than half the picture (the help line's row of text below it excepted).
  int widest = 0;
  for (int y = 0; y + 20 < static_cast<int>(plot.height); ++y) {
    int lit = 0;
    for (int x = 0; x < static_cast<int>(plot.width); ++x) lit += plot.At(x, y) != 0;
    widest = std::max(widest, lit);
  }
  EXPECT_GT(widest, static_cast<int>(plot.width) / 2);
}

// make as the install tests run it: into a temporary DESTDIR, PREFIX /opt/platrix, with the
// programs of this build; quiet, or echoing its commands as a user sees them.
std::string InstallMake(const test::TempDir& tmp, bool quiet = true) {
  return std::string(quiet ? "make -s" : "make") + " -C '" + kSource + "' DESTDIR='" + tmp.path() +
         "' PREFIX=/opt/platrix PROGRAM='" + PLATRIX_BINARY + "' COMPANIONS='" +
         PLATRIX_BAL_BINARY + " " + PLATRIX_CONT_BINARY + " " + PLATRIX_PLOT_BINARY + "' MANPAGE='" +
         PLATRIX_MANUAL_PAGE + "' ";
}

// Whether a program still carries its debug information (the sections' names go with them).
bool HasDebugInfo(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return bytes.find(".debug_info") != std::string::npos;
}

// make install puts the program, stripped, the page and the documents under DESTDIR and
// PREFIX; make uninstall takes them all away again.
TEST(Install, ProgramAndManualPageUnderDestdirAndPrefix) {
  if (std::system("command -v make >/dev/null 2>&1") != 0) GTEST_SKIP() << "no make";
  test::TempDir tmp;
  const std::string make = InstallMake(tmp);
  ASSERT_EQ(std::system((make + "install >/dev/null").c_str()), 0);
  const std::string bin = tmp.file("opt/platrix/bin/platrix");
  const std::string man = tmp.file("opt/platrix/share/man/man1/platrix.1");
  EXPECT_EQ(Output("'" + bin + "' --version"), "PLATRIX " + std::string(kVersion) + "\n");
  EXPECT_EQ(tmp.Read("opt/platrix/share/man/man1/platrix.1"),
            Output(std::string("cat '") + PLATRIX_MANUAL_PAGE + "'"));
  EXPECT_FALSE(HasDebugInfo(bin));
  EXPECT_FALSE(HasDebugInfo(tmp.file("opt/platrix/libexec/platrix/bal")));
  // cont beside bal, where the program finds it.
  const std::string cont = tmp.file("opt/platrix/libexec/platrix/cont");
  EXPECT_EQ(Output("'" + cont + "' --version"), "PLATRIX CONT " + std::string(kVersion) + "\n");
  EXPECT_FALSE(HasDebugInfo(cont));
  EXPECT_EQ(Output("'" + tmp.file("opt/platrix/libexec/platrix/plot") + "' --version"),
            "PLATRIX PLOT " + std::string(kVersion) + "\n");
  const std::string doc = "opt/platrix/share/doc/platrix/";
  for (const char* name : {"README.md", "COPYING", "docs/first-job.keys", "docs/open-again.keys",
                           "docs/contour-hill.keys", "docs/HILL.QPF", "docs/HILL.LAY"}) {
    const std::string installed = doc + std::filesystem::path(name).filename().string();
    EXPECT_TRUE(tmp.Read(installed) == SourceFile(name)) << name;
  }
  ASSERT_EQ(std::system((make + "uninstall >/dev/null").c_str()), 0);
  EXPECT_FALSE(std::filesystem::exists(bin));
  EXPECT_FALSE(std::filesystem::exists(man));
  EXPECT_FALSE(std::filesystem::exists(tmp.file(doc)));
  EXPECT_FALSE(std::filesystem::exists(tmp.file("opt/platrix/libexec/platrix")));
}

// KEEP_DEBUG=1 installs the programs as built; uninstall where nothing is installed says
// nothing and succeeds.
TEST(Install, KeepDebugAndUninstallWithNothingInstalled) {
  if (std::system("command -v make >/dev/null 2>&1") != 0) GTEST_SKIP() << "no make";
  test::TempDir tmp;
  // What make says on its error output, and its status.
  const std::string uninstall = InstallMake(tmp, false) + "uninstall 2>&1 >/dev/null; echo $?";
  EXPECT_EQ(Output(uninstall), "0\n");
  if (!HasDebugInfo(PLATRIX_BINARY)) GTEST_SKIP() << "built without debug information";
  ASSERT_EQ(std::system((InstallMake(tmp) + "install KEEP_DEBUG=1 >/dev/null").c_str()), 0);
  EXPECT_TRUE(HasDebugInfo(tmp.file("opt/platrix/bin/platrix")));
  EXPECT_EQ(Output(uninstall), "0\n");
  EXPECT_FALSE(std::filesystem::exists(tmp.file("opt/platrix/bin/platrix")));
  EXPECT_EQ(Output(uninstall), "0\n") << "a second time";
}

}  // namespace
}  // namespace platrix
