// The one record that lives for the whole run, and the status line every command redraws.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/angles.h"
#include "core/plotview.h"
#include "core/settings.h"
#include "core/store.h"
#include "ui/console.h"
#include "ui/menubar.h"
#include "ui/ui.h"

namespace platrix {

// The resting value of the note printed in the bearing columns of a coordinate line.
inline constexpr const char* kRestingNote = "- - - - - - - - - - - ";

struct LoopState {
  int16_t MenuNo = 1;
  int16_t ItemNo = 1;
  std::string MenuKey;
  int16_t ReopenMenu = 0;
  int16_t CmdMode = 0;
  std::string ModeTitle = "SELECT";
  std::string KeyHint;
};

struct ReportState {
  int16_t LineCount = 0;
  bool HeaderPending = true;
  std::string PointNote = kRestingNote;
};

// What Import and Export keep between their runs, until the program ends.
struct ExchangeState {
  std::string ExchangeExt = "ZVX";  // the exchange file's extension, upper case
  int ExportChoice = 1;             // the export type chosen last: 1 all, 2 layers on, 3 range
};

// The command-line switches found in the command tail.
struct Switches {
  bool Ega = false;    // "/E"
  bool Vga = false;    // "/V"
  bool Mono = false;   // "/B"
  bool Reload = false; // "/L"
  static Switches FromTail(const std::string& tail);
};

class App {
 public:
  App(Console& console, int maxPts, long freeMemory, Switches switches);
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  Console& con;
  Ui ui;
  Settings settings;
  LoopState loop;
  ReportState report;
  Store store;
  CogoState cogo;
  PlotView plotView;  // the plot viewer's view, kept between openings
  ExchangeState exchange;
  MenuTable menu;
  PullDown bar;
  Switches switches;
  long freeMemory;
  std::string PathDrive;  // drive letter of the configured path, from the path check
  // The toggle pick list, with its check marks.
  std::vector<std::string> toggleList;
  bool quit = false;
  // Start-up over again, as after a companion program hands the job back; set by the shell.
  std::function<void()> startUp;
  // Where the companion programs installed with the program are found, after the current
  // directory.
  std::vector<std::string> companionDirs;
  // How long a load or save waits while another program replaces the same job.
  std::chrono::milliseconds lockWait = kLockWait;

  ColourSet& colours() { return ui.colours; }
  void ShowStatus();
  // Writes the current file name into the window on the frame's top edge.
  void ShowFileName();
};

// The store part of a reset with what it clears on screen and in the angle state.
void ResetStore(App& app);
// The mouse, the display kind and the colour set from the console and the switches; true when
// a mouse is present.
bool ChooseColourSet(App& app);
// The work frame of rows 2 to 20 with the file name on its top edge.
void DrawFrame(App& app);
// Blanks the work area inside the frame.
void ClearWorkArea(App& app);


}  // namespace platrix
