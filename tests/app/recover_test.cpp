// The job kept when the program is stopped with work never saved: a name of its own, never
// one already there, also when two programs are stopped at the same moment.
#include "app/recover.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app_fixture.h"
#include "cases.h"
#include "core/dosname.h"
#include "formats/jobfile.h"
#include "formats/raw.h"
#include "platform/hostfs.h"

namespace platrix::test {
namespace {

namespace fs = std::filesystem;

TEST(RecoveryJobName, CountsOnWithinADosName) {
  const std::pair<int, const char*> cases[] = {
      {0, "RECOVER"}, {1, "RECOVER1"}, {9, "RECOVER9"}, {10, "RECOVE10"}, {999, "RECOV999"}};
  for (const auto& [n, name] : cases) {
    EXPECT_EQ(RecoveryJobName(n), name) << n;
    EXPECT_TRUE(DosForm(RecoveryJobName(n) + ".QPF")) << n;
  }
}

// The point a recovery job holds (0 when it holds none or cannot be read).
int PointIn(const std::string& qpfBytes) {
  Store back(100);
  ReadQpf(qpfBytes, back);
  for (int n = 1; n <= back.MaxPts; ++n)
    if (back.PointExists(n)) return n;
  return 0;
}

TEST(SaveRecovery, TakesTheFirstNameOfWhichNeitherFileExists) {
  // The input, there: files already in the directory
  // The want, job: the name the recovery takes
  const test::Case<std::vector<std::string>, const char*> cases[] = {
      {"none there", {}, "RECOVER"},
      {"an earlier recovery", {"RECOVER.QPF", "RECOVER.LAY"}, "RECOVER1"},
      {"a layer file alone", {"RECOVER.LAY"}, "RECOVER1"},
      {"in lower case", {"recover.qpf"}, "RECOVER1"},
      {"ten earlier ones",
       {"RECOVER.QPF", "RECOVER1.QPF", "RECOVER2.QPF", "RECOVER3.QPF", "RECOVER4.QPF",
        "RECOVER5.QPF", "RECOVER6.QPF", "RECOVER7.QPF", "RECOVER8.QPF", "RECOVER9.QPF"},
       "RECOVE10"},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const std::string& name : c.input) files.push_back({name, "someone's work"});
    AppInDir t("", files);
    t.store().StorePoint(3, 5000, 4000, false, "");
    const std::string written = SaveRecovery(t.app());
    const std::string job = c.want;
    // Standard error names this file: it must be the one written.
    EXPECT_EQ(fs::path(written).filename().string(), job + ".QPF");
    EXPECT_TRUE(fs::equivalent(fs::path(written).parent_path(), t.dir().path()));
    EXPECT_EQ(PointIn(t.dir().Read(job + ".QPF")), 3);
    EXPECT_FALSE(t.dir().Read(job + ".LAY").empty());
    for (const std::string& name : c.input)
      EXPECT_EQ(t.dir().Read(name), "someone's work") << c.name << ": " << name;
    EXPECT_EQ(ReplacementLeftovers(t.dir().path()), std::vector<std::string>());
  });
}

TEST(SaveRecovery, TheObservationsGoWithThePoints) {
  AppInDir t("", {});
  t.store().StorePoint(3, 5000, 4000, false, "");
  RawRecord r;
  r.setup = 2;
  r.point = 3;
  r.distance = r.horizontal = 10;
  t.store().Raw.Add(r);
  SaveRecovery(t.app());
  EXPECT_EQ(t.dir().Read("RECOVER.RAW"), WriteRaw(t.store().Raw));
  EXPECT_EQ(ReplacementLeftovers(t.dir().path()), std::vector<std::string>());
}

// Two programs, each with a point of its own never saved, stopped at the same moment.
TEST(SaveRecovery, TwoProgramsStoppedTogetherKeepTwoJobs) {
  TempDir jobs;
  int go[2], report[2];
  ASSERT_EQ(pipe(go), 0);
  ASSERT_EQ(pipe(report), 0);
  std::vector<pid_t> children;
  for (int point : {11, 12}) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(go[1]);
      close(report[0]);
      int status = 3;
      if (chdir(jobs.path().c_str()) == 0) {
        AppOnScript<> run;
        run.StartApp("");
        run.app->store.StorePoint(point, 5000, 4000, false, "");
        char start;
        if (read(go[0], &start, 1) == 1) {
          const std::string line = SaveRecovery(*run.app) + "\n";
          status = write(report[1], line.data(), line.size()) == static_cast<ssize_t>(line.size())
                       ? 0
                       : 4;
        }
      }
      _exit(status);
    }
    children.push_back(pid);
  }
  close(go[0]);
  close(report[1]);
  ASSERT_EQ(write(go[1], "gg", 2), 2);  // both at once
  close(go[1]);
  std::string lines;
  char buffer[512];
  for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;)
    lines.append(buffer, static_cast<size_t>(n));
  close(report[0]);
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }

  std::set<std::string> written;
  std::set<int> kept;
  for (size_t from = 0, nl; (nl = lines.find('\n', from)) != std::string::npos; from = nl + 1) {
    const std::string path = lines.substr(from, nl - from);
    ASSERT_FALSE(path.empty()) << "a program could not keep its work";
    written.insert(fs::path(path).filename().string());
    kept.insert(PointIn(jobs.Read(fs::path(path).filename().string())));
  }
  EXPECT_EQ(written, (std::set<std::string>{"RECOVER.QPF", "RECOVER1.QPF"}));
  EXPECT_EQ(kept, (std::set<int>{11, 12})) << "each file holds the work of the one that named it";
  EXPECT_EQ(ReplacementLeftovers(jobs.path()), std::vector<std::string>());
}

}  // namespace
}  // namespace platrix::test
