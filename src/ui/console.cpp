/*
 * Draws text, frames and lists into an in-memory grid of cells, which is passed to the front end
 * whenever the screen is presented or input is read. The drawing methods end in Put, which clips
 * to the screen and marks changed cells dirty. Keys and mouse events arrive through the same read:
 * TakeInput returns keys and folds mouse events into stored state, so MouseState and MousePresses
 * advance only while a caller reads input. Mouse events are ignored until MouseInit has found a
 * mouse.
 */
#include "ui/console.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace platrix {
namespace {

// Frame characters by style: horizontal, vertical, top-left, top-right, bottom-left,
// bottom-right.
struct Frame {
  uint8_t h, v, tl, tr, bl, br;
};
constexpr Frame kFrames[4] = {
    {0xC4, 0xB3, 0xDA, 0xBF, 0xC0, 0xD9},  // 1: single
    {0xCD, 0xBA, 0xC9, 0xBB, 0xC8, 0xBC},  // 2: double
    {0xCD, 0xB3, 0xD5, 0xB8, 0xD4, 0xBE},  // 3: double across, single down
    {0xC4, 0xBA, 0xD6, 0xB7, 0xD3, 0xBD},  // 4: single across, double down
};

bool OnScreen(int row, int col) {
  return row >= 1 && row <= kRows && col >= 1 && col <= kCols;
}

// Scans /proc/meminfo as name, value, unit triples and turns the kB figure into bytes, so 2048
// becomes 2097152. When the file can't be read or the entry isn't reached, 64 MB is reported.
long HostAvailableMemory() {
  std::ifstream in("/proc/meminfo");
  std::string key;
  long value = 0;
  std::string unit;
  while (in >> key >> value >> unit) {
    if (key == "MemAvailable:") return value * 1024;
  }
  return 64L * 1024 * 1024;
}

}  // namespace

Console::Console(Frontend& frontend, ConsoleOptions options)
    : frontend_(frontend),
      printer_(options.printer.empty() ? Printer::DefaultDestination() : options.printer),
      freeMemory_(options.freeMemory) {
  for (auto& c : screen_.cells) c = Cell{' ', 7};
  screen_.dirty.fill(true);
  if (options.haveStart) {
    std::tm there = frontend_.Now();
    // Both times go through timegm, so the time zone cancels out: a start of 10:00:00 against a
    // front end at 09:58:20 gives 100 seconds.
    clockOffset_ = static_cast<long>(timegm(&options.start) - timegm(&there));
  }
}

std::tm Console::Now() {
  std::tm t = frontend_.Now();
  if (clockOffset_ == 0) return t;
  // Adding the offset in seconds lets a shift past midnight carry into the day, month and year.
  std::time_t moved = timegm(&t) + clockOffset_;
  std::tm out{};
  gmtime_r(&moved, &out);
  return out;
}

void Console::Put(int row, int col, uint8_t ch, int attr) {
  if (!OnScreen(row, col)) return;
  Cell& c = screen_.at(row, col);
  Cell n{ch, static_cast<uint8_t>(attr)};
  // An unchanged cell isn't marked dirty, so redrawing the same content adds no work for the front
  // end.
  if (c == n) return;
  c = n;
  screen_.dirty[(row - 1) * kCols + (col - 1)] = true;
}

void Console::SetAttr(int row, int col, int attr) {
  if (!OnScreen(row, col)) return;
  Put(row, col, screen_.at(row, col).ch, attr);
}

void Console::PutText(std::string_view text, int attr) {
  PutTextAt(text, screen_.cursorRow, screen_.cursorCol, attr);
}

// Text past the right edge is dropped, not wrapped: "ABC" at column 79 shows only "AB".
void Console::PutTextAt(std::string_view text, int row, int col, int attr) {
  for (size_t i = 0; i < text.size(); ++i)
    Put(row, col + static_cast<int>(i), static_cast<uint8_t>(text[i]), attr);
}

void Console::FillRect(int top, int left, int bottom, int right, int attr) {
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) Put(r, c, ' ', attr);
}

void Console::PaintRect(int top, int left, int bottom, int right, int attr) {
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) SetAttr(r, c, attr);
}

void Console::DrawBox(int top, int left, int bottom, int right, int attr, int style) {
  Frame f;
  if (style >= 1 && style <= 4) {
    f = kFrames[style - 1];
  } else {
    auto ch = static_cast<uint8_t>(style);
    f = {ch, ch, ch, ch, ch, ch};
  }
  for (int c = left + 1; c < right; ++c) {
    Put(top, c, f.h, attr);
    Put(bottom, c, f.h, attr);
  }
  for (int r = top + 1; r < bottom; ++r) {
    Put(r, left, f.v, attr);
    Put(r, right, f.v, attr);
  }
  // The corners go last, so in a box one row high the bottom corners replace the top ones.
  Put(top, left, f.tl, attr);
  Put(top, right, f.tr, attr);
  Put(bottom, left, f.bl, attr);
  Put(bottom, right, f.br, attr);
}

RectBuffer Console::SaveRect(int top, int left, int bottom, int right) const {
  RectBuffer buf;
  // Cells off the screen still get a placeholder, because RestoreRect matches cells to the buffer
  // purely by order.
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c)
      buf.push_back(OnScreen(r, c) ? screen_.at(r, c) : Cell{' ', 0});
  return buf;
}

void Console::RestoreRect(int top, int left, int bottom, int right, const RectBuffer& buffer) {
  size_t i = 0;
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c, ++i) {
      if (i >= buffer.size()) return;
      Put(r, c, buffer[i].ch, buffer[i].attr);
    }
}

void Console::ScrollUp(int top, int left, int bottom, int right, int count) {
  if (count <= 0) return;
  // Rows are copied in place from the top down, so each source row is read before it is
  // overwritten. With rows 5 to 8 and a count of 1, row 6 goes to 5, 7 to 6, 8 to 7, and row 8 is
  // blanked.
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) {
      if (!OnScreen(r, c)) continue;
      // Characters and attributes move together, so a line keeps the colour it was written
      // in; the rows freed at the bottom are blanked but keep their attributes.
      int src = r + count;
      if (src <= bottom && OnScreen(src, c))
        Put(r, c, screen_.at(src, c).ch, screen_.at(src, c).attr);
      else
        Put(r, c, ' ', screen_.at(r, c).attr);
    }
  }
}

void Console::PutList(const std::vector<std::string>& list, int first, int count, int firstChar,
                      int width) {
  int row = screen_.cursorRow;
  int col = screen_.cursorCol;
  for (int i = 0; i < count; ++i) {
    // An index outside the list gives a blank line, which wipes what an earlier, longer list left
    // there.
    int idx = first + i;
    std::string text;
    if (idx >= 0 && idx < static_cast<int>(list.size())) {
      const std::string& e = list[idx];
      size_t from = static_cast<size_t>(std::max(firstChar, 1) - 1);
      // The test keeps substr from throwing on entries shorter than the start. With firstChar 3
      // and width 2, "ABCDE" gives "CD".
      if (from < e.size()) text = e.substr(from, static_cast<size_t>(width));
    }
    text.resize(static_cast<size_t>(std::max(width, 0)), ' ');
    for (int k = 0; k < width; ++k)
      if (OnScreen(row + i, col + k))
        Put(row + i, col + k, static_cast<uint8_t>(text[k]), screen_.at(row + i, col + k).attr);
  }
}

void Console::Locate(int row, int col, bool visible) {
  screen_.cursorRow = std::clamp(row, 1, kRows);
  screen_.cursorCol = std::clamp(col, 1, kCols);
  screen_.cursorVisible = visible;
}

std::string Console::RowText(int row) const {
  std::string s;
  for (int c = 1; c <= kCols; ++c) s += static_cast<char>(screen_.at(row, c).ch);
  return s;
}

// Only the pointer is kept, so the view must outlive its display. Going back to text marks the
// whole grid dirty because the picture replaced it.
void Console::ShowGraphics(const GraphicsView* view) {
  screen_.graphics = view;
  screen_.graphicsChanged = true;
  if (!view) screen_.dirty.fill(true);
}

std::string Console::TakeInput(const InputEvent& ev) {
  if (ev.kind == InputEvent::Kind::Mouse) {
    ApplyMouse(ev);
    return "";
  }
  if (ev.kind == InputEvent::Kind::Key) return ev.key;
  return "";
}

std::string Console::ReadKey() {
  return TakeInput(frontend_.Poll(screen_));
}

std::string Console::WaitForInput() {
  return TakeInput(frontend_.WaitInput(screen_));
}

std::string Console::WaitKeyOrButton() {
  for (;;) {
    std::string k = WaitForInput();
    if (!k.empty()) return k;
    // This tests the held state, not a new press, so moving the mouse with a button already down
    // also ends the wait.
    if (mousePresent_ && mouse_.buttons != 0) return "";
  }
}

bool Console::MouseInit() {
  mousePresent_ = frontend_.MousePresent();
  for (auto& p : presses_) p = MousePress{};
  areaTop_ = 1, areaLeft_ = 1, areaBottom_ = kRows, areaRight_ = kCols;
  return mousePresent_;
}

void Console::ApplyMouse(const InputEvent& ev) {
  if (!mousePresent_) return;
  // The pointer stays inside the confining rectangle.
  int row = std::clamp(ev.pixelY / 8 + 1, areaTop_, areaBottom_);
  int col = std::clamp(ev.pixelX / 8 + 1, areaLeft_, areaRight_);
  // A position inside the area keeps its exact pixel; one outside snaps to the edge cell's first
  // pixel. With a right limit of column 10, pixel 100 (column 13) becomes 72.
  mouse_.x = ev.pixelX / 8 + 1 == col ? ev.pixelX : (col - 1) * 8;
  mouse_.y = ev.pixelY / 8 + 1 == row ? ev.pixelY : (row - 1) * 8;
  // Here b is both the button's bit and its index in presses_, which works because the two bits
  // are 1 and 2. Only a change from up to down counts as a press.
  for (int b = 1; b <= 2; ++b) {
    bool was = (mouse_.buttons & b) != 0;
    bool now = (ev.buttons & b) != 0;
    if (now && !was) {
      presses_[b].count++;
      presses_[b].x = mouse_.x;
      presses_[b].y = mouse_.y;
    }
  }
  mouse_.buttons = ev.buttons & 3;
}

MouseStatus Console::MouseState() {
  if (!mousePresent_) return MouseStatus{};
  return mouse_;
}

MousePress Console::MousePresses(int button) {
  if (!mousePresent_ || button < 1 || button > 2) return MousePress{};
  MousePress p = presses_[button];
  p.down = (mouse_.buttons & button) != 0;
  // Reading uses up the count but leaves the last position, so a caller can discard old presses by
  // calling this once.
  presses_[button].count = 0;
  return p;
}

void Console::MouseArea(int top, int left, int bottom, int right) {
  areaTop_ = std::clamp(top, 1, kRows);
  // The lower limit is the already clamped top, which keeps the range valid: top 10 with bottom 5
  // gives row 10 for both.
  areaBottom_ = std::clamp(bottom, areaTop_, kRows);
  areaLeft_ = std::clamp(left, 1, kCols);
  areaRight_ = std::clamp(right, areaLeft_, kCols);
}

void Console::Pause(int ticks) {
  frontend_.Pause(screen_, ticks);
}

void Console::Play(const std::string& notes) {
  ++tones_;
  lastTone_ = notes;
  frontend_.Tone(notes);
}

bool Console::IsExecutable(const std::string& name) const {
  struct stat st {};
  // Directories can pass the X_OK test too, so the regular file check is needed.
  return stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(name.c_str(), X_OK) == 0;
}

void Console::Suspend(bool clear) {
  frontend_.Present(screen_);
  frontend_.Suspend(screen_, clear);
}

void Console::Resume() {
  frontend_.Resume(screen_);
  // Another program may have written over the terminal, so no cell can be assumed to be still
  // showing.
  screen_.dirty.fill(true);
}

long Console::FreeMemory() const {
  // Zero is a valid configured figure; only a negative one asks the host.
  return freeMemory_ >= 0 ? freeMemory_ : HostAvailableMemory();
}

}  // namespace platrix
