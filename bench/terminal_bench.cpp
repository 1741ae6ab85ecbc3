// What the terminal front end sends: bytes for a whole new screen and for one changed cell, on
// an xterm-256color written into a file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/cp437.h"
#include "main/cli.h"
#include "platform/terminal.h"
#include "ui/console.h"

namespace platrix {
namespace {

class FileTerminal {
 public:
  explicit FileTerminal(const char* term = "xterm-256color") {
    setenv("LINES", "25", 1);
    setenv("COLUMNS", "80", 1);
    in_ = std::fopen("/dev/null", "r");
    out_ = std::tmpfile();
    TerminalFrontend::Options o;
    o.in = in_;
    o.out = out_;
    o.term = term;
    fe = std::make_unique<TerminalFrontend>(o);
  }
  ~FileTerminal() {
    fe.reset();
    std::fclose(in_);
    std::fclose(out_);
  }
  long Written() {
    std::fflush(out_);
    return static_cast<long>(lseek(fileno(out_), 0, SEEK_END));
  }

  std::unique_ptr<TerminalFrontend> fe;

 private:
  std::FILE* in_ = nullptr;
  std::FILE* out_ = nullptr;
};

// A screen like the program's: a menu bar, a framed work area of text, prompts, a status line;
// variant shifts every character so that two variants differ in every cell.
void FillScreen(Screen& s, int variant) {
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kCols; ++c) {
      uint8_t attr = r == 1 ? 0x70 : r == 25 ? 0x1F : (r >= 21 ? 0x07 : 0x0B);
      uint8_t ch = static_cast<uint8_t>('!' + (r * 7 + c * 3 + variant) % 90);
      if (r == 2 || r == 20) ch = 0xC4, attr = 0x03;
      if ((c == 1 || c == 80) && r >= 2 && r <= 20) ch = 0xB3, attr = 0x03;
      if (variant & 1 && (r == 2 || r == 20 || c == 1 || c == 80)) ch = 0xCD;
      s.at(r, c) = Cell{ch, attr};
    }
  s.dirty.fill(true);
}

void BM_FullRedraw(benchmark::State& state) {
  FileTerminal t;
  Screen s;
  int variant = 0;
  FillScreen(s, variant);
  t.fe->Present(s);
  long before = t.Written();
  for (auto _ : state) {
    FillScreen(s, ++variant);
    t.fe->Present(s);
  }
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(t.Written() - before),
                                               benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FullRedraw);

// One cell changes again and again. Near: right after the last cell written, with the cursor
// hidden. Away (argument 1): the cursor is visible in an entry field on row 21 and goes back
// there, and the new character changes the colour too.
// The cursor shown in an entry field on row 21.
void CursorInTheField(Screen& s) {
  s.cursorVisible = true;
  s.cursorRow = 21;
  s.cursorCol = 20;
}

void BM_OneCellChange(benchmark::State& state) {
  const bool away = state.range(0) != 0;
  FileTerminal t;
  Screen s;
  FillScreen(s, 0);
  if (away) CursorInTheField(s);
  t.fe->Present(s);
  long before = t.Written();
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    const uint8_t attr = away && flip ? 0x0E : 0x0B;
    s.at(10, 40) = Cell{static_cast<uint8_t>(flip ? 'X' : 'Y'), attr};
    s.dirty[9 * kCols + 39] = true;
    t.fe->Present(s);
  }
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(t.Written() - before),
                                               benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OneCellChange)->ArgName("awayFromTheCursor")->Arg(0)->Arg(1);

// A field typed into on row 21 while the status line changes below it: the rows from the
// cursor's down go out both ways, the field's row first and last, and the shorter is kept.
void BM_FieldAndStatusLine(benchmark::State& state) {
  FileTerminal t;
  Screen s;
  FillScreen(s, 0);
  CursorInTheField(s);
  t.fe->Present(s);
  long before = t.Written();
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    s.at(21, 19) = Cell{static_cast<uint8_t>(flip ? 'x' : 'y'), 0x71};
    s.at(25, 69) = Cell{static_cast<uint8_t>(flip ? '1' : '2'), 0x1F};
    s.dirty[20 * kCols + 18] = s.dirty[24 * kCols + 68] = true;
    t.fe->Present(s);
  }
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(t.Written() - before),
                                               benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FieldAndStatusLine);

// The work area inside its frame cleared and written again, in turn: runs of blanks that stop
// short of the last column. Argument 1: on rxvt, which erases in the colours set but only to
// the end of the line (no count of cells), so that these blanks go out as they are.
void BM_WorkAreaCleared(benchmark::State& state) {
  FileTerminal t(state.range(0) != 0 ? "rxvt" : "xterm-256color");
  Screen s;
  FillScreen(s, 0);
  t.fe->Present(s);
  long before = t.Written();
  bool clear = false;
  for (auto _ : state) {
    clear = !clear;
    for (int r = 3; r <= 19; ++r)
      for (int c = 2; c <= 79; ++c) {
        s.at(r, c) = clear ? Cell{' ', 0x0B} : Cell{static_cast<uint8_t>('a' + (r + c) % 26), 0x0B};
        s.dirty[static_cast<size_t>((r - 1) * kCols + c - 1)] = true;
      }
    t.fe->Present(s);
  }
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(t.Written() - before),
                                               benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WorkAreaCleared)->ArgName("rxvt")->Arg(0)->Arg(1);

// The program's own screens, from a headless run: the snapshot files read back into cells.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool ReadSnapshot(const std::filesystem::path& dir, const std::string& name, Screen& s) {
  std::stringstream text(ReadAll(dir / (name + ".txt")));
  std::stringstream attrs(ReadAll(dir / (name + ".attr")));
  std::string line, hex;
  for (int r = 1; r <= kRows; ++r) {
    if (!std::getline(text, line) || !std::getline(attrs, hex)) return false;
    const std::string cells = Utf8ToCp437(line);
    for (int c = 1; c <= kCols; ++c) {
      const size_t i = static_cast<size_t>(c - 1);
      const uint8_t ch = i < cells.size() ? static_cast<uint8_t>(cells[i]) : ' ';
      const uint8_t attr = 2 * i + 1 < hex.size()
                               ? static_cast<uint8_t>(std::stoi(hex.substr(2 * i, 2), nullptr, 16))
                               : 7;
      s.at(r, c) = Cell{ch, attr};
    }
  }
  s.dirty.fill(true);
  return true;
}

// Runs the program headless on a key script and reads back the snapshots it names.
bool ProgramScreens(const std::string& script, const std::vector<std::string>& names,
                    std::vector<Screen>& screens) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("platrix-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "keys.txt") << script;
  std::vector<std::string> args = {
      "platrix",    "--keys",    (dir / "keys.txt").string(),  "--snap-dir",
      dir.string(), "--printer", (dir / "REPORT.PRN").string()};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  const std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  RunPlatrix(static_cast<int>(argv.size()), argv.data());
  std::filesystem::current_path(here);
  screens.assign(names.size(), Screen{});
  bool ok = true;
  for (size_t i = 0; i < names.size(); ++i) ok = ok && ReadSnapshot(dir, names[i], screens[i]);
  std::filesystem::remove_all(dir);
  return ok;
}

// Moving the pulled-down menu from File to Edit: what the terminal is sent for it.
void BM_MenuMove(benchmark::State& state) {
  std::vector<Screen> screens;
  if (!ProgramScreens("<Snap file><Right><Snap edit>", {"file", "edit"}, screens)) {
    state.SkipWithError("no snapshots from the headless run");
    return;
  }
  const Screen& file = screens[0];
  const Screen& edit = screens[1];
  FileTerminal t;
  Screen s = file;
  t.fe->Present(s);
  long bytes = 0;
  bool toEdit = true;
  for (auto _ : state) {
    const Screen& next = toEdit ? edit : file;
    for (size_t i = 0; i < s.cells.size(); ++i) {
      if (s.cells[i].ch != next.cells[i].ch || s.cells[i].attr != next.cells[i].attr) {
        s.cells[i] = next.cells[i];
        s.dirty[i] = true;
      }
    }
    const long before = t.Written();
    t.fe->Present(s);
    bytes += t.Written() - before;
    toEdit = !toEdit;
  }
  state.counters["bytes"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MenuMove);

// The bytes a terminal needs at least for a screen: the characters that are not blank, and a
// cursor move (of about six bytes) to the start of each run of them.
double NonBlankBytes(const Screen& s) {
  double bytes = 0;
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kCols; ++c) {
      const uint8_t ch = s.at(r, c).ch;
      if (ch == ' ' || ch == 0) continue;
      std::string glyph;
      AppendUtf8(glyph, Cp437ToUnicode(ch));
      bytes += static_cast<double>(glyph.size());
      const uint8_t before = c > 1 ? s.at(r, c - 1).ch : ' ';
      if (before == ' ' || before == 0) bytes += 6;
    }
  return bytes;
}

// A whole screen of the program's painted on a terminal just cleared: at start-up (the work
// frame with the about box), and when the plot viewer gives the screen back (argument 1: a
// screen of traverse results under the menu bar).
void BM_FullRepaint(benchmark::State& state) {
  const char* script = state.range(0) == 0
                           ? "<Snap screen>"
                           : "<Esc><Right><Right><Enter>1<Enter>5000<Enter>5000<Enter><Enter>"
                             "<Enter><Enter><Esc><Esc>"
                             "<Right><Right><Right><Down><Down><Down><Down><Down><Enter>1<Enter>"
                             "1<Enter>12.3456<Enter>100<Enter><Enter>1<Enter>45<Enter>"
                             "80<Enter><Enter><Snap screen>";
  std::vector<Screen> screens;
  if (!ProgramScreens(script, {"screen"}, screens)) {
    state.SkipWithError("no snapshot from the headless run");
    return;
  }
  long bytes = 0;
  for (auto _ : state) {
    FileTerminal t;
    Screen s = screens[0];
    const long before = t.Written();
    t.fe->Present(s);
    bytes += t.Written() - before;
  }
  const double perRepaint = static_cast<double>(bytes) / static_cast<double>(state.iterations());
  state.counters["bytes"] = perRepaint;
  state.counters["overNonBlank"] = perRepaint / NonBlankBytes(screens[0]);
}
BENCHMARK(BM_FullRepaint)->ArgName("afterTraverse")->Arg(0)->Arg(1);

// One result line scrolling into the work area, as the log does it: the area moves up a row and
// the new line is written on row 19. overLine is what goes out beyond the line's own bytes
// (the goal: at most 30).
void BM_LogLineScroll(benchmark::State& state) {
  FileTerminal t;
  Console con(*t.fe, ConsoleOptions{"/dev/null"});
  con.ClearScreen(0);
  con.DrawBox(2, 1, 20, 80, 3, 1);
  auto line = [](long n) {
    return "  N 45" + std::string(1, static_cast<char>(0xF8)) + "30'15\" E    " +
           std::to_string(100 + n % 900) + ".250    " + std::to_string(1000 + n) +
           "   5123.4567   4876.5432";
  };
  long n = 0;
  for (; n < 17; ++n) {
    con.ScrollUp(3, 2, 19, 79, 1);
    con.PutTextAt(line(n), 19, 2, 3);
  }
  con.Present();
  long bytes = 0, lineBytes = 0;
  for (auto _ : state) {
    con.ScrollUp(3, 2, 19, 79, 1);
    const std::string text = line(++n);
    con.PutTextAt(text, 19, 2, 3);
    const long before = t.Written();
    con.Present();
    bytes += t.Written() - before;
    // The line's own bytes: its text as UTF-8, from its first character to its last.
    const size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
    for (size_t i = first; i <= last; ++i) lineBytes += text[i] & 0x80 ? 2 : 1;
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["bytes"] = static_cast<double>(bytes) / runs;
  state.counters["overLine"] = static_cast<double>(bytes - lineBytes) / runs;
}
BENCHMARK(BM_LogLineScroll);

}  // namespace
}  // namespace platrix
