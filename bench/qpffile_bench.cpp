// Loading and saving a full job (4000 points, 4000 lines, 2000 curves) the way the File menu
// does it, next to a plain copy of the same bytes, which is the floor for any file command.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "files/qpfcmds.h"
#include "files/qpffile.h"
#include "store/store.h"

namespace platrix {
namespace {

namespace fs = std::filesystem;

// A scratch directory holding the full job as SAVE writes it.
class Job {
 public:
  Job() {
    std::string tmpl = (fs::temp_directory_path() / "platrix-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    dir_ = tmpl;
    Store store = FullStore();
    Put("JOB.LAY", WriteLay(store));
    Put("JOB.QPF", WriteQpf(store));
  }
  ~Job() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  static Store FullStore() {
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

 private:
  void Put(const std::string& name, const std::string& bytes) {
    std::ofstream out(Path(name), std::ios::binary);
    out << bytes;
  }

  fs::path dir_;
};

void SetBytes(benchmark::State& state, const Job& job) {
  const auto size = fs::file_size(job.Path("JOB.QPF")) + fs::file_size(job.Path("JOB.LAY"));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
  state.counters["file_kb"] = static_cast<double>(size) / 1024.0;
}

// LOAD without the screen: the store emptied, both files read and taken in.
void BM_LoadFullJob(benchmark::State& state) {
  Job job;
  Store store(kMaxPtsLimit);
  for (auto _ : state) {
    store.Reset();
    ReadLay(Job::Read(job.Path("JOB.LAY")), store, false);
    store.BuildPlotList();
    const QpfReadResult r = ReadQpf(Job::Read(job.Path("JOB.QPF")), store);
    benchmark::DoNotOptimize(r);
  }
  if (store.HighPt != kMaxPtsLimit || store.CurveList.NextCurve != 2001)
    state.SkipWithError("the job did not load whole");
  SetBytes(state, job);
}
BENCHMARK(BM_LoadFullJob)->Unit(benchmark::kMillisecond);

// SAVE without the screen: both files written, flushed to the disk and put in place.
void BM_SaveFullJob(benchmark::State& state) {
  Job job;
  Store store = Job::FullStore();
  for (auto _ : state) {
    const bool ok = ReplaceFiles(
        {{job.Path("OUT.LAY"), WriteLay(store)}, {job.Path("OUT.QPF"), WriteQpf(store)}});
    if (!ok) state.SkipWithError("save failed");
  }
  SetBytes(state, job);
}
BENCHMARK(BM_SaveFullJob)->Unit(benchmark::kMillisecond);

// The same bytes copied file to file; `synced` also flushes them to the disk as SAVE does.
void BM_CopyFullJob(benchmark::State& state) {
  Job job;
  const bool synced = state.range(0) != 0;
  for (auto _ : state) {
    for (const char* name : {"JOB.LAY", "JOB.QPF"}) {
      const std::string bytes = Job::Read(job.Path(name));
      const std::string to = job.Path(std::string("COPY-") + name);
      const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
      if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        state.SkipWithError("copy failed");
      if (synced) ::fsync(fd);
      ::close(fd);
    }
  }
  SetBytes(state, job);
}
BENCHMARK(BM_CopyFullJob)->Arg(0)->Arg(1)->ArgName("synced")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace platrix
