#pragma once
// The question reader's one entry: a question in words or in a documented form in, the reading
// of it (solved when complete), what is missing, alternatives, or the refusal out.

#include <string>
#include <string_view>

#include "core/pack.h"
#include "json/json_value.h"

namespace ob::ask {

inline constexpr std::size_t kMaxQuestionChars = 2000;

// Never fails. Reads the pack's reading index (built on first use); with OB_ASK_DEBUG=1 writes
// the ranked readings to standard error.
json::Value ask_question(const core::Pack& pack, std::string_view question);

// The same as compact JSON text.
std::string engine_ask_json(const core::Pack& pack, std::string_view question);

}  // namespace ob::ask
