// The one check of every converter's and companion's output: never a job's file, never a file
// being read, however the output is spelled or linked.
#include "platform/outputguard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cases.h"
#include "platform/filestate.h"
#include "scenario.h"

namespace platrix::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kBeingRead = "it is a file being read";
constexpr const char* kJobFile =
    "a coordinate, layer or raw file (.QPF, .LAY, .RAW) is never an output";

TEST(OutputRefusal, NeverAJobNorAFileBeingRead) {
  TempDir dir;
  dir.Write("IN.TXT", "read");
  dir.Write("JOB.LAY", "layers");
  fs::create_hard_link(dir.file("IN.TXT"), dir.file("HARD.TXT"));
  fs::create_symlink(dir.file("IN.TXT"), dir.file("SOFT.TXT"));
  fs::create_symlink(dir.file("JOB.LAY"), dir.file("LAYER.DXF"));
  const Case<std::string, std::string> cases[] = {
      {"another file", "OUT.DXF", ""},
      {"the input itself", "IN.TXT", kBeingRead},
      {"the input spelled through a folder that is not there", "NEW/../IN.TXT", kBeingRead},
      {"a hard link to the input", "HARD.TXT", kBeingRead},
      {"a symbolic link to the input", "SOFT.TXT", kBeingRead},
      {"named as a coordinate file, in any case", "OUT.qpf", kJobFile},
      {"named as a raw file", "OUT.Raw", kJobFile},
      {"a link that leads to a layer file", "LAYER.DXF", kJobFile},
  };
  ForEachCase(cases, [&](const auto& c) {
    EXPECT_EQ(OutputRefusal(dir.file(c.input), {dir.file("IN.TXT")}), c.want);
  });
}

// Two spellings of one file are one identity, relative or absolute, through a link or a folder
// that is not there, whether the file exists or not (two outputs are compared before either is
// written).
TEST(FileIdentity, TwoSpellingsOfOneFileAreOne) {
  TempDir dir;
  dir.Write("IN.TXT", "read");
  fs::create_symlink(dir.file("IN.TXT"), dir.file("SOFT.TXT"));
  const fs::path was = fs::current_path();
  fs::current_path(dir.file(""));
  const Case<std::string, std::string> cases[] = {
      {"a new file, bare and from here", "OUT.DXF", "./OUT.DXF"},
      {"a new file through a folder that is not there", "NEW/../OUT.DXF", "OUT.DXF"},
      {"a file, relative and absolute", "IN.TXT", dir.file("IN.TXT")},
      {"a link and its file", "SOFT.TXT", "IN.TXT"},
  };
  ForEachCase(cases,
              [&](const auto& c) { EXPECT_EQ(FileIdentity(c.input), FileIdentity(c.want)); });
  EXPECT_NE(FileIdentity("OUT.DXF"), FileIdentity("OUT.XML"));
  fs::current_path(was);
}

}  // namespace
}  // namespace platrix::test
