// A long traverse keyed in one go: the program run headless in-process from a key script, as
// the scenario tests run it, so that the cost is that of the whole walk (fields, course
// computation, store, scrolling result lines and, with the printer on, the report).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "main/cli.h"
#include "main/shell.h"
#include "platform/headless.h"
#include "ui/console.h"

namespace platrix {
namespace {

constexpr int kCourses = 3000;
constexpr long kMemory = 212000;  // room for 4000 points

// Cogo > Traverse, point 1 keyed in, then courses zig-zagging north-east with every kind of
// direction: a bearing, a turned angle, a deflection and the current bearing again.
std::string TraverseScript(bool printer) {
  std::string keys = printer ? "<A-P>" : "";
  keys += "<Right><Right><Enter>1<Enter>5000<Enter>5000<Enter>";
  static const char* const kCourse[] = {"1<Enter>45.3015<Enter>", "7<Enter>270<Enter>",
                                        "9<Enter>12.5<Enter>", "0<Enter>"};
  for (int i = 0; i < kCourses; ++i) {
    keys += kCourse[i % 4];
    keys += "10.25<Enter><Enter>";
  }
  return keys;
}

class ScratchDir {
 public:
  ScratchDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "platrix-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::current_path(old_, ec);
    std::filesystem::remove_all(path_, ec);
  }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
  std::filesystem::path old_;
};

void RunTraverse(benchmark::State& state, bool printer) {
  ScratchDir dir;
  std::vector<ScriptItem> items;
  std::string error;
  if (!ParseKeyScript(TraverseScript(printer), items, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  CommandLine cl;
  if (!ParseCommandLine({"--memory", std::to_string(kMemory)}, cl, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    std::filesystem::remove(dir.file("REPORT.PRN"));
    HeadlessFrontend::Options opt;
    opt.snapDir = dir.file("");
    HeadlessFrontend fe(items, opt);
    Console con(fe, ConsoleOptions{dir.file("REPORT.PRN"), kMemory});
    try {
      RunApplication(con, cl);
    } catch (const ScriptEnded&) {
    }
    con.PrinterPort().Flush();
    // The last coordinate line is the last course's point, or the walk went astray.
    if (con.RowText(19).substr(1, 5) != std::to_string(kCourses + 1) + " ") {
      state.SkipWithError("the traverse did not reach its last point");
      return;
    }
  }
  // Seconds per course (the whole run divided by its courses).
  state.counters["per_course"] = benchmark::Counter(
      kCourses, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Traverse3000Courses(benchmark::State& state) {
  RunTraverse(state, false);
}
BENCHMARK(BM_Traverse3000Courses)->Unit(benchmark::kMillisecond);

void BM_Traverse3000CoursesPrinted(benchmark::State& state) {
  RunTraverse(state, true);
}
BENCHMARK(BM_Traverse3000CoursesPrinted)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace platrix
