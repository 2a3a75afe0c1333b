#pragma once
// The model's topics in display order, and the folder that holds each topic's capabilities.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ob::assemble {

std::vector<std::string> read_topics(const std::filesystem::path& file);

// The topic's folder name: lower case, every run of other characters than letters and
// digits one "_" ("Steady-state error" is steady_state_error).
std::string topic_folder(std::string_view topic);

// Whether a pack topic text ("<topic> / <subtopic>", or "<topic>" alone) lies in the topic;
// letter case aside ("PID tuning / forms" lies in "PID tuning", "stability / poles" in "Stability").
bool topic_text_lies_in(std::string_view topic_text, std::string_view topic);

}  // namespace ob::assemble
