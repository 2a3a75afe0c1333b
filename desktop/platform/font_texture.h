#pragma once
// The font atlas's texture on the graphics card. With an OpenGL 3.3 context it holds one byte a
// texel, read as white with the glyph's coverage for alpha: a quarter of the renderer's own
// four-byte texture, and no conversion to make it.

#include "imgui.h"

namespace ob::desktop {

// Sets up the renderer's other device objects with a stand-in font texture, so that the
// renderer never converts the real atlas to four bytes a texel. Call once, after the renderer
// is initialised and before its first frame.
void prepare_renderer();

// The texture of one atlas. `one_channel` when the context is OpenGL 3.3 or newer (texture
// swizzles); else four bytes a texel.
class FontTexture {
 public:
  explicit FontTexture(bool one_channel) : one_channel_(one_channel) {}
  // Uploads the baked atlas, replacing the texture of an earlier bake, and makes it the atlas's.
  void upload(ImFontAtlas& atlas);

 private:
  bool one_channel_;
  unsigned texture_ = 0;
};

}  // namespace ob::desktop
