#include "plot/draw.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace platrix {
namespace {

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

void Colour(cairo_t* cr, unsigned rgb) {
  cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                       (rgb & 0xFF) / 255.0);
}

void Font(cairo_t* cr, double size, bool bold) {
  cairo_select_font_face(cr, kSheetFont, CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}

void Pen(cairo_t* cr, double width, unsigned colour, const std::vector<double>& dashes) {
  cairo_set_line_width(cr, width);
  Colour(cr, colour);
  cairo_set_dash(cr, dashes.empty() ? nullptr : dashes.data(), static_cast<int>(dashes.size()), 0);
}

void Line(cairo_t* cr, const SheetLine& l) {
  Pen(cr, l.width, l.colour, l.dashes);
  cairo_move_to(cr, l.x1, l.y1);
  cairo_line_to(cr, l.x2, l.y2);
  cairo_stroke(cr);
}

void Text(cairo_t* cr, const SheetText& t) {
  if (t.text.empty()) return;
  Font(cr, t.size, t.bold);
  Colour(cr, t.colour);
  cairo_save(cr);
  cairo_move_to(cr, t.x, t.y);
  if (t.angle != 0) cairo_rotate(cr, t.angle);
  cairo_show_text(cr, t.text.c_str());
  cairo_restore(cr);
}

void Mark(cairo_t* cr, const SheetMark& m) {
  const double r = m.size;
  Pen(cr, 0.5, m.colour, {});
  cairo_new_path(cr);
  switch (m.symbol) {
    case 2:
    case 7:
      cairo_move_to(cr, m.x - r, m.y);
      cairo_line_to(cr, m.x + r, m.y);
      cairo_move_to(cr, m.x, m.y - r);
      cairo_line_to(cr, m.x, m.y + r);
      if (m.symbol == 7) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, m.x, m.y, r * 0.7, 0, 2 * M_PI);
      }
      break;
    case 3:
      cairo_rectangle(cr, m.x - r * 0.8, m.y - r * 0.8, r * 1.6, r * 1.6);
      break;
    case 4:
      cairo_move_to(cr, m.x, m.y - r);
      cairo_line_to(cr, m.x + r * 0.87, m.y + r * 0.5);
      cairo_line_to(cr, m.x - r * 0.87, m.y + r * 0.5);
      cairo_close_path(cr);
      break;
    case 5:
      cairo_move_to(cr, m.x, m.y - r);
      cairo_line_to(cr, m.x + r, m.y);
      cairo_line_to(cr, m.x, m.y + r);
      cairo_line_to(cr, m.x - r, m.y);
      cairo_close_path(cr);
      break;
    case 6:
      cairo_arc(cr, m.x, m.y, r * 0.5, 0, 2 * M_PI);
      cairo_fill(cr);
      return;
    default:
      cairo_arc(cr, m.x, m.y, r * 0.8, 0, 2 * M_PI);
      break;
  }
  cairo_stroke(cr);
}

// An arc as cubic Bezier pieces, as many as keep each within kArcTolerance points of the
// circle: cairo's own arc finds its piece count from the radius alone, which for the radius of
// a long flat curve on a small-scale sheet runs to thousands of pieces.
void ArcPath(cairo_t* cr, const SheetArc& a) {
  constexpr double kArcTolerance = 0.02;
  double sweep = a.to - a.from;
  if (a.clockwise) {
    while (sweep < 0) sweep += 2 * M_PI;
  } else {
    while (sweep > 0) sweep -= 2 * M_PI;
  }
  // A quarter circle as one Bezier strays 2.7e-4 of the radius; a piece of a fraction f of a
  // quarter strays f^6 as much.
  const double quarterError = 2.7e-4 * std::max(a.radius, 1e-9);
  const double fraction = std::min(1.0, std::pow(kArcTolerance / quarterError, 1.0 / 6));
  const int pieces =
      std::clamp(static_cast<int>(std::ceil(std::abs(sweep) / (M_PI / 2) / fraction)), 1, 4096);
  const double step = sweep / pieces;
  const double k = 4.0 / 3.0 * std::tan(step / 4) * a.radius;
  double t = a.from;
  cairo_move_to(cr, a.cx + a.radius * std::cos(t), a.cy + a.radius * std::sin(t));
  for (int i = 0; i < pieces; ++i) {
    const double c0 = std::cos(t), s0 = std::sin(t);
    const double c1 = std::cos(t + step), s1 = std::sin(t + step);
    cairo_curve_to(cr, a.cx + a.radius * c0 - k * s0, a.cy + a.radius * s0 + k * c0,
                   a.cx + a.radius * c1 + k * s1, a.cy + a.radius * s1 - k * c1,
                   a.cx + a.radius * c1, a.cy + a.radius * s1);
    t += step;
  }
}

void Paint(cairo_t* cr, const Sheet& sheet) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (const SheetLine& l : sheet.lines) Line(cr, l);

  cairo_save(cr);
  cairo_rectangle(cr, sheet.drawing.left, sheet.drawing.top, sheet.drawing.Width(),
                  sheet.drawing.Height());
  cairo_clip(cr);
  for (const SheetPath& p : sheet.job.contours) {
    if (p.xy.size() < 4) continue;
    Pen(cr, p.width, p.colour, {});
    cairo_move_to(cr, p.xy[0], p.xy[1]);
    for (size_t i = 2; i + 1 < p.xy.size(); i += 2) cairo_line_to(cr, p.xy[i], p.xy[i + 1]);
    cairo_stroke(cr);
  }
  for (const SheetLine& l : sheet.job.lines) Line(cr, l);
  for (const SheetArc& a : sheet.job.arcs) {
    Pen(cr, a.width, a.colour, a.dashes);
    cairo_new_path(cr);
    ArcPath(cr, a);
    cairo_stroke(cr);
  }
  for (const SheetMark& m : sheet.job.marks) Mark(cr, m);
  for (const SheetText& t : sheet.job.texts) Text(cr, t);
  cairo_restore(cr);

  cairo_set_source_rgb(cr, 0, 0, 0);
  for (const SheetFill& f : sheet.fills) {
    if (f.xy.size() < 6) continue;
    cairo_move_to(cr, f.xy[0], f.xy[1]);
    for (size_t i = 2; i + 1 < f.xy.size(); i += 2) cairo_line_to(cr, f.xy[i], f.xy[i + 1]);
    cairo_close_path(cr);
    cairo_fill(cr);
  }
  for (size_t i = 0; i < sheet.frames.size(); ++i) {
    const Box& b = sheet.frames[i];
    Pen(cr, i == 0 ? 1.2 : 0.5, 0, {});
    cairo_rectangle(cr, b.left, b.top, b.Width(), b.Height());
    cairo_stroke(cr);
  }
  for (const SheetText& t : sheet.texts) Text(cr, t);
}

struct SurfaceFree {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextFree {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};

}  // namespace

namespace {

// The context texts are measured on, kept for the run; at the end it goes, and with it what
// cairo and fontconfig keep for the whole process, so that nothing is left allocated.
struct Measure {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(surface);
  ~Measure() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    cairo_debug_reset_static_data();
    FcFini();
  }
};

}  // namespace

double FontTextWidth(std::string_view text, double size) {
  static Measure measure;
  cairo_t* cr = measure.cr;
  Font(cr, size, false);
  cairo_text_extents_t e;
  const std::string s(text);
  cairo_text_extents(cr, s.c_str(), &e);
  return e.x_advance;
}

bool RenderSheet(const Sheet& sheet, SheetFormat format, double dpi, std::string& bytes) {
  bytes.clear();
  std::unique_ptr<cairo_surface_t, SurfaceFree> surface;
  double zoom = 1;
  switch (format) {
    case SheetFormat::Pdf:
      surface.reset(cairo_pdf_surface_create_for_stream(Append, &bytes, sheet.width, sheet.height));
      break;
    case SheetFormat::Svg:
      surface.reset(cairo_svg_surface_create_for_stream(Append, &bytes, sheet.width, sheet.height));
      if (cairo_surface_status(surface.get()) == CAIRO_STATUS_SUCCESS)
        cairo_svg_surface_set_document_unit(surface.get(), CAIRO_SVG_UNIT_PT);
      break;
    case SheetFormat::Png: {
      zoom = dpi / kPointsPerInch;
      const int w = static_cast<int>(std::lround(sheet.width * zoom));
      const int h = static_cast<int>(std::lround(sheet.height * zoom));
      if (w <= 0 || h <= 0 || w > 32767 || h > 32767) return false;
      surface.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h));
      break;
    }
  }
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return false;
  {
    std::unique_ptr<cairo_t, ContextFree> cr(cairo_create(surface.get()));
    if (format == SheetFormat::Png) {
      cairo_set_source_rgb(cr.get(), 1, 1, 1);
      cairo_paint(cr.get());
      cairo_scale(cr.get(), zoom, zoom);
    }
    Paint(cr.get(), sheet);
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return false;
  }
  if (format == SheetFormat::Png) {
    if (cairo_surface_write_to_png_stream(surface.get(), Append, &bytes) != CAIRO_STATUS_SUCCESS)
      return false;
  } else {
    cairo_surface_finish(surface.get());
  }
  return cairo_surface_status(surface.get()) == CAIRO_STATUS_SUCCESS && !bytes.empty();
}

}  // namespace platrix

namespace platrix {

std::vector<uint8_t> SheetPixels(const Sheet& sheet, int width, int height, double zoom,
                                 double centreX, double centreY) {
  std::vector<uint8_t> out(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  std::unique_ptr<cairo_surface_t, SurfaceFree> surface(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return out;
  {
    std::unique_ptr<cairo_t, ContextFree> cr(cairo_create(surface.get()));
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
    const double fit = std::min(width / sheet.width, height / sheet.height) * zoom;
    cairo_translate(cr.get(), width / 2.0, height / 2.0);
    cairo_scale(cr.get(), fit, fit);
    cairo_translate(cr.get(), -centreX, -centreY);
    Paint(cr.get(), sheet);
  }
  cairo_surface_flush(surface.get());
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint32_t px = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
      const int grey = (((px >> 16) & 0xFF) + ((px >> 8) & 0xFF) + (px & 0xFF)) / 3;
      out[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
          grey < 160 ? 15 : 0;
    }
  return out;
}

}  // namespace platrix
