#include "commands/file/exchangecmds.h"

#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/jobio.h"
#include "app/prompts.h"
#include "app/report.h"
#include "core/dosname.h"
#include "core/keys.h"
#include "core/numtext.h"
#include "core/text.h"
#include "formats/exchange.h"
#include "ui/dialogs.h"
#include "ui/picklist.h"
#include "ui/textfield.h"

namespace platrix {
namespace {

constexpr int kBrightWhite = 15;
constexpr int kExtensionWidth = 3;
constexpr int kExportNameWidth = 12;
constexpr int kPointWidth = 4;
constexpr uint64_t kFullDisk = 1024;
constexpr int kImportPageAfter = 59;
constexpr int kExportPageAfter = 60;

const std::vector<std::string> kExportTypes = {"All points", "Layers on", "Range of pts"};

// The directory of exchange files, shown on row 25 after its label.
std::string ExchangeDirectory(App& app, const char* label) {
  const std::string dir = EffectiveDirectory(app.con, app.settings.ImpPath);
  app.con.PutTextAt(label + dir, 25, 1, app.colours().BarColour);
  return dir;
}

bool PathBad(App& app, const std::string& dir) {
  return CheckPath(app.ui, app.settings.ImpPath, dir, app.PathDrive);
}

// A text field in the file-name set of characters; false after Esc.
bool AskName(App& app, std::string& text, int width) {
  return EditField(app.ui, kNoHelp, text, width, false, false, "", kFileNameForbidden,
                   app.colours().BarColour) != Exit::Esc;
}

// The two lines every file command prints in the report around its file's name.
void PrintFileLine(App& app, const std::string& line, int pageAfter) {
  if (!app.settings.PrToggle || !PrinterCheck(app)) return;
  if (app.report.LineCount > pageAfter) NewPage(app);
  app.con.PrinterWrite("\n" + line + "\n\n");
  app.report.LineCount = static_cast<int16_t>(app.report.LineCount + 3);
}

// ---- Import

// The extension of the files to import; false after Esc.
bool AskExtension(App& app) {
  for (;;) {
    // A refused extension is not offered again: the field opens on the one in use.
    std::string text = app.exchange.ExchangeExt;
    app.con.PutTextAt(kEscToExit, 22, 1, app.colours().TextColour);
    Prompt(app, 21, 1, "Import Filename Extension: ");
    if (!AskName(app, text, kExtensionWidth)) return false;
    const std::string ext = Upper(TrimRight(text));
    // The coordinate file is read by its own command, which knows its lines and layers.
    if (ext.find('.') != std::string::npos || ext == "QPF") {
      app.con.Beep();
      continue;
    }
    app.exchange.ExchangeExt = ext;
    return true;
  }
}

// The file to import, from the list of the import/export directory; nothing after Esc at the
// extension or a bad directory.
std::optional<std::string> ChooseImport(App& app) {
  Console& con = app.con;
  const ColourSet& cs = app.colours();
  const bool mouseShown = con.MouseShown();
  for (;;) {
    if (!AskExtension(app)) return std::nullopt;
    con.PutTextAt("Select File" + std::string(69, ' '), 21, 1, cs.TextColour);
    con.PutTextAt(kEscToExit, 22, 1, cs.TextColour);
    const std::string dir = ExchangeDirectory(app, " Import Path: ");
    if (PathBad(app, dir)) return std::nullopt;
    con.Locate(4, 13);
    if (mouseShown) con.MouseShow();
    const FilePick pick = PickFile(app.ui, dir + "*." + app.exchange.ExchangeExt);
    con.MouseHide();
    ClearRow(app, 22);
    if (!pick.name.empty()) return dir + pick.name;
    if (pick.key != keys::kEsc) ShowError(app.ui, " NO FILES ARE PRESENT ");
  }
}

// What the import took and what it left out, on the screen and on paper: a record it could
// not read is never taken as a point, so the user learns where to look.
void ReportImport(App& app, const ExchangeReadResult& read) {
  std::string line = "IMPORTED " + std::to_string(read.Stored) + " POINTS, " +
                     std::to_string(read.Skipped) + " RECORDS LEFT OUT";
  if (read.Skipped > 0) line += ", FIRST LEFT OUT: LINE " + std::to_string(read.FirstSkippedLine);
  ShowLine(app, line);
  PrintLine(app, " " + line);
}

// Merges the chosen file; false when it could not be read.
bool MergeExchange(App& app, const std::string& path, const std::string& name) {
  app.store.BuildPlotList();
  app.con.PutTextAt("Importing File" + std::string(64, ' '), 21, 1, kBrightWhite);
  PrintFileLine(app, "    MERGING IMPORT FILE NAMED " + name, kImportPageAfter);
  const std::optional<std::string> bytes = ReadDosFile(app.con, path, kMaxExchangeBytes);
  if (!bytes) {
    ShowError(app.ui, " IMPORT FILE NOT READ ");
    return false;
  }
  const ExchangeReadResult read = ReadExchange(*bytes, app.store);
  // A header the columns cannot be told from: nothing was read, and the user learns why.
  if (read.Refusal == HeaderRefusal::MissingColumns) {
    ShowError(app.ui, " HEADER LACKS COLUMN " + read.Columns + ", NOTHING IMPORTED ");
    return false;
  }
  if (read.Refusal == HeaderRefusal::RepeatedColumn) {
    ShowError(app.ui, " HEADER NAMES COLUMN " + read.Columns + " TWICE, NOTHING IMPORTED ");
    return false;
  }
  ReportImport(app, read);
  return true;
}

// ---- Export

// The export type from the pick list (1 to 3); 0 after Esc.
int AskExportType(App& app) {
  Console& con = app.con;
  const bool mouseShown = con.MouseShown();
  for (;;) {
    con.PutTextAt(kEscToExit, 22, 1, app.colours().TextColour);
    con.PutTextAt("Export Type: " + std::string(60, ' '), 21, 1, app.colours().TextColour);
    const RectBuffer screen = con.SaveRect(1, 1, kRows, kCols);
    if (mouseShown) con.MouseShow();
    int choice = app.exchange.ExportChoice;
    con.Locate(19, 15);
    const std::string key = RunPickList(app.ui, kExportTypes, choice, 12, 24);
    con.MouseHide();
    con.RestoreRect(1, 1, kRows, kCols, screen);
    if (key == keys::kEsc) return 0;
    if (key == keys::kEnter) {
      app.exchange.ExportChoice = choice;
      return choice;
    }
    app.ui.viewPlot();  // F10
  }
}

// One number of the range, asked until it lies in the store; false after Esc. The first
// number's field (the one that keeps a refused text) only stays open on nothing or 0.
bool AskRangeNumber(App& app, int col, std::string text, bool emptyOnRefusal, int& n) {
  for (;;) {
    app.con.Locate(21, col);
    if (EditField(app.ui, kNoHelp, text, kPointWidth, true, false, "", "",
                  app.colours().BarColour) == Exit::Esc)
      return false;
    n = ReadPointNumber(text);
    if (n == 0 && !emptyOnRefusal) continue;
    if (app.store.ValidNumber(n)) return true;
    app.con.Beep();
    if (emptyOnRefusal) text.clear();
  }
}

// The first and last number of a range, in order; false after Esc at the first.
bool AskRange(App& app, int& first, int& last) {
  for (;;) {
    ClearRow(app, 21);
    ClearRow(app, 22);
    Prompt(app, 21, 1, "First Point to Export: ");
    if (!AskRangeNumber(app, 24, "1", false, first)) return false;
    ClearRow(app, 22);
    app.con.PutTextAt(FreeInt(first) + "   ", 21, 24, app.colours().TextColour);
    Prompt(app, 21, 32, "Last Point #: ");
    if (!AskRangeNumber(app, 46, std::to_string(first), true, last)) continue;
    if (last < first) std::swap(first, last);
    return true;
  }
}

// The name of the file to write, upper case; nothing after Esc.
std::optional<std::string> AskExportName(App& app) {
  const std::string& cur = app.store.CurFile;
  const size_t dot = cur.find('.');
  const std::string base = dot == std::string::npos ? std::string() : cur.substr(0, dot + 1);
  std::string text = base + app.exchange.ExchangeExt;
  for (;;) {
    ClearRow(app, 21);
    ClearRow(app, 22);
    Prompt(app, 21, 1, "Export File named: ");
    if (!AskName(app, text, kExportNameWidth)) return std::nullopt;
    const std::string name = Upper(TrimRight(text));
    if (!ValidName(name)) continue;
    const size_t first = name.find('.');
    const bool twoDots =
        first != std::string::npos && name.find('.', first + 1) != std::string::npos;
    const bool qpf = name.size() >= 4 && name.compare(name.size() - 4, 4, ".QPF") == 0;
    if (twoDots || qpf) {
      app.con.Beep();
      continue;
    }
    return name;
  }
}

enum class Written { Yes, No, AskAgain };

Written WriteExport(App& app, const std::string& dir, const std::string& name, int choice,
                    int first, int last) {
  Console& con = app.con;
  if (PathBad(app, dir)) return Written::No;
  if (!app.PathDrive.empty() && con.DiskFree(app.PathDrive[0]) <= kFullDisk) {
    ShowNotice(app.ui, " DISK IN DRIVE " + app.PathDrive + " IS FULL ");
    return Written::No;
  }
  if (con.FileExists(dir + name) && AskOverwrite(app, dir, name) != Overwrite::Yes)
    return Written::AskAgain;
  con.PutTextAt("Exporting File  ", 22, 1, kBrightWhite);
  const std::string bytes =
      WriteExchange(app.store, static_cast<ExportChoice>(choice), first, last);
  if (!ReplaceFiles({{con.Files().ToHost(dir + name), bytes}})) {
    ShowError(app.ui, " EXPORT FAILED, FILE NOT WRITTEN ");
    return Written::No;
  }
  PrintFileLine(app, " EXPORTED FILE NAMED " + name, kExportPageAfter);
  return Written::Yes;
}

}  // namespace

void ImportFile(App& app) {
  Console& con = app.con;
  const bool mouseShown = con.MouseShown();
  con.MouseHide();
  ClearRow(app, 21);
  app.loop.ModeTitle = "IMPORT FILE";
  app.ShowStatus();
  bool imported = false, cancelled = false;
  std::string name;
  if (!app.store.CurFile.empty()) {
    con.Beep();
    con.PutTextAt(" EXISTING FILE LOADED, <ESC> TO CANCEL ", 25, 1, app.colours().HighlightColour);
    const std::string key = con.WaitKeyOrButton();
    app.ShowStatus();
    cancelled = key == keys::kEsc;
  }
  if (const std::optional<std::string> path = cancelled ? std::nullopt : ChooseImport(app)) {
    name = path->substr(path->find_last_of("\\:") + 1);
    imported = MergeExchange(app, *path, name);
  }
  if (imported && app.store.CurFile.empty() && app.store.HighPt > 0) {
    app.store.CurFile = Upper(name.substr(0, name.find('.'))) + ".QPF";
    // The name comes from the import, not from a coordinate file: a save under it is new.
    app.store.CurFileHost.clear();
    app.ShowFileName();
  }
  if (mouseShown) con.MouseShow();
  ClearRow(app, 22);
}

void ExportFile(App& app) {
  Console& con = app.con;
  const bool mouseShown = con.MouseShown();
  con.MouseHide();
  app.loop.ModeTitle = "EXPORT FILE";
  app.ShowStatus();
  const std::string dir = ExchangeDirectory(app, " Export Path: ");
  for (;;) {
    const int choice = AskExportType(app);
    if (choice == 0) break;
    int first = 0, last = 0;
    if (choice == static_cast<int>(ExportChoice::RangeOfPoints) && !AskRange(app, first, last))
      continue;
    Written written = Written::AskAgain;
    while (written == Written::AskAgain) {
      const std::optional<std::string> name = AskExportName(app);
      if (!name) break;
      written = WriteExport(app, dir, *name, choice, first, last);
    }
    if (written != Written::AskAgain) break;
  }
  if (mouseShown) con.MouseShow();
  ClearRow(app, 22);
}

}  // namespace platrix
