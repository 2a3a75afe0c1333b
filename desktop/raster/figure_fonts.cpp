#include "raster/figure_fonts.h"

#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <string_view>

#include "embedded/font_mono_ttf.h"
#include "embedded/font_sans_bold_ttf.h"
#include "embedded/font_sans_ttf.h"

namespace ob::desktop {
namespace {

// Generic names and the fallback for families that name no face of the set. No <dir> and no
// <include>: the configuration never reads the system's fonts or settings.
constexpr const char* kFontRules = R"(<?xml version="1.0"?>
<fontconfig>
  <alias binding="same"><family>serif</family><prefer><family>DejaVu Sans</family></prefer></alias>
  <alias binding="same"><family>sans-serif</family><prefer><family>DejaVu Sans</family></prefer></alias>
  <alias binding="same"><family>monospace</family><prefer><family>DejaVu Sans Mono</family></prefer></alias>
  <match target="pattern"><edit name="family" mode="append_last"><string>DejaVu Sans</string></edit></match>
</fontconfig>
)";

// fontconfig and the text shaper read faces from files: each embedded face becomes an
// anonymous in-memory file that lives as long as the process, named through /proc.
bool add_embedded_face(FcConfig* config, const char* name, std::string_view bytes) {
  const int fd = memfd_create(name, MFD_CLOEXEC);
  if (fd < 0) return false;
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
    if (n <= 0) {
      close(fd);
      return false;
    }
    written += static_cast<std::size_t>(n);
  }
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  return FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path.c_str())) == FcTrue;
}

FcConfig* build_config() {
  FcConfig* config = FcConfigCreate();
  FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kFontRules), FcTrue);
  FcConfigBuildFonts(config);  // an empty system set: there are no font folders
  add_embedded_face(config, "DejaVuSans.ttf", font_sans_ttf());
  add_embedded_face(config, "DejaVuSans-Bold.ttf", font_sans_bold_ttf());
  add_embedded_face(config, "DejaVuSansMono.ttf", font_mono_ttf());
  return config;
}

}  // namespace

FcConfig* figure_font_config() {
  static FcConfig* const config = build_config();
  return config;
}

void use_figure_fonts() {
  // Font maps are not shared between threads: each thread gets its own over the one
  // configuration, and the text library drops it when the thread ends.
  thread_local const bool installed = [] {
    PangoFontMap* map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), figure_font_config());
    pango_cairo_font_map_set_default(PANGO_CAIRO_FONT_MAP(map));
    g_object_unref(map);
    return true;
  }();
  (void)installed;
}

}  // namespace ob::desktop
