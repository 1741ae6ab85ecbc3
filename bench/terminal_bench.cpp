// What the terminal front end sends: bytes for a whole new screen and for one changed cell, on
// an xterm-256color written into a file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/terminal.h"

namespace platrix {
namespace {

class FileTerminal {
 public:
  FileTerminal() {
    setenv("LINES", "25", 1);
    setenv("COLUMNS", "80", 1);
    in_ = std::fopen("/dev/null", "r");
    out_ = std::tmpfile();
    TerminalFrontend::Options o;
    o.in = in_;
    o.out = out_;
    o.term = "xterm-256color";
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

void BM_OneCellChange(benchmark::State& state) {
  FileTerminal t;
  Screen s;
  FillScreen(s, 0);
  t.fe->Present(s);
  long before = t.Written();
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    s.at(10, 40) = Cell{static_cast<uint8_t>(flip ? 'X' : 'Y'), 0x0B};
    s.dirty[9 * kCols + 39] = true;
    t.fe->Present(s);
  }
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(t.Written() - before),
                                               benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OneCellChange);

// The harder case: the cell lies far from the cursor, which is visible in an entry field on
// row 21 and goes back there, and the new character changes the colour too.
void BM_OneCellChangeAwayFromTheCursor(benchmark::State& state) {
  FileTerminal t;
  Screen s;
  FillScreen(s, 0);
  s.cursorVisible = true;
  s.cursorRow = 21;
  s.cursorCol = 20;
  t.fe->Present(s);
  long before = t.Written();
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    s.at(10, 40) =
        Cell{static_cast<uint8_t>(flip ? 'X' : 'Y'), static_cast<uint8_t>(flip ? 0x0E : 0x0B)};
    s.dirty[9 * kCols + 39] = true;
    t.fe->Present(s);
  }
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(t.Written() - before),
                                               benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OneCellChangeAwayFromTheCursor);

}  // namespace
}  // namespace platrix
