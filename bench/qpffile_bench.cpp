// Loading and saving a full job (4000 points, 4000 lines, 2000 curves) the way the File menu
// does it, next to a real copy of the same bytes (as cp makes it), which is the floor for any
// file command: each benchmark reports its processor time as a multiple of the copy's
// (cpu_vs_copy; processor time, since the wall clock of a disk shared with other work is too
// noisy for a ratio). Goals: load and the processor part of save within 10 times the copy; save
// with its fsyncs (the Time column) under 10 ms.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/jobio.h"
#include "core/store.h"
#include "formats/jobfile.h"
#include "fulljob.h"

namespace platrix {
namespace {

namespace fs = std::filesystem;

// A scratch directory holding the full job as SAVE writes it.
class Job {
 public:
  Job() {
    Store store = FullStore();
    Put("JOB.LAY", WriteLay(store));
    Put("JOB.QPF", WriteQpf(store));
  }

  std::string Path(const std::string& name) const { return dir_.Path(name); }

  // The whole file, read as a program reads a file: in blocks, not a character at a time.
  static std::string Read(const std::string& path) {
    std::string bytes;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return bytes;
    char block[64 * 1024];
    for (ssize_t n; (n = ::read(fd, block, sizeof block)) > 0;)
      bytes.append(block, static_cast<size_t>(n));
    ::close(fd);
    return bytes;
  }

  static Store FullStore() { return bench::FullJob(); }

 private:
  void Put(const std::string& name, const std::string& bytes) {
    std::ofstream out(Path(name), std::ios::binary);
    out << bytes;
  }

  bench::ScratchDir dir_;
};

// Copies a file as cp does: copy_file_range where the file system has it, else 64 KiB reads and
// writes; synced also flushes the copy to the disk.
bool CopyFile(const std::string& from, const std::string& to, bool synced) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  bool ok = in >= 0 && out >= 0;
  struct stat st {};
  ok = ok && ::fstat(in, &st) == 0;
  off_t left = ok ? st.st_size : 0;
  bool ranged = true;
  while (ok && left > 0) {
    ssize_t n =
        ranged ? ::copy_file_range(in, nullptr, out, nullptr, static_cast<size_t>(left), 0) : -1;
    if (n < 0 && ranged) {
      ranged = false;  // not on this file system: plain blocks from here on
      continue;
    }
    if (!ranged) {
      char block[64 * 1024];
      n = ::read(in, block, sizeof block);
      ok = n > 0 && ::write(out, block, static_cast<size_t>(n)) == n;
    }
    ok = ok && n > 0;
    left -= n;
  }
  if (ok && synced) ok = ::fsync(out) == 0;
  if (in >= 0) ::close(in);
  if (out >= 0) ok = ::close(out) == 0 && ok;
  return ok;
}

// Processor seconds a copy of both files takes, unsynced: the median of a number of tries, so
// that one slow try does not flatter the program.
double CopySeconds(const Job& job) {
  std::vector<double> tries;
  for (int i = 0; i < 51; ++i) {
    const double start = bench::CpuSeconds();
    for (const char* name : {"JOB.LAY", "JOB.QPF"})
      CopyFile(job.Path(name), job.Path(std::string("REF-") + name), false);
    tries.push_back(bench::CpuSeconds() - start);
  }
  std::nth_element(tries.begin(), tries.begin() + 25, tries.end());
  return tries[25];
}

// The bytes handled, and the processor time of one iteration as a multiple of the copy's.
void Report(benchmark::State& state, const Job& job, double seconds) {
  const auto size = fs::file_size(job.Path("JOB.QPF")) + fs::file_size(job.Path("JOB.LAY"));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
  state.counters["file_kb"] = static_cast<double>(size) / 1024.0;
  if (state.iterations() > 0)
    state.counters["cpu_vs_copy"] =
        seconds / static_cast<double>(state.iterations()) / CopySeconds(job);
}

// LOAD without the screen: the store emptied, both files read and taken in.
void BM_LoadFullJob(benchmark::State& state) {
  Job job;
  Store store(kMaxPtsLimit);
  const double seconds = bench::Timed(state, [&] {
    store.Reset();
    ReadLay(Job::Read(job.Path("JOB.LAY")), store, false);
    store.BuildPlotList();
    const QpfReadResult r = ReadQpf(Job::Read(job.Path("JOB.QPF")), store);
    benchmark::DoNotOptimize(r);
  });
  if (store.HighPt != kMaxPtsLimit || store.CurveList.NextCurve != 2001)
    state.SkipWithError("the job did not load whole");
  Report(state, job, seconds);
}
BENCHMARK(BM_LoadFullJob)->Unit(benchmark::kMillisecond);

// SAVE without the screen: both files written, flushed to the disk and put in place.
void BM_SaveFullJob(benchmark::State& state) {
  Job job;
  Store store = Job::FullStore();
  bool ok = true;
  const double seconds = bench::Timed(state, [&] {
    ok = ReplaceFiles(
             {{job.Path("OUT.LAY"), WriteLay(store)}, {job.Path("OUT.QPF"), WriteQpf(store)}}) &&
         ok;
  });
  if (!ok) state.SkipWithError("save failed");
  Report(state, job, seconds);
}
BENCHMARK(BM_SaveFullJob)->Unit(benchmark::kMillisecond);

// The CPU part of SAVE: the two files' bytes made, nothing written.
void BM_FormatFullJob(benchmark::State& state) {
  Job job;
  Store store = Job::FullStore();
  const double seconds = bench::Timed(state, [&] {
    std::string lay = WriteLay(store), qpf = WriteQpf(store);
    benchmark::DoNotOptimize(lay);
    benchmark::DoNotOptimize(qpf);
  });
  Report(state, job, seconds);
}
BENCHMARK(BM_FormatFullJob)->Unit(benchmark::kMillisecond);

// The reference itself, copied file to file; `synced` also flushes the copies to the disk as SAVE
// does.
void BM_CopyFullJob(benchmark::State& state) {
  Job job;
  const bool synced = state.range(0) != 0;
  bool ok = true;
  const double seconds = bench::Timed(state, [&] {
    for (const char* name : {"JOB.LAY", "JOB.QPF"})
      ok = CopyFile(job.Path(name), job.Path(std::string("COPY-") + name), synced) && ok;
  });
  if (!ok) state.SkipWithError("copy failed");
  Report(state, job, seconds);
}
BENCHMARK(BM_CopyFullJob)->Arg(0)->Arg(1)->ArgName("synced")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace platrix
