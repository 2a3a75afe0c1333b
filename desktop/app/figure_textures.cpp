/*
 * Uploads a picture and its halved copies as one mipmapped OpenGL texture, and wraps the name in
 * an object that deletes it. The context must be current both when the texture is made and when
 * its owner is destroyed. The caller's 2D texture binding is saved first and put back at the end,
 * so an upload between other drawing leaves it unchanged.
 */
#include "app/figure_textures.h"

#include <GL/gl.h>

#include <cstdint>
#include <vector>

#include "platform/frame_digest.h"
#include "raster/halved_levels.h"

namespace ob::desktop {
namespace {

class GlTexture final : public FigureTexture {
 public:
  GlTexture(GLuint name, std::uint32_t width, std::uint32_t height)
      : FigureTexture(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(name)), width, height),
        name_(name) {}
  ~GlTexture() override { glDeleteTextures(1, &name_); }

 private:
  GLuint name_;
};

void upload_level(GLint level, const RasterImage& picture) {
  glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA, static_cast<GLsizei>(picture.width),
               static_cast<GLsizei>(picture.height), 0, GL_RGBA, GL_UNSIGNED_BYTE, picture.pixels.data());
}

}  // namespace

std::unique_ptr<FigureTexture> make_gl_texture(const RasterImage& image) {
  GLuint name = 0;
  glGenTextures(1, &name);
  // The name stays 0 when none could be generated, and the caller gets null.
  if (name == 0) return nullptr;
  GLint previous = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  glBindTexture(GL_TEXTURE_2D, name);
  const std::vector<RasterImage> halves = halved_levels(image);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // The highest level must match what is uploaded: three halves give levels 0 to 3. Left at its
  // default, the limit could expect further levels, and the texture would be incomplete under the
  // mipmap filter.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(halves.size()));
  // Four-byte pixels make every row a multiple of four, so this alignment reads tightly packed
  // rows without padding.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  upload_level(0, image);
  for (std::size_t level = 0; level < halves.size(); ++level)
    upload_level(static_cast<GLint>(level + 1), halves[level]);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
  note_texture_upload();
  return std::make_unique<GlTexture>(name, image.width, image.height);
}

}  // namespace ob::desktop
