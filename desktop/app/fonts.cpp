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
#include "imgui_internal.h"
#include "stb_truetype.h"

namespace ob::desktop {
namespace {

// Baking every glyph of the faces at every size would take most of a second at start-up, so the
// atlas starts with Latin-1, Greek, the symbols engineers type and the pages show, and every
// character of the built-in documents; characters typed later are added when they are first seen.
constexpr ImWchar kBaseRanges[] = {0x0020, 0x00FF, 0x0391, 0x03C9, 0x2070, 0x209F, 0};
constexpr const char* kBaseSymbols =
    "\u2013\u2014\u2018\u2019\u201C\u201D\u2022\u2026\u2032\u2033"  // dashes, quotes, bullet, ellipsis,
                                                                    // primes
    "\u2190\u2191\u2192\u2193\u21D2"                                // arrows
    "\u2202\u2206\u2207\u2211\u2212\u221A\u221E\u222B\u2248\u2260\u2264\u2265"  // operators
    "\u00B7\u00D7\u00F7\u2600\u263E";                                           // dots, times, sun and moon

void add_base_characters(ImFontGlyphRangesBuilder& builder) {
  builder.AddRanges(kBaseRanges);
  builder.AddText(kBaseSymbols);
  for (std::string_view text : {engine_pack_json(), model_document_json(), model_index_json()}) {
    builder.AddText(text.data(), text.data() + text.size());
  }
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
  bool home;  // the Home page draws it
};

// Every size a page draws; the body text comes first, so it is the toolkit's default font.
constexpr Baked kBakedSizes[] = {
    {FontFamily::Proportional, kBodyEm, true},
    {FontFamily::Proportional, kButtonEm, true},
    {FontFamily::Proportional, kSmallEm, true},
    {FontFamily::Proportional, 13.5f, true},            // model browser
    {FontFamily::Proportional, 16.0f, false},           // output units
    {FontFamily::Proportional, kFormulaTextEm, false},  // formulas as text, prose inside formulas
    {FontFamily::Proportional, kFormulaScriptEm, false},
    {FontFamily::Monospace, kMonospaceEm, false},
    {FontFamily::Monospace, 17.0f, false},  // output names
    {FontFamily::Bold, 11.5f, true},        // section headings, overlines
    {FontFamily::Bold, kButtonEm, false},   // the Compute button
    {FontFamily::Bold, kBodyEm, false},
    {FontFamily::Bold, 15.0f, true},   // topic and figure titles
    {FontFamily::Bold, 17.0f, false},  // card headings, answer headline
    {FontFamily::Bold, 19.0f, true},   // product name, output values
    {FontFamily::Bold, kHeadingEm, false},
    {FontFamily::Bold, 24.0f, false},  // page title
    {FontFamily::Bold, 26.0f, true},   // overview title
    {FontFamily::Math, 21.0f, false},  // formulas
    {FontFamily::Math, 15.5f, false},  // conditions
    {FontFamily::MathItalic, 21.0f, false},
    {FontFamily::MathItalic, 15.5f, false},
    {FontFamily::MathBold, 21.0f, false},
    {FontFamily::MathBold, 15.5f, false},
};

ImFont* add_family(ImFontAtlas& atlas, FontFamily family, float em, const ImWchar* ranges) {
  ImFont* font = nullptr;
  bool merge = false;
  for (Face face : family_faces(family)) {
    std::string_view data = face_data(face);
    ImFontConfig config;
    // The atlas copies data it does not own, some 25 MB for all sizes; handed over, it is used
    // in place, and taken back at once so that the atlas never frees the program's read-only data.
    config.FontDataOwnedByAtlas = true;
    config.MergeMode = merge;
    config.OversampleH = 2;
    config.OversampleV = 1;
    ImFont* added = atlas.AddFontFromMemoryTTF(const_cast<char*>(data.data()), static_cast<int>(data.size()),
                                               line_height_for_em(data, em), &config, ranges);
    atlas.ConfigData.back().FontDataOwnedByAtlas = false;
    if (!merge) font = added;
    merge = true;
  }
  return font;
}

// Whether any of the faces draws the character.
bool faces_have(ImWchar character) {
  static const std::vector<stbtt_fontinfo> faces = [] {
    std::vector<stbtt_fontinfo> infos;
    for (Face face : {Face::Sans, Face::Bold, Face::Mono, Face::Serif, Face::SerifItalic, Face::SerifBold}) {
      const auto* bytes = reinterpret_cast<const unsigned char*>(face_data(face).data());
      stbtt_fontinfo info;
      if (stbtt_InitFont(&info, bytes, stbtt_GetFontOffsetForIndex(bytes, 0)) != 0) infos.push_back(info);
    }
    return infos;
  }();
  return std::any_of(faces.begin(), faces.end(), [character](const stbtt_fontinfo& face) {
    return stbtt_FindGlyphIndex(&face, character) != 0;
  });
}

// The sets of the live contexts, by atlas; kept reachable until the process ends.
std::mutex sets_mutex;
std::map<const ImFontAtlas*, std::unique_ptr<FontSet>>& font_sets() {
  static std::map<const ImFontAtlas*, std::unique_ptr<FontSet>> sets;
  return sets;
}

FontSet* set_of(const ImFontAtlas* atlas) {
  std::lock_guard<std::mutex> lock(sets_mutex);
  const auto found = font_sets().find(atlas);
  return found != font_sets().end() ? found->second.get() : nullptr;
}

FontSet* current_set() {
  return static_cast<FontSet*>(ImGui::GetIO().UserData);
}

// Registers the sizes of kBakedSizes the set lacks (all of them, or those the Home page draws);
// true when there were any.
bool add_sizes(ImFontAtlas& atlas, FontSet& set, bool home_only) {
  bool added = false;
  for (const Baked& baked : kBakedSizes) {
    if ((home_only && !baked.home) || set.has(baked.family, baked.em)) continue;
    set.entries.push_back(
        {baked.family, baked.em, add_family(atlas, baked.family, baked.em, set.ranges.Data)});
    added = true;
  }
  return added;
}

// Widens every font's glyph ranges by the characters wanted since the last bake; true when there
// were any.
bool add_wanted_glyphs(ImFontAtlas& atlas, FontSet& set) {
  if (set.wanted.empty()) return false;
  ImFontGlyphRangesBuilder builder;
  builder.AddRanges(set.ranges.Data);
  for (ImWchar character : set.wanted) builder.AddChar(character);
  set.wanted.clear();
  ImVector<ImWchar> ranges;
  builder.BuildRanges(&ranges);
  for (ImFontConfig& config : atlas.ConfigData) config.GlyphRanges = ranges.Data;
  set.ranges.swap(ranges);
  return true;
}

void register_fonts(ImFontAtlas& atlas, bool home_only) {
  auto set = std::make_unique<FontSet>();
  ImFontGlyphRangesBuilder builder;
  add_base_characters(builder);
  builder.BuildRanges(&set->ranges);
  set->seen.assign(IM_UNICODE_CODEPOINT_MAX + 1, false);
  for (const ImWchar* range = set->ranges.Data; range[0] != 0; range += 2) {
    for (unsigned character = range[0]; character <= range[1]; ++character) set->seen[character] = true;
  }
  atlas.Clear();
  // The texture as high as the glyphs need: rounding the height up to a power of two left up to
  // half of it empty. The renderer's OpenGL 3 takes any size.
  atlas.Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
  add_sizes(atlas, *set, home_only);
  std::lock_guard<std::mutex> lock(sets_mutex);
  font_sets()[&atlas] = std::move(set);
}

}  // namespace

ImFont* FontSet::find(FontFamily family, float em) const {
  const Entry* entry = nearest(family, em);
  return entry != nullptr ? entry->font : nullptr;
}

bool FontSet::has(FontFamily family, float em) const {
  return std::any_of(entries.begin(), entries.end(),
                     [&](const Entry& entry) { return entry.family == family && entry.em == em; });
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

void add_fonts(ImFontAtlas& atlas) {
  register_fonts(atlas, /*home_only=*/false);
}

void add_home_fonts(ImFontAtlas& atlas) {
  register_fonts(atlas, /*home_only=*/true);
}

void use_fonts(ImGuiIO& io) {
  FontSet* set = set_of(io.Fonts);
  if (set == nullptr) return;
  io.FontDefault = set->entries.front().font;
  io.UserData = set;
}

void install_fonts(ImGuiIO& io) {
  add_fonts(*io.Fonts);
  use_fonts(io);
}

void want_glyphs(std::string_view text) {
  FontSet* set = current_set();
  if (set == nullptr) return;
  const char* at = text.data();
  const char* const end = at + text.size();
  while (at < end) {
    unsigned character = 0;
    at += ImTextCharFromUtf8(&character, at, end);
    if (character > IM_UNICODE_CODEPOINT_MAX || set->seen[character]) continue;
    set->seen[character] = true;  // baked next, or in no face: either way looked at once
    if (faces_have(static_cast<ImWchar>(character))) set->wanted.push_back(static_cast<ImWchar>(character));
  }
}

bool bake_pending_fonts(ImFontAtlas& atlas) {
  FontSet* set = set_of(&atlas);
  if (set == nullptr) return false;
  const bool sizes = add_sizes(atlas, *set, /*home_only=*/false);
  const bool glyphs = add_wanted_glyphs(atlas, *set);
  if (!sizes && !glyphs) return false;
  // Built again in place: the fonts keep their addresses, so every holder of one stays valid.
  atlas.ClearTexData();
  atlas.Build();
  return true;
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
