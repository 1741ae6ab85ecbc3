// The console: the only door between the program and the machine. It keeps the 80 x 25 grid
// of code page 437 cells (the grid is the truth), the keyboard, the mouse, the clock, the tone,
// the printer and the file services, over a front end (terminal or key script).
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/frontend.h"
#include "platform/hostfs.h"
#include "platform/printer.h"

namespace platrix {

using RectBuffer = std::vector<Cell>;

struct MouseStatus {
  int x = 0;  // pixels
  int y = 0;
  int buttons = 0;
  int Row() const { return y / 8 + 1; }
  int Col() const { return x / 8 + 1; }
};

struct MousePress {
  bool down = false;  // the button's current state
  int count = 0;      // presses since the last call for this button
  int x = 0, y = 0;   // where the last press happened, in pixels
  int Row() const { return y / 8 + 1; }
  int Col() const { return x / 8 + 1; }
};

struct ConsoleOptions {
  std::string printer;   // printer destination
  long freeMemory = -1;  // the free-memory figure; -1 = what the host reports
  // When set, the date and time the clock starts at; it then runs on from there.
  bool haveStart = false;
  std::tm start{};
};

class Console {
 public:
  Console(Frontend& frontend, ConsoleOptions options = {});

  // ---- Screen (none of these moves the cursor). Text is code page 437 bytes.
  void PutText(std::string_view text, int attr);
  void PutTextAt(std::string_view text, int row, int col, int attr);
  void FillRect(int top, int left, int bottom, int right, int attr);
  void PaintRect(int top, int left, int bottom, int right, int attr);
  // Styles 1 to 4 are the single and double frames; any other value is the frame character.
  void DrawBox(int top, int left, int bottom, int right, int attr, int style);
  RectBuffer SaveRect(int top, int left, int bottom, int right) const;
  void RestoreRect(int top, int left, int bottom, int right, const RectBuffer& buffer);
  void ScrollUp(int top, int left, int bottom, int right, int count);
  // Entries list[first .. first+count-1] (0-based) down from the cursor, from character
  // firstChar (1-based) of each, cut or blank-padded to width; attributes kept.
  void PutList(const std::vector<std::string>& list, int first, int count, int firstChar,
               int width);
  void Locate(int row, int col, bool visible);
  void Locate(int row, int col) { Locate(row, col, screen_.cursorVisible); }
  void ShowCursor(bool visible) { screen_.cursorVisible = visible; }
  void SetCursorShape(CursorShape shape) { screen_.cursorShape = shape; }
  int CursorRow() const { return screen_.cursorRow; }
  int CursorCol() const { return screen_.cursorCol; }
  bool CursorVisible() const { return screen_.cursorVisible; }
  CursorShape CursorShapeNow() const { return screen_.cursorShape; }
  void ClearScreen(int attr = 7) { FillRect(1, 1, kRows, kCols, attr); }

  Cell At(int row, int col) const { return screen_.at(row, col); }
  // Row text as code page 437 bytes (80 characters).
  std::string RowText(int row) const;
  const Screen& ScreenState() const { return screen_; }

  // A picture shown instead of the text screen (the plot viewer); nullptr puts the text back.
  void ShowGraphics(const GraphicsView* view);
  void GraphicsChanged() { screen_.graphicsChanged = true; }

  // ---- Keyboard
  // The waiting key ("" when none; one character, or NUL and a scan code).
  std::string ReadKey();
  // True when a key is waiting; takes nothing and never waits.
  bool KeyPending() { return frontend_.KeyWaiting(); }
  // Like ReadKey, but sleeps until a key or a mouse event comes ("" after a mouse event): for
  // the waits where nothing on the screen depends on the clock.
  std::string WaitForInput();
  // Reads keys until one arrives or a mouse button is held down ("" for the mouse).
  std::string WaitKeyOrButton();

  // ---- Mouse (positions in pixels, 8 to a cell)
  bool MouseInit();
  bool MousePresent() const { return mousePresent_; }
  void MouseShow() { mouseShown_ = true; }
  void MouseHide() { mouseShown_ = false; }
  bool MouseShown() const { return mouseShown_; }
  MouseStatus MouseState();
  MousePress MousePresses(int button);  // button 1 left, 2 right
  void MousePointer() {}                // the pointer always inverts the cell under it
  void MouseArea(int top, int left, int bottom, int right);

  // ---- Num Lock (the terminal has none: the state is kept, nothing changes)
  bool NumLockState() const { return numLock_; }
  void NumLockOff() { numLock_ = false; }
  void NumLockOn() { numLock_ = true; }

  // ---- Clock and tone
  long Ticks() { return frontend_.Ticks(); }
  void Pause(int ticks);
  // The date and time of day (the report header).
  std::tm Now();
  void Beep() { Play("L32O4E"); }
  void ErrorTone() { Play("L64O4EC"); }
  void Play(const std::string& notes);
  int ToneCount() const { return tones_; }
  const std::string& LastTone() const { return lastTone_; }

  // ---- Printer
  bool PrinterReady() { return printer_.Ready(); }
  bool PrinterWrite(std::string_view text) { return printer_.Write(text); }
  Printer& PrinterPort() { return printer_; }

  // ---- Files and drives
  HostFs& Files() { return fs_; }
  bool FileExists(std::string_view name) const { return fs_.FileExists(name); }
  bool CreateFile(std::string_view name) { return fs_.CreateFile(name); }
  bool DeleteFile(std::string_view name) { return fs_.DeleteFile(name); }
  bool LastFileError() const { return fs_.LastFileError(); }
  int CountFiles(std::string_view pattern) const { return fs_.CountFiles(pattern); }
  std::vector<std::string> ListFiles(std::string_view pattern) const {
    return fs_.ListFiles(pattern);
  }
  static void SortList(std::vector<std::string>& list) { HostFs::SortList(list); }
  bool DriveValid(char letter) const { return fs_.DriveValid(letter); }
  bool DriveReady(char letter) const { return fs_.DriveReady(letter); }
  char CurrentDrive() const { return fs_.CurrentDrive(); }
  std::string CurrentDir(char letter) const { return fs_.CurrentDir(letter); }
  uint64_t DiskFree(char letter) const { return fs_.DiskFree(letter); }
  uint64_t DirectoryFree(std::string_view dir) const { return fs_.DirectoryFree(dir); }
  bool CanCreateIn(std::string_view dir) const { return fs_.CanCreateIn(dir); }
  // True when the current directory holds an executable file of that (host) name.
  bool IsExecutable(const std::string& name) const;

  // ---- Machine
  int DisplayKind() { return frontend_.DisplayKind(); }
  long FreeMemory() const;
  bool Headless() const { return frontend_.Headless(); }
  Frontend& Machine() { return frontend_; }
  // Put the screen on the terminal now.
  void Present() { frontend_.Present(screen_); }
  void Shutdown() { frontend_.Shutdown(screen_); }
  // Gives the terminal to another program (the screen cleared first when asked) and takes it
  // back; the grid is kept and shown whole again.
  void Suspend(bool clear);
  void Resume();
  // Waits for a child process started while the terminal is given away (its wait status).
  int WaitChild(int pid) { return frontend_.WaitChild(pid); }

 private:
  void Put(int row, int col, uint8_t ch, int attr);
  void SetAttr(int row, int col, int attr);
  void ApplyMouse(const InputEvent& ev);
  std::string TakeInput(const InputEvent& ev);

  Frontend& frontend_;
  Screen screen_;
  Printer printer_;
  HostFs fs_;
  long freeMemory_;
  long clockOffset_ = 0;  // seconds from the front end's clock to the one the user asked for

  bool mousePresent_ = false;
  bool mouseShown_ = false;
  MouseStatus mouse_;
  MousePress presses_[3];
  int areaTop_ = 1, areaLeft_ = 1, areaBottom_ = kRows, areaRight_ = kCols;
  bool numLock_ = false;
  int tones_ = 0;
  std::string lastTone_;
};

}  // namespace platrix
