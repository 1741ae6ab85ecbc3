// The plan sheet of a full job (4000 points all labelled, 4000 lines with their bearings and
// distances, 2000 curves with their data) laid out and drawn to a PDF as plot writes it, next
// to a plain cairo drawing of the same lines and texts to a PDF of the same sheet in the same
// run, the floor of any drawing through cairo. The sheet reports its time as a multiple of the
// plain drawing's (vs_plain, processor time). Goals: under a second, within 3 times the plain
// drawing.
#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <cairo.h>

#include <string>

#include "cont/contourfiles.h"
#include "cont/contours.h"
#include "cont/surface.h"
#include "formats/dxfcontours.h"
#include "fulljob.h"
#include "plot/draw.h"
#include "plot/sheet.h"

namespace platrix {
namespace {

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

struct Fixture {
  Store store = bench::FullJob();
  SheetSettings settings;
  Fixture() {
    store.BuildPlotList();
    settings.sheet = "ANSI-E";
  }
};

const Fixture& Job() {
  static const Fixture f;
  return f;
}

// The same lines stroked one by one and the same texts set where the sheet sets them, with no
// layout, marks or arcs (cairo's own arc takes minutes over the radii of this job, which is why
// the sheet draws its arcs in pieces of its own).
std::string PlainDrawing(const Sheet& sheet) {
  std::string bytes;
  cairo_surface_t* s =
      cairo_pdf_surface_create_for_stream(Append, &bytes, sheet.width, sheet.height);
  cairo_t* cr = cairo_create(s);
  cairo_set_line_width(cr, 0.5);
  for (const SheetLine& l : sheet.job.lines) {
    cairo_move_to(cr, l.x1, l.y1);
    cairo_line_to(cr, l.x2, l.y2);
    cairo_stroke(cr);
  }
  cairo_select_font_face(cr, kSheetFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  for (const SheetText& t : sheet.job.texts) {
    cairo_set_font_size(cr, t.size);
    cairo_save(cr);
    cairo_move_to(cr, t.x, t.y);
    cairo_rotate(cr, t.angle);
    cairo_show_text(cr, t.text.c_str());
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  cairo_surface_finish(s);
  cairo_surface_destroy(s);
  return bytes;
}

void BM_PlotSheetPdf(benchmark::State& state) {
  const Fixture& f = Job();
  const Sheet reference = LayOutSheet(f.store, Settings{}, f.settings, FontTextWidth).sheet;
  // The floor, measured in the same run: the median of a few tries.
  double plain = 1e9;
  for (int i = 0; i < 5; ++i) {
    const double start = bench::CpuSeconds();
    benchmark::DoNotOptimize(PlainDrawing(reference));
    plain = std::min(plain, bench::CpuSeconds() - start);
  }
  double total = 0;
  size_t bytesOut = 0;
  for (auto _ : state) {
    const double start = bench::CpuSeconds();
    const SheetResult r = LayOutSheet(f.store, Settings{}, f.settings, FontTextWidth);
    std::string bytes;
    if (r.refusal != SheetRefusal::None || !RenderSheet(r.sheet, SheetFormat::Pdf, 150, bytes))
      state.SkipWithError("the sheet was not drawn");
    bytesOut = bytes.size();
    total += bench::CpuSeconds() - start;
  }
  if (state.iterations() == 0) return;
  const double each = total / static_cast<double>(state.iterations());
  state.counters["sheet_s"] = each;
  state.counters["plain_s"] = plain;
  state.counters["vs_plain"] = each / plain;
  state.counters["pdf_kb"] = static_cast<double>(bytesOut) / 1024.0;
  state.counters["texts"] =
      static_cast<double>(reference.job.texts.size() + reference.texts.size());
}
BENCHMARK(BM_PlotSheetPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same sheet with the contours of the job's surface every 5 ft (index every 25 ft) read
// back from cont's drawing: the scattered elevations make them as crooked as contours come,
// the hardest case for the label search along them.
void BM_PlotSheetWithContoursPdf(benchmark::State& state) {
  const Fixture& f = Job();
  static const std::vector<DxfContour> contours = [&f] {
    const Surface s = BuildSurface(f.store, SurfaceOptions{});
    ContourOptions o;
    o.interval = 5;
    return ReadDxfContours(ContourDrawing(s, TraceContours(s, o), DrawingOptions{})).contours;
  }();
  size_t vertices = 0, labels = 0;
  for (const DxfContour& c : contours) vertices += c.points.size();
  double total = 0;
  for (auto _ : state) {
    const double start = bench::CpuSeconds();
    const SheetResult r = LayOutSheet(f.store, Settings{}, f.settings, FontTextWidth, contours);
    std::string bytes;
    if (r.refusal != SheetRefusal::None || !RenderSheet(r.sheet, SheetFormat::Pdf, 150, bytes))
      state.SkipWithError("the sheet was not drawn");
    labels = r.sheet.job.texts.size();
    total += bench::CpuSeconds() - start;
  }
  if (state.iterations() == 0) return;
  state.counters["sheet_s"] = total / static_cast<double>(state.iterations());
  state.counters["contours"] = static_cast<double>(contours.size());
  state.counters["vertices"] = static_cast<double>(vertices);
  state.counters["texts"] = static_cast<double>(labels);
}
BENCHMARK(BM_PlotSheetWithContoursPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace platrix
