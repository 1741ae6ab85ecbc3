#include "app/config.h"

#include "app/app.h"
#include <cstddef>
#include <string>

#include "app/jobio.h"
#include "app/report.h"
#include "core/store.h"
#include "formats/configfile.h"
#include "platform/readfile.h"
#include "ui/dialogs.h"

namespace platrix {
namespace {

// Both files are a few hundred bytes; a file far larger is not one of ours.
constexpr size_t kMaxRead = 64 * 1024;

constexpr int kToggleWidth = 13;

struct ToggleItem {
  char letter;
  bool Settings::*flag;
  const char* label;  // the list line without its mark
};

constexpr ToggleItem kToggles[] = {
    {'A', &Settings::AzToggle, "Azimuth     "},    {'D', &Settings::DescToggle, "Description "},
    {'L', &Settings::LinesToggle, "Lines       "}, {'P', &Settings::PrToggle, "Printer     "},
    {'Z', &Settings::ZenToggle, "Zenith      "},
};

bool ReadHostFile(App& app, std::string_view name, std::string& bytes) {
  const std::string host = app.con.Files().ToHost(name);
  std::string why;
  return !host.empty() && ReadFileBounded(host, kMaxRead, bytes, why);
}

std::string ListLine(const ToggleItem& t, const Settings& s) {
  return std::string(t.label) + (s.*t.flag ? kCheckMark : ' ');
}

// The printer goes on only when it is ready or becomes ready; then the header, once.
bool PrinterOn(App& app) {
  if (!app.con.PrinterReady() && WaitPrinter(app.ui) == Exit::Esc) return false;
  if (app.report.HeaderPending) PrintHeader(app);
  return true;
}

}  // namespace

bool ReadConfigText(App& app, std::string& bytes) {
  return ReadHostFile(app, kConfigFile, bytes);
}

bool ReadConfig(App& app) {
  std::string bytes;
  if (!ReadConfigText(app, bytes)) return false;
  ParseConfig(bytes, app.settings);
  return true;
}

bool WriteConfig(App& app) {
  const std::string host = app.con.Files().ToHost(kConfigFile);
  if (host.empty()) return false;
  // The companions' lines after ours stay; a file that cannot be read has none to keep.
  std::string old;
  if (app.con.FileExists(kConfigFile)) ReadConfigText(app, old);
  // Written beside the old file and renamed into place, so a failed write leaves it as it was.
  return ReplaceFiles({{host, FormatConfig(app.settings, old)}});
}

bool ReadPlotIni(App& app) {
  std::string bytes;
  if (!ReadHostFile(app, kPlotIniFile, bytes)) return false;
  ParsePlotIni(bytes, app.store);
  return true;
}

void LoadConfigAtStart(App& app) {
  // A file that is there but cannot be read (too large, a directory) leaves the defaults,
  // and the user is told before a View/save replaces it.
  if (!app.con.FileExists(kConfigFile))
    WriteConfig(app);
  else if (!ReadConfig(app))
    ShowError(app.ui, " COGO.INI NOT READ ");
  // Whatever the file said, lines are never drawn until asked for in this run.
  app.settings.LinesToggle = false;
  if (app.con.FileExists(kPlotIniFile) && !ReadPlotIni(app))
    ShowError(app.ui, " PLOT.INI NOT READ ");
}

void StartupPrinterCheck(App& app) {
  if (!app.settings.PrToggle) return;
  // Cancelling turns the toggle off for this run only; cogo.ini keeps what the user saved.
  if (!PrinterOn(app)) app.settings.PrToggle = false;
}

void BuildToggleList(App& app) {
  std::vector<std::string>& list = app.toggleList;
  list.clear();
  for (const ToggleItem& t : kToggles) list.push_back(ListLine(t, app.settings));
  list.push_back(std::string(kToggleWidth, kHorizontal));
  list.push_back("< OK >       ");
}

void FlipToggle(App& app, char letter) {
  size_t index = 0;
  while (index < std::size(kToggles) && kToggles[index].letter != letter) ++index;
  if (index == std::size(kToggles)) return;
  const ToggleItem& t = kToggles[index];
  int row = app.con.CursorRow(), col = app.con.CursorCol();
  bool& flag = app.settings.*t.flag;
  if (flag)
    flag = false;
  else
    flag = letter != 'P' || PrinterOn(app);
  if (app.toggleList.size() != std::size(kToggles) + 2) BuildToggleList(app);
  app.toggleList[index] = ListLine(t, app.settings);
  app.ShowStatus();
  app.con.Locate(row, col, true);
}

}  // namespace platrix
