/*
 * Builds the toolkit's style from one of two fixed palettes and makes it the current one.
 * themed_style starts from the toolkit's own dark or light colours, overwrites those the program
 * cares about, and adds strokes, radii and spacing; apply_theme installs the result.
 * straight_alpha stands apart and converts single colours for drawing.
 */
#include "app/theme.h"

#include <algorithm>

namespace ob::desktop {
namespace {

constexpr ImU32 rgb(int r, int g, int b) {
  return IM_COL32(r, g, b, 255);
}

// The values follow the order of Palette's members, so a member added or moved there must be added
// or moved in both palettes.
constexpr Palette kDark{rgb(18, 17, 23),    rgb(23, 22, 29),    rgb(29, 28, 37),   rgb(48, 46, 59),
                        rgb(232, 230, 239), rgb(160, 157, 172), rgb(255, 92, 147), rgb(61, 214, 155),
                        rgb(255, 138, 122), rgb(20, 19, 26)};
constexpr Palette kLight{rgb(245, 244, 248), rgb(238, 236, 243), rgb(255, 255, 255), rgb(224, 222, 232),
                         rgb(29, 27, 38),    rgb(107, 104, 120), rgb(224, 48, 111),  rgb(18, 138, 94),
                         rgb(180, 58, 42),   rgb(250, 249, 252)};

ImVec4 colour(ImU32 packed) {
  return ImGui::ColorConvertU32ToFloat4(packed);
}

ImVec4 with_alpha(ImU32 packed, float alpha) {
  ImVec4 c = colour(packed);
  c.w = alpha;
  return c;
}

}  // namespace

// Divides each channel by the opacity, rounding to nearest: a channel of 64 at alpha 128 gives (64
// * 255 + 64) / 128 = 128. Alpha 0 returns early, as it would be a division by zero.
ImU32 straight_alpha(ImU32 premultiplied) {
  const ImU32 alpha = (premultiplied >> IM_COL32_A_SHIFT) & 0xFFu;
  if (alpha == 0) return 0;
  const auto channel = [&](int shift) {
    const ImU32 value = (premultiplied >> shift) & 0xFFu;
    // The cap keeps a channel larger than its alpha from spilling into the neighbouring channel's
    // bits: 200 at alpha 128 would give 398.
    return std::min<ImU32>((value * 255u + alpha / 2u) / alpha, 255u) << shift;
  };
  return channel(IM_COL32_R_SHIFT) | channel(IM_COL32_G_SHIFT) | channel(IM_COL32_B_SHIFT) |
         (alpha << IM_COL32_A_SHIFT);
}

const Palette& palette(bool dark) {
  return dark ? kDark : kLight;
}

void set_text_styles(ImGuiStyle& style) {
  style.ItemSpacing = ImVec2(8.0f, 7.0f);
  style.FramePadding = ImVec2(10.0f, 5.0f);
}

ImGuiStyle themed_style(bool dark) {
  const Palette& p = palette(dark);
  ImGuiStyle style;
  // The toolkit's own set fills the entries that are not assigned below, so they still suit a dark
  // or a light window.
  if (dark) {
    ImGui::StyleColorsDark(&style);
  } else {
    ImGui::StyleColorsLight(&style);
  }
  ImVec4* c = style.Colors;
  c[ImGuiCol_Text] = colour(p.text);
  c[ImGuiCol_TextDisabled] = colour(p.muted);
  c[ImGuiCol_Border] = colour(p.border);
  c[ImGuiCol_BorderShadow] = ImVec4(0, 0, 0, 0);
  c[ImGuiCol_WindowBg] = colour(p.card);
  c[ImGuiCol_PopupBg] = colour(p.card);
  c[ImGuiCol_ChildBg] = ImVec4(0, 0, 0, 0);
  c[ImGuiCol_TitleBg] = colour(p.panel);
  c[ImGuiCol_TitleBgActive] = colour(p.panel);
  c[ImGuiCol_TitleBgCollapsed] = colour(p.panel);
  c[ImGuiCol_FrameBg] = colour(p.inset);  // text fields
  c[ImGuiCol_FrameBgHovered] = colour(p.inset);
  c[ImGuiCol_FrameBgActive] = colour(p.inset);
  c[ImGuiCol_TableRowBgAlt] = colour(p.panel);
  // The selection: the accent at 45% opacity in the dark theme, 25% in the light one.
  const float selection = dark ? 0.45f : 0.25f;
  c[ImGuiCol_TextSelectedBg] = with_alpha(p.accent, selection);
  c[ImGuiCol_Header] = with_alpha(p.accent, selection);
  // A hovered row is fainter than a selected one: 27% against 45% in the dark theme, 15% against
  // 25% in the light one.
  c[ImGuiCol_HeaderHovered] = with_alpha(p.accent, selection * 0.6f);
  c[ImGuiCol_HeaderActive] = with_alpha(p.accent, selection);
  c[ImGuiCol_CheckMark] = colour(p.accent);
  c[ImGuiCol_NavHighlight] = colour(p.accent);
  // Neutral buttons (the toolkit's blue would fight the accent).
  c[ImGuiCol_Button] = dark ? ImVec4(0.17f, 0.16f, 0.21f, 1) : ImVec4(0.90f, 0.89f, 0.93f, 1);
  c[ImGuiCol_ButtonHovered] = dark ? ImVec4(0.22f, 0.21f, 0.27f, 1) : ImVec4(0.85f, 0.84f, 0.89f, 1);
  c[ImGuiCol_ButtonActive] = dark ? ImVec4(0.27f, 0.26f, 0.32f, 1) : ImVec4(0.80f, 0.79f, 0.85f, 1);
  style.FrameBorderSize = 1.0f;
  style.FrameRounding = 6.0f;
  style.GrabRounding = 6.0f;
  style.WindowRounding = 10.0f;
  style.ChildRounding = 0.0f;
  set_text_styles(style);
  return style;
}

void apply_theme(bool dark) {
  // The whole style is replaced, so a value changed directly in the current style is lost here.
  ImGui::GetStyle() = themed_style(dark);
}

}  // namespace ob::desktop
