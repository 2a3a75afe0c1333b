/*
 * Lets a well-formed answer pass silently and otherwise prints it and ends the process.
 */
#include "answer_check.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "json/reader.h"

namespace ob::fuzz {

void check_answer(std::string_view answer) {
  const std::optional<json::Value> value = json::read(answer);
  const json::Value* outcome = value && value->is_object() ? value->find("outcome") : nullptr;
  if (outcome != nullptr && outcome->is_string() && !outcome->as_string().empty()) return;
  // The view need not end in a null byte, so the precision bounds the read, at 2000 bytes or less.
  std::fprintf(stderr, "answer without an outcome: %.*s\n",
               static_cast<int>(answer.size() > 2000 ? 2000 : answer.size()), answer.data());
  std::abort();
}

}  // namespace ob::fuzz
