// The folders of src/ are layers, and includes point only down: every include of the project's
// own headers is read and held against the table of what each folder may include.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "cases.h"

namespace {

namespace fs = std::filesystem;

const std::set<std::string> kAppAndBelow = {"core", "platform", "formats", "ui", "app"};

// The layer of a path under src/: its first folder, or commands/<menu> for a command folder.
std::string LayerOf(const std::string& path) {
  const size_t slash = path.find('/');
  const std::string top = path.substr(0, slash);
  if (top != "commands" || slash == std::string::npos) return top;
  const size_t next = path.find('/', slash + 1);
  return path.substr(0, next);
}

bool MayInclude(const std::string& from, const std::string& to) {
  if (from == to || from == "main") return true;
  if (from == "core") return false;
  if (from == "platform" || from == "formats") return to == "core";
  if (from == "ui") return to == "platform" || to == "core";
  if (from == "app") return to == "platform" || to == "core" || to == "formats" || to == "ui";
  if (from.rfind("commands/", 0) == 0) return kAppAndBelow.count(to) > 0;
  if (from == "viewer" || from == "bal" || from == "cont" || from == "plot")
    return kAppAndBelow.count(to) > 0 || (to == "viewer" && from != "viewer");
  return false;
}

struct Include {
  std::string file;
  int line;
  std::string target;
};

std::vector<Include> ProjectIncludes(const fs::path& src) {
  std::vector<Include> out;
  const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    const std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    std::ifstream in(entry.path());
    std::string text;
    for (int n = 1; std::getline(in, text); ++n) {
      std::smatch m;
      if (std::regex_search(text, m, include))
        out.push_back({fs::relative(entry.path(), src).generic_string(), n, m[1].str()});
    }
  }
  return out;
}

TEST(Layers, TheTableItself) {
  struct Given {
    const char* from;
    const char* to;
  };
  const platrix::test::Row<Given, bool> cases[] = {
      {{"core", "core"}, true},
      {{"core", "platform"}, false},
      {{"platform", "core"}, true},
      {{"platform", "ui"}, false},
      {{"formats", "platform"}, false},
      {{"ui", "platform"}, true},
      {{"ui", "app"}, false},
      {{"app", "formats"}, true},
      {{"app", "viewer"}, false},
      {{"commands/cogo", "app"}, true},
      {{"commands/cogo", "commands/topo"}, false},
      {{"commands/cogo", "commands/cogo"}, true},
      {{"viewer", "commands/cogo"}, false},
      {{"bal", "viewer"}, true},
      {{"bal", "main"}, false},
      {{"main", "commands/topo"}, true},
  };
  platrix::test::ForEachCase(cases, [&](const auto& c) {
    EXPECT_EQ(MayInclude(c.input.from, c.input.to), c.want) << c.input.from << " -> " << c.input.to;
  });
  EXPECT_EQ(LayerOf("commands/cogo/traverse.h"), "commands/cogo");
  EXPECT_EQ(LayerOf("core/angles.h"), "core");
}

TEST(Layers, EveryIncludePointsDown) {
  const fs::path src = fs::path(PLATRIX_SOURCE_DIR) / "src";
  const std::vector<Include> includes = ProjectIncludes(src);
  ASSERT_GT(includes.size(), 100u);
  for (const Include& inc : includes) {
    const std::string from = LayerOf(inc.file);
    const std::string to = LayerOf(inc.target);
    // A header the build makes (the version) stands in src/ as its template.
    const bool there = fs::exists(src / inc.target) || fs::exists(src / (inc.target + ".in"));
    EXPECT_TRUE(there) << inc.file << ":" << inc.line << ": " << inc.target
                       << " is not a header under src/";
    EXPECT_TRUE(MayInclude(from, to))
        << inc.file << ":" << inc.line << ": " << from << " may not include " << inc.target;
  }
}

}  // namespace
