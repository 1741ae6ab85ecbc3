#include "platform/hostfs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "cases.h"
#include "core/dosname.h"
#include "scenario.h"

namespace platrix {
namespace {

namespace fs = std::filesystem;
using test::EnvGuard;

// Enters a directory for one test and goes back to where the test started.
class CwdGuard {
 public:
  explicit CwdGuard(const std::string& dir) : saved_(fs::current_path()) { fs::current_path(dir); }
  ~CwdGuard() { fs::current_path(saved_); }

 private:
  fs::path saved_;
};

TEST(HostFsNames, ValidName) {
  const test::Row<const char*, bool> cases[] = {
      {"C:\\JOBS\\like-wow.man", true},       // drive, backslash, directory, probe name
      {"C:\\JOBS.OLD\\like-wow.man", false},  // a directory may not carry an extension
      {"C:", false},
      {"C:\\", false},
      {"C:\\JOBS\\", false},
      {"C:\\JOBS\\ like-wow.man", false},
      {"LOT 12.QPF", false},
      {"LOT12.QPF", true},
      {"c:lot12.qpf", true},
      {"\\like-wow.man", true},
      {"JOBS", true},
      {"", false},
      {".QPF", false},
      {"C:.QPF", false},
      {"C:\\.QPF", false},
      {"LOT.12.QPF", false},
      {"C:\\\\JOBS", false},
      {"1:JOBS", false},
      {"CC:JOBS", false},
      {"C:JOBS:X", false},
      {"LOT\t12", false},
      {"LOT/12", false},
      {"LOT\"12", false},
      {"LOT[1]", false},
      {"LOT*", false},
      {"LOT+", false},
      {"LOT,1", false},
      {"LOT;1", false},
      {"LOT<1", false},
      {"LOT=1", false},
      {"LOT>1", false},
      {"LOT?", false},
      {"LOT|1", false},
      {"LOT-1_(A)~!@#$%&'{}", true},
      {"CAF\x82.QPF", true},  // code page 437 letters above 127 are ordinary characters
  };
  test::ForEachCase(cases,
                    [&](const auto& c) { EXPECT_EQ(ValidName(c.input), c.want) << c.input; });
  EXPECT_TRUE(ValidName(std::string(64, 'A')));
  EXPECT_FALSE(ValidName(std::string(65, 'A')));
  EXPECT_FALSE(ValidName(std::string("LOT\0X", 5)));
}

TEST(HostFsNames, DosFormAndWildcards) {
  struct Form {
    const char* name;
    bool dos;
  } forms[] = {
      {"LOT12.QPF", true}, {"lot12.qpf", true},  {"ABCDEFGH.IJK", true}, {"A", true},
      {"NOEXT", true},     {"ABCDEFGHI", false}, {"A.QPFX", false},      {".QPF", false},
      {"A.B.C", false},    {"A B.QPF", false},   {"A+B.QPF", false},     {"A.", false},
      {"", false},
  };
  for (const auto& f : forms) EXPECT_EQ(DosForm(f.name), f.dos) << f.name;

  struct Match {
    const char* pattern;
    const char* name;
    bool matches;
  } matches[] = {
      {"*.QPF", "lot12.qpf", true},
      {"*.qpf", "LOT12.QPF", true},
      {"*.QPF", "LOT12.LAY", false},
      {"*.QPF", "LOT12", false},
      {"*", "NOEXT", true},
      {"*", "LOT12.QPF", false},
      {"*.*", "LOT12.QPF", true},
      {"*.*", "NOEXT", true},
      {"LOT?.QPF", "LOT7.QPF", true},
      {"LOT?.QPF", "LOT.QPF", true},
      {"LOT?.QPF", "LOT12.QPF", false},
      {"L*X.QPF", "LOT.QPF", true},
      {"LOT12.QPF", "lot12.QPF", true},
      {"LOT12.QPF", "LOT13.QPF", false},
      {"*.Q*", "A.QPF", true},
      {"?????????.QPF", "ABCDEFGH.QPF", true},  // the base has room for eight only
  };
  for (const auto& m : matches)
    EXPECT_EQ(HostFs::WildcardMatch(m.pattern, m.name), m.matches) << m.pattern << " " << m.name;

  std::vector<std::string> list = {"b", "a\x82", "B", "a", "A"};
  HostFs::SortList(list);
  EXPECT_EQ(list, (std::vector<std::string>{"A", "B", "a", "a\x82", "b"}));
}

// A drive D holding JOBS with files of every kind a listing must sort out.
struct HostFsTree : ::testing::Test {
  test::TempDir tmp;
  std::string root = fs::canonical(tmp.path()).string();
  std::string d = root + "/d";
  std::string jobs = d + "/JOBS";
  HostFs hfs{{{'D', d}, {'E', root + "/missing"}, {'F', root + "/plain"}}};

  void SetUp() override {
    fs::create_directories(jobs + "/sub.qpf");
    for (const char* f :
         {"lot12.qpf", "Lot7.QPF", "readme.txt", "noext", "longfilename.qpf", "a b.qpf", "x.y.qpf",
          ".hidden.qpf", "caf\xc3\xa9.qpf", "\xe6\x97\xa5.qpf"})
      Write(jobs + "/" + f, "x");
    fs::create_symlink("lot12.qpf", jobs + "/link.qpf");
    fs::create_symlink("sub.qpf", jobs + "/dirlink.qpf");
    Write(root + "/plain", "not a directory");
  }
  static void Write(const std::string& path, const std::string& bytes) {
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
  }
  static bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
  }
};

TEST_F(HostFsTree, ToHostFindsComponentsIgnoringCase) {
  Write(jobs + "/TWIN.TXT", "");
  Write(jobs + "/Twin.txt", "");
  const test::Row<const char*, std::string> cases[] = {
      {"D:\\JOBS\\LOT12.QPF", jobs + "/lot12.qpf"},
      {"d:\\jobs\\lot12.qpf", jobs + "/lot12.qpf"},
      {"D:\\JOBS\\Twin.txt", jobs + "/Twin.txt"},  // an exact match first
      {"D:\\JOBS\\twin.TXT", jobs + "/TWIN.TXT"},  // then the first by character codes
      {"D:\\JOBS\\NEW.QPF", jobs + "/NEW.QPF"},    // a new name as the program wrote it
      {"D:\\Nope\\Lot12.Qpf", d + "/Nope/Lot12.Qpf"},
      {"D:\\JOBS\\CAF\x82.QPF", jobs + "/caf\xc3\xa9.qpf"},
      {"D:\\JOBS\\", jobs},
      {"D:\\", d},
      {"D:\\..\\..\\JOBS", jobs},  // ".." stops at the drive's directory
      {"D:\\JOBS\\.\\..\\JOBS\\lot12.qpf", jobs + "/lot12.qpf"},
      {"D:JOBS\\LOT12.QPF", jobs + "/lot12.qpf"},  // not the current drive: from its root
      {"Q:\\JOBS", ""},                            // no such drive
      {"D:\\JOBS/../../x", ""},                    // "/" is not a separator of DOS names
  };
  test::ForEachCase(cases,
                    [&](const auto& c) { EXPECT_EQ(hfs.ToHost(c.input), c.want) << c.input; });
}

TEST_F(HostFsTree, RelativeNamesAndTheCurrentDirectory) {
  CwdGuard cwd(jobs);
  EXPECT_EQ(hfs.CurrentDrive(), 'D');
  EXPECT_EQ(hfs.CurrentDir('D'), "\\JOBS");
  EXPECT_EQ(hfs.CurrentDir('d'), "\\JOBS");
  EXPECT_EQ(hfs.CurrentDir('C'), "\\") << "another drive reports its root";
  EXPECT_EQ(hfs.ToHost(""), jobs);
  EXPECT_EQ(hfs.ToHost("LOT12.QPF"), jobs + "/lot12.qpf");
  EXPECT_EQ(hfs.ToHost("D:LOT12.QPF"), jobs + "/lot12.qpf");
  EXPECT_EQ(hfs.ToHost("D:"), jobs);
  EXPECT_EQ(hfs.ToHost("..\\..\\..\\JOBS\\SUB.QPF"), jobs + "/sub.qpf");
  EXPECT_EQ(hfs.ToHost("\\JOBS"), jobs) << "a leading backslash is the current drive's root";
  EXPECT_EQ(hfs.ToHost("C:\\"), "/");

  // The longest mapping that holds the current directory names the drive.
  HostFs nested({{'D', d}, {'G', jobs}});
  EXPECT_EQ(nested.CurrentDrive(), 'G');
  EXPECT_EQ(nested.CurrentDir('G'), "\\");
  EXPECT_EQ(nested.CurrentDir('D'), "\\");

  CwdGuard sub(jobs + "/sub.qpf");
  EXPECT_EQ(hfs.CurrentDir('D'), "\\JOBS\\SUB.QPF");
}

TEST_F(HostFsTree, ShownDirectoryLeadsBackToTheRealOne) {
  // Twins that differ only in case must not send the shown directory to the wrong one.
  fs::create_directories(root + "/Mixed/Case");
  fs::create_directories(root + "/MIXED/CASE");
  Write(root + "/Mixed/Case/lot12.qpf", "");
  Write(root + "/MIXED/CASE/LOT12.QPF", "");
  CwdGuard cwd(root + "/Mixed/Case");
  HostFs host{std::map<char, std::string>{}};  // C: only
  ASSERT_EQ(host.CurrentDrive(), 'C');
  std::string shown = host.CurrentDir('C');
  EXPECT_EQ(shown.substr(shown.size() - 11), "\\MIXED\\CASE");
  for (char c : shown) EXPECT_FALSE(c >= 'a' && c <= 'z') << shown;

  std::string effective = "C:" + shown + "\\";
  EXPECT_EQ(host.ToHost(effective), root + "/Mixed/Case");
  EXPECT_EQ(host.ToHost(effective + "LOT12.QPF"), root + "/Mixed/Case/lot12.qpf");
  EXPECT_EQ(host.ToHost(effective + "..\\"), root + "/Mixed");
  EXPECT_TRUE(host.CreateFile(effective + "like-wow.man"));
  EXPECT_TRUE(Exists(root + "/Mixed/Case/like-wow.man"));
  EXPECT_FALSE(Exists(root + "/MIXED/CASE/like-wow.man"));
}

TEST_F(HostFsTree, ListsHoldOnlyFilesOfDosForm) {
  using List = std::vector<std::string>;
  const List qpf = {"Lot7.QPF", "caf\x82.qpf", "link.qpf", "lot12.qpf"};
  EXPECT_EQ(hfs.ListFiles("D:\\JOBS\\*.QPF"), qpf);
  EXPECT_EQ(hfs.ListFiles("d:\\jobs\\*.qpf"), qpf);
  EXPECT_EQ(hfs.CountFiles("D:\\JOBS\\*.QPF"), 4);
  EXPECT_EQ(hfs.ListFiles("D:\\JOBS\\LOT?.QPF"), List{"Lot7.QPF"});
  EXPECT_EQ(hfs.ListFiles("D:\\JOBS\\*"), List{"noext"});
  EXPECT_EQ(hfs.ListFiles("D:\\JOBS\\*.*"),
            (List{"Lot7.QPF", "caf\x82.qpf", "link.qpf", "lot12.qpf", "noext", "readme.txt"}));
  EXPECT_EQ(hfs.CountFiles("D:\\NOPE\\*.QPF"), 0);
  EXPECT_EQ(hfs.CountFiles("Q:\\JOBS\\*.QPF"), 0);
  EXPECT_EQ(hfs.CountFiles("E:\\*.*"), 0);
  EXPECT_EQ(hfs.CountFiles("D:\\JOBS\\"), 0);

  CwdGuard cwd(jobs);
  EXPECT_EQ(hfs.ListFiles("*.qpf"), qpf);
  EXPECT_EQ(hfs.ListFiles("D:*.QPF"), qpf);
}

TEST_F(HostFsTree, FileExists) {
  const test::Row<const char*, bool> cases[] = {
      {"D:\\JOBS\\LOT12.QPF", true},
      {"D:\\JOBS\\LINK.QPF", true},          // a link to a file is that file
      {"D:\\JOBS\\longfilename.qpf", true},  // named exactly, no DOS form needed
      {"D:\\JOBS\\SUB.QPF", false},          // a directory
      {"D:\\JOBS\\DIRLINK.QPF", false},      // a link to a directory
      {"D:\\JOBS", false},
      {"D:\\JOBS\\", false},
      {"D:\\JOBS\\*.TXT", true},
      {"D:\\JOBS\\*.BAK", false},
      {"D:\\JOBS\\LOT1?.QPF", true},
      {"Q:\\JOBS\\LOT12.QPF", false},
  };
  test::ForEachCase(cases,
                    [&](const auto& c) { EXPECT_EQ(hfs.FileExists(c.input), c.want) << c.input; });
}

TEST_F(HostFsTree, CreateAndDeleteRememberTheirErrors) {
  Write(jobs + "/lot12.qpf", "old contents");
  EXPECT_TRUE(hfs.CreateFile("D:\\JOBS\\LOT12.QPF"));
  EXPECT_FALSE(hfs.LastFileError());
  EXPECT_EQ(fs::file_size(jobs + "/lot12.qpf"), 0u) << "an existing file is emptied";
  EXPECT_FALSE(Exists(jobs + "/LOT12.QPF")) << "no twin in another case";

  EXPECT_TRUE(hfs.CreateFile("D:\\JOBS\\New.Qpf"));
  EXPECT_TRUE(Exists(jobs + "/New.Qpf"));

  EXPECT_FALSE(hfs.CreateFile("D:\\NOPE\\like-wow.man"));
  EXPECT_TRUE(hfs.LastFileError());
  EXPECT_TRUE(hfs.DeleteFile("d:\\jobs\\new.qpf"));
  EXPECT_FALSE(hfs.LastFileError()) << "a success clears the remembered error";
  EXPECT_FALSE(Exists(jobs + "/New.Qpf"));
  EXPECT_FALSE(hfs.DeleteFile("D:\\JOBS\\New.Qpf"));
  EXPECT_TRUE(hfs.LastFileError());
}

TEST_F(HostFsTree, CreateAndDeleteTouchOnlyPlainFiles) {
  ASSERT_EQ(mkfifo((jobs + "/pipe").c_str(), 0600), 0);
  fs::create_symlink(root + "/outside", jobs + "/dangle");
  struct Want {
    bool create, remove;
  };
  const test::Row<const char*, Want> cases[] = {
      {"D:\\JOBS\\SUB.QPF", {false, false}},  // a directory
      {"D:\\JOBS\\PIPE", {false, true}},      // must not wait for a reader
      {"D:\\JOBS\\DANGLE", {false, true}},    // would create a file somewhere else
      {"D:\\JOBS\\*.QPF", {false, false}},
      {"D:\\JOBS\\", {false, false}},
      {"Q:\\X", {false, false}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    EXPECT_EQ(hfs.CreateFile(c.input), c.want.create) << c.input;
    EXPECT_EQ(hfs.LastFileError(), !c.want.create) << c.input;
  });
  EXPECT_TRUE(fs::is_directory(jobs + "/sub.qpf"));
  EXPECT_FALSE(Exists(root + "/outside"));
  test::ForEachCase(
      cases, [&](const auto& c) { EXPECT_EQ(hfs.DeleteFile(c.input), c.want.remove) << c.input; });
  EXPECT_TRUE(fs::is_directory(jobs + "/sub.qpf"));
  EXPECT_TRUE(Exists(jobs + "/lot12.qpf")) << "no wildcard deletion";
}

TEST_F(HostFsTree, DrivesAndFreeSpace) {
  EXPECT_TRUE(hfs.DriveValid('C'));
  EXPECT_TRUE(hfs.DriveValid('d'));
  EXPECT_FALSE(hfs.DriveValid('Q'));
  EXPECT_TRUE(hfs.DriveReady('C'));
  EXPECT_TRUE(hfs.DriveReady('D'));
  EXPECT_FALSE(hfs.DriveReady('E')) << "a missing directory";
  EXPECT_FALSE(hfs.DriveReady('F')) << "a file, not a directory";
  EXPECT_FALSE(hfs.DriveReady('Q'));

  struct statvfs sv;
  ASSERT_EQ(statvfs(d.c_str(), &sv), 0);
  uint64_t expected = static_cast<uint64_t>(sv.f_bavail) * sv.f_frsize;
  // Other programs may write meanwhile; the figure must still be that of this file system.
  EXPECT_NEAR(static_cast<double>(hfs.DiskFree('D')), static_cast<double>(expected), 64e6);
  EXPECT_GT(hfs.DiskFree('D'), 0u);
  EXPECT_EQ(hfs.DiskFree('E'), 0u);
  EXPECT_EQ(hfs.DiskFree('Q'), 0u);
}

TEST_F(HostFsTree, FreeSpaceIsThatOfTheDirectoryItself) {
  // /proc is a file system of its own with nothing free, under a drive whose root has room.
  HostFs host{{{'C', "/"}}};
  ASSERT_GT(host.DiskFree('C'), 0u);
  EXPECT_EQ(host.DirectoryFree("C:\\PROC\\"), 0u);
  EXPECT_GT(hfs.DirectoryFree("D:\\JOBS\\"), 0u);
  EXPECT_EQ(hfs.DirectoryFree("E:\\"), 0u) << "a drive that is not ready";
}

TEST_F(HostFsTree, CreatingInADirectoryLeavesItAsItWas) {
  Write(jobs + "/LIKE-WOW.MAN", "mine");
  const auto before = [&] {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(jobs)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  };
  const std::vector<std::string> names = before();
  EXPECT_TRUE(hfs.CanCreateIn("D:\\JOBS\\"));
  EXPECT_TRUE(hfs.CanCreateIn("d:\\jobs\\"));
  EXPECT_EQ(before(), names);
  EXPECT_EQ(tmp.Read("d/JOBS/LIKE-WOW.MAN"), "mine");
  EXPECT_FALSE(hfs.CanCreateIn("D:\\NOWHERE\\"));
  EXPECT_FALSE(hfs.CanCreateIn("D:\\JOBS\\lot12.qpf\\")) << "a file, not a directory";
  EXPECT_FALSE(hfs.CanCreateIn("Q:\\"));
}

TEST(HostFsEnvironment, DrivesComeFromPlatrixDrives) {
  EnvGuard env("PLATRIX_DRIVES", "d=/mnt/usb;E=/media/card/;bad;C=/home;;F=;1=/x;G=rel");
  HostFs hfs;
  std::map<char, std::string> expected = {
      {'C', "/"},
      {'D', "/mnt/usb"},
      {'E', "/media/card"},
      {'G', (fs::current_path() / "rel").string()},
  };
  EXPECT_EQ(hfs.Drives(), expected);
}

TEST(HostFsEnvironment, WithoutPlatrixDrivesOnlyC) {
  EnvGuard env("PLATRIX_DRIVES", "");
  HostFs hfs;
  EXPECT_EQ(hfs.Drives(), (std::map<char, std::string>{{'C', "/"}}));
}

}  // namespace
}  // namespace platrix
