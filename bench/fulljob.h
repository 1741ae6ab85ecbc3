// What the file benchmarks share: a scratch directory, the full job they write (4000 points
// with elevations, descriptions and layers, 4000 lines, 2000 curves) and the processor clock
// they time it by.
#pragma once

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/store.h"

namespace platrix::bench {

// The same job on every run: points scattered over 20000 feet far from the origin.
inline Store FullJob() {
  Store store(kMaxPtsLimit);
  uint32_t state = 12345;
  auto next = [&] {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) / static_cast<double>(1u << 24);
  };
  for (int n = 1; n <= kMaxPtsLimit; ++n) {
    store.StorePoint(n, 500000.0 + next() * 20000.0, 2000000.0 + next() * 20000.0, true,
                     n % 3 ? "IRON PIN" : "");
    store.PointTable[n].Elevation = static_cast<float>(800.0 + next() * 200.0);
    store.PointTable[n].Layer = static_cast<int16_t>(1 + (n / 100) % kUserLayers);
  }
  for (int i = 1; i <= kMaxPtsLimit; ++i) store.AppendLine(i, i % kMaxPtsLimit + 1);
  for (int i = 1; i <= 2000; ++i) store.AppendCurve(2 * i - 1, 2 * i, (2 * i) % kMaxPtsLimit + 1);
  return store;
}

// The processor time this thread has used, in seconds: the wall clock of a disk shared with
// other work is too noisy for a ratio.
inline double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A scratch directory for the files a benchmark writes, removed with everything in it.
class ScratchDir {
 public:
  ScratchDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "platrix-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    dir_ = tmpl;
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

 private:
  std::filesystem::path dir_;
};

// Runs body once per iteration and adds up the processor time it takes.
template <class Body>
double Timed(benchmark::State& state, Body body) {
  double seconds = 0;
  for (auto _ : state) {
    const double start = CpuSeconds();
    body();
    seconds += CpuSeconds() - start;
  }
  return seconds;
}

}  // namespace platrix::bench
