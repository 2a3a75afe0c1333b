#pragma once
// Figure pictures on the graphics side: each rasterised figure of an accepted result becomes a
// GUI texture, made and freed on the window's thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "imgui.h"
#include "raster/figure_item.h"

namespace ob::desktop {

// A texture that lives as long as this object.
class FigureTexture {
 public:
  FigureTexture(ImTextureID id, std::uint32_t width, std::uint32_t height)
      : id_(id), width_(width), height_(height) {}
  virtual ~FigureTexture() = default;
  FigureTexture(const FigureTexture&) = delete;
  FigureTexture& operator=(const FigureTexture&) = delete;

  ImTextureID id() const { return id_; }
  std::uint32_t width() const { return width_; }
  std::uint32_t height() const { return height_; }

 private:
  ImTextureID id_;
  std::uint32_t width_;
  std::uint32_t height_;
};

// Makes the texture of a picture; null when it cannot.
using TextureMaker = std::function<std::unique_ptr<FigureTexture>(const RasterImage& image)>;

// An OpenGL texture of the straight-alpha pixels (the renderer blends with straight alpha),
// filtered linearly both ways, clamped at the edges, with the picture's halved levels for
// drawing it smaller (raster/halved_levels.h). Needs the window's current context.
std::unique_ptr<FigureTexture> make_gl_texture(const RasterImage& image);

}  // namespace ob::desktop
