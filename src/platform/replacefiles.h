// Replacing a set of files (a coordinate file and its layer file, cogo.ini, an exchange file)
// so that a reader finds either all the old ones or all the new ones, whatever fails and
// wherever the program is stopped.
//
// Each new file is first written and flushed beside its target (TemporaryFor); then every old
// file is kept reachable under a second name (BackupFor, a hard link); only then do the
// temporaries take the targets' places one after another, and the backups go last. A failed
// step puts the replaced targets back from their backups. A target that did not exist gets a
// backup too, a link to its new bytes, which says "nothing was here before".
#pragma once

#include <functional>
#include <string>
#include <vector>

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

// Writes a set of files so that an old file is never lost: true when every file was replaced;
// false on any failure, with the old files as they were and no temporary or backup left.
bool ReplaceFiles(const std::vector<FileImage>& files);
bool ReplaceFiles(const std::vector<FileImage>& files, const ReplaceSteps& steps);

// Where ReplaceFiles writes a file before it replaces the old one, and where it keeps the old
// one meanwhile: beside it, under names the program never lists.
std::string TemporaryFor(const std::string& hostPath);
std::string BackupFor(const std::string& hostPath);

// A replacement of this set stopped halfway by the end of the program: every file has its
// backup (so every new file had been written whole before the first took its place) and at
// least one new file still waits as a temporary. Both sets can then be had whole.
bool UnfinishedReplacement(const std::vector<std::string>& hostPaths);
// The stopped replacement carried out: the new files take their places. False when a step
// failed (nothing is lost: the set is still unfinished).
bool FinishReplacement(const std::vector<std::string>& hostPaths);
// The stopped replacement taken back: the old files as they were before it began.
bool UndoReplacement(const std::vector<std::string>& hostPaths);
bool UndoReplacement(const std::vector<std::string>& hostPaths, const ReplaceSteps& steps);

}  // namespace platrix
