// Replacing a set of files all or nothing: failures injected at each step, and the program
// stopped at each step (in a child process, as a kill would stop it); the set's lock, and the
// replacement that only goes over the files it expects.
#include "platform/replacefiles.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cases.h"
#include "scenario.h"

namespace platrix::test {
namespace {

namespace fs = std::filesystem;

// A job of two files; a side that is "" does not exist.
struct Pair {
  std::string qpf, lay;
};

const Pair kOld = {"old coordinates", "old layers"};
const Pair kNew = {"new coordinates", "new layers"};

class JobDir {
 public:
  explicit JobDir(const Pair& old) {
    if (!old.qpf.empty()) dir_.Write("JOB.QPF", old.qpf);
    if (!old.lay.empty()) dir_.Write("JOB.LAY", old.lay);
  }
  std::vector<std::string> Paths() const { return {dir_.file("JOB.QPF"), dir_.file("JOB.LAY")}; }
  std::vector<FileImage> Images(const Pair& bytes) const {
    return {{dir_.file("JOB.QPF"), bytes.qpf}, {dir_.file("JOB.LAY"), bytes.lay}};
  }
  // What the job's two names hold ("" for a file that is not there).
  Pair Held() const { return {Read("JOB.QPF"), Read("JOB.LAY")}; }
  // Every name in the directory other than the job's own two.
  std::vector<std::string> Leftovers() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_.path())) {
      const std::string name = e.path().filename().string();
      if (name != "JOB.QPF" && name != "JOB.LAY") names.push_back(name);
    }
    return names;
  }
  const TempDir& dir() const { return dir_; }

 private:
  std::string Read(const std::string& name) const {
    return fs::exists(dir_.file(name)) ? dir_.Read(name) : std::string();
  }
  TempDir dir_;
};

bool operator==(const Pair& a, const Pair& b) {
  return a.qpf == b.qpf && a.lay == b.lay;
}
std::ostream& operator<<(std::ostream& out, const Pair& p) {
  return out << "{\"" << p.qpf << "\", \"" << p.lay << "\"}";
}

// The system's steps, with the n-th rename or link (counted from 1) made to fail with `error`,
// or, when `stop` is set, the program ended just before it.
ReplaceSteps Faulty(int failRename, int failLink, int error = EIO, bool stop = false) {
  auto renames = std::make_shared<int>(0);
  auto links = std::make_shared<int>(0);
  ReplaceSteps steps = ReplaceSteps::System();
  ReplaceSteps real = ReplaceSteps::System();
  steps.rename = [=](const char* from, const char* to) {
    if (++*renames == failRename) {
      if (stop) _exit(0);
      errno = error;
      return -1;
    }
    return real.rename(from, to);
  };
  steps.link = [=](const char* existing, const char* added) {
    if (++*links == failLink) {
      if (stop) _exit(0);
      errno = error;
      return -1;
    }
    return real.link(existing, added);
  };
  return steps;
}

// Runs the replacement in a child that is stopped before the given step, as a kill would.
void StoppedAt(const JobDir& job, int rename, int link) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ReplaceFiles(job.Images(kNew), Faulty(rename, link, 0, true));
    _exit(1);  // never stopped: the step was not reached
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the step was not reached";
}

TEST(ReplaceFiles, AFailureAtAnyStepLeavesTheOldFilesAndNothingElse) {
  struct Given {
    Pair old;
    int failRename;
    int error;
    bool noLinks = false;
  };
  const test::Case<Given> cases[] = {
      {"first rename", {kOld, 1, EIO}},
      {"second rename", {kOld, 2, EIO}},
      {"second rename, new job", {{"", ""}, 2, ENOSPC}},
      {"second rename, no layer file before", {{kOld.qpf, ""}, 2, EIO}},
      {"second rename, no coordinate file before", {{"", kOld.lay}, 2, EIO}},
      // Where the file system has no hard links the old file is copied instead.
      {"second rename, backups copied", {kOld, 2, EIO, true}},
      {"second rename, new job, backups copied", {{"", ""}, 2, EIO, true}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    JobDir job(c.input.old);
    if (!c.input.old.qpf.empty()) fs::permissions(job.dir().file("JOB.QPF"), fs::perms(0640));
    ReplaceSteps steps = Faulty(c.input.failRename, 0, c.input.error);
    if (c.input.noLinks) {
      steps.link = [](const char*, const char*) {
        errno = EPERM;
        return -1;
      };
    }
    EXPECT_FALSE(ReplaceFiles(job.Images(kNew), steps));
    EXPECT_EQ(job.Held(), c.input.old);
    EXPECT_EQ(job.Leftovers(), std::vector<std::string>());
    EXPECT_FALSE(UnfinishedReplacement(job.Paths()));
    if (!c.input.old.qpf.empty()) {
      EXPECT_EQ(fs::status(job.dir().file("JOB.QPF")).permissions(), fs::perms(0640));
    }
  });
}

TEST(ReplaceFiles, ADirectoryWhereABackupGoesIsAFailureBeforeAnyRename) {
  JobDir job(kOld);
  // Something else takes the layer file's backup name just before the link would.
  std::string blocker;
  ReplaceSteps steps = ReplaceSteps::System();
  steps.link = [&blocker, real = steps.link](const char* existing, const char* added) {
    if (fs::path(added).filename().string().rfind("JOB.LAY.", 0) != 0) return real(existing, added);
    blocker = added;
    fs::create_directory(added);
    errno = EEXIST;
    return -1;
  };
  EXPECT_FALSE(ReplaceFiles(job.Images(kNew), steps));
  EXPECT_EQ(job.Held(), kOld);
  ASSERT_FALSE(blocker.empty());
  EXPECT_EQ(job.Leftovers(), std::vector<std::string>{fs::path(blocker).filename().string()})
      << "what is not the replacement's own stays";
}

TEST(ReplaceFiles, APutBackThatFailsLeavesBothSetsWhole) {
  // The second rename fails, then so does the rename that puts the first file back.
  JobDir again(kOld);
  ReplaceSteps steps = ReplaceSteps::System();
  auto count = std::make_shared<int>(0);
  ReplaceSteps real = ReplaceSteps::System();
  steps.rename = [=](const char* from, const char* to) {
    ++*count;
    if (*count >= 2) {
      errno = EIO;
      return -1;
    }
    return real.rename(from, to);
  };
  EXPECT_FALSE(ReplaceFiles(again.Images(kNew), steps));
  EXPECT_EQ(again.Held(), (Pair{kNew.qpf, kOld.lay}));
  ASSERT_TRUE(UnfinishedReplacement(again.Paths())) << "the next load must see it";
  ASSERT_TRUE(UndoReplacement(again.Paths()));
  EXPECT_EQ(again.Held(), kOld);
  EXPECT_EQ(again.Leftovers(), std::vector<std::string>());
}

TEST(ReplaceFiles, StoppedAtEachStep) {
  struct Given {
    Pair old;
    // the step the program is stopped before
    int rename, link;
  };
  struct Want {
    // what the job's names hold then
    Pair held;
    // both sets whole on the disk
    bool unfinished;
  };
  const test::Case<Given, Want> cases[] = {
      {"before the first backup", {kOld, 0, 1}, {kOld, false}},
      {"between the backups", {kOld, 0, 2}, {kOld, false}},
      {"before the first rename", {kOld, 1, 0}, {kOld, true}},
      {"between the renames", {kOld, 2, 0}, {{kNew.qpf, kOld.lay}, true}},
      {"between the renames, new job", {{"", ""}, 2, 0}, {{kNew.qpf, ""}, true}},
      {"between the renames, no layer file before", {{kOld.qpf, ""}, 2, 0}, {{kNew.qpf, ""}, true}},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    for (bool finish : {true, false}) {
      const std::string what = std::string(c.name) + (finish ? ", finished" : ", undone");
      JobDir job(c.input.old);
      StoppedAt(job, c.input.rename, c.input.link);
      EXPECT_EQ(job.Held(), c.want.held) << what;
      if (c.want.unfinished) {
        // The program stopped with the job's lock held: the system freed the lock, the lock
        // file stays until the next program takes it over.
        EXPECT_TRUE(fs::exists(LockFor(job.Paths()))) << what;
      }
      {
        // As the commands settle it: under the job's lock.
        const FileLock lock = LockSet(job.Paths(), std::chrono::milliseconds(0));
        ASSERT_TRUE(lock.Held()) << what;
        ASSERT_EQ(UnfinishedReplacement(job.Paths()), c.want.unfinished) << what;
        if (c.want.unfinished) {
          EXPECT_TRUE(finish ? FinishReplacement(job.Paths()) : UndoReplacement(job.Paths()))
              << what;
          EXPECT_EQ(job.Held(), finish ? kNew : c.input.old) << what;
        }
      }
      if (c.want.unfinished) {
        EXPECT_EQ(job.Leftovers(), std::vector<std::string>()) << what;
      }
      // Whatever was left, the next replacement goes through and leaves nothing behind.
      EXPECT_TRUE(ReplaceFiles(job.Images({"third", "3"}))) << what;
      EXPECT_EQ(job.Held(), (Pair{"third", "3"})) << what;
      EXPECT_EQ(job.Leftovers(), std::vector<std::string>()) << what;
    }
  });
}

TEST(ReplaceFiles, AnUndoStoppedHalfwayLeavesTheOldFilesAndNothingToOffer) {
  JobDir job(kOld);
  StoppedAt(job, 2, 0);
  ASSERT_TRUE(UnfinishedReplacement(job.Paths()));
  // The undo is stopped once it has put the old coordinate file back.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ReplaceSteps steps = ReplaceSteps::System();
    ReplaceSteps real = ReplaceSteps::System();
    steps.rename = [real](const char* from, const char* to) {
      real.rename(from, to);
      _exit(0);
      return 0;
    };
    UndoReplacement(job.Paths(), steps);
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(job.Held(), kOld);
  EXPECT_FALSE(UnfinishedReplacement(job.Paths())) << "only the old set is whole now";
}

TEST(ReplaceFiles, AFileOfTheSetThatTookNoPartDoesNotHideAStoppedReplacement) {
  // A job saved without its raw file, stopped between the renames, is looked at as the job's
  // three files.
  for (bool finish : {true, false}) {
    JobDir job(kOld);
    StoppedAt(job, 2, 0);
    std::vector<std::string> three = job.Paths();
    three.push_back(job.dir().file("JOB.RAW"));
    ASSERT_TRUE(UnfinishedReplacement(three));
    EXPECT_TRUE(finish ? FinishReplacement(three) : UndoReplacement(three));
    EXPECT_EQ(job.Held(), finish ? kNew : kOld);
    EXPECT_FALSE(UnfinishedReplacement(three));
    EXPECT_FALSE(fs::exists(job.dir().file("JOB.RAW")));
  }
}

TEST(ReplaceFiles, NothingUnfinishedIsNothingToFinishOrUndo) {
  JobDir job(kOld);
  // A temporary alone may be cut short (the program stopped while writing it).
  job.dir().Write(TemporaryFor("JOB.QPF", "0123456789abcdef"), "new coo");
  EXPECT_FALSE(UnfinishedReplacement(job.Paths()));
  EXPECT_FALSE(FinishReplacement(job.Paths()));
  EXPECT_FALSE(UndoReplacement(job.Paths()));
  EXPECT_EQ(job.Held(), kOld);
}

TEST(ReplaceFiles, WhatAKilledReplacementLeftGoesAndOtherNamesStay) {
  JobDir job(kOld);
  // Killed between its backups (nothing to finish), and another killed while it wrote.
  const std::string killed = "0123456789abcdef", writing = "fedcba9876543210";
  job.dir().Write(TemporaryFor("JOB.QPF", killed), kNew.qpf);
  job.dir().Write(TemporaryFor("JOB.LAY", killed), kNew.lay);
  job.dir().Write(BackupFor("JOB.QPF", killed), kOld.qpf);
  job.dir().Write(TemporaryFor("JOB.QPF", writing), "new co");
  // Names that only look alike are someone else's.
  for (const char* name : {"JOB.QPF.notes", "JOB.QPF.mine.$$$", "JOB.LAY.0123456789ABCDEF.$old"})
    job.dir().Write(name, "the user's");
  ASSERT_FALSE(UnfinishedReplacement(job.Paths()));
  ASSERT_TRUE(ReplaceFiles(job.Images(kNew)));
  EXPECT_EQ(job.Held(), kNew);
  std::vector<std::string> left = job.Leftovers();
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"JOB.LAY.0123456789ABCDEF.$old", "JOB.QPF.mine.$$$",
                                            "JOB.QPF.notes"}));
}

// ---- The set's lock

TEST(ReplaceSet, AnotherProgramsLockIsWaitedForThenRefused) {
  JobDir job(kOld);
  {
    // Held by another program all the while (an open file of its own, as another process has).
    const FileLock other = LockSet(job.Paths(), std::chrono::milliseconds(0));
    ASSERT_TRUE(other.Held());
    const ReplaceOutcome refused = ReplaceSet(job.Images(kNew), nullptr, ReplaceSteps::System(),
                                              std::chrono::milliseconds(30));
    EXPECT_EQ(refused.result, Replaced::InUse);
    EXPECT_EQ(job.Held(), kOld);
    EXPECT_EQ(job.Leftovers(), std::vector<std::string>{"JOB.QPF.$lck"});
  }
  EXPECT_EQ(job.Leftovers(), std::vector<std::string>()) << "the lock file goes with the lock";

  // Held by a process for a moment: the replacement waits, then goes through.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const FileLock held = LockSet(job.Paths(), std::chrono::milliseconds(0));
    const char state = held.Held() ? 'h' : '-';
    (void)!write(ready[1], &state, 1);
    usleep(150 * 1000);
    _exit(0);
  }
  close(ready[1]);
  char state = 0;
  ASSERT_EQ(read(ready[0], &state, 1), 1);
  close(ready[0]);
  ASSERT_EQ(state, 'h');
  EXPECT_EQ(ReplaceSet(job.Images(kNew), nullptr, ReplaceSteps::System()).result, Replaced::Yes);
  EXPECT_EQ(job.Held(), kNew);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_EQ(job.Leftovers(), std::vector<std::string>());
}

// ---- Only over the files expected

TEST(ReplaceSet, GoesOnlyOverTheFilesAsTheyWere) {
  // The input, meanwhile: what happens after the stamps are taken
  const test::Case<std::function<void(const JobDir&)>, Replaced> cases[] = {
      {"untouched", [](const JobDir&) {}, Replaced::Yes},
      {"saved by another program", [](const JobDir& j) { ReplaceFiles(j.Images(kOld)); },
       Replaced::Changed},
      {"coordinate file edited in place, same size and later",
       [](const JobDir& j) {
         const std::string path = j.dir().file("JOB.QPF");
         const auto when = fs::last_write_time(path);
         j.dir().Write("JOB.QPF", "OLD coordinates");
         fs::last_write_time(path, when + std::chrono::seconds(1));
       },
       Replaced::Changed},
      {"layer file edited", [](const JobDir& j) { j.dir().Write("JOB.LAY", "edited layers"); },
       Replaced::Changed},
      {"coordinate file removed", [](const JobDir& j) { fs::remove(j.dir().file("JOB.QPF")); },
       Replaced::Changed},
      // Nothing of anyone's would be replaced.
      {"both removed",
       [](const JobDir& j) {
         fs::remove(j.dir().file("JOB.QPF"));
         fs::remove(j.dir().file("JOB.LAY"));
       },
       Replaced::Yes},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    JobDir job(kOld);
    const std::vector<FileStamp> taken = StampsOf(job.Paths());
    c.input(job);
    const Pair before = job.Held();
    const ReplaceOutcome out = ReplaceSet(job.Images(kNew), &taken, ReplaceSteps::System());
    EXPECT_EQ(out.result, c.want);
    EXPECT_EQ(job.Held(), c.want == Replaced::Yes ? kNew : before);
    // The stamps of what is there now: the new files, or the ones found, to be expected next.
    EXPECT_EQ(out.stamps, StampsOf(job.Paths()));
    EXPECT_EQ(job.Leftovers(), std::vector<std::string>());
    if (c.want == Replaced::Changed) {
      EXPECT_EQ(ReplaceSet(job.Images(kNew), &out.stamps, ReplaceSteps::System()).result,
                Replaced::Yes);
    }
  });
}

// ---- Files that must be new

TEST(ClaimNewFiles, MakesAllOrNone) {
  const test::Row<Pair, Claim> cases[] = {
      {{"", ""}, Claim::Made},
      {{"someone's job", ""}, Claim::Taken},
      {{"", "someone's layers"}, Claim::Taken},
  };
  test::ForEachCase(cases, [&](const auto& c) {
    JobDir job(c.input);
    EXPECT_EQ(ClaimNewFiles(job.Paths()), c.want) << c.input;
    EXPECT_EQ(job.Held(), c.input) << c.input;
    const bool made = c.want == Claim::Made;
    EXPECT_EQ(fs::exists(job.Paths()[0]), made || !c.input.qpf.empty()) << c.input;
    EXPECT_EQ(fs::exists(job.Paths()[1]), made || !c.input.lay.empty()) << c.input;
  });
}

}  // namespace
}  // namespace platrix::test
