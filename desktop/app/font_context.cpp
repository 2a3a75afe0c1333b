/*
 * Builds the font service once its fonts are installed, and ends it before the context goes.
 */
#include "app/font_context.h"

#include "imgui.h"

namespace ob::desktop {

FontContext::FontContext() : previous_(ImGui::GetCurrentContext()), context_(ImGui::CreateContext()) {
  ImGuiIO& io = ImGui::GetIO();
  // Without a file name the toolkit neither loads nor saves window settings.
  io.IniFilename = nullptr;
  install_fonts(io);
  io.Fonts->Build();
  service_ = std::make_unique<AtlasFontService>(*installed_fonts());
}

FontContext::~FontContext() {
  service_.reset();
  ImGui::DestroyContext(context_);
  ImGui::SetCurrentContext(previous_);
}

}  // namespace ob::desktop
