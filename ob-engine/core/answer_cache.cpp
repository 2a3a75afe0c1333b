/*
 * Holds one optional solved answer per thread, handed out by reference so that callers fill or
 * clear it in place, and builds the text that identifies a request.
 */
#include "core/answer_cache.h"

#include "json/writer.h"

namespace ob::core {

std::optional<CachedAnswer>& answer_cache() {
  thread_local std::optional<CachedAnswer> slot;
  return slot;
}

std::string figure_request_key(const json::Value& request) {
  // An absent member and an explicit null give the same key.
  auto member_or_null = [&](std::string_view key) {
    const json::Value* found = request.find(key);
    return found != nullptr ? *found : json::Value();
  };
  return json::write(
      json::Value::array({member_or_null("key"), member_or_null("inputs"), member_or_null("target")}));
}

}  // namespace ob::core
