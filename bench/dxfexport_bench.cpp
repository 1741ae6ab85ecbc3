// The DXF drawing of a full job (4000 points with their labels, 4000 lines, 2000 arcs) as
// --export-dxf writes it, next to writing the same bytes once through the same atomic writer
// (ReplaceFiles: one write, flushed to the disk, renamed into place), which is the floor for
// any export. The export reports its time as a multiple of that write's (vs_write, on the wall
// clock, and in processor time). Goal: within 5 times the write.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "formats/dxf.h"
#include "formats/jobfile.h"
#include "fulljob.h"
#include "platform/replacefiles.h"

namespace platrix {
namespace {

// The full job as the converter has it: read back from its coordinate and layer files.
Store SavedFullJob() {
  Store full = bench::FullJob();
  const std::string qpf = WriteQpf(full), lay = WriteLay(full);
  Store store(kMaxPtsLimit);
  ReadQpf(qpf, store);
  ReadLay(lay, store, false);
  store.BuildPlotList();
  return store;
}

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Wall-clock and processor seconds.
struct Seconds {
  double wall = 0, cpu = 0;
};

template <class Body>
Seconds TimeOf(Body body) {
  const double wall = WallSeconds(), cpu = bench::CpuSeconds();
  body();
  return {WallSeconds() - wall, bench::CpuSeconds() - cpu};
}

// What the atomic writer takes for the bytes alone: the median of a number of tries of each
// clock, so that one slow try does not flatter the export.
Seconds WriteSeconds(const bench::ScratchDir& dir, const std::string& bytes) {
  constexpr size_t kTries = 31;
  std::vector<double> wall, cpu;
  for (size_t i = 0; i < kTries; ++i) {
    const Seconds s = TimeOf([&] {
      if (!ReplaceFiles({{dir.Path("REF.DXF"), bytes}})) std::abort();
    });
    wall.push_back(s.wall);
    cpu.push_back(s.cpu);
  }
  std::nth_element(wall.begin(), wall.begin() + kTries / 2, wall.end());
  std::nth_element(cpu.begin(), cpu.begin() + kTries / 2, cpu.end());
  return {wall[kTries / 2], cpu[kTries / 2]};
}

// Runs body once per iteration, and reports the bytes and its time against the write's: on the
// wall clock (vs_write: the goal, noisy where others share the disk) and in processor time
// (cpu_vs_write: steadier).
template <class Body>
void Measure(benchmark::State& state, const bench::ScratchDir& dir, const std::string& bytes,
             Body body) {
  Seconds total;
  for (auto _ : state) {
    const Seconds s = TimeOf(body);
    total.wall += s.wall;
    total.cpu += s.cpu;
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
  state.counters["file_kb"] = static_cast<double>(bytes.size()) / 1024.0;
  if (state.iterations() == 0) return;
  const Seconds write = WriteSeconds(dir, bytes);
  const double n = static_cast<double>(state.iterations());
  state.counters["vs_write"] = total.wall / n / write.wall;
  state.counters["cpu_vs_write"] = total.cpu / n / write.cpu;
}

// The drawing made and put in place as --export-dxf does it.
void BM_DxfExportFullJob(benchmark::State& state) {
  bench::ScratchDir dir;
  const Store store = SavedFullJob();
  bool ok = true;
  Measure(state, dir, DxfDrawing(store), [&] {
    ok = ReplaceFiles({{dir.Path("OUT.DXF"), DxfDrawing(store)}}) && ok;
  });
  if (!ok) state.SkipWithError("export failed");
}
BENCHMARK(BM_DxfExportFullJob)->Unit(benchmark::kMillisecond)->UseRealTime();

// The drawing made, nothing written: the part of the export the writer's own code costs.
void BM_DxfDrawingFullJob(benchmark::State& state) {
  bench::ScratchDir dir;
  const Store store = SavedFullJob();
  Measure(state, dir, DxfDrawing(store), [&] { benchmark::DoNotOptimize(DxfDrawing(store)); });
}
BENCHMARK(BM_DxfDrawingFullJob)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace platrix
