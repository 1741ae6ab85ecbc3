// Replacing a set of files (a coordinate file and its layer file, cogo.ini, an exchange file)
// so that a reader finds either all the old ones or all the new ones, whatever fails and
// wherever the program is stopped, and so that two programs saving the same set at once never
// mix their files.
//
// A replacement holds the set's lock (LockFor) from start to end. Each new file is first
// written and flushed beside its target (TemporaryFor, under a name of this replacement's
// own); then every old file is kept reachable under a second name (BackupFor, a hard link);
// only then do the temporaries take the targets' places one after another, and the backups go
// last. A failed step puts the replaced targets back from their backups. A target that did not
// exist gets a backup too, a link to its new bytes, which says "nothing was here before".
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/filestate.h"

namespace platrix {

// A file's new bytes, for ReplaceFiles.
struct FileImage {
  std::string hostPath;
  std::string bytes;
};

// The two steps of a replacement that change names; tests make them fail or stop the program.
struct ReplaceSteps {
  std::function<int(const char* from, const char* to)> rename;
  std::function<int(const char* existing, const char* added)> link;
  static ReplaceSteps System();
};

enum class Replaced {
  Yes,
  Failed,   // the old files are as they were
  InUse,    // another program held the set's lock all the time waited; nothing was touched
  Changed,  // the files are not the ones expected; nothing was touched
};
struct ReplaceOutcome {
  Replaced result = Replaced::Failed;
  // The files' stamps as the outcome leaves them: the new files after Yes, the files found
  // after Changed; empty otherwise.
  std::vector<FileStamp> stamps;
};

// Writes a set of files so that an old file is never lost, under the set's lock (waiting up
// to `wait` for another program's replacement to end). With `expected`, only while the files
// are still as those stamps say (another program may have saved the set since they were
// taken); a set of which no file exists any more is not held to them. Temporaries and backups
// that a killed replacement left are removed, and a replacement stopped halfway is undone
// first (callers that let the user choose ask before).
ReplaceOutcome ReplaceSet(const std::vector<FileImage>& files,
                          const std::vector<FileStamp>* expected, const ReplaceSteps& steps,
                          std::chrono::milliseconds wait = kLockWait);
// ReplaceSet without expectations: true when every file was replaced; false on any failure,
// with the old files as they were and no temporary or backup left.
bool ReplaceFiles(const std::vector<FileImage>& files);
bool ReplaceFiles(const std::vector<FileImage>& files, const ReplaceSteps& steps);

// Every path created exclusively as a new empty file, for a set that must replace nothing
// (each file then becomes the set's own, for ReplaceFiles to fill). Taken when one of them
// exists already, Failed when one cannot be made; either way none is left made.
enum class Claim { Made, Taken, Failed };
Claim ClaimNewFiles(const std::vector<std::string>& hostPaths);

// The lock file of a set, beside its first file: that file's name followed by ".$lck". It is
// there only while a program replaces or reads the set.
std::string LockFor(const std::vector<std::string>& hostPaths);
FileLock LockSet(const std::vector<std::string>& hostPaths,
                 std::chrono::milliseconds wait = kLockWait);

// Where a replacement writes a file before it replaces the old one, and where it keeps the old
// one meanwhile: beside it, under names the program never lists, with a token of that
// replacement's own ("JOB.QPF.<token>.$$$", "JOB.QPF.<token>.$old").
std::string TemporaryFor(const std::string& hostPath, const std::string& token);
std::string BackupFor(const std::string& hostPath, const std::string& token);

// The three below look at the set as it is on the disk: call them holding its lock (LockSet),
// or another program's replacement in progress looks like one that was stopped.
//
// A replacement of this set stopped halfway by the end of the program: every file has its
// backup (so every new file had been written whole before the first took its place) and at
// least one new file still waits as a temporary (a file of the set that the replacement left
// alone, with neither, does not count). Both sets can then be had whole.
bool UnfinishedReplacement(const std::vector<std::string>& hostPaths);
// The stopped replacement carried out: the new files take their places. False when a step
// failed (nothing is lost: the set is still unfinished).
bool FinishReplacement(const std::vector<std::string>& hostPaths);
// The stopped replacement taken back: the old files as they were before it began.
bool UndoReplacement(const std::vector<std::string>& hostPaths);
bool UndoReplacement(const std::vector<std::string>& hostPaths, const ReplaceSteps& steps);

}  // namespace platrix
