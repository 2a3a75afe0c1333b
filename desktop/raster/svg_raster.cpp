#include "raster/svg_raster.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "raster/figure_fonts.h"
#include "raster/svg_rewrite.h"

namespace ob::desktop {
namespace {

constexpr double kDotsPerInch = 96.0;
constexpr double kDefaultDocumentSide = 100.0;  // a document that states no size at all

// Text without a family or size of its own is set in DejaVu Sans at 12; the document's own
// attributes and style sheet come first.
constexpr const char* kDefaultTextStyle = ":root{font-family:\"DejaVu Sans\";font-size:12px}";

struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
struct SurfaceDestroy {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDestroy {
  void operator()(cairo_t* context) const { cairo_destroy(context); }
};
using Handle = std::unique_ptr<RsvgHandle, GObjectUnref>;
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDestroy>;
using Context = std::unique_ptr<cairo_t, ContextDestroy>;

Handle parse(std::string_view svg) {
  GError* error = nullptr;
  RsvgHandle* handle =
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
  if (error != nullptr) g_error_free(error);
  if (handle == nullptr) return nullptr;
  rsvg_handle_set_dpi(handle, kDotsPerInch);
  rsvg_handle_set_stylesheet(handle, reinterpret_cast<const guint8*>(kDefaultTextStyle),
                             std::strlen(kDefaultTextStyle), nullptr);
  return Handle(handle);
}

// The document's size in user units: its width and height, else its view box, else 100 x 100.
std::pair<double, double> document_size(RsvgHandle* handle) {
  double width = 0.0;
  double height = 0.0;
  if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height)) return {width, height};
  gboolean has_width = FALSE;
  gboolean has_height = FALSE;
  gboolean has_view_box = FALSE;
  RsvgLength length_w;
  RsvgLength length_h;
  RsvgRectangle view_box;
  rsvg_handle_get_intrinsic_dimensions(handle, &has_width, &length_w, &has_height, &length_h, &has_view_box,
                                       &view_box);
  if (has_view_box) return {view_box.width, view_box.height};
  return {kDefaultDocumentSide, kDefaultDocumentSide};
}

// Cairo's pixels are premultiplied 32-bit words, alpha in the top byte: each becomes straight
// R, G, B, A bytes in place. Most of a figure is transparent ground, whose words are 0 and
// whose bytes are therefore already right.
void make_straight_rgba(std::vector<std::uint8_t>& pixels) {
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    std::uint32_t word = 0;
    std::memcpy(&word, &pixels[i], 4);
    if (word == 0) continue;
    const auto alpha = static_cast<std::uint8_t>(word >> 24);
    pixels[i] = unpremultiplied(static_cast<std::uint8_t>(word >> 16), alpha);
    pixels[i + 1] = unpremultiplied(static_cast<std::uint8_t>(word >> 8), alpha);
    pixels[i + 2] = unpremultiplied(static_cast<std::uint8_t>(word), alpha);
    pixels[i + 3] = alpha;
  }
}

// The document drawn at `scale` about the origin into the image's transparent buffer, which
// cairo uses in place: a 32-bit row is exactly width x 4 bytes.
bool render_into(RsvgHandle* handle, RasterImage& image, std::pair<double, double> size, float scale) {
  const Surface surface(cairo_image_surface_create_for_data(
      image.pixels.data(), CAIRO_FORMAT_ARGB32, static_cast<int>(image.width), static_cast<int>(image.height),
      static_cast<int>(image.width) * 4));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return false;
  const Context context(cairo_create(surface.get()));
  cairo_scale(context.get(), scale, scale);
  const RsvgRectangle viewport{0.0, 0.0, size.first, size.second};
  GError* error = nullptr;
  const bool rendered = rsvg_handle_render_document(handle, context.get(), &viewport, &error);
  if (error != nullptr) g_error_free(error);
  cairo_surface_flush(surface.get());
  return rendered;
}

}  // namespace

std::uint32_t raster_side(double units, float scale) {
  const float scaled = std::ceil(static_cast<float>(units) * scale);
  std::uint32_t side = 0;
  if (scaled >= static_cast<float>(std::numeric_limits<std::uint32_t>::max())) {
    side = std::numeric_limits<std::uint32_t>::max();
  } else if (scaled > 0.0f) {  // negative and not-a-number sizes give 0
    side = static_cast<std::uint32_t>(scaled);
  }
  return std::clamp<std::uint32_t>(side, 1, kMaxRasterSide);
}

std::uint8_t unpremultiplied(std::uint8_t channel, std::uint8_t alpha) {
  if (alpha == 255) return channel;
  if (alpha == 0) return 0;
  const double straight = channel / (alpha / 255.0) + 0.5;
  return static_cast<std::uint8_t>(std::clamp(straight, 0.0, 255.0));
}

std::optional<RasterImage> rasterize_svg(std::string_view svg, bool dark, float scale) {
  if (svg.empty()) return std::nullopt;
  std::string text = rewrite_svg_geometry(svg);
  if (dark) text = dark_figure_colours(std::move(text));
  use_figure_fonts();
  const Handle handle = parse(text);
  if (!handle) return std::nullopt;
  const auto [document_width, document_height] = document_size(handle.get());
  const std::uint32_t width = raster_side(document_width, scale);
  const std::uint32_t height = raster_side(document_height, scale);
  RasterImage image;
  image.width = width;
  image.height = height;
  image.pixels.resize(static_cast<std::size_t>(width) * height * 4);
  if (!render_into(handle.get(), image, {document_width, document_height}, scale)) return std::nullopt;
  make_straight_rgba(image.pixels);
  return image;
}

}  // namespace ob::desktop
