// Two programs on one job at the same time, as real processes: what one of them reports saved
// is never lost to the other, and neither ever reads or leaves a coordinate file with another
// save's layer file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/jobio.h"
#include "app_fixture.h"
#include "formats/jobfile.h"
#include "platform/headless.h"

namespace platrix::test {
namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 60;
constexpr int kMaxPts = 1000;
// Every point goes on this layer, so that a point the layer file does not cover shows.
constexpr int kJobLayer = 2;

// What a child reports through its pipe: a number it saved, or a fault it saw.
enum : int32_t { kMismatchedLoad = -1, kNotLoaded = -2 };

// A store read from both files is one save's pair when the layer file covers exactly the
// points the coordinate file holds.
bool OnePair(const Store& store) {
  for (int n = 1; n <= store.MaxPts; ++n) {
    const bool exists = store.PointExists(n);
    const int layer = store.PointTable[static_cast<size_t>(n)].Layer;
    if (exists ? layer != kJobLayer : layer != 0) return false;
  }
  return true;
}

// One program's rounds in `dir`: open the job, key in a point of its own, save under the
// current name. Where a save finds the job changed by the other program, it answers N and
// leaves the name field with Esc, so that save reports nothing written.
void Rounds(int id, int out) {
  AppOnScript<> run;
  for (int r = 0; r < kRounds; ++r) {
    const int32_t n = 2 + 2 * r + id;
    try {
      run.StartApp("<Enter>n<Esc>", AppSetup::Sized(kMaxPts, 212000));
      App& app = *run.app;
      app.store.CurLayer = 7;  // what a point missing from the layer file would get
      if (!LoadJob(app, "", "JOB.QPF")) {
        const int32_t fault = kNotLoaded;
        (void)!write(out, &fault, sizeof fault);
        continue;
      }
      if (!OnePair(app.store)) {
        const int32_t fault = kMismatchedLoad;
        (void)!write(out, &fault, sizeof fault);
      }
      app.store.CurLayer = kJobLayer;
      app.store.StorePoint(n, 5000 + n, 4000 + n, false, "");
      // The time a user takes over the job: the other program often saves meanwhile.
      usleep(static_cast<useconds_t>(500 + 500 * (r % 4)));
      if (SaveJob(app)) (void)!write(out, &n, sizeof n);
    } catch (const ScriptEnded&) {
    }
  }
}

struct Child {
  pid_t pid;
  int pipe;
};

Child StartRounds(const TempDir& jobs, int id) {
  int fds[2];
  if (pipe(fds) != 0) return {-1, -1};
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    int status = chdir(jobs.path().c_str()) == 0 ? 0 : 3;
    if (status == 0) Rounds(id, fds[1]);
    close(fds[1]);
    _exit(status);
  }
  close(fds[1]);
  return {pid, fds[0]};
}

std::vector<int32_t> Collect(const Child& c, int& status) {
  std::vector<int32_t> got;
  int32_t v;
  while (read(c.pipe, &v, sizeof v) == static_cast<ssize_t>(sizeof v)) got.push_back(v);
  close(c.pipe);
  waitpid(c.pid, &status, 0);
  return got;
}

TEST(SharedJob, TwoProgramsSavingOneJobLoseNothingTheyReportSaved) {
  TempDir jobs;
  {
    Store start(kMaxPts);
    start.CurLayer = kJobLayer;
    start.StorePoint(1, 5000, 4000, false, "");
    jobs.Write("JOB.QPF", WriteQpf(start));
    jobs.Write("JOB.LAY", WriteLay(start));
  }
  const Child a = StartRounds(jobs, 0);
  const Child b = StartRounds(jobs, 1);
  ASSERT_GT(a.pid, 0);
  ASSERT_GT(b.pid, 0);
  int statusA = 0, statusB = 0;
  std::vector<int32_t> reports = Collect(a, statusA);
  const std::vector<int32_t> fromB = Collect(b, statusB);
  reports.insert(reports.end(), fromB.begin(), fromB.end());
  ASSERT_TRUE(WIFEXITED(statusA) && WEXITSTATUS(statusA) == 0) << statusA;
  ASSERT_TRUE(WIFEXITED(statusB) && WEXITSTATUS(statusB) == 0) << statusB;

  Store end(kMaxPts);
  ReadLay(jobs.Read("JOB.LAY"), end, false);
  ReadQpf(jobs.Read("JOB.QPF"), end);
  EXPECT_TRUE(OnePair(end)) << "the job on disk is two saves' files";

  int saved = 0, mismatched = 0, notLoaded = 0;
  std::set<int32_t> lost;
  for (int32_t v : reports) {
    if (v == kMismatchedLoad) {
      ++mismatched;
    } else if (v == kNotLoaded) {
      ++notLoaded;
    } else {
      ++saved;
      if (!end.PointExists(v)) lost.insert(v);
    }
  }
  EXPECT_EQ(mismatched, 0) << "loads that read two saves' files";
  EXPECT_EQ(notLoaded, 0);
  EXPECT_EQ(lost, std::set<int32_t>()) << "reported saved, then lost (" << saved << " saved)";
  EXPECT_GT(saved, kRounds / 2) << "each program saves at least the rounds the other left alone";
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(jobs.path()))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"JOB.LAY", "JOB.QPF"})) << "nothing left beside";
}

}  // namespace
}  // namespace platrix::test
