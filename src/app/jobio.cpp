#include "app/jobio.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "app/app.h"
#include "app/prompts.h"
#include "app/report.h"
#include "core/dosname.h"
#include "core/keys.h"
#include "core/store.h"
#include "core/text.h"
#include "formats/jobfile.h"
#include "formats/raw.h"
#include "platform/filestate.h"
#include "platform/readfile.h"
#include "ui/dialogs.h"
#include "ui/picklist.h"
#include "ui/textfield.h"

namespace platrix {
namespace {

constexpr int kBrightWhite = 15;
constexpr int kCyan = 3;
constexpr int kNameWidth = 8;
constexpr int kListWidth = 12;
constexpr int kListBottom = 20;
// A drive with this much free space or less is full.
constexpr uint64_t kFullDisk = 1024;
constexpr int kLoadPageAfter = 59;
constexpr int kSavePageAfter = 60;

void ShowDirectory(App& app, const std::string& dir) {
  app.con.PutTextAt(" QPFPath: " + dir, 25, 1, app.colours().BarColour);
}

// A message that stays until a key or a mouse button; returns the key ("" for the mouse).
std::string WaitOnMessage(App& app, std::string_view text) {
  app.con.Beep();
  app.con.PutTextAt(text, 25, 1, app.colours().HighlightColour);
  std::string key = app.con.WaitKeyOrButton();
  app.ShowStatus();
  return key;
}

// Beep, a question on row 25 in the message colour, and its Y/N answer one blank after it.
Overwrite AskOnMessageRow(App& app, const std::string& question,
                          const char* answerByDefault = "Y") {
  Console& con = app.con;
  con.Beep();
  con.PutTextAt(question + "   ", 25, 1, app.colours().HighlightColour);
  const int col = static_cast<int>(question.size()) + 2;
  std::string answer = answerByDefault;
  Exit r;
  do {
    con.Locate(25, col, false);
    r = AskYesNo(app.ui, answer, app.colours().BarColour);
  } while (r == Exit::Back);
  app.ShowStatus();
  if (r == Exit::Esc) return Overwrite::Esc;
  return answer == "N" ? Overwrite::No : Overwrite::Yes;
}

}  // namespace

std::optional<std::string> ReadDosFile(Console& con, const std::string& dosName, size_t limit) {
  const std::string host = con.Files().ToHost(dosName);
  if (host.empty()) return std::nullopt;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(host, ec)) return std::nullopt;
  std::string bytes, why;
  if (!ReadFileBounded(host, limit, bytes, why)) return std::nullopt;
  return bytes;
}

namespace {

// No text file of either layout holds a NUL; an executable, a picture or an archive given the
// extension by mistake does, and must not scatter points through the store.
bool IsBinary(const std::string& bytes) {
  return bytes.find('\0') != std::string::npos;
}

// A file beside a coordinate file: the name up to and including its ".", then `ext`.
std::string BesideName(const std::string& name, std::string_view ext) {
  const size_t dot = name.find('.');
  return (dot == std::string::npos ? name + "." : name.substr(0, dot + 1)) + std::string(ext);
}
std::string LayerFileName(const std::string& name) {
  return BesideName(name, "LAY");
}
std::string RawFileName(const std::string& name) {
  return BesideName(name, "RAW");
}

void ShowCurrentFile(App& app) {
  app.ShowFileName();
  ClearRow(app, 22);
}

// The store no longer stands for a file on the disk.
void ForgetFile(Store& store) {
  store.CurFile.clear();
  store.CurFileHost.clear();
  store.CurFileStamps.clear();
}

}  // namespace

std::vector<std::string> JobPair(Console& con, const std::string& dir, const std::string& name) {
  const std::string qpf = con.Files().ToHost(dir + name);
  const std::string lay = con.Files().ToHost(dir + LayerFileName(name));
  const std::string raw = con.Files().ToHost(dir + RawFileName(name));
  if (qpf.empty() || lay.empty() || raw.empty()) return {};
  return {qpf, lay, raw};
}

namespace {

// A save of this job that the end of the program stopped between its renames leaves the new
// coordinate file beside the old layer file (or the other way round), with every file of both
// saves still on the disk. Before the job is read the user chooses which pair it is from now
// on: the newer (Y), or the one from before that save (N). False when the job is not to be read
// (Esc, or the files could not be put in order).
bool SettleUnfinishedSave(App& app, const std::vector<std::string>& pair) {
  if (pair.empty() || !UnfinishedReplacement(pair)) return true;
  ClearRow(app, 25);
  const Overwrite answer = AskOnMessageRow(app, " UNFINISHED SAVE FOUND, LOAD THE NEWER FILES?");
  if (answer == Overwrite::Esc) return false;
  if (answer == Overwrite::Yes ? FinishReplacement(pair) : UndoReplacement(pair)) return true;
  ShowError(app.ui, " QPF FILE NOT READ ");
  return false;
}

// The raw file's bytes (empty when there is none) appended to the store's observations; false
// when they are no raw file this program reads.
bool ReadRawInto(const std::optional<std::string>& bytes, Store& store) {
  if (!bytes || IsBinary(*bytes)) return false;
  if (bytes->empty()) return true;
  RawBook read;
  if (ReadRaw(*bytes, read).status != RawRead::Read) return false;
  for (RawRecord& r : read.Records) store.Raw.Add(std::move(r));
  return true;
}

// Load and merge from the layer file on; also the reload at start-up. `name` is in `dir`.
void ReadFilePair(App& app, const std::string& dir, const std::string& name, bool merge) {
  Console& con = app.con;
  Store& store = app.store;
  const std::string keep = store.CurFile;
  const std::vector<std::string> pair = JobPair(con, dir, name);
  // Held from the look for a stopped save to the last byte read, so that no other program's
  // save comes between the two files.
  FileLock lock = LockSet(pair, app.lockWait);
  const bool inUse = lock.Refused();
  if (inUse || !SettleUnfinishedSave(app, pair)) {
    lock.Release();
    if (inUse) ShowError(app.ui, " QPF FILE IN USE BY ANOTHER PROGRAM ");
    store.BuildPlotList();
    if (!merge) ForgetFile(store);
    ShowCurrentFile(app);
    return;
  }
  const std::optional<std::string> qpf = ReadDosFile(con, dir + name, kMaxJobFileBytes);
  const bool readable = qpf && !IsBinary(*qpf);
  const std::string layName = LayerFileName(name);
  const bool layThere = readable && con.FileExists(dir + layName);
  const std::optional<std::string> lay =
      layThere ? ReadDosFile(con, dir + layName, kMaxJobFileBytes) : std::nullopt;
  const std::string rawName = RawFileName(name);
  const std::optional<std::string> raw = readable && con.FileExists(dir + rawName)
                                             ? ReadDosFile(con, dir + rawName, kMaxJobFileBytes)
                                             : std::optional<std::string>(std::string());
  const std::vector<FileStamp> stamps = StampsOf(pair);
  lock.Release();

  if (layThere) {
    con.PutTextAt("Loading Layer File" + std::string(62, ' '), 21, 1, kBrightWhite);
    if (lay && !IsBinary(*lay))
      ReadLay(*lay, store, merge);
    else
      ShowError(app.ui, " LAYER FILE NOT READ ");
  }
  store.BuildPlotList();
  if (!readable) {
    // Naming such a file as the current one would let the next save replace it unasked.
    ShowError(app.ui, qpf ? " NOT A QPF FILE " : " QPF FILE NOT READ ");
    if (!merge) ForgetFile(store);
    ShowCurrentFile(app);
    return;
  }

  const std::string shownName = Upper(name);
  con.PutTextAt(std::string(merge ? "Merging QPF File" : "Loading QPF File") + std::string(64, ' '),
                21, 1, kBrightWhite);
  if (app.settings.PrToggle && PrinterCheck(app)) {
    if (app.report.LineCount > kLoadPageAfter) NewPage(app);
    PrintText(app.ui, "\n" +
                          std::string(merge ? " MERGING COORDINATE FILE NAMED "
                                            : " USING COORDINATE FILE NAMED ") +
                          shownName + "\n\n");
    app.report.LineCount = static_cast<int16_t>(app.report.LineCount + 3);
  }

  const QpfReadResult result = ReadQpf(*qpf, store);
  if (result.Truncated)
    WaitOnMessage(app, " LOAD TRUNCATED, DETECTED POINT # TOO HIGH ");
  else if (result.ListFull)
    WaitOnMessage(app, " LOAD TRUNCATED, LINE OR CURVE LIST FULL ");
  // A job without a raw file has no observations; one whose raw file cannot be read is not
  // the whole job, as a truncated load is not.
  const bool rawRead = ReadRawInto(raw, store);
  if (!rawRead) ShowError(app.ui, " RAW FILE NOT READ ");
  // A truncated load is not the file: saving it back under the same name without a question
  // would drop every point, line or curve the store could not hold.
  if (merge) {
    store.CurFile = keep;
  } else if (result.Truncated || result.ListFull || !rawRead) {
    ForgetFile(store);
  } else {
    store.CurFile = shownName;
    store.CurFileHost = FileIdentity(con.Files().ToHost(dir + name));
    store.CurFileStamps = stamps;
    // The store is the file now: only what changes from here on is unsaved work.
    store.MarkSaved();
  }
  ShowCurrentFile(app);
}

void LoadOrMerge(App& app, bool merge) {
  Console& con = app.con;
  const ColourSet& cs = app.colours();
  ClearRow(app, 21);
  app.loop.ModeTitle = merge ? "MERGE QPF FILE" : "LOAD QPF FILE";
  const std::string keep = app.store.CurFile;
  app.ShowStatus();
  if (!keep.empty() && WaitOnMessage(app, " EXISTING FILE LOADED, <ESC> TO CANCEL ") == keys::kEsc)
    return;
  // Points keyed in and never saved would go with the reset below, even when no file is then
  // chosen.
  if (!merge && keep.empty() && app.store.HighPt > 0 &&
      WaitOnMessage(app, " POINTS NOT SAVED, <ESC> TO CANCEL ") == keys::kEsc)
    return;

  con.PutTextAt("Select File" + std::string(69, ' '), 21, 1, cs.TextColour);
  con.PutTextAt(kEscToExit, 22, 1, cs.TextColour);
  if (!merge) ResetStore(app);

  const std::string dir = QpfDirectory(app);
  ShowDirectory(app, dir);
  if (CheckPath(app.ui, app.settings.QPFPath, dir, app.PathDrive)) {
    ClearRow(app, 22);
    return;
  }

  con.Locate(4, 13);
  const FilePick pick = PickFile(app.ui, dir + "*.qpf");
  ClearRow(app, 22);
  if (pick.name.empty()) {
    if (pick.key != keys::kEsc) ShowError(app.ui, " NO QPF FILES ARE PRESENT ");
    app.store.CurFile = merge ? keep : std::string();
    ShowCurrentFile(app);
    return;
  }
  ReadFilePair(app, dir, pick.name, merge);
}

// ---- Saving

// The name field of the save; false after Esc.
bool AskSaveName(App& app, const std::string& defaultName, std::string& name) {
  std::string text = defaultName;
  for (;;) {
    app.con.Locate(21, 22);
    if (EditField(app.ui, kNoHelp, text, kNameWidth, false, true, "", kFileNameForbidden,
                  app.colours().BarColour) == Exit::Esc)
      return false;
    name = TrimRight(text);
    if (ValidName(name)) return true;
  }
}

// The directory as the overwrite question shows it: cut from the left, behind "...", so that
// the question and its answer field stay on the row.
std::string ShownDirectory(const std::string& dir, const std::string& file) {
  constexpr std::string_view kQuestion = " Exists, Overwrite?   ";
  constexpr std::string_view kCut = "...";
  // The name is at most 12 characters, so the room is never negative.
  const size_t room = static_cast<size_t>(kCols) - kQuestion.size() - file.size();
  if (dir.size() <= room) return dir;
  return std::string(kCut) + dir.substr(dir.size() - (room - kCut.size()));
}

}  // namespace

Overwrite AskOverwrite(App& app, const std::string& dir, const std::string& file) {
  return AskOnMessageRow(app, ShownDirectory(dir, file) + file + " Exists, Overwrite?");
}

namespace {

// What a save leaves on screen when it does not write.
void SaveNotDone(App& app, const std::string& previousFile) {
  app.store.CurFile = previousFile;
  ClearRow(app, 22);
}

// The rest of SaveFile once the name is settled. With `expected`, only over the files as they
// were then.
ReplaceOutcome WriteFilePair(App& app, const std::vector<std::string>& pair,
                             const std::vector<FileStamp>* expected) {
  Console& con = app.con;
  const std::string lay = WriteLay(app.store);
  con.PutTextAt("Saving Layer File", 22, 1, kBrightWhite);
  const std::string qpf = WriteQpf(app.store);
  con.PutTextAt("Saving QPF File  ", 22, 1, kCyan);
  if (pair.empty()) return {};
  // The coordinate file takes its place first, so that even a job saved for the first time is
  // in the file list should the program be stopped before the layer file follows. A job that
  // never had observations gets no raw file.
  std::vector<FileImage> files = {{pair[0], qpf}, {pair[1], lay}};
  const bool withRaw = !app.store.Raw.Empty() || StampOf(pair[kRawMember]).exists;
  if (withRaw) files.push_back({pair[kRawMember], WriteRaw(app.store.Raw)});
  std::vector<FileStamp> held;
  if (expected)
    held.assign(expected->begin(), expected->begin() + std::min(expected->size(), files.size()));
  ReplaceOutcome outcome =
      ReplaceSet(files, expected ? &held : nullptr, ReplaceSteps::System(), app.lockWait);
  // The stamps stand for all three files, the raw file's too when it was not written.
  if (!outcome.stamps.empty() && !withRaw) outcome.stamps.push_back(StampOf(pair[kRawMember]));
  return outcome;
}

// A save of the job that the end of a program stopped halfway, looked for under the job's lock
// (another program's save in progress is not one).
bool StoppedSaveWaiting(const App& app, const std::vector<std::string>& pair) {
  const FileLock lock = LockSet(pair, app.lockWait);
  return !pair.empty() && !lock.Refused() && UnfinishedReplacement(pair);
}

// ---- The transfer file

// Reads the transfer file and deletes it; nothing when there is none.
std::optional<Handover> TakeHandover(Console& con) {
  if (!con.FileExists(kTransferFile)) return std::nullopt;
  std::optional<Handover> h = ReadHandover(con);
  con.DeleteFile(kTransferFile);
  return h;
}

}  // namespace

FilePick PickFile(Ui& ui, std::string_view pattern) {
  FilePick pick;
  Console& con = ui.con;
  if (con.CountFiles(pattern) == 0) return pick;
  std::vector<std::string> names = con.ListFiles(pattern);
  if (names.empty()) return pick;
  const RectBuffer screen = con.SaveRect(1, 1, kRows, kCols);
  for (std::string& n : names) n = PadText(n, kListWidth);
  Console::SortList(names);
  const int row = con.CursorRow(), col = con.CursorCol();
  int choice = 1;
  do {
    con.Locate(row, col);
    pick.key = RunPickList(ui, names, choice, kListWidth, kListBottom);
  } while (pick.key != keys::kEnter && pick.key != keys::kEsc);
  if (pick.key == keys::kEnter && choice >= 1 && choice <= static_cast<int>(names.size()))
    pick.name = TrimRight(names[static_cast<size_t>(choice - 1)]);
  con.RestoreRect(1, 1, kRows, kCols, screen);
  return pick;
}

std::string EffectiveDirectory(const Console& con, std::string_view path) {
  if (!path.empty()) return std::string(path);
  const char drive = con.CurrentDrive();
  std::string dir = std::string(1, drive) + ":" + con.CurrentDir(drive);
  if (dir.back() != '\\') dir += '\\';
  return dir;
}

std::string QpfDirectory(const App& app) {
  return EffectiveDirectory(app.con, app.settings.QPFPath);
}

void OpenJob(App& app, bool merge) {
  LoadOrMerge(app, merge);
}

bool SaveJob(App& app) {
  Console& con = app.con;
  const ColourSet& cs = app.colours();
  const bool mouseShown = con.MouseShown();
  bool written = false;
  for (;;) {
    con.MouseHide();
    app.loop.ModeTitle = "SAVE QPF FILE";
    app.ShowStatus();
    const std::string dir = QpfDirectory(app);
    ShowDirectory(app, dir);
    con.PutTextAt(kEscToExit, 22, 1, cs.TextColour);
    con.PutTextAt("Save QPF File named: ", 21, 1, cs.TextColour);
    const std::string previous = app.store.CurFile;
    const std::string defaultName = previous.substr(0, previous.find('.'));

    std::string name;
    if (!AskSaveName(app, defaultName, name)) {
      SaveNotDone(app, previous);
      break;
    }
    if (name.find('.') != std::string::npos) {
      con.Beep();
      continue;
    }
    const std::string base = Upper(name);
    // Only the very file loaded or last saved may be replaced unasked: the same name in
    // another directory is another job's file.
    const std::string target = FileIdentity(con.Files().ToHost(dir + base + ".QPF"));
    const bool isNew = app.store.CurFileHost.empty() || target != app.store.CurFileHost;
    app.store.CurFile = base + ".QPF";

    if (CheckPath(app.ui, app.settings.QPFPath, dir, app.PathDrive)) {
      SaveNotDone(app, previous);
      break;
    }
    // Measured where the files go: a file system mounted under the drive may be full while the
    // drive's own is not.
    if (!app.PathDrive.empty() && con.DirectoryFree(dir) <= kFullDisk) {
      ShowNotice(app.ui, " DISK IN DRIVE " + app.PathDrive + " IS FULL ");
      SaveNotDone(app, previous);
      break;
    }
    if (isNew && con.FileExists(dir + app.store.CurFile)) {
      const Overwrite answer = AskOverwrite(app, dir, app.store.CurFile);
      if (answer != Overwrite::Yes) {
        app.store.CurFile = previous;
        if (answer == Overwrite::No) continue;
        SaveNotDone(app, previous);
        break;
      }
    }

    const std::vector<std::string> pair = JobPair(con, dir, app.store.CurFile);
    // The files of a stopped save would go with this one: the user may want them first.
    if (StoppedSaveWaiting(app, pair)) {
      ClearRow(app, 25);
      const Overwrite answer =
          AskOnMessageRow(app, " UNFINISHED SAVE OF " + app.store.CurFile + " FOUND, DISCARD IT?");
      if (answer != Overwrite::Yes) {
        app.store.CurFile = previous;
        if (answer == Overwrite::No) continue;
        SaveNotDone(app, previous);
        break;
      }
    }

    // Over the file loaded or last saved, only while no other program has saved or changed it
    // since; otherwise the user is asked, and asked again should it change once more.
    std::vector<FileStamp> expected = app.store.CurFileStamps;
    const bool guarded = !isNew && !expected.empty();
    ReplaceOutcome outcome;
    Overwrite overwrite = Overwrite::Yes;
    for (;;) {
      outcome = WriteFilePair(app, pair, guarded ? &expected : nullptr);
      if (outcome.result != Replaced::Changed) break;
      ClearRow(app, 22);
      ClearRow(app, 25);
      overwrite = AskOnMessageRow(app, " FILE CHANGED ON DISK, OVERWRITE?", "N");
      if (overwrite != Overwrite::Yes) break;
      expected = outcome.stamps;
    }
    if (outcome.result == Replaced::Changed) {
      app.store.CurFile = previous;
      if (overwrite == Overwrite::No) continue;
      SaveNotDone(app, previous);
      break;
    }
    if (outcome.result != Replaced::Yes) {
      ShowError(app.ui, outcome.result == Replaced::InUse
                            ? " FILE IN USE BY ANOTHER PROGRAM, NOT SAVED "
                            : " SAVE FAILED, FILE NOT WRITTEN ");
      SaveNotDone(app, previous);
      break;
    }
    written = true;
    app.store.CurFileHost = target;
    app.store.CurFileStamps = outcome.stamps;
    app.store.MarkSaved();
    if (app.settings.PrToggle && PrinterCheck(app)) {
      if (app.report.LineCount > kSavePageAfter) NewPage(app);
      PrintText(app.ui, "\n SAVED FILE NAMED " + app.store.CurFile + "\n\n");
      app.report.LineCount = static_cast<int16_t>(app.report.LineCount + 3);
    }
    ShowCurrentFile(app);
    break;
  }
  if (mouseShown) con.MouseShow();
  return written;
}

std::optional<Handover> ReadHandover(Console& con) {
  if (!con.FileExists(kTransferFile)) return std::nullopt;
  const std::optional<std::string> bytes = ReadDosFile(con, kTransferFile, kMaxTransferBytes);
  if (!bytes) return std::nullopt;
  return ParseTransferFile(*bytes);
}

bool LoadJob(App& app, const std::string& dir, const std::string& name) {
  app.store.CurFile = Upper(name);
  ReadFilePair(app, dir, name, false);
  return !app.store.CurFile.empty();
}

bool WriteJob(App& app, const std::string& dir) {
  const std::string& file = app.store.CurFile;
  if (file.empty()) return false;
  const ReplaceOutcome outcome = WriteFilePair(app, JobPair(app.con, dir, file), nullptr);
  if (outcome.result != Replaced::Yes) return false;
  app.store.CurFileStamps = outcome.stamps;
  app.store.MarkSaved();
  return true;
}

void ReloadHandedOverFile(App& app) {
  Console& con = app.con;
  const std::optional<Handover> h = TakeHandover(con);
  if (!h || h->name.empty() || !con.FileExists(h->directory + h->name)) {
    con.FillRect(3, 2, 19, 79, 0);
    return;
  }
  app.settings.QPFPath = h->directory;
  app.store.CurFile = Upper(h->name);
  ReadFilePair(app, h->directory, h->name, false);
  app.loop.MenuNo = 0;
  app.loop.ModeTitle = "SELECT";
  app.ShowStatus();
}

std::optional<Handover> JobOnCommandLine(const std::string& job) {
  std::string dos = job;
  for (char& c : dos)
    if (c == '/') c = '\\';
  // A host path from the root is a path of drive C:, which stands for the host's "/".
  if (!job.empty() && job[0] == '/') dos = "C:" + dos;
  const size_t cut = dos.find_last_of("\\:");
  Handover h;
  h.directory = cut == std::string::npos ? "" : dos.substr(0, cut + 1);
  h.name = cut == std::string::npos ? dos : dos.substr(cut + 1);
  if (!h.name.empty() && h.name.find('.') == std::string::npos) h.name += ".QPF";
  if (!DosForm(h.name)) return std::nullopt;
  return h;
}

bool LoadCompanionJob(App& app, const std::optional<Handover>& job, bool named, int& status) {
  status = named ? 2 : 0;
  if (!job || job->name.empty()) {
    ShowNotice(app.ui, named ? " NOT A QPF FILE NAME " : " NO QPF FILE HANDED OVER ");
  } else if (!app.con.FileExists(job->directory + job->name)) {
    ShowNotice(app.ui, " QPF FILE NOT FOUND ");
  } else if (!LoadJob(app, job->directory, job->name)) {
    ShowNotice(app.ui, " QPF FILE NOT LOADED ");
  } else {
    status = 0;
    return true;
  }
  return false;
}

}  // namespace platrix
