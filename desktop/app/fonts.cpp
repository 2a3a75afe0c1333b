#include "app/fonts.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>

#include "embedded/engine_pack_json.h"
#include "embedded/font_mono_ttf.h"
#include "embedded/font_sans_bold_ttf.h"
#include "embedded/font_sans_ttf.h"
#include "embedded/font_serif_bold_ttf.h"
#include "embedded/font_serif_italic_ttf.h"
#include "embedded/font_serif_ttf.h"
#include "embedded/model_document_json.h"
#include "embedded/model_index_json.h"
#include "imgui.h"
#include "stb_truetype.h"

namespace ob::desktop {
namespace {

// Baking every glyph of the faces would take a large part of a second at start-up, so the faces
// are baked for Latin-1, Greek, the symbols engineers type and the pages show, and every
// character of the built-in documents.
constexpr ImWchar kBaseRanges[] = {0x0020, 0x00FF, 0x0391, 0x03C9, 0x2070, 0x209F, 0};
constexpr const char* kBaseSymbols =
    "\u2013\u2014\u2018\u2019\u201C\u201D\u2022\u2026\u2032\u2033"  // dashes, quotes, bullet, ellipsis,
                                                                    // primes
    "\u2190\u2191\u2192\u2193\u21D2"                                // arrows
    "\u2202\u2206\u2207\u2211\u2212\u221A\u221E\u222B\u2248\u2260\u2264\u2265"  // operators
    "\u00B7\u00D7\u00F7\u2600\u263E";                                           // dots, times, sun and moon

const ImVector<ImWchar>& glyph_ranges() {
  static const ImVector<ImWchar>& ranges = *[] {
    ImFontGlyphRangesBuilder builder;
    builder.AddRanges(kBaseRanges);
    builder.AddText(kBaseSymbols);
    for (std::string_view text : {engine_pack_json(), model_document_json(), model_index_json()}) {
      builder.AddText(text.data(), text.data() + text.size());
    }
    auto* built = new ImVector<ImWchar>();  // never freed: every context's atlas refers to it
    builder.BuildRanges(built);
    return built;
  }();
  return ranges;
}

enum class Face { Sans, Bold, Mono, Serif, SerifItalic, SerifBold };

std::string_view face_data(Face face) {
  switch (face) {
    case Face::Sans: return font_sans_ttf();
    case Face::Bold: return font_sans_bold_ttf();
    case Face::Mono: return font_mono_ttf();
    case Face::Serif: return font_serif_ttf();
    case Face::SerifItalic: return font_serif_italic_ttf();
    case Face::SerifBold: return font_serif_bold_ttf();
  }
  return {};
}

// The faces of a family, in the order they are tried for a glyph.
std::vector<Face> family_faces(FontFamily family) {
  switch (family) {
    case FontFamily::Proportional: return {Face::Sans};
    case FontFamily::Monospace: return {Face::Mono, Face::Sans};
    case FontFamily::Bold: return {Face::Bold, Face::Sans};
    case FontFamily::Math: return {Face::Serif, Face::Sans};
    case FontFamily::MathItalic: return {Face::SerifItalic, Face::Serif, Face::Sans};
    case FontFamily::MathBold: return {Face::SerifBold, Face::Serif, Face::Sans};
  }
  return {};
}

struct Baked {
  FontFamily family;
  float em;
};

// Every size a page draws; the body text comes first, so it is the toolkit's default font.
constexpr Baked kBakedSizes[] = {
    {FontFamily::Proportional, kBodyEm},
    {FontFamily::Proportional, kButtonEm},
    {FontFamily::Proportional, kSmallEm},
    {FontFamily::Proportional, 13.5f},  // model browser
    {FontFamily::Proportional, 16.0f},  // output units
    {FontFamily::Proportional, kFormulaTextEm},  // formulas as text, prose inside formulas
    {FontFamily::Proportional, kFormulaScriptEm},
    {FontFamily::Monospace, kMonospaceEm},
    {FontFamily::Monospace, 17.0f},  // output names
    {FontFamily::Bold, 11.5f},       // section headings, overlines
    {FontFamily::Bold, kButtonEm},   // the Compute button
    {FontFamily::Bold, kBodyEm},
    {FontFamily::Bold, 15.0f},  // topic and figure titles
    {FontFamily::Bold, 17.0f},  // card headings, answer headline
    {FontFamily::Bold, 19.0f},  // product name, output values
    {FontFamily::Bold, kHeadingEm},
    {FontFamily::Bold, 24.0f},  // page title
    {FontFamily::Bold, 26.0f},  // overview title
    {FontFamily::Math, 21.0f},  // formulas
    {FontFamily::Math, 15.5f},  // conditions
    {FontFamily::MathItalic, 21.0f},
    {FontFamily::MathItalic, 15.5f},
    {FontFamily::MathBold, 21.0f},
    {FontFamily::MathBold, 15.5f},
};

ImFont* add_family(ImFontAtlas& atlas, FontFamily family, float em) {
  ImFont* font = nullptr;
  bool merge = false;
  for (Face face : family_faces(family)) {
    std::string_view data = face_data(face);
    ImFontConfig config;
    config.FontDataOwnedByAtlas = false;  // the faces live in the program's read-only data
    config.MergeMode = merge;
    config.OversampleH = 2;
    config.OversampleV = 1;
    ImFont* added = atlas.AddFontFromMemoryTTF(const_cast<char*>(data.data()), static_cast<int>(data.size()),
                                               line_height_for_em(data, em), &config, glyph_ranges().Data);
    if (!merge) font = added;
    merge = true;
  }
  return font;
}

// The sets of the live contexts, by atlas; kept reachable until the process ends.
std::mutex sets_mutex;
std::map<const ImFontAtlas*, std::unique_ptr<FontSet>>& font_sets() {
  static std::map<const ImFontAtlas*, std::unique_ptr<FontSet>> sets;
  return sets;
}

}  // namespace

ImFont* FontSet::find(FontFamily family, float em) const {
  const Entry* entry = nearest(family, em);
  return entry != nullptr ? entry->font : nullptr;
}

const FontSet::Entry* FontSet::nearest(FontFamily family, float em) const {
  const Entry* best = nullptr;
  float best_distance = 0.0f;
  for (const Entry& entry : entries) {
    if (entry.family != family) continue;
    float distance = std::fabs(entry.em - em);
    if (best == nullptr || distance < best_distance) {
      best = &entry;
      best_distance = distance;
    }
  }
  return best;
}

float line_height_for_em(std::string_view ttf, float em) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(ttf.data());
  stbtt_fontinfo info;
  int offset = stbtt_GetFontOffsetForIndex(bytes, 0);
  if (offset < 0 || stbtt_InitFont(&info, bytes, offset) == 0) return 0.0f;
  int ascent = 0;
  int descent = 0;
  int line_gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &line_gap);
  // The scale that maps one em to one pixel is 1 / units per em.
  return em * static_cast<float>(ascent - descent) * stbtt_ScaleForMappingEmToPixels(&info, 1.0f);
}

void install_fonts(ImGuiIO& io) {
  auto set = std::make_unique<FontSet>();
  io.Fonts->Clear();
  for (const Baked& baked : kBakedSizes) {
    set->entries.push_back({baked.family, baked.em, add_family(*io.Fonts, baked.family, baked.em)});
  }
  io.FontDefault = set->entries.front().font;
  io.UserData = set.get();
  std::lock_guard<std::mutex> lock(sets_mutex);
  font_sets()[io.Fonts] = std::move(set);
}

const FontSet* installed_fonts() {
  return static_cast<const FontSet*>(ImGui::GetIO().UserData);
}

ImFont* font(FontFamily family, float em) {
  const FontSet* set = installed_fonts();
  ImFont* found = set != nullptr ? set->find(family, em) : nullptr;
  return found != nullptr ? found : ImGui::GetFont();
}

}  // namespace ob::desktop
