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

#include "main/cli.h"
#include "platform/terminal.h"
#include "platform/cp437.h"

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

// One cell changes again and again. Near: right after the last cell written, with the cursor
// hidden. Away (argument 1): the cursor is visible in an entry field on row 21 and goes back
// there, and the new character changes the colour too.
void BM_OneCellChange(benchmark::State& state) {
  const bool away = state.range(0) != 0;
  FileTerminal t;
  Screen s;
  FillScreen(s, 0);
  if (away) {
    s.cursorVisible = true;
    s.cursorRow = 21;
    s.cursorCol = 20;
  }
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

// Moving the pulled-down menu from File to Edit: what the terminal is sent for it.
void BM_MenuMove(benchmark::State& state) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("platrix-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "keys.txt") << "<Snap file><Right><Snap edit>";
  std::vector<std::string> args = {
      "platrix",    "--keys",    (dir / "keys.txt").string(),  "--snap-dir",
      dir.string(), "--printer", (dir / "REPORT.PRN").string()};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  const std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  RunPlatrix(static_cast<int>(argv.size()), argv.data());
  std::filesystem::current_path(here);
  Screen file, edit;
  const bool ok = ReadSnapshot(dir, "file", file) && ReadSnapshot(dir, "edit", edit);
  std::filesystem::remove_all(dir);
  if (!ok) {
    state.SkipWithError("no snapshots from the headless run");
    return;
  }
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

}  // namespace
}  // namespace platrix
