#pragma once
// The diagnostic trace of the ranked readings, written when OB_ASK_DEBUG is "1".

#include <span>
#include <string>
#include <string_view>

#include "ask/reading.h"

namespace ob::ask {

// One line per reading (at most 8): key, score, complete flag, needs, unread, doubts, target.
std::string trace_lines(std::span<const Reading> readings);

// Writes trace_lines to standard error when the environment asks for it.
void trace_readings(std::span<const Reading> readings);

// Writes "read 'written' as 'read'" for a misspelt word, when the environment asks for it.
void trace_misspelling(std::string_view written, std::string_view read);

}  // namespace ob::ask
