// cont's surface and contours on synthetic terrain: rolling ground sampled at scattered
// shots. The library's bare Delaunay triangulation of the same shots is measured beside the
// whole surface build (duplicates, breakline checks, triangulation, trimming, figures) as its
// reference; contouring is measured on its own, and for a job at the store's capacity.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "cont/contours.h"
#include "cont/surface.h"
#include "cont/triangulation.h"
#include "fulljob.h"

namespace platrix {
namespace {

std::vector<SurfaceVertex> Terrain(int count) {
  std::vector<SurfaceVertex> shots;
  shots.reserve(static_cast<size_t>(count));
  uint32_t state = 2027;
  auto next = [&] {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) / static_cast<double>(1u << 24);
  };
  const double side = 10.0 * std::sqrt(static_cast<double>(count));  // about one shot per 100 sq ft
  for (int i = 0; i < count; ++i) {
    const double x = next() * side, y = next() * side;
    const double z = 500 + 20 * std::sin(x / 150) * std::cos(y / 210) + 0.01 * x;
    shots.push_back({x + 100000, y + 100000, std::round(z * 1000) / 1000, i + 1});
  }
  return shots;
}

void BareTriangulation(benchmark::State& state) {
  const std::vector<SurfaceVertex> shots = Terrain(static_cast<int>(state.range(0)));
  std::vector<PlanPoint> plan;
  for (const SurfaceVertex& v : shots) plan.push_back({v.x, v.y});
  for (auto _ : state) benchmark::DoNotOptimize(BareDelaunayTriangles(plan));
}
BENCHMARK(BareTriangulation)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void SurfaceBuild(benchmark::State& state) {
  const std::vector<SurfaceVertex> shots = Terrain(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(BuildSurfaceFromShots(shots, {}).triangles.size());
}
BENCHMARK(SurfaceBuild)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Contouring at a 1 ft interval: about 40 levels over the ground's relief.
void Contouring(benchmark::State& state) {
  const Surface s = BuildSurfaceFromShots(Terrain(static_cast<int>(state.range(0))), {});
  for (auto _ : state) benchmark::DoNotOptimize(TraceContours(s, {}).size());
  state.SetComplexityN(static_cast<int64_t>(s.triangles.size()));
}
BENCHMARK(Contouring)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// A job at the store's capacity, from its store to its contours, as the screen does it.
void FullJobContours(benchmark::State& state) {
  const Store job = bench::FullJob();
  ContourOptions o;
  o.interval = 5;
  for (auto _ : state) benchmark::DoNotOptimize(TraceContours(BuildSurface(job, {}), o).size());
}
BENCHMARK(FullJobContours)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace platrix
