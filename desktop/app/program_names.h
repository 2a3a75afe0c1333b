#pragma once
// The two names under which the program presents itself.

#include <string>
#include <vector>

#include "bridge/model_index.h"

namespace ob::desktop {

inline constexpr const char* kProgramVersion = "1.2.0";

// "OMBRIX " and the display name of the own model's index record, or "OMBRIX" alone when the
// index has no such record. Window title, version line, About window, self-test header.
std::string display_name_in(const std::vector<IndexModel>& index);
std::string display_name();  // with the built-in index, read on first use

// The command name: usage line and the window's application id.
std::string program_name();

}  // namespace ob::desktop
