// The job on disk as every command and companion meets it: opening, merging and saving the
// coordinate file with its layer file, the file chooser, and the reload of a file handed over by
// a companion program.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/transfer.h"
#include "platform/replacefiles.h"

namespace platrix {

class App;
class Console;
struct Ui;

// The characters refused in a typed file name: the grave accent, "~^*+=[]:;'<,>?/|\ " ending
// in a blank, and the double quote.
inline constexpr std::string_view kFileNameForbidden = "`~^*+=[]:;'<,>?/|\\ \"";

// What the file chooser returns: the chosen name ("" when none) and the key that ended the
// list (Enter or Esc; "" when nothing matched the pattern, so no list was shown).
struct FilePick {
  std::string name;
  std::string key;
};

// The names matching a pattern such as "C:\JOBS\*.qpf" as a pick list at the cursor, reaching
// down at most to row 20. The screen under it is put back.
FilePick PickFile(Ui& ui, std::string_view pattern);

// The directory a path setting stands for: the path itself when it is set, else the current
// drive and its current directory, ending in "\".
std::string EffectiveDirectory(const Console& con, std::string_view path);
// The directory of coordinate files.
std::string QpfDirectory(const App& app);

// The bytes of a file named the program's way; nothing when it cannot be read, is not a plain
// file or holds more than `limit` bytes.
std::optional<std::string> ReadDosFile(Console& con, const std::string& dosName, size_t limit);

enum class Overwrite { Yes, No, Esc };
// Beep, the directory, the file name and " Exists, Overwrite?   " on row 25, and the Y/N
// answer right after it.
Overwrite AskOverwrite(App& app, const std::string& dir, const std::string& file);

// The host paths of the job `name` in `dir`: its coordinate file, layer file and raw file, in
// that order (kRawMember: the raw file's place), as a save replaces them (the raw file only
// when there is one or the job has observations); empty when a name has no place on the host.
// The three share the coordinate file's lock.
std::vector<std::string> JobPair(Console& con, const std::string& dir, const std::string& name);
inline constexpr size_t kRawMember = 2;

// The open dialogue: a chosen file and its layer file replace the store, or with `merge` are
// read into the store as it stands.
void OpenJob(App& app, bool merge);
// The save dialogue: the store written as a coordinate file and a layer file. True when both
// files were written, false when the user left the command or the save failed.
bool SaveJob(App& app);
// Reads the transfer file and leaves it in place; nothing when there is none or it cannot be
// read.
std::optional<Handover> ReadHandover(Console& con);
// A job as named on the command line: a host path ("jobs/lot12.qpf", "/home/ann/LOT12") or a
// DOS name ("C:\JOBS\LOT12.QPF") as the directory and the name the program uses, ".QPF" added to
// a name without an extension. Nothing when the name is not of DOS form.
std::optional<Handover> JobOnCommandLine(const std::string& job);
// A companion's job, handed over in the transfer file or named on its command line (`named`),
// loaded into the App. False after a notice of why not, with `status` the exit status: 2 for
// a job named on the command line, 0 for one PLATRIX handed over (it reloads its own job).
bool LoadCompanionJob(App& app, const std::optional<Handover>& job, bool named, int& status);
// Loads the job `name` in `dir` as Open does from the layer file on, without the question and
// the file list. True when the store holds the whole file and CurFile names it.
bool LoadJob(App& app, const std::string& dir, const std::string& name);
// Writes the store back as the job CurFile in `dir` (the coordinate file and its layer file),
// replacing the old files only once both are written. False when nothing was written.
bool WriteJob(App& app, const std::string& dir);
// Start-up with "/L": takes the transfer file (read and deleted) and loads the file it names;
// when there is nothing to load the work area is cleared and the store stays empty.
void ReloadHandedOverFile(App& app);

}  // namespace platrix
