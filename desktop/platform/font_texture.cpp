/*
 * Gives the font atlas a texture made here instead of the OpenGL backend's own. The backend is set
 * up against a throwaway atlas; each upload then builds a texture and hands its name to the atlas.
 */
#include "platform/font_texture.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>

#include "imgui_impl_opengl3.h"
#include "platform/frame_digest.h"

namespace ob::desktop {

void prepare_renderer() {
  ImGuiIO& io = ImGui::GetIO();
  ImFontAtlas* const fonts = io.Fonts;
  static ImFontAtlas stand_in;  // the toolkit's small default font: baked and converted in no time
  io.Fonts = &stand_in;
  ImGui_ImplOpenGL3_CreateDeviceObjects();
  ImGui_ImplOpenGL3_DestroyFontsTexture();
  io.Fonts = fonts;
}

void FontTexture::upload(ImFontAtlas& atlas) {
  GLuint texture = texture_;
  if (texture != 0) glDeleteTextures(1, &texture);
  unsigned char* pixels = nullptr;
  int width = 0;
  int height = 0;
  GLint previous = 0;
  // Read after the delete, which unbinds a bound texture, so the binding restored below is never
  // the deleted name.
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Rows are packed: at the default alignment of 4, one-byte rows 510 wide would be read as 512
  // bytes apart.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  if (one_channel_) {
    atlas.GetTexDataAsAlpha8(&pixels, &width, &height);
    const GLint white_with_coverage[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, white_with_coverage);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
  } else {
    atlas.GetTexDataAsRGBA32(&pixels, &width, &height);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  }
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
  // The card holds the glyphs now; a later bake makes the pixels again.
  atlas.ClearTexData();
  texture_ = texture;
  note_texture_upload();
  atlas.SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(texture)));
}

}  // namespace ob::desktop
